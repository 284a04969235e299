// Calls into the plug-in the way the game and the script extender do, from machine code of our
// own rather than through a C++ function type, and checks on return that the callee kept the
// convention: a cdecl function pops none of its arguments, a thiscall member function pops them
// all. A callee that keeps another convention halts the scenario, naming the call.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace sim {

// Each argument is one 32-bit stack slot. The result is EAX as the callee left it: a one-byte
// boolean is its low byte.
std::uint32_t callCdecl(const void* function, std::initializer_list<std::uint32_t> arguments,
                        const char* what);
// `self` goes in ECX.
std::uint32_t callThiscall(const void* function, const void* self,
                           std::initializer_list<std::uint32_t> arguments, const char* what);

// A pointer as the 32-bit stack slot it is passed in.
inline std::uint32_t slot(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace sim
