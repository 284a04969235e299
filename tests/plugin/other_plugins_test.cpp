// Sigilward among other plug-ins of the same game, which the scenario plays itself: one whose
// write calls come outside a save or during a load, one that takes Sigilward's unique id, one
// that takes the extender's own, and one that resolves the form ids it saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/base/calling_conventions.h"
#include "sim/extender/extender_block.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

using session::afterBanner;
using session::GameRun;

const std::string loading = "Initializing...\nLoading...\n";
const std::string patchedOne = "  1 Enchantment Records Successfully Patched.\n\n";

// Outside a save the extender's write calls answer true and only move the position of its
// co-save file, which the next save sets anew: Sigilward's next co-save is the same to the byte
// and loads as ever.
struct StrayWrite {
    const char* name;
    bool (*write)(sim::SKSESerializationInterface* cosave);
};

const std::uint32_t strayBytes = 0x01020304;
const StrayWrite strayWrites[] = {
    {"OpenRecord",
     [](sim::SKSESerializationInterface* c) {
         return c->openRecord(sim::fourCharacterCode("ABCD"), 1);
     }},
    {"WriteRecordData",
     [](sim::SKSESerializationInterface* c) { return c->writeRecordData(&strayBytes, 4); }},
    {"WriteRecord",
     [](sim::SKSESerializationInterface* c) {
         return c->writeRecord(sim::fourCharacterCode("ABCD"), 1, &strayBytes, 4);
     }},
};

void PrintTo(const StrayWrite& c, std::ostream* out) { *out << c.name; }

class WriteOutsideASave : public ::testing::TestWithParam<StrayWrite> {};

TEST_P(WriteOutsideASave, AnswersTrueAndLeavesSigilwardsNextCosaveAlone) {
    constexpr sim::PluginHandle other = 2;
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.admitOtherPlugin(other);
    sim::EnchantmentItem* made = run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    run.extender.loadCosave(session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})}));
    run.extender.collectCosave();
    const std::vector<std::uint8_t> bytesBefore = run.extender.lastSavedBytes();

    EXPECT_TRUE(GetParam().write(run.extender.serializationInterface()));

    run.extender.collectCosave();
    EXPECT_EQ(run.extender.lastSavedBytes(), bytesBefore);
    made->cost = 5000;
    EXPECT_TRUE(run.extender.loadCosaveBytes(run.extender.lastSavedBytes()));
    EXPECT_EQ(made->cost, 410u);
}

INSTANTIATE_TEST_SUITE_P(Calls, WriteOutsideASave, ::testing::ValuesIn(strayWrites),
                         [](const auto& p) { return std::string(p.param.name); });

// During a load the co-save is open only for reading: appending data fails, answering true, and
// the position stays. The other plug-in's own reading goes on where it was, and Sigilward's
// block after it loads as ever.
std::uint32_t appendAnswer = 0;
std::uint32_t bytesReadAfterAppending = 0;
std::uint32_t typeAfterAppending = 0;

void SIM_CDECL appendWhileLoading(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    if (!cosave->getNextRecordInfo(&type, &version, &length)) return;
    appendAnswer = cosave->writeRecordData(&strayBytes, sizeof strayBytes);
    cosave->readRecordData(&bytesReadAfterAppending, sizeof bytesReadAfterAppending);
    if (cosave->getNextRecordInfo(&type, &version, &length)) typeAfterAppending = type;
}

TEST(AppendDuringALoad, AnswersTrueAndChangesNothingOfTheReading) {
    constexpr sim::PluginHandle other = 2;
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.admitOtherPlugin(other);
    run.extender.serializationInterface()->setUniqueId(other, sim::fourCharacterCode("ABCD"));
    run.extender.serializationInterface()->setLoadCallback(other, appendWhileLoading);
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file = session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})});
    file.blocks.insert(
        file.blocks.begin() + 1,
        {sim::fourCharacterCode("ABCD"),
         {sim::makeRecord(sim::fourCharacterCode("ONE "), 1, {0x11, 0x22, 0x33, 0x44}),
          sim::makeRecord(sim::fourCharacterCode("TWO "), 1, {})}});

    EXPECT_TRUE(run.extender.loadCosave(file));

    EXPECT_EQ(appendAnswer, 1u);
    EXPECT_EQ(bytesReadAfterAppending, 0x44332211u) << "read where the record's data begins";
    EXPECT_EQ(typeAfterAppending, sim::fourCharacterCode("TWO "));
    EXPECT_EQ(made->cost, 410u);
    EXPECT_EQ(afterBanner(home.readLog()), loading + patchedOne);
}

// Two plug-ins that take one unique id: the extender only logs the collision, and at a load
// the block goes to the one of the highest handle; the other is called with the plug-ins that
// had no block, after the blocks, and is shown what the reading state has left. Handles follow
// load order, so the plug-in loaded last gets the block, whichever took the id last.
struct SharedIdCase {
    const char* name;
    sim::PluginHandle otherHandle;  // Sigilward's is the other one of 1 and 2
    bool otherTakesItFirst;
    std::uint32_t costAfter;
    std::string logAfterBanner;
    std::uint32_t typeShownToOther;  // 0: "next record" answered false
};

const SharedIdCase sharedIdCases[] = {
    {"SigilwardLoadedLastTakesItLast", 1, true, 410, loading + patchedOne, 0},
    // Sigilward is called last; the other left its record's header read, and the block's count
    // is used up: Sigilward finds no record.
    {"OtherLoadedLastTakesItLast", 2, false, 5000, loading, tests::sigilwardRecordType},
    // The other, loaded first, takes the id outside its own Load, after Sigilward's start.
    {"OtherLoadedFirstTakesItLast", 1, false, 410, loading + patchedOne, 0},
};

void PrintTo(const SharedIdCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uint32_t notCalled = 0xFFFFFFFF;
std::uint32_t typeShownToOther = notCalled;

void SIM_CDECL otherPluginsLoad(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    typeShownToOther = cosave->getNextRecordInfo(&type, &version, &length) ? type : 0;
}

class SharedUniqueId : public ::testing::TestWithParam<SharedIdCase> {};

TEST_P(SharedUniqueId, ThePluginOfTheHighestHandleGetsTheBlock) {
    const SharedIdCase& c = GetParam();
    const sim::PluginHandle other = c.otherHandle;
    sim::TempHome home;
    GameRun run({.pluginHandle = 3 - other});
    const auto takeSigilwardsId = [&] {
        run.extender.admitOtherPlugin(other);
        sim::SKSESerializationInterface* cosave = run.extender.serializationInterface();
        cosave->setUniqueId(other, tests::sigilwardUniqueId);
        cosave->setLoadCallback(other, otherPluginsLoad);
    };
    if (c.otherTakesItFirst) takeSigilwardsId();
    ASSERT_TRUE(run.start());
    if (!c.otherTakesItFirst) takeSigilwardsId();
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    typeShownToOther = notCalled;

    EXPECT_TRUE(run.extender.loadCosave(
        session::cosaveOf({session::dataRecord({{0xFF000800, 1, 410, 0, 0}})})));

    EXPECT_EQ(made->cost, c.costAfter);
    EXPECT_EQ(afterBanner(home.readLog()), c.logAfterBanner);
    EXPECT_EQ(typeShownToOther, c.typeShownToOther);
}

INSTANTIATE_TEST_SUITE_P(Orders, SharedUniqueId, ::testing::ValuesIn(sharedIdCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A plug-in that takes unique id 0, the extender's own, gets the extender's block. The
// extender's own load then runs among the load callbacks without a block, before Sigilward's,
// and uses up the count the file's last block left: a block of a plug-in that is not installed,
// whose records it is shown past the end of the file. Sigilward finds no record.
std::uint32_t firstTypeShownToOther = notCalled;
std::uint32_t firstVersionShownToOther = notCalled;

void SIM_CDECL firstHeaderOnly(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    firstTypeShownToOther = cosave->getNextRecordInfo(&type, &version, &length) ? type : 0;
    firstVersionShownToOther = version;
}

TEST(ExtendersUniqueId, TakenByAnotherPluginGivesItTheExtendersBlock) {
    constexpr sim::PluginHandle other = 2;
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.admitOtherPlugin(other);
    run.extender.serializationInterface()->setUniqueId(other, sim::extenderUniqueId);
    run.extender.serializationInterface()->setLoadCallback(other, firstHeaderOnly);
    const sim::EnchantmentItem* made =
        run.world.addEnchantment({.formId = 0xFF000800, .cost = 5000});
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock({"Skyrim.esm"}));
    file.blocks.push_back(
        {sim::fourCharacterCode("ABCD"),
         {session::dataRecord({{0xFF000800, 1, 410, 0, 0}}), session::dataRecord({})}});
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadCosave(file));

    EXPECT_EQ(firstTypeShownToOther, sim::modListRecord);
    EXPECT_EQ(firstVersionShownToOther, sim::modListVersion);
    ASSERT_EQ(run.extender.loadCallbackStarts().size(), 2u);
    const sim::CosaveCall& sigilwards = run.extender.cosaveCalls().back();
    EXPECT_EQ(sigilwards.op, sim::CosaveOp::getNextRecordInfo);
    EXPECT_EQ(sigilwards.result, 0u) << "the extender's own load used up the last block's count";
    EXPECT_EQ(afterBanner(home.readLog()), loading);
    EXPECT_EQ(made->cost, 5000u);
}

// A plug-in that saved form ids of data files resolves them at its load through the extender's
// 'MODS' record of the save, to where each file is loaded now. Here the player has since moved
// Dawnguard.esm before Update.esm and unticked Unticked.esp. An id the extender cannot resolve
// answers false and leaves the plug-in's output as it was; forms made in play keep their ids.
// Sigilward resolves nothing (its ids are all of forms made in play), so a plug-in of the
// scenario's own asks, in its load callback after the extender's own load read its block.
struct ResolveCase {
    const char* name;
    bool savedLoadOrder;  // the extender's block holds its 'MODS' record
    std::uint32_t savedId;
    std::optional<std::uint32_t> resolvedId;  // none: false, the output untouched
};

const ResolveCase resolveCases[] = {
    {"FirstDataFileInPlace", true, 0x00012EB7, 0x00012EB7},
    {"MovedLater", true, 0x01000800, 0x02000800},
    {"MovedEarlier", true, 0x02003456, 0x01003456},
    {"NotLoadedNow", true, 0x03000801, std::nullopt},
    {"IndexAtTheSavedCount", true, 0x04000802, std::nullopt},
    {"IndexPastTheSavedCount", true, 0xFE000803, std::nullopt},
    {"MadeInPlay", true, 0xFF000800, 0xFF000800},
    {"FirstDataFileWithoutSavedLoadOrder", false, 0x00012EB7, std::nullopt},
    {"MadeInPlayWithoutSavedLoadOrder", false, 0xFF000800, 0xFF000800},
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uint32_t untouchedId = 0xDEADBEEF;
constexpr std::uint64_t untouchedHandle = 0xDEADBEEFDEADBEEF;
constexpr std::uint64_t handleHighHalf = 0x0000ABCD00000000;

struct Resolved {
    bool idAnswer = false;
    std::uint32_t id = 0;
    bool handleAnswer = false;
    std::uint64_t handle = 0;
};
std::uint32_t idToResolve = 0;
Resolved resolved;

void SIM_CDECL resolveAtLoad(sim::SKSESerializationInterface* cosave) {
    resolved.id = untouchedId;
    resolved.idAnswer = cosave->resolveFormId(idToResolve, &resolved.id);
    resolved.handle = untouchedHandle;
    resolved.handleAnswer = cosave->resolveHandle(handleHighHalf | idToResolve, &resolved.handle);
}

std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::hex << std::uppercase << value;
    return text.str();
}

class ResolvingSavedIds : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvingSavedIds, FollowsTheSavedLoadOrderToTodays) {
    const ResolveCase& c = GetParam();
    constexpr sim::PluginHandle other = 2;
    constexpr std::uint32_t probe = sim::fourCharacterCode("PRBE");
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.world.setDataFiles({"Skyrim.esm", "Dawnguard.esm", "Update.esm", "Unticked.esp"});
    run.world.setDataFileLoaded("Unticked.esp", false);
    run.extender.admitOtherPlugin(other);
    run.extender.serializationInterface()->setUniqueId(other, probe);
    run.extender.serializationInterface()->setLoadCallback(other, resolveAtLoad);
    sim::CosaveFile file;
    file.blocks.push_back(
        sim::extenderBlock({"Skyrim.esm", "Update.esm", "Dawnguard.esm", "Unticked.esp"}));
    if (!c.savedLoadOrder) file.blocks[0].records.erase(file.blocks[0].records.begin());
    file.blocks.push_back({probe, {sim::makeRecord(probe, 1, {})}});
    idToResolve = c.savedId;
    resolved = {};

    EXPECT_TRUE(run.extender.loadCosave(file));

    EXPECT_EQ(resolved.idAnswer, c.resolvedId.has_value());
    EXPECT_EQ(hex(resolved.id), hex(c.resolvedId.value_or(untouchedId)));
    EXPECT_EQ(resolved.handleAnswer, c.resolvedId.has_value());
    EXPECT_EQ(hex(resolved.handle),
              hex(c.resolvedId ? handleHighHalf | *c.resolvedId : untouchedHandle));
}

INSTANTIATE_TEST_SUITE_P(Ids, ResolvingSavedIds, ::testing::ValuesIn(resolveCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
