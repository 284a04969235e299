// sigilward-cosave: prints what a co-save file (.skse) holds, Sigilward's entries spelled out.
// For maintainers reading a player's co-save from a bug report.
#include <iostream>

#include "sim/cosave_file.h"
#include "tools/cosave_report.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sigilward-cosave FILE.skse\n";
        return 2;
    }
    bool exists = false;
    const std::vector<std::uint8_t> bytes = sim::readFileBytes(argv[1], &exists);
    if (!exists) {
        std::cerr << "sigilward-cosave: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::cout << argv[1] << ":\n";
    const sim::CosaveReading reading = sim::decodeCosave(bytes);
    tools::printCosave(std::cout, reading);
    return reading.usable ? 0 : 1;
}
