// Sigilward among other plug-ins of the same game, which the scenario plays itself: one whose
// write calls come outside a save, and one that takes Sigilward's unique id.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/base/calling_conventions.h"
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

// Two plug-ins that take one unique id: the extender only logs the collision, and at a load
// only the one that took it last gets the block; the other is called with the plug-ins that had
// no block, after the blocks, and is shown what the reading state has left.
struct SharedIdCase {
    const char* name;
    bool otherTakesItFirst;
    std::uint32_t costAfter;
    std::string logAfterBanner;
    std::uint32_t typeShownToOther;  // 0: "next record" answered false
};

const SharedIdCase sharedIdCases[] = {
    {"SigilwardTakesItLast", true, 410, loading + patchedOne, 0},
    // Sigilward is called last; the other left its record's header read, and the block's count
    // is used up: Sigilward finds no record.
    {"OtherTakesItLast", false, 5000, loading, tests::sigilwardRecordType},
};

void PrintTo(const SharedIdCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uint32_t notCalled = 0xFFFFFFFF;
std::uint32_t typeShownToOther = notCalled;

void SIM_CDECL otherPluginsLoad(sim::SKSESerializationInterface* cosave) {
    std::uint32_t type = 0, version = 0, length = 0;
    typeShownToOther = cosave->getNextRecordInfo(&type, &version, &length) ? type : 0;
}

class SharedUniqueId : public ::testing::TestWithParam<SharedIdCase> {};

TEST_P(SharedUniqueId, OnlyThePluginThatTookItLastGetsTheBlock) {
    const SharedIdCase& c = GetParam();
    // The extender hands out handles in the order it loads the plug-ins.
    const sim::PluginHandle other = c.otherTakesItFirst ? 1 : 2;
    sim::TempHome home;
    GameRun run({.pluginHandle = c.otherTakesItFirst ? 2u : 1u});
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

}  // namespace
