// The plug-in's log as a player finds it: Documents/My Games/Skyrim/Logs/Sigilward.log, made
// anew at every start of the game, with whatever folders on the way were missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

#include "sim/base/platform.h"
#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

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

#ifndef _WIN32
// On Linux the Documents folder is $HOME/Documents, the home the shell gives the game.

// HOME as a test sets it (unset when nullopt), and the working folder, both restored after.
class HomeVariable {
public:
    HomeVariable(const std::optional<std::string>& home, const std::string& workingFolder)
        : previousFolder_(fs::current_path()) {
        if (const char* previous = std::getenv("HOME"); previous != nullptr) previous_ = previous;
        if (home)
            setenv("HOME", home->c_str(), 1);
        else
            unsetenv("HOME");
        fs::current_path(workingFolder);
    }
    ~HomeVariable() {
        fs::current_path(previousFolder_);
        if (previous_)
            setenv("HOME", previous_->c_str(), 1);
        else
            unsetenv("HOME");
    }
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

private:
    std::optional<std::string> previous_;
    fs::path previousFolder_;
};

// Without a home there is no Documents folder: the plug-in writes no log anywhere, the root
// folder included, and works all the same.
TEST(LogFileOnLinux, WithoutAHomeNoLogIsWrittenAndThePluginRuns) {
    // Where "" + "/Documents" would put it. It may be there from another run; it must not change.
    const fs::path atTheRoot = "/Documents/My Games/Skyrim/Logs/Sigilward.log";
    for (const std::optional<std::string>& home : {std::optional<std::string>{}, {""}}) {
        SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
        sim::TempHome temp;
        const fs::path working = temp.file("working");
        fs::create_directory(working);
        std::error_code missing;
        const fs::file_time_type rootLogBefore = fs::last_write_time(atTheRoot, missing);
        {
            HomeVariable variable(home, working.string());
            GameRun run;
            ASSERT_TRUE(run.start());
            run.world.addEnchantment({.formId = 0xFF000800});
            const tests::SigilwardEntry entry{0xFF000800, 1, 410, 0, 0};
            run.extender.loadCosave(session::cosaveOf({session::dataRecord({entry})}));
            EXPECT_EQ(session::savedEntriesOrNone(run.extender.collectCosave()),
                      std::vector<tests::SigilwardEntry>{entry});
        }
        EXPECT_EQ(fs::last_write_time(atTheRoot, missing), rootLogBefore);
        EXPECT_TRUE(fs::is_empty(working));
    }
}

// A home named relative to the working folder, its first part a single letter, gets the whole
// way down to the log made as an absolute one does.
TEST(LogFileOnLinux, ARelativeHomeGetsItsFoldersMade) {
    sim::TempHome temp;
    {
        HomeVariable variable(std::string("h"), temp.path());
        GameRun run;
        ASSERT_TRUE(run.start());
    }
    const std::vector<std::uint8_t> log =
        sim::readFileBytes(temp.file("h/Documents/My Games/Skyrim/Logs/Sigilward.log"));
    EXPECT_EQ(std::string(log.begin(), log.end()), banner);
}

// The folders made on the way are the player's to open and list, as any folder the user makes.
TEST(LogFileOnLinux, FoldersMadeOnTheWayAreTheUsersOwn) {
    sim::TempHome home;
    const mode_t previousMask = umask(022);
    GameRun run;
    const bool started = run.start();
    umask(previousMask);
    ASSERT_TRUE(started);
    for (const char* folder : {"Documents", "Documents/My Games", "Documents/My Games/Skyrim",
                               "Documents/My Games/Skyrim/Logs"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(fs::status(home.file(folder)).permissions(),
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec);
    }
}
#endif

}  // namespace
