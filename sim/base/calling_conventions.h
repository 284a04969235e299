// The calling conventions of the game and of the script extender, as GCC spells them for 32-bit
// x86. The simulator is built only with GCC (for Linux and with MinGW), which takes these
// attributes on free functions and on function-pointer types alike, so a stand-in of the wrong
// convention does not compile where it is assigned to its pointer type.
#pragma once

static_assert(sizeof(void*) == 4, "the game is a 32-bit process: build the simulator with -m32");

// The caller pops the arguments.
#define SIM_CDECL __attribute__((cdecl))
// A member function of the game's classes: `this` in ECX, the rest on the stack, the callee pops.
#define SIM_THISCALL __attribute__((thiscall))
