// Three whole text reports of sigilward-cosave, as a player reads them, kept as files in
// expected/: the demo's save made with Sigilward, the one made without it, and the first of them
// beside a co-save cut inside Sigilward's second entry, with the maintainer's view. The demo plays
// its games anew for each test. A change of the report's layout or wording shows here whole; after
// one, `make expected-reports` writes the files anew (SIGILWARD_WRITE_EXPECTED=1), and the
// difference is read before it is committed. Linux only, as the demo is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "tests/support/cosave_test_files.h"
#include "tests/support/program_run.h"

namespace {

struct ExpectedReport {
    const char* test;
    const char* name;  // of the file in expected/, without ".txt"
    const char* save;  // of the demo's session folder
    bool cosaveCut;    // to 431 bytes, inside the second of Sigilward's two entries
    bool details;
};

void PrintTo(const ExpectedReport& c, std::ostream* out) { *out << c.test; }

const ExpectedReport expectedReports[] = {
    {"DemoSaveWithSigilward", "demo-save-with-sigilward", "Save 1 with", false, false},
    {"DemoSaveWithoutSigilward", "demo-save-without-sigilward", "Save 1 without", false, false},
    {"DamagedPairWithDetails", "damaged-pair-details", "Save 1 with", true, true},
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every occurrence of `from` made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ExpectedReports : public ::testing::TestWithParam<ExpectedReport> {};

TEST_P(ExpectedReports, TheWholeTextIsAsKept) {
    const ExpectedReport& c = GetParam();
    tests::TempFolder folder;
    const std::string session = folder.pathOf("session");
    const tests::ProgramRun demo = tests::runProgram(SIGILWARD_DEMO, {session});
    ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
    std::string save = session + "/" + c.save + ".ess";
    if (c.cosaveCut) {
        std::vector<std::uint8_t> cosave = sim::readFileBytes(session + "/" + c.save + ".skse");
        cosave.resize(431);
        save = folder.write("Damaged.ess", sim::readFileBytes(save));
        folder.write("Damaged.skse", cosave);
    }
    std::vector<std::string> arguments;
    if (c.details) arguments.push_back("--details");
    arguments.push_back(save);

    const tests::ProgramRun run = tests::runInspector(arguments);

    // The folder is new each time: the report names it <folder>.
    const std::string report = replaced(run.out, folder.pathOf(""), "<folder>/");
    const std::string expectedPath = SIGILWARD_EXPECTED_REPORTS "/" + std::string(c.name) + ".txt";
    const char* write = std::getenv("SIGILWARD_WRITE_EXPECTED");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(expectedPath, std::ios::binary) << report;
        std::cout << "wrote " << expectedPath << '\n';
        return;
    }
    EXPECT_EQ(run.status, c.cosaveCut ? 1 : 0) << run.err;
    EXPECT_EQ(report, fileText(expectedPath))
        << "the report differs from " << expectedPath
        << "; after a change of the report, `make expected-reports` writes it anew";
}

INSTANTIATE_TEST_SUITE_P(Saves, ExpectedReports, ::testing::ValuesIn(expectedReports),
                         [](const auto& p) { return std::string(p.param.test); });

}  // namespace
