// The plug-in's log as a player finds it: Documents/My Games/Skyrim/Logs/Sigilward.log, made
// anew at every start of the game, with whatever folders on the way were missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/base/platform.h"
#include "tests/support/plugin_session.h"

namespace {

namespace fs = std::filesystem;
using session::banner;
using session::GameRun;

TEST(LogFile, SecondStartLeavesOnlyItsOwnLines) {
    sim::TempHome home;
    {
        GameRun first;
        ASSERT_TRUE(first.start());
        first.extender.newGame();
        first.extender.collectCosave();
        ASSERT_EQ(home.readLog(), banner + "Initializing...\nSaving...\n");
    }

    GameRun second({.runtimeVersion = 0x09200001});
    EXPECT_FALSE(second.start());

    EXPECT_EQ(home.readLog(), banner + "Unsupported Runtime Version 09200001\n");
}

TEST(LogFile, ReplacesAnOlderLogLongerThanTheNewOne) {
    sim::TempHome home;
    fs::create_directories(fs::path(home.logPath()).parent_path());
    ASSERT_TRUE(sim::writeFileBytes(home.logPath(), std::vector<std::uint8_t>(5000, 'x')));

    GameRun run;
    ASSERT_TRUE(run.start());

    EXPECT_EQ(home.readLog(), banner);
}

TEST(LogFile, MissingFoldersOnTheWayAreCreated) {
    const char* alreadyThere[] = {"", "Documents", "Documents/My Games",
                                  "Documents/My Games/Skyrim", "Documents/My Games/Skyrim/Logs"};
    for (const char* existing : alreadyThere) {
        SCOPED_TRACE(std::string("already there: '") + existing + "'");
        sim::TempHome home;
        if (*existing != '\0') fs::create_directories(home.file(existing));
        ASSERT_FALSE(home.logExists());

        GameRun run;
        ASSERT_TRUE(run.start());

        EXPECT_TRUE(fs::is_directory(home.file("Documents/My Games/Skyrim/Logs")));
        EXPECT_TRUE(fs::is_regular_file(home.file("Documents/My Games/Skyrim/Logs/Sigilward.log")));
        EXPECT_EQ(home.readLog(), banner);
    }
}

// A player's log must hold every line up to a crash, so each reaches the file as it is written.
TEST(LogFile, EachMessageIsInTheFileAsSoonAsItIsWritten) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    ASSERT_EQ(home.readLog(), banner);

    run.extender.newGame();
    EXPECT_EQ(home.readLog(), banner + "Initializing...\n");
    run.extender.collectCosave();
    EXPECT_EQ(home.readLog(), banner + "Initializing...\nSaving...\n");
}

// The game unloads its plug-ins only as it exits; the log must be whole and closed by then.
TEST(LogFile, IsClosedWhenTheLibraryIsUnloaded) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    run.extender.newGame();
    ASSERT_TRUE(sim::platform::isOpenInThisProcess(home.logPath()));

    run.extender.unloadPlugin();

    EXPECT_FALSE(sim::platform::isOpenInThisProcess(home.logPath()));
    EXPECT_EQ(home.readLog(), banner + "Initializing...\n");
}

}  // namespace
