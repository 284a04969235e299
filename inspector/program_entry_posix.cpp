#include <cstdio>
#include <string>
#include <vector>

#include "inspector/program_entry.h"

namespace tools {

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace tools

int main(int argc, char** argv) {
    return tools::runSigilwardCosave(std::vector<std::string>(argv + 1, argv + argc));
}
