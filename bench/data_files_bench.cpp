// What reading the names of a modded game's Data folder costs, beside its floor: walking every
// plug-in's top-group headers, reading the named groups' and the string table's bytes and
// inflating the same compressed records, which the names cannot be had without, and nothing
// more, timed in the same run, turn about. Then the peak of resident memory while reading: the
// named groups are a few megabytes of a 250 MB master, and only about that should be held.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/big_data_folder.h"
#include "bench/timing.h"
#include "inspector/datafiles/disk_folder.h"
#include "inspector/datafiles/game_names.h"
#include "inspector/datafiles/held_ranges_folder.h"
#include "sim/base/platform.h"

namespace {

using bench::median;
using bench::nanosecondsOf;
using bench::verdict;

constexpr double ratioGoal = 1.5;
constexpr int runs = 15;

std::uint32_t number32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool isNamed(const std::uint8_t* label) {
    const std::string name(reinterpret_cast<const char*>(label), 4);
    return name == "MGEF" || name == "ENCH" || name == "WEAP" || name == "ARMO" || name == "ALCH";
}

// The floor of one plug-in: its header record and top-group headers, its named groups' bytes,
// its compressed records there inflated. Gives the bytes inflated and read.
std::uint64_t floorOfPlugin(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    std::uint64_t kept = 0;
    std::uint8_t header[24];
    std::uint64_t at = 0;
    std::vector<std::uint8_t> group, inflated;
    if (std::fread(header, 1, 24, file) == 24) at = 24 + number32(header + 4);
    while (fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 &&
           std::fread(header, 1, 24, file) == 24) {
        const std::uint32_t size = number32(header + 4);
        if (size < 24) break;
        if (isNamed(header + 8)) {
            group.resize(size - 24);
            if (std::fread(group.data(), 1, group.size(), file) != group.size()) break;
            kept += group.size();
            for (std::size_t r = 0; r + 24 <= group.size();) {
                const std::uint32_t dataSize = number32(&group[r + 4]);
                if ((number32(&group[r + 8]) & 0x00040000) != 0) {
                    inflated.resize(number32(&group[r + 24]));
                    uLongf length = static_cast<uLongf>(inflated.size());
                    uncompress(inflated.data(), &length, &group[r + 28], dataSize - 4);
                    kept += length;
                }
                r += 24 + dataSize;
            }
        }
        at += size;
    }
    std::fclose(file);
    return kept;
}

std::uint64_t floorOfFolder(const std::string& folder, const bench::BigDataFolder& data) {
    std::uint64_t kept = 0;
    for (const std::string& name : data.loadOrder) kept += floorOfPlugin(folder + "/" + name);
    std::ifstream table(folder + "/Strings/Skyrim_English.STRINGS", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(table)),
                                  std::istreambuf_iterator<char>());
    return kept + bytes.size();
}

std::size_t readNames(const std::string& folder, const bench::BigDataFolder& data) {
    datafiles::DiskFolder disk(folder);
    const datafiles::GameNames names =
        datafiles::readGameNames(disk, data.loadOrder, {.language = "English"});
    return names.complete && names.problems.empty() ? names.forms.size() : 0;
}

// In kB, from /proc/self/status.
long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// As the page in the browser reads: each round fetches the ranges the last run needed.
struct PageRounds {
    int rounds = 0;
    std::uint64_t fetched = 0;
    std::size_t forms = 0;
};
PageRounds readInRounds(const std::string& folder, const bench::BigDataFolder& data) {
    datafiles::DiskFolder disk(folder);
    datafiles::HeldRangesFolder held;
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            held.addFile(fs::relative(entry.path(), folder, error).generic_string(),
                         entry.file_size(error));
    PageRounds page;
    for (page.rounds = 1; page.rounds < 1000; ++page.rounds) {
        const datafiles::GameNames names =
            datafiles::readGameNames(held, data.loadOrder, {.language = "English"});
        if (names.complete) {
            page.forms = names.forms.size();
            break;
        }
        for (const datafiles::NeededRange& range : names.needed) {
            std::unique_ptr<datafiles::FileSource> file = disk.open(range.file);
            if (!file) return page;
            std::optional<datafiles::ByteVector> bytes =
                file->read(range.offset, static_cast<std::size_t>(range.length));
            if (!bytes) return page;
            page.fetched += bytes->size();
            held.give(range.file, range.offset, std::move(*bytes));
        }
    }
    return page;
}

// The child the memory is measured in, started fresh so that nothing of writing the folder is
// resident: "<resident at its start> <peak at its end> <forms>", in kB.
int measureMemory(const std::string& folder) {
    const long start = statusKilobytes("VmRSS:");
    bench::BigDataFolder data;
    data.loadOrder = bench::bigDataFolderLoadOrder();
    const std::size_t forms = readNames(folder, data);
    std::printf("%ld %ld %zu\n", start, statusKilobytes("VmHWM:"), forms);
    return 0;
}

// The floor once in a child started fresh, as each run of the program starts: its heap's pages
// and zlib's tables are new to it, which a floor timed again and again in one process never
// pays. Prints the nanoseconds.
int timeColdFloor(const std::string& folder) {
    bench::BigDataFolder data;
    data.loadOrder = bench::bigDataFolderLoadOrder();
    std::uint64_t kept = 0;
    const double nanoseconds = nanosecondsOf([&] { kept = floorOfFolder(folder, data); });
    std::printf("%.0f\n", kept == 0 ? 0.0 : nanoseconds);
    return 0;
}

// The fastest of the cold floors over the runs; 0 where a child read nothing.
double fastestColdFloor(const std::string& self, const std::string& folder) {
    double fastest = 0;
    for (int run = 0; run < runs; ++run) {
        double nanoseconds = 0;
        const std::string child = self + " --cold-floor '" + folder + "'";
        if (std::FILE* pipe = popen(child.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf", &nanoseconds) != 1) nanoseconds = 0;
            pclose(pipe);
        }
        if (nanoseconds == 0) return 0;
        fastest = run == 0 ? nanoseconds : std::min(fastest, nanoseconds);
    }
    return fastest;
}

// sigilward-cosave run on a save as a process: its time and its peak resident memory, in kB.
struct ProgramFigures {
    double nanoseconds = 0;
    long peakKilobytes = 0;
    int status = -1;
};

ProgramFigures runTool(const std::string& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {tool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ProgramFigures figures;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    figures.nanoseconds = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
    figures.peakKilobytes = usage.ru_maxrss;
    figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return figures;
}

// The program on the bench's 50 MB save, its forms named from the Data folder and not: what the
// names add to its time against the floor of reading the same folder in a fresh process, and to
// its peak memory against the named groups' size.
void benchTheProgram(const std::string& tool, const std::string& save, const std::string& folder,
                     const bench::BigDataFolder& data, double coldFloorNanoseconds) {
    std::vector<double> with, without;
    long peakWith = 0, peakWithout = 0;
    bool ran = true;
    for (int run = 0; run < 15; ++run) {
        const ProgramFigures named = runTool(tool, {"--json", "--data", folder, save});
        const ProgramFigures plain = runTool(tool, {"--json", "--no-data", save});
        ran = ran && named.status == 0 && plain.status == 0;
        with.push_back(named.nanoseconds);
        without.push_back(plain.nanoseconds);
        peakWith = std::max(peakWith, named.peakKilobytes);
        peakWithout = std::max(peakWithout, plain.peakKilobytes);
    }
    if (!ran) std::printf("(sigilward-cosave did not read the save: its status was not 0)\n");
    // The fastest of each: a run of a process is only ever slowed by what else the machine does,
    // and the names' part is a tenth of the run, well inside that noise.
    const double fastestWith = *std::min_element(with.begin(), with.end());
    const double fastestWithout = *std::min_element(without.begin(), without.end());
    const double names = fastestWith - fastestWithout;
    const double ratio = coldFloorNanoseconds == 0 ? 0 : names / coldFloorNanoseconds;
    if (coldFloorNanoseconds == 0) std::printf("(the floor in a fresh process read nothing)\n");
    std::printf("\n%-34s %12s %12s %12s %12s %7s %6s\n", "sigilward-cosave, Save 50 (fastest)",
                "--data", "--no-data", "the names", "cold floor", "ratio", "goal");
    std::printf("%-34s %9.1f ms %9.1f ms %9.1f ms %9.1f ms %7.2f %6.1f  %s\n",
                "the names beside their floor", fastestWith * 1e-6, fastestWithout * 1e-6,
                names * 1e-6, coldFloorNanoseconds * 1e-6, ratio, ratioGoal,
                verdict(ratio, ratioGoal));
    const double above = static_cast<double>(peakWith - peakWithout) / 1024.0;
    const double allowed = 16.0 + static_cast<double>(data.namedBytes) / 1048576.0;
    std::printf(
        "peak resident memory: %.1f MB with --data, %.1f MB without: %.1f MB above, goal at most "
        "%.1f MB (16 MB and the named groups)  %s\n",
        static_cast<double>(peakWith) / 1024.0, static_cast<double>(peakWithout) / 1024.0, above,
        allowed, verdict(above, allowed));
}

}  // namespace

// data_files_bench [SIGILWARD_COSAVE SAVES]: with the program and the folder of the bench's
// saves, the Data folder is written there (as SAVES/Data, for the page's bench after) and the
// program is timed on SAVES/Save 50.ess with it and without.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--memory") return measureMemory(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--cold-floor") return timeColdFloor(argv[2]);
    const bool withTheProgram = argc == 3;
    const std::string root = withTheProgram ? argv[2] : sim::platform::createTempFolder();
    const std::string folder = root + "/Data";
    const bench::BigDataFolder data = bench::writeBigDataFolder(folder);
    std::printf(
        "Data folder: %zu plug-ins, %.1f MB; named groups and string table %.1f MB, the "
        "largest group %.1f MB\n",
        data.loadOrder.size(), static_cast<double>(data.bytes) / 1048576.0,
        static_cast<double>(data.namedBytes) / 1048576.0,
        static_cast<double>(data.largestNamedGroup) / 1048576.0);

    // The floor warms the page cache for both.
    std::uint64_t kept = floorOfFolder(folder, data);
    const std::size_t forms = readNames(folder, data);
    if (forms == 0) std::printf("(no names read, or the folder has a problem)\n");
    std::size_t read = 0;
    const auto [readings, floors] = bench::timeTurnAbout(
        runs, [&] { read += readNames(folder, data); },
        [&] { kept += floorOfFolder(folder, data); });
    const PageRounds page = readInRounds(folder, data);
    long start = 0, peak = 0;
    std::size_t measuredForms = 0;
    const std::string child = std::string(argv[0]) + " --memory '" + folder + "'";
    if (std::FILE* pipe = popen(child.c_str(), "r")) {
        if (std::fscanf(pipe, "%ld %ld %zu", &start, &peak, &measuredForms) != 3) peak = 0;
        pclose(pipe);
    }
    const double coldFloor = withTheProgram ? fastestColdFloor(argv[0], folder) : 0;
    if (!withTheProgram) sim::platform::removeFolderTree(root);
    if (kept == 0 || read != forms * runs || measuredForms != forms || page.forms != forms)
        std::printf("(the floor or a reading read nothing)\n");

    const double ratio = median(readings) / median(floors);
    std::printf("\n%-34s %10s %12s %12s %7s %6s\n", "the Data folder's names (median)", "forms",
                "read", "floor", "ratio", "goal");
    std::printf("%-34s %10zu %9.2f ms %9.2f ms %7.2f %6.1f  %s\n", "readGameNames, 250 MB master",
                forms, median(readings) * 1e-6, median(floors) * 1e-6, ratio, ratioGoal,
                verdict(ratio, ratioGoal));
    std::printf(
        "peak resident memory of a process reading the names: %.1f MB, %.1f MB above its "
        "start (the named groups and the table: %.1f MB, the largest group %.1f MB)\n",
        static_cast<double>(peak) / 1024.0, static_cast<double>(peak - start) / 1024.0,
        static_cast<double>(data.namedBytes) / 1048576.0,
        static_cast<double>(data.largestNamedGroup) / 1048576.0);
    std::printf(
        "read as the page reads, fetching what each run needs: %d runs, %.1f MB fetched of the "
        "folder's %.1f MB\n",
        page.rounds, static_cast<double>(page.fetched) / 1048576.0,
        static_cast<double>(data.bytes) / 1048576.0);
    if (withTheProgram) benchTheProgram(argv[1], root + "/Save 50.ess", folder, data, coldFloor);
    return 0;
}
