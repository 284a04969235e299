#include "sim/base/checked_call.h"

#include <vector>

#include "sim/base/halt.h"

namespace sim {

namespace {

// Read by the machine code below at fixed offsets.
struct Call {
    const void* function;            // 00
    const void* self;                // 04 ECX at the call
    const std::uint32_t* arguments;  // 08 first argument first
    std::uint32_t count;             // 0C
    std::uint32_t stackAtCall;       // 10 ESP right after the arguments were pushed
};
static_assert(sizeof(void*) == 4 && sizeof(Call) == 0x14);

struct Outcome {
    std::uint32_t result;
    std::uint32_t bytesPopped;  // by the callee: ESP after the return minus ESP at the call
};

// The arguments are pushed last to first onto a stack aligned to 16 bytes at the call, as
// 32-bit Linux code may assume (Windows code needs 4). ESI and EDI are callee-saved in every
// convention of the game, so they carry the call's record and the caller's stack across it.
Outcome invoke(Call& call) {
    std::uint32_t result = 0;
    std::uint32_t popped = 0;
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "movl 0x0C(%%esi), %%ecx\n\t"
        "leal (,%%ecx,4), %%edx\n\t"
        "movl %%esp, %%eax\n\t"
        "subl %%edx, %%eax\n\t"
        "andl $-16, %%eax\n\t"
        "addl %%edx, %%eax\n\t"
        "movl %%eax, %%esp\n\t"
        "movl 0x08(%%esi), %%edx\n"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "decl %%ecx\n\t"
        "pushl (%%edx,%%ecx,4)\n\t"
        "jmp 1b\n"
        "2:\n\t"
        "movl %%esp, 0x10(%%esi)\n\t"
        "movl 0x04(%%esi), %%ecx\n\t"
        "call *0x00(%%esi)\n\t"
        "movl %%esp, %%edx\n\t"
        "subl 0x10(%%esi), %%edx\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(result), "=d"(popped)
        : "S"(&call)
        : "ecx", "edi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6",
          "xmm7");
    return {result, popped};
}

std::uint32_t callChecked(const void* function, const void* self,
                          std::initializer_list<std::uint32_t> arguments, std::uint32_t expectedPop,
                          const char* convention, const char* what) {
    if (function == nullptr) haltf("%s: the pointer to call is null", what);
    const std::vector<std::uint32_t> stack(arguments);
    Call call{function, self, stack.data(), static_cast<std::uint32_t>(stack.size()), 0};
    const Outcome outcome = invoke(call);
    if (outcome.bytesPopped != expectedPop)
        haltf("%s returned with %d bytes of its arguments popped; as %s it must pop %u", what,
              static_cast<int>(outcome.bytesPopped), convention,
              static_cast<unsigned>(expectedPop));
    return outcome.result;
}

}  // namespace

std::uint32_t callCdecl(const void* function, std::initializer_list<std::uint32_t> arguments,
                        const char* what) {
    return callChecked(function, nullptr, arguments, 0, "cdecl", what);
}

std::uint32_t callThiscall(const void* function, const void* self,
                           std::initializer_list<std::uint32_t> arguments, const char* what) {
    return callChecked(function, self, arguments, static_cast<std::uint32_t>(4 * arguments.size()),
                       "thiscall", what);
}

}  // namespace sim
