// The log's folders on Linux, where the Documents folder is $HOME/Documents: the home the shell
// gives the game may be missing, empty or relative, and the folders made on the way are the
// user's own. (On Windows the shell names the folder; the Wine suite runs the log's other tests.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/plugin_session.h"
#include "tests/support/sigilward_entries.h"

namespace {

namespace fs = std::filesystem;
using session::banner;
using session::GameRun;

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

}  // namespace
