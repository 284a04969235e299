// The co-save reader and the inspector's two reports on every cut of a real co-save and on
// thousands of damaged ones: nothing is read outside the bytes given (each input lies in an
// allocation of its own size, which the sanitizer suite watches), every offset and length it
// reports lies inside the file, a cut file always has a problem, the JSON always parses and
// agrees with the inspection, and the text opens with the verdict.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "inspector/cosave/reader.h"
#include "inspector/inspection/cosave_inspection.h"
#include "inspector/inspection/pair_inspection.h"
#include "inspector/json_report/json_report.h"
#include "inspector/text_report/text_report.h"
#include "sim/extender/cosave_file.h"
#include "tests/support/inspector_output.h"
#include "tests/support/plugin_session.h"

namespace {

::testing::AssertionResult staysInside(const cosave::Reading& reading, std::size_t size) {
    std::size_t lastOffset = 0;
    for (const cosave::Problem& problem : reading.problems) {
        if (problem.offset > size || problem.offset < lastOffset)
            return ::testing::AssertionFailure() << "problem at " << problem.offset;
        lastOffset = problem.offset;
    }
    for (const cosave::Block& block : reading.blocks) {
        const std::size_t start = block.headerOffset + cosave::blockHeaderSize;
        if (start > size || block.presentLength > size - start ||
            block.presentLength > block.length || block.records.size() > block.recordCount)
            return ::testing::AssertionFailure() << "block at " << block.headerOffset;
        for (const cosave::Record& record : block.records)
            if (record.headerOffset < start || record.dataOffset > start + block.presentLength ||
                record.presentLength > start + block.presentLength - record.dataOffset ||
                record.presentLength > record.length)
                return ::testing::AssertionFailure() << "record at " << record.headerOffset;
    }
    return ::testing::AssertionSuccess();
}

// Both reports of the bytes, the maintainer's view included; the JSON document parsed back.
::testing::AssertionResult reportsAreMade(const std::vector<std::uint8_t>& bytes) {
    const tools::CosaveInspection inspection =
        tools::inspectCosave("damaged.skse", bytes, std::nullopt);
    // The co-save alone, no game save beside it.
    const tools::PairInspection pair = tools::inspectPair(
        "damaged.skse", tools::readerOfWholeFiles([&](const std::string& path) {
            if (path != "damaged.skse") return tools::FileContents{};
            return tools::FileContents{tools::FileOnDisk::State::read, "", bytes, std::nullopt};
        }));
    std::ostringstream text, json;
    tools::printTextReport(text, pair, {.details = true});
    tools::printJsonReport(json, pair);
    const nlohmann::json document = tests::parsedJson(json.str());
    if (!document.is_object()) return ::testing::AssertionFailure() << json.str();
    if (document["cosave"]["sound"] != inspection.sound() ||
        document["problems"].size() != inspection.problems.size())
        return ::testing::AssertionFailure() << "JSON and inspection disagree";
    const std::string verdict = document["verdict"]["text"];
    if (text.str().compare(0, verdict.size() + 1, verdict + "\n") != 0)
        return ::testing::AssertionFailure() << "the text does not open with the verdict\n"
                                             << text.str();
    if (text.str().find("\nDetails for maintainers\n") == std::string::npos)
        return ::testing::AssertionFailure() << text.str();
    return ::testing::AssertionSuccess();
}

TEST(CosaveReader, EveryCutOfARealCosaveIsAProblemInsideTheFile) {
    const std::vector<std::uint8_t> whole =
        sim::readFileBytes(SIGILWARD_TEST_DATA "/real-saves/lightly_modded_enderal.skse");
    ASSERT_FALSE(whole.empty());
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const std::vector<std::uint8_t> cut(whole.begin(),
                                            whole.begin() + static_cast<std::ptrdiff_t>(size));
        const cosave::Reading reading = cosave::readCosave(cut);
        ASSERT_TRUE(staysInside(reading, size)) << "cut to " << size << " bytes";
        ASSERT_EQ(reading.problems.empty(), size == whole.size()) << "cut to " << size << " bytes";
    }
}

TEST(CosaveReader, DamagedBytesStayInsideTheFileAndBothReportsAreMade) {
    const std::vector<std::uint8_t> sound = sim::encodeCosave(session::cosaveOf(
        {session::dataRecord({{0xFF000800, 1, 61, 1, 0x00049BB7}, {0xFF000801, 1, 62, 0, 0}}),
         sim::makeRecord(sim::fourCharacterCode("ABCD"), 1, {1, 2, 3})}));
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = sound;
        // A few bytes set to values that make lengths and counts wrong, often a cut as well.
        for (unsigned change = 0, changes = 1 + random() % 4; change < changes; ++change) {
            const std::uint32_t pick = random();
            const std::uint8_t values[] = {0x00, 0x01, 0x7F, 0xFF, static_cast<std::uint8_t>(pick)};
            bytes[random() % bytes.size()] = values[pick % 5];
        }
        if (random() % 3 == 0) bytes.resize(random() % (bytes.size() + 1));
        bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end());  // no spare capacity

        const cosave::Reading reading = cosave::readCosave(bytes);

        ASSERT_TRUE(staysInside(reading, bytes.size())) << "round " << round;
        ASSERT_TRUE(reportsAreMade(bytes)) << "round " << round;
    }
}

}  // namespace
