// The menu event sink Sigilward.dll hands the game, as MinGW lays it out: its virtual table
// lies in the library and slot 1, called the way the game calls it (this in ECX, the event and
// its source on the stack, the callee popping both), is the event operation that captures a
// new enchantment when the watched menu closes and answers 0.
// Lean: the full header defines `interface`, a name the simulator uses.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/scenario.h"
#include "tests/support/sigilward_entries.h"

namespace {

struct SlotOneCall {
    std::uint32_t result;
    std::uint32_t bytesLeftOnStack;  // 0 when the callee popped its two arguments
};

// The game's own call, spelled out in machine instructions so that no compiler's idea of
// thiscall stands in for it. A function of its own: the callee may change any caller-saved
// register, and nothing of the caller's is live here.
__attribute__((noinline)) SlotOneCall callSlotOneAsTheGameDoes(void* sink,
                                                               sim::MenuOpenCloseEvent* event,
                                                               void* source) {
    std::uint32_t result = 0;
    std::uint32_t left = 0;
    void* self = sink;
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "pushl %[source]\n\t"
        "pushl %[event]\n\t"
        "movl (%%ecx), %%eax\n\t"
        "call *4(%%eax)\n\t"
        "movl %%edi, %%edx\n\t"
        "subl %%esp, %%edx\n\t"
        "movl %%edi, %%esp\n\t"
        : "=&a"(result), "=&d"(left), "+c"(self)
        : [event] "r"(event), [source] "r"(source)
        : "edi", "memory", "cc");
    return {result, left};
}

bool inside(const void* address, HMODULE module) {
    const auto* base = reinterpret_cast<const std::uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto* at = static_cast<const std::uint8_t*>(address);
    return at >= base && at < base + nt->OptionalHeader.SizeOfImage;
}

std::vector<tests::SigilwardEntry> savedEntries(sim::ScriptExtender& extender) {
    std::vector<tests::SigilwardEntry> entries;
    const sim::CosaveFile cosave = extender.collectCosave();
    const sim::CosaveBlock* block = cosave.block(tests::sigilwardUniqueId);
    if (block == nullptr) return entries;
    for (const sim::CosaveRecord& record : block->records) {
        if (record.type != tests::sigilwardRecordType) continue;
        const std::size_t count = record.data.size() / sizeof(tests::SigilwardEntry);
        entries.resize(count);
        std::memcpy(entries.data(), record.data.data(), count * sizeof(tests::SigilwardEntry));
    }
    return entries;
}

TEST(WindowsSink, SlotOneOfTheRegisteredSinkCapturesWhenTheWatchedMenuCloses) {
    sim::GameWorld world;
    sim::EffectSetting* fire = world.addBaseEffect(0x0004605A, 0.7f);
    sim::ScriptExtender extender;
    ASSERT_TRUE(extender.loadPlugin(sim::pluginPath())) << extender.start().problem;
    extender.newGame();

    ASSERT_EQ(world.sinkRegistrations().size(), 1u);
    void* sink = world.sinkRegistrations()[0].sink;
    EXPECT_EQ(world.sinkRegistrations()[0].source, world.menuEventSource());
    const HMODULE plugin = GetModuleHandleA(sim::pluginPath().c_str());
    ASSERT_NE(plugin, nullptr);
    void* const* table = *static_cast<void* const* const*>(sink);
    EXPECT_TRUE(inside(sink, plugin));
    EXPECT_TRUE(inside(table, plugin));
    EXPECT_TRUE(inside(table[0], plugin));
    EXPECT_TRUE(inside(table[1], plugin));
    EXPECT_NE(table[0], table[1]);

    world.openMenu(sim::craftingMenu);
    const sim::EnchantmentItem* made = world.enchantItem(
        sim::Enchanted::wornItem, {{.baseEffect = fire, .magnitude = 10.0f, .duration = 5}});

    sim::MenuOpenCloseEvent otherMenuClosing{"Inventory Menu", 0, {}};
    const SlotOneCall other =
        callSlotOneAsTheGameDoes(sink, &otherMenuClosing, world.menuEventSource());
    EXPECT_EQ(other.result, 0u);
    EXPECT_EQ(other.bytesLeftOnStack, 0u);
    EXPECT_TRUE(savedEntries(extender).empty()) << "only the watched menu's closing captures";

    const char watchedName[] = "Crafting Menu";  // a copy: the name is compared, not its address
    sim::MenuOpenCloseEvent watchedClosing{watchedName, 0, {}};
    const SlotOneCall watched =
        callSlotOneAsTheGameDoes(sink, &watchedClosing, world.menuEventSource());
    EXPECT_EQ(watched.result, 0u);
    EXPECT_EQ(watched.bytesLeftOnStack, 0u);

    const std::vector<tests::SigilwardEntry> entries = savedEntries(extender);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].formId, made->form.formId);
    EXPECT_EQ(entries[0].cost, made->cost);
    EXPECT_EQ(entries[0].costFlags, sim::costIsFixed);
}

}  // namespace
