// The simulator stops the game wherever the real script extender or the game would: each
// test here plays a plug-in that makes the wrong call, and the process dies naming it. Every
// other test of the suite runs the real plug-in under these same rules, so a plug-in that made
// one of these calls would fail there.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "sim/base/calling_conventions.h"
#include "sim/base/checked_call.h"
#include "sim/extender/host_records.h"
#include "sim/game/fixed_addresses.h"
#include "tests/support/plugin_session.h"

namespace {

using session::GameRun;

class HostStrictness : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.start()); }

    sim::SKSESerializationInterface* cosave() {
        return static_cast<sim::SKSESerializationInterface*>(
            run.extender.serveQueryInterface(sim::serializationInterfaceId));
    }

    sim::TempHome home;
    GameRun run;
};

TEST_F(HostStrictness, ReadingWithNoRecordOpenHalts) {
    std::uint8_t buffer[20];
    EXPECT_DEATH(cosave()->readRecordData(buffer, sizeof buffer),
                 "ReadRecordData with no record open");
}

TEST_F(HostStrictness, PluginHandleAskedForAfterStartUpHalts) {
    EXPECT_DEATH(run.extender.hostInterface()->getPluginHandle(),
                 "GetPluginHandle outside SKSEPlugin_Query and SKSEPlugin_Load");
}

TEST_F(HostStrictness, SecondUniqueIdHalts) {
    EXPECT_DEATH(
        cosave()->setUniqueId(sim::HostOptions{}.pluginHandle, sim::fourCharacterCode("ABCD")),
        "SetUniqueID a second time");
}

TEST_F(HostStrictness, CallbacksOfAHandleNoPluginWasGivenHalt) {
    EXPECT_DEATH(cosave()->setLoadCallback(0x1234, nullptr), "handle 0x00001234");
}

// Another plug-in of the game that makes a write call where it would damage the co-save:
// opening a record during a load, which the file being open only for reading turns into damage
// of the reading, or appending before its first record of a save, where its bytes land outside
// any block. Sigilward's own write calls are checked by every save and load of the suite.
enum class During { load, save };

struct StrayWrite {
    const char* name;
    During during;
    void (*write)(sim::SKSESerializationInterface* cosave);
    std::string halt;
};

const std::string openingInALoad =
    " during a load: the co-save is open only for reading, and the call damages the reading: it "
    "skips the 12 bytes of the header it means to write, adds one to the block's record count and "
    "replaces the current header with an empty one; with a record open it also adds that record's "
    "size to the block's length, so the next block is looked for in the wrong place";

const std::uint32_t strayBytes = 0x01020304;
const StrayWrite strayWrites[] = {
    {"OpenRecordInALoad", During::load,
     [](sim::SKSESerializationInterface* c) { c->openRecord(sim::fourCharacterCode("ABCD"), 1); },
     "OpenRecord" + openingInALoad},
    {"WriteRecordInALoad", During::load,
     [](sim::SKSESerializationInterface* c) {
         c->writeRecord(sim::fourCharacterCode("ABCD"), 1, &strayBytes, 4);
     },
     "WriteRecord" + openingInALoad},
    {"WriteRecordDataBeforeTheFirstRecordOfASave", During::save,
     [](sim::SKSESerializationInterface* c) { c->writeRecordData(&strayBytes, 4); },
     "WriteRecordData before the first record of a plug-in's save"},
};

void PrintTo(const StrayWrite& c, std::ostream* out) { *out << c.name; }

const StrayWrite* strayWrite = nullptr;
void SIM_CDECL makeStrayWrite(sim::SKSESerializationInterface* cosave) {
    strayWrite->write(cosave);
}

class StrayWriteHalts : public HostStrictness, public ::testing::WithParamInterface<StrayWrite> {};

TEST_P(StrayWriteHalts, NamingTheCall) {
    constexpr sim::PluginHandle other = 2;
    strayWrite = &GetParam();
    run.extender.admitOtherPlugin(other);
    cosave()->setUniqueId(other, sim::fourCharacterCode("ABCD"));
    (strayWrite->during == During::load ? cosave()->setLoadCallback : cosave()->setSaveCallback)(
        other, makeStrayWrite);
    run.world.addEnchantment({.formId = 0xFF000800});
    const sim::CosaveFile cosave =
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});

    if (strayWrite->during == During::load)
        EXPECT_DEATH(run.extender.loadCosave(cosave), strayWrite->halt);
    else
        EXPECT_DEATH(run.extender.collectCosave(), strayWrite->halt);
}

INSTANTIATE_TEST_SUITE_P(Calls, StrayWriteHalts, ::testing::ValuesIn(strayWrites),
                         [](const auto& p) { return std::string(p.param.name); });

// Opening a record after a load that ended with a record open and its block's count used up
// fails the extender's assertion. The other plug-in holds the file's last block and reads one
// record's header of it; what it leaves, and whether a save came between, decides.
struct OpenAfterALoad {
    const char* name;
    std::uint32_t recordsInItsBlock;
    bool asksForTheNextRecord;  // after the first, and is answered false when it was the last
    bool saveBetween;
    bool halts;
};

const OpenAfterALoad opensAfterALoad[] = {
    {"LastRecordLeftOpen", 1, false, false, true},
    {"RecordsStillCounted", 2, false, false, false},
    {"LastRecordClosedByNextRecord", 1, true, false, false},
    // A save sets the reading and writing state anew.
    {"LastRecordLeftOpenThenASave", 1, false, true, false},
};

void PrintTo(const OpenAfterALoad& c, std::ostream* out) { *out << c.name; }

const OpenAfterALoad* openAfterALoad = nullptr;
void SIM_CDECL readOneHeader(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    cosave->getNextRecordInfo(&type, &version, &length);
    if (openAfterALoad->asksForTheNextRecord) cosave->getNextRecordInfo(&type, &version, &length);
}

class OpeningAfterALoad : public HostStrictness,
                          public ::testing::WithParamInterface<OpenAfterALoad> {};

TEST_P(OpeningAfterALoad, HaltsWhereTheLoadLeftItsLastRecordOpen) {
    constexpr sim::PluginHandle other = 2;
    openAfterALoad = &GetParam();
    run.extender.admitOtherPlugin(other);
    cosave()->setUniqueId(other, sim::fourCharacterCode("ABCD"));
    cosave()->setLoadCallback(other, readOneHeader);
    run.world.addEnchantment({.formId = 0xFF000800});
    sim::CosaveFile file = session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    file.blocks.push_back({sim::fourCharacterCode("ABCD"), {}});
    for (std::uint32_t i = 0; i < openAfterALoad->recordsInItsBlock; ++i)
        file.blocks.back().records.push_back(
            sim::makeRecord(sim::fourCharacterCode("ONE "), 1, {}));
    ASSERT_TRUE(run.extender.loadCosave(file));
    if (openAfterALoad->saveBetween) run.extender.collectCosave();
    const std::uint32_t type = sim::fourCharacterCode("EFGH");

    if (openAfterALoad->halts) {
        EXPECT_DEATH(cosave()->openRecord(type, 1),
                     "OpenRecord after a load that ended with a record open and its block's "
                     "record count used up: the extender fails an assertion and the game crashes");
        EXPECT_DEATH(cosave()->writeRecord(type, 1, &strayBytes, 4),
                     "WriteRecord after a load that ended with a record open");
    } else {
        EXPECT_TRUE(cosave()->openRecord(type, 1));
        EXPECT_TRUE(cosave()->writeRecord(type, 1, &strayBytes, 4));
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, OpeningAfterALoad, ::testing::ValuesIn(opensAfterALoad),
                         [](const auto& p) { return std::string(p.param.name); });

// A damaged record of the extender's own block, here a name length in its 'MODS' record longer
// than the extender's buffer for it, crashes the game in the extender's own load: the process
// ends naming the record, before any plug-in's load callback. (A caller that loads damaged files
// and goes on is told of the crash instead: loadCosaveBytesTellingACrash.)
TEST_F(HostStrictness, DamagedOwnBlockCrashesTheGameNamingTheRecord) {
    sim::CosaveFile file = session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    sim::CosaveRecord& modList = file.blocks.front().records.front();
    ASSERT_EQ(modList.type, sim::modListRecord);
    modList.data[2] = 0x01;  // the first name's length, 10, becomes 266

    EXPECT_DEATH(run.extender.loadCosave(file),
                 "the game halts: the game crashes reading the script extender's own block: name "
                 "1 of its 'MODS' record is 266 bytes long, and it and the zero after it are "
                 "written into a buffer of 260 bytes");
}

using DynamicCast = void*(SIM_CDECL*)(void* object, std::int32_t vfDelta, const void* fromType,
                                      const void* toType, std::int32_t isReference);

TEST_F(HostStrictness, CastOfAFormWithOtherArgumentsThanTheGamesHalts) {
    const auto cast = reinterpret_cast<DynamicCast>(sim::fixed::dynamicCast);
    const auto* form = reinterpret_cast<const void*>(sim::fixed::rttiTESForm);
    const auto* enchantment = reinterpret_cast<const void*>(sim::fixed::rttiEnchantmentItem);
    sim::EnchantmentItem* item = run.world.addEnchantment({.formId = 0x0001F00D});
    sim::TESForm* other = run.world.addOtherForm(0x0001F00E);

    EXPECT_EQ(cast(item, 0, enchantment, form, 0), item);
    EXPECT_EQ(cast(other, 0, form, enchantment, 0), nullptr);
    EXPECT_DEATH(cast(item, 0, enchantment, form, 1), "takes 0 as its second and last");
    EXPECT_DEATH(cast(item, 4, enchantment, form, 0), "takes 0 as its second and last");
    const auto* nextToForm = reinterpret_cast<const void*>(sim::fixed::rttiTESForm + 4);
    EXPECT_DEATH(cast(item, 0, form, nextToForm, 0), "not the game's type descriptors");
    EXPECT_DEATH(cast(other, 0, enchantment, form, 0), "from EnchantmentItem, which it is not");
    EXPECT_DEATH(cast(&item->cost, 0, form, enchantment, 0), "no form of the game");
}

// The conventions the extender and the game call the plug-in with, checked on return.
int SIM_CDECL twiceAsCdecl(int value) { return 2 * value; }
int __attribute__((stdcall)) twiceAsStdcall(int value) { return 2 * value; }

struct Sink {
    int offset;
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
int SIM_THISCALL addAsThiscall(Sink* self, int a, int b) { return self->offset + a + b; }
#pragma GCC diagnostic pop
int SIM_CDECL addAsCdecl(Sink* self, int a, int b) { return self->offset + a + b; }

TEST(CheckedCalls, CalleeOfTheRightConventionAnswers) {
    Sink sink{100};
    EXPECT_EQ(sim::callCdecl(reinterpret_cast<const void*>(twiceAsCdecl), {21}, "twice"), 42u);
    EXPECT_EQ(
        sim::callThiscall(reinterpret_cast<const void*>(addAsThiscall), &sink, {20, 3}, "add"),
        123u);
}

TEST(CheckedCalls, CalleeOfAnotherConventionHalts) {
    Sink sink{100};
    EXPECT_DEATH(sim::callCdecl(reinterpret_cast<const void*>(twiceAsStdcall), {21}, "twice"),
                 "twice returned with 4 bytes of its arguments popped; as cdecl it must pop 0");
    EXPECT_DEATH(sim::callThiscall(reinterpret_cast<const void*>(addAsCdecl), &sink,
                                   {sim::slot(&sink), 20}, "add"),
                 "add returned with 0 bytes of its arguments popped; as thiscall it must pop 8");
}

}  // namespace
