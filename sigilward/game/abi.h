// The compiler-specific spellings of the game's 32-bit x86 ABI, kept here so every other
// source is plain C++ that MSVC, MinGW and GCC read alike.
#pragma once

static_assert(sizeof(void*) == 4, "Skyrim 1.9.32.0 is a 32-bit process: build with -m32 or Win32");

// A game member function called through a plain function pointer (MSVC refuses __thiscall
// there, GCC warns): fastcall with an unused second argument in EDX passes `this` in ECX and
// the rest on the stack, callee popping, which is exactly thiscall. Declare such a pointer as
// R(GAME_THISCALL_POINTER*)(Self* self, GameUnusedEdx, Args...).
using GameUnusedEdx = void*;

#if defined(_MSC_VER)
#define GAME_CDECL __cdecl
// Member functions of the game's classes (MSVC's default for members).
#define GAME_THISCALL __thiscall
#define GAME_THISCALL_POINTER __fastcall
#define GAME_EXPORT extern "C" __declspec(dllexport)
#elif defined(__GNUC__)
#define GAME_CDECL __attribute__((cdecl))
// Written out: Linux i386 member functions are cdecl unless told otherwise.
#define GAME_THISCALL __attribute__((thiscall))
#define GAME_THISCALL_POINTER __attribute__((fastcall))
#if defined(_WIN32)
#define GAME_EXPORT extern "C" __declspec(dllexport)
#else
#define GAME_EXPORT extern "C" __attribute__((visibility("default")))
#endif
#else
#error "unsupported compiler"
#endif
