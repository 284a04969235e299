// Where the real script extender stops the game (one of its assertions) or the game itself
// would crash, the simulator stops the process with a message naming the call, so the scenario
// that made the call fails right there.
#pragma once

#include <string>

namespace sim {

[[noreturn]] void halt(const std::string& why);

// printf-style, for messages with numbers in them.
[[noreturn]] void haltf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sim
