/*
 * Both forms end in halt, which writes the reason to stderr and aborts; haltf first formats into
 * 512 bytes, cutting longer text.
 */
#include "sim/base/halt.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sim {

void halt(const std::string& why) {
    std::fprintf(stderr, "sim: the game halts: %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

void haltf(const char* format, ...) {
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    halt(text);
}

}  // namespace sim
