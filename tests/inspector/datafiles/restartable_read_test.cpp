// The read as the page in the browser drives it: its source answers a range only once it was
// asked for and fetched, in the round after; the read is run again each round until whole, and
// must then give exactly what one read of the folder in memory gives, in few rounds, each
// rerun over ranges already held taking no more than the headers again.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "inspector/datafiles/game_names.h"
#include "inspector/datafiles/held_ranges_folder.h"
#include "sim/game/demo_data_folder.h"
#include "tests/inspector/datafiles/data_folder.h"

namespace {

using datafiles::GameNames;
using datafiles::NeededRange;

// Counts what the reader takes from a folder, per run.
class CountingFolder : public datafiles::Folder {
public:
    explicit CountingFolder(datafiles::Folder& inner) : inner_(inner) {}
    std::unique_ptr<datafiles::FileSource> open(std::string_view path) override {
        std::unique_ptr<datafiles::FileSource> source = inner_.open(path);
        if (!source) return nullptr;
        return std::make_unique<Counting>(std::move(source), taken);
    }
    std::vector<std::string> list(std::string_view subfolder) override {
        return inner_.list(subfolder);
    }
    std::uint64_t taken = 0;

private:
    class Counting : public datafiles::FileSource {
    public:
        Counting(std::unique_ptr<datafiles::FileSource> inner, std::uint64_t& taken)
            : inner_(std::move(inner)), taken_(taken) {}
        std::uint64_t size() const override { return inner_->size(); }
        std::optional<datafiles::ByteVector> read(std::uint64_t offset,
                                                  std::size_t length) override {
            std::optional<datafiles::ByteVector> bytes = inner_->read(offset, length);
            if (bytes) taken_ += bytes->size();
            return bytes;
        }
        bool ready(std::uint64_t offset, std::size_t length) override {
            return inner_->ready(offset, length);
        }

    private:
        std::unique_ptr<datafiles::FileSource> inner_;
        std::uint64_t& taken_;
    };
    datafiles::Folder& inner_;
};

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    const auto key = [](std::string text) {
        for (char& c : text)
            c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    return key(a) == key(b);
}

struct Rounds {
    GameNames names;
    int rounds = 0;
    std::uint64_t largestGatheringRun = 0;  // bytes taken by a run that was not the last
    std::uint64_t fetched = 0;
};

// Runs the read until whole, fetching after each run exactly the ranges it listed.
Rounds readInRounds(const sim::DataFolderFiles& files, const std::vector<std::string>& order,
                    const datafiles::Options& options) {
    datafiles::HeldRangesFolder held;
    for (const auto& [path, bytes] : files) held.addFile(path, bytes.size());
    Rounds result;
    std::vector<NeededRange> askedBefore;
    for (result.rounds = 1; result.rounds <= 200; ++result.rounds) {
        CountingFolder counting(held);
        result.names = datafiles::readGameNames(counting, order, options);
        if (result.names.complete) break;
        result.largestGatheringRun = std::max(result.largestGatheringRun, counting.taken);
        EXPECT_FALSE(result.names.needed.empty());
        for (const NeededRange& range : result.names.needed) {
            // A range given once is never asked for again.
            for (const NeededRange& before : askedBefore) EXPECT_FALSE(range == before);
            askedBefore.push_back(range);
            const sim::FileBytes* file = nullptr;
            for (const auto& [path, bytes] : files)
                if (sameIgnoringCase(path, range.file)) file = &bytes;
            if (file == nullptr) {
                ADD_FAILURE() << "needs a file not in the folder: " << range.file;
                return result;
            }
            EXPECT_LE(range.offset + range.length, file->size()) << range.file;
            const auto first = file->begin() + static_cast<std::ptrdiff_t>(range.offset);
            held.give(
                range.file, range.offset,
                datafiles::ByteVector(first, first + static_cast<std::ptrdiff_t>(range.length)));
            result.fetched += range.length;
        }
    }
    return result;
}

TEST(RestartableRead, GivesWhatOneReadGivesInFewRounds) {
    struct Case {
        const char* what;
        sim::DemoDataFolderOptions options;
        datafiles::Options given;
        int mostRounds;
    };
    const std::vector<Case> cases = {
        {"texts in the plug-ins", {.texts = sim::DemoTexts::inPlugins}, {}, 3},
        {"loose German tables, language told from them",
         {.texts = sim::DemoTexts::looseTables, .language = "German"},
         {},
         3},
        {"Russian tables in the archives, a renaming plug-in",
         {.texts = sim::DemoTexts::inArchives, .language = "Russian", .renamingPlugin = true},
         {},
         5},
        {"the language given",
         {.texts = sim::DemoTexts::inArchives, .language = "German"},
         {.language = "German"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sim::DataFolderFiles files = sim::demoDataFolder(c.options);
        const std::vector<std::string> order = sim::demoLoadOrder(c.options);
        datafiles::MemoryFolder memory = datafiles_test::memoryFolder(files);
        const GameNames once = datafiles::readGameNames(memory, order, c.given);
        ASSERT_TRUE(once.complete);
        ASSERT_FALSE(once.forms.empty());
        const Rounds rounds = readInRounds(files, order, c.given);
        ASSERT_TRUE(rounds.names.complete);
        EXPECT_EQ(datafiles_test::wholeText(rounds.names), datafiles_test::wholeText(once));
        EXPECT_LE(rounds.rounds, c.mostRounds);
    }
}

// A master of many top groups, some far larger than a header's window: each round walks on
// past what it was given, the groups of other types are never fetched whole, and a rerun takes
// only the headers' windows again.
TEST(RestartableRead, WalksABigMasterRoundByRoundWithoutTakingItsOtherGroups) {
    sim::PluginBuilder master({}, true);
    for (int i = 0; i < 30; ++i) master.addOtherGroup("GM" + std::to_string(10 + i), 4, 100);
    master.addEffect(0x00000801, "FireEffect", "Fire", "Burns for <mag> points.");
    for (int i = 0; i < 6; ++i)
        master.addOtherGroup("BG" + std::to_string(10 + i), 400, 1000, 3);  // 400 KB each
    master.addWeapon(0x00000900, "Sword", std::string("Sword"));
    sim::DataFolderFiles files;
    sim::addPlugin(files, "Skyrim.esm", master, "English");
    const std::vector<std::string> order = {"Skyrim.esm"};

    datafiles::MemoryFolder memory = datafiles_test::memoryFolder(files);
    const GameNames once = datafiles::readGameNames(memory, order, {});
    ASSERT_TRUE(once.complete);
    const Rounds rounds = readInRounds(files, order, {});
    ASSERT_TRUE(rounds.names.complete);
    EXPECT_EQ(datafiles_test::wholeText(rounds.names), datafiles_test::wholeText(once));
    EXPECT_EQ(rounds.names.forms.at(0x00000900).name, "Sword");
    // The big groups one round each, and a few more for the rest.
    EXPECT_LE(rounds.rounds, 6 + 4);
    const std::uint64_t windows = 40 * 64 * 1024;
    EXPECT_LE(rounds.largestGatheringRun, windows);
    EXPECT_LT(rounds.fetched, files.at("Skyrim.esm").size() / 2);
}

}  // namespace
