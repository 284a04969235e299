/*
 * Starts a program with posix_spawn and waits for it to end, with its input opened on /dev/null
 * and its two outputs on files in a fresh temporary folder. Because these are files and not pipes,
 * the child cannot block on output that nobody is draining yet. Both files are read back after the
 * wait, and the folder is removed last.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"
#include "tests/support/program_run.h"

extern char** environ;

namespace tests {

namespace {

std::string readText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = sim::readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string folder = sim::platform::createTempFolder();
    const std::string outPath = folder + "/out";
    const std::string errPath = folder + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers are taken only once words is complete, since a growing vector would move its
    // strings; argv must end in a null pointer.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ProgramRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // A program ended by signal 9, for example, comes back as 137.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        run.err = "cannot start " + program;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readText(outPath);
    run.err += readText(errPath);
    sim::platform::removeFolderTree(folder);
    return run;
}

}  // namespace tests
