// Two co-saves the script extender wrote in real games, neither with a block of Sigilward's:
// the simulator reads them whole, and a game with Sigilward installed loads them the way the
// extender does. Sigilward is called last, without a block of its own, and is shown the last
// record header the extender read again; it reports that record and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "tests/support/plugin_session.h"

namespace {

using session::afterBanner;
using session::GameRun;
using Op = sim::CosaveOp;

struct RealCosave {
    const char* name;
    const char* file;
    std::size_t blocks;
    std::size_t dataFiles;
    std::size_t recordsOfTheExtender;
};

const RealCosave realCosaves[] = {
    {"FirstSave", "lightly_modded_enderal.skse", 4, 6, 85},
    {"SecondSave", "lightly_modded_enderal_2.skse", 5, 12, 93},
};

void PrintTo(const RealCosave& c, std::ostream* out) { *out << c.name; }

std::vector<std::uint8_t> bytesOf(const RealCosave& c) {
    return sim::readFileBytes(std::string(SIGILWARD_TEST_DATA "/real-saves/") + c.file);
}

class RealCosaves : public ::testing::TestWithParam<RealCosave> {};

TEST_P(RealCosaves, ReadWholeBySimulatorsReader) {
    const RealCosave& c = GetParam();
    const std::vector<std::uint8_t> bytes = bytesOf(c);
    ASSERT_FALSE(bytes.empty());

    const sim::CosaveReading reading = sim::decodeCosave(bytes);

    ASSERT_TRUE(reading.usable);
    EXPECT_TRUE(reading.problems.empty()) << reading.problems.front();
    EXPECT_EQ(reading.file.blocks.size(), c.blocks);
    const sim::CosaveBlock& own = reading.file.blocks.front();
    EXPECT_EQ(own.uniqueId, sim::extenderUniqueId);
    EXPECT_EQ(own.records.size(), c.recordsOfTheExtender);
    EXPECT_EQ(own.records.front().type, sim::modListRecord);
    EXPECT_EQ(own.records.front().version, sim::modListVersion);
    const std::vector<std::string> dataFiles = sim::decodeModList(own.records.front().data);
    ASSERT_EQ(dataFiles.size(), c.dataFiles);
    EXPECT_EQ(dataFiles.front(), "Skyrim.esm");
    EXPECT_EQ(sim::encodeCosave(reading.file), bytes) << "everything in the file was read";
}

// The records the simulated extender writes into its own block are those of the real one, in
// the same order and with the same versions, but for the registrations, which its scripts never
// make: the real block without its 'REGS' records.
TEST_P(RealCosaves, SimulatedExtendersBlockHasTheRealOnesRecords) {
    const sim::CosaveReading reading = sim::decodeCosave(bytesOf(GetParam()));
    ASSERT_FALSE(reading.file.blocks.empty());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> real, simulated;
    for (const sim::CosaveRecord& record : reading.file.blocks.front().records)
        if (record.type != sim::fourCharacterCode("REGS"))
            real.emplace_back(record.type, record.version);
    for (const sim::CosaveRecord& record : sim::extenderBlock({"Skyrim.esm"}).records)
        simulated.emplace_back(record.type, record.version);

    EXPECT_EQ(simulated, real);
}

TEST_P(RealCosaves, LoadedWithSigilwardChangeNothingAndLogTheHeaderItWasShown) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* made = run.world.addEnchantment(
        {.formId = 0xFF000800, .knownToPlayer = false, .listed = false, .cost = 5000});
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadCosaveBytes(bytesOf(GetParam())));

    EXPECT_EQ(afterBanner(home.readLog()),
              "Initializing...\nLoading...\n"
              "Error Reading From Cosave: UNHANDLED TYPE 5F5F5F5F, Aborting...\n\n");
    const std::vector<sim::CosaveCall>& calls = run.extender.cosaveCalls();
    ASSERT_EQ(session::operations(calls), std::vector<Op>{Op::getNextRecordInfo});
    EXPECT_EQ(calls[0].type, sim::fourCharacterCode("____")) << "the extender's own last record";
    EXPECT_EQ(made->cost, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Files, RealCosaves, ::testing::ValuesIn(realCosaves),
                         [](const auto& p) { return std::string(p.param.name); });

// A real co-save cut inside the extender's own block. The extender's own load asks for its
// records until the block's count runs out, so when Sigilward, which has no block, is called
// last, "next record" answers false, as after a whole own block: it logs only "Loading...".
struct CutCosave {
    const char* name;
    const RealCosave* file;
    std::size_t keptBytes;
};

const CutCosave cutCosaves[] = {
    {"FirstInItsMCBRRegistrations", &realCosaves[0], 2000},
    {"FirstInTheHeaderOfMODS", &realCosaves[0], 40},
    {"SecondInItsMCBRRegistrations", &realCosaves[1], 2000},
    {"SecondInItsLastRecordHeader", &realCosaves[1], 5580},
};

void PrintTo(const CutCosave& c, std::ostream* out) { *out << c.name; }

class CutRealCosaves : public ::testing::TestWithParam<CutCosave> {};

TEST_P(CutRealCosaves, LoadedWithSigilwardLogOnlyLoadingAndChangeNothing) {
    const CutCosave& c = GetParam();
    std::vector<std::uint8_t> bytes = bytesOf(*c.file);
    // The file's 20-byte header, then the extender's block: 12 bytes of header, its length at 8.
    const std::size_t ownBlockEnd = 32 + filebytes::get32(bytes, 28);
    ASSERT_LT(c.keptBytes, ownBlockEnd) << "the cut falls inside the extender's own block";
    bytes.resize(c.keptBytes);
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    const sim::EnchantmentItem* made = run.world.addEnchantment(
        {.formId = 0xFF000800, .knownToPlayer = false, .listed = false, .cost = 5000});
    run.extender.clearCosaveCalls();

    EXPECT_TRUE(run.extender.loadCosaveBytes(bytes));

    EXPECT_EQ(afterBanner(home.readLog()), "Initializing...\nLoading...\n");
    const std::vector<sim::CosaveCall>& calls = run.extender.cosaveCalls();
    ASSERT_EQ(session::operations(calls), std::vector<Op>{Op::getNextRecordInfo});
    EXPECT_EQ(calls[0].result, 0u) << "no record of the extender's block is left counted";
    EXPECT_EQ(made->cost, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Files, CutRealCosaves, ::testing::ValuesIn(cutCosaves),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
