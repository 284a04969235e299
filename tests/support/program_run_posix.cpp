/*
 * Runs a program in a forked child, with empty input and both outputs sent to files in a fresh
 * temporary folder, then gathers those files, the exit status and the peak memory into a
 * ProgramRun. Barring a file rests on its mode: 000 stops an ordinary user but not root, so a
 * barred run by root uses a copy of the program and a child that becomes nobody.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"
#include "tests/support/program_run.h"

namespace tests {

namespace {

constexpr uid_t nobody = 65534;

std::string readText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = sim::readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool isRoot() { return geteuid() == 0; }

// Forked and run by hand rather than spawned, so that the child can become `user` before it
// runs the program.
ProgramRun runAs(const std::string& program, const std::vector<std::string>& arguments,
                 bool asNobody) {
    const std::string folder = sim::platform::createTempFolder();
    const std::string outPath = folder + "/out";
    const std::string errPath = folder + "/err";
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, which must stay unchanged until execv.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ProgramRun run;
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        // The group goes first: once the user is nobody, the process may no longer change its
        // group. The output files are already open, so nobody needs no rights in the temporary
        // folder.
        if (asNobody && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(126);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit leaves alone the stdio buffers copied from the
        // parent.
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        // An exit code of 3 gives 3; death by SIGKILL, signal 9, gives 137.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.peakKilobytes = usage.ru_maxrss;
    } else {
        run.err = "cannot start " + program;
    }
    run.out = readText(outPath);
    run.err += readText(errPath);
    sim::platform::removeFolderTree(folder);
    return run;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return runAs(program, arguments, false);
}

UnreadableFile::UnreadableFile(const std::string& folder, const std::string& path)
    : folder_(folder), path_(path) {
    chmod(folder.c_str(), 0755);
    chmod(path.c_str(), 0);
}

// The mode becomes 0644, whatever it was before.
UnreadableFile::~UnreadableFile() { chmod(path_.c_str(), 0644); }

ProgramRun runInspectorBarred(const std::string& folder,
                              const std::vector<std::string>& arguments) {
    if (!isRoot()) return runInspector(arguments);
    // Where nobody can run it from: the build's folders may lie under root's home.
    const std::string copy = folder + "/sigilward-cosave";
    if (!sim::writeFileBytes(copy, sim::readFileBytes(SIGILWARD_COSAVE_TOOL)) ||
        chmod(copy.c_str(), 0755) != 0)
        return {-1, "", "cannot copy " SIGILWARD_COSAVE_TOOL, -1};
    ProgramRun run = runAs(copy, arguments, true);
    std::remove(copy.c_str());
    return run;
}

}  // namespace tests
