// Writes the save pairs the benchmarks read, for the page's bench to give the page in the
// browser and sigilward-cosave alike: "Save 4.ess/.skse" and "Save 50.ess/.skse" in a folder.
#include <cstdio>
#include <string>

#include "bench/laid_out_saves.h"
#include "sim/extender/cosave_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_bench_saves FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const std::size_t megabytes : {4u, 50u}) {
        const bench::SavePair pair = bench::heavilyModdedSave(megabytes << 20);
        const std::string stem = folder + "/Save " + std::to_string(megabytes);
        if (!sim::writeFileBytes(stem + ".ess", pair.save) ||
            !sim::writeFileBytes(stem + ".skse", pair.cosave)) {
            std::fprintf(stderr, "write_bench_saves: cannot write %s\n", stem.c_str());
            return 1;
        }
    }
    return 0;
}
