// Lean: the full header defines `interface`, a name the simulator uses.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>

#include <string>
#include <vector>

#include "sim/base/platform.h"
#include "sim/extender/cosave_file.h"
#include "tests/support/program_run.h"

namespace tests {

namespace {

// How long runProgram waits before it ends the program, so that a hanging one cannot stall the
// tests.
constexpr DWORD runTimeoutMs = 30000;

std::string readTextWithLfEnds(const std::string& path) {
    const std::vector<std::uint8_t> bytes = sim::readFileBytes(path);
    std::string text;
    // Drops a CR only when an LF follows at once: "a\r\nb" becomes "a\nb", while a lone CR, or one
    // at the very end, is kept.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += static_cast<char>(bytes[i]);
    return text;
}

HANDLE inheritedFile(const std::string& path, bool forWriting) {
    // The TRUE marks the handle as inheritable; without it the child could not use the handle as
    // one of its standard streams.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The build knows its programs by their Unix paths; Wine's loader wants Windows ones.
std::string windowsPath(const std::string& path) {
    char full[MAX_PATH] = {};
    return GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr) != 0 ? full : path;
}

// Built step by step here and below: GCC 12 warns falsely about "\"" + text (-Wrestrict).
std::string quoted(const std::string& text) {
    // The quotes keep a path or argument with spaces as one word, and an empty argument as a word
    // at all. Nothing inside is escaped, hence the rule that arguments hold no quotes.
    std::string word = "\"";
    word += text;
    word += '"';
    return word;
}

// The arguments are UTF-8: the program gets them in UTF-16, as Windows gives every program.
std::wstring utf16(const std::string& text) {
    // The first call only measures: it gives the count of UTF-16 units, which sizes the buffer the
    // second call fills. As the length is passed in, no terminating zero is counted.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string folder = sim::platform::createTempFolder();
    const std::string outPath = folder + "\\out";
    const std::string errPath = folder + "\\err";
    const HANDLE in = inheritedFile("NUL", false);
    const HANDLE out = inheritedFile(outPath, true);
    const HANDLE err = inheritedFile(errPath, true);
    std::string commandLine = quoted(windowsPath(program));
    for (const std::string& argument : arguments) {
        commandLine += ' ';
        commandLine += quoted(argument);
    }

    ProgramRun run;
    // CreateProcessW may write into its command line, so it gets a buffer of its own that can be
    // changed.
    std::wstring wideCommandLine = utf16(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // With no application name given, Windows takes the program from the first quoted word of the
    // command line. The TRUE lets the child inherit the three handles.
    if (CreateProcessW(nullptr, wideCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        DWORD status = 0;
        // A program still running after the timeout is ended, and its status stays at the -1 that
        // ProgramRun starts with.
        if (WaitForSingleObject(process.hProcess, runTimeoutMs) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process.hProcess, &status))
            run.status = static_cast<int>(status);
        else
            TerminateProcess(process.hProcess, 1);
        PROCESS_MEMORY_COUNTERS memory{};
        // Windows counts in bytes: a peak of 5242880 is reported as 5120. The process handle still
        // answers after the program has ended, so it is closed only afterwards.
        if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
            run.peakKilobytes = static_cast<std::int64_t>(memory.PeakWorkingSetSize / 1024);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        run.err = "cannot start " + commandLine + ": error " + std::to_string(GetLastError());
    }
    // Closed before the files are read and the folder removed: these handles do not share
    // deletion, so an open one would keep its file from being deleted.
    for (HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    run.out = readTextWithLfEnds(outPath);
    run.err += readTextWithLfEnds(errPath);
    sim::platform::removeFolderTree(folder);
    return run;
}

UnreadableFile::UnreadableFile(const std::string& folder, const std::string& path)
    : folder_(folder), path_(path) {
    // A share mode of 0 makes other attempts to open the file fail for as long as this handle is
    // open.
    const HANDLE held = CreateFileW(utf16(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open is stored as null, so the destructor has one value to test for.
    handle_ = held == INVALID_HANDLE_VALUE ? nullptr : held;
}

UnreadableFile::~UnreadableFile() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

// The held handle bars every process, whoever runs it, so neither a copy nor another user is
// needed and the folder goes unused.
ProgramRun runInspectorBarred(const std::string&, const std::vector<std::string>& arguments) {
    return runInspector(arguments);
}

}  // namespace tests
