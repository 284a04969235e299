// libFuzzer: each input is a co-save file, bytes as they lie on disk, loaded by the simulated
// script extender into the real plug-in, in a game with eight enchantments the player made and
// one other form. Whatever the file holds (any blocks and records, any types, versions and
// lengths, cut anywhere, with or without a block of Sigilward's), the load must not crash or
// trip a sanitizer, must end after a number of reads bounded by the file, and must do exactly
// what load_model.h works out from the host's answers: the same log lines, the same costs and
// flags on the enchantments, and a next save that holds exactly the entries applied.
// The load callbacks run exactly when the file's first 8 bytes are the signature and a sound
// version, however short the file. A file may make the game itself crash, in the extender's own
// load (a damaged record of its own block, say): the load ends there, and what ran before must
// still be right. When that was before any load callback, no load callback ran and nothing changed.
// Every other halt of the simulated game is a failure. At the end the fuzzer tells how many inputs
// ended in that crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "load_model.h"
#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "sim/scenario.h"
#include "tests/support/sigilward_entries.h"

namespace {

constexpr std::uint32_t firstFormId = 0xFF000800;
constexpr std::uint32_t enchantmentCount = 8;
constexpr std::uint32_t otherFormId = 0x0001A332;
// A new plug-in (and so a new log) after this many inputs, so the log stays small.
constexpr unsigned inputsPerPlugin = 10000;

std::uint32_t costBefore(std::uint32_t i) { return 5000 + i; }
constexpr std::uint32_t flagsBefore = 0x10;

// The inputs that ended in the game's own crash, before any load callback and after some.
struct CrashCounts {
    unsigned long inputs = 0;
    unsigned long beforeAnyCallback = 0;
    unsigned long afterSome = 0;
};
CrashCounts crashCounts;

void tellCrashCounts() {
    std::fprintf(stderr,
                 "cosave_load_fuzzer: %lu inputs, %lu ended in the game's own crash in the "
                 "extender's own load (%lu before any load callback, %lu after Sigilward's)\n",
                 crashCounts.inputs, crashCounts.beforeAnyCallback + crashCounts.afterSome,
                 crashCounts.beforeAnyCallback, crashCounts.afterSome);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "cosave_load_fuzzer: %s\n", why.c_str());
    std::abort();
}

long logSize() {
    std::FILE* in = std::fopen(sim::pluginLogPath().c_str(), "rb");
    if (in == nullptr || std::fseek(in, 0, SEEK_END) != 0) fail("cannot read the log");
    const long size = std::ftell(in);
    std::fclose(in);
    return size;
}

std::string logFrom(long offset) {
    std::string text;
    std::FILE* in = std::fopen(sim::pluginLogPath().c_str(), "rb");
    if (in == nullptr || std::fseek(in, offset, SEEK_SET) != 0) fail("cannot read the log");
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
        text.append(chunk, got);
    std::fclose(in);
    return text;
}

std::string describe(const std::vector<sim::CosaveCall>& calls) {
    std::string text;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const sim::CosaveCall& call = calls[i];
        char line[160];
        std::snprintf(line, sizeof line,
                      "  %zu: op %d type %08X version %u length %u result %u copied %u\n", i,
                      static_cast<int>(call.op), static_cast<unsigned>(call.type),
                      static_cast<unsigned>(call.version), static_cast<unsigned>(call.length),
                      static_cast<unsigned>(call.result), static_cast<unsigned>(call.copied));
        text += line;
    }
    return text;
}

class FuzzedGame {
public:
    FuzzedGame() {
        for (std::uint32_t i = 0; i < enchantmentCount; ++i)
            enchantments_.push_back(world_.addEnchantment(
                {.formId = firstFormId + i, .knownToPlayer = false, .listed = false}));
        world_.addOtherForm(otherFormId);
        // A sound co-save to load before each input: it leaves the extender's reading state the
        // same whatever the input before did to it, so each input is judged on its own.
        settle_ =
            sim::encodeCosave(sim::CosaveFile{.blocks = {sim::extenderBlock({"Skyrim.esm"})}});
        startPlugin();
        std::atexit(tellCrashCounts);
    }

    void load(const std::uint8_t* data, std::size_t size) {
        if (++inputs_ % inputsPerPlugin == 0) {
            extender_.unloadPlugin();
            startPlugin();
        }
        for (std::uint32_t i = 0; i < enchantmentCount; ++i) {
            enchantments_[i]->cost = costBefore(i);
            enchantments_[i]->costFlags = flagsBefore;
        }
        extender_.loadCosaveBytes(settle_);
        const long logBefore = logSize();
        extender_.clearCosaveCalls();

        const sim::LoadResult result =
            extender_.loadCosaveBytesTellingACrash(std::vector<std::uint8_t>(data, data + size));

        ++crashCounts.inputs;
        // The extender checks the first 8 bytes only, the signature and the version, and then
        // calls the load callbacks whatever follows, even nothing.
        const bool headerSound =
            size >= 8 &&
            filebytes::get32(filebytes::Bytes(data, size), 0) == sim::cosaveSignature &&
            filebytes::get32(filebytes::Bytes(data, size), 4) == sim::cosaveFormatVersion;
        if ((result.end != sim::LoadEnd::refused) != headerSound)
            fail(headerSound ? "a file whose signature and version are sound was refused"
                             : "a file without a sound signature and version was loaded");
        if (result.end == sim::LoadEnd::gameCrashed) {
            if (extender_.loadCallbackStarts().empty()) {
                ++crashCounts.beforeAnyCallback;
                if (!extender_.cosaveCalls().empty())
                    fail("the game crashed before any load callback, yet the plug-in made calls\n" +
                         describe(extender_.cosaveCalls()));
            } else {
                ++crashCounts.afterSome;
            }
        }
        check(size, logBefore);
    }

private:
    void startPlugin() {
        if (!extender_.loadPlugin(sim::pluginPath())) fail("the plug-in did not start");
        extender_.newGame();
    }

    fuzz::Game game() {
        return {[this](std::uint32_t formId) { return world_.findEnchantment(formId); },
                [](const sim::EnchantmentItem* enchantment) {
                    const std::uint32_t i = enchantment->form.formId - firstFormId;
                    return std::pair{costBefore(i), flagsBefore};
                }};
    }

    void check(std::size_t size, long logBefore) {
        const std::vector<sim::CosaveCall>& calls = extender_.cosaveCalls();
        const fuzz::ExpectedLoad expected =
            fuzz::expectedLoad(calls, extender_.loadCallbackStarts(), game());
        if (!expected.wrongCall.empty())
            fail("the plug-in's calls: " + expected.wrongCall + "\n" + describe(calls));

        // Each load callback reads its way through the file at most once; blocks may overlap,
        // so the host may call it again over the same bytes.
        const std::vector<std::size_t>& starts = extender_.loadCallbackStarts();
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : calls.size();
            std::size_t reads = 0;
            for (std::size_t i = starts[k]; i < end; ++i)
                reads += calls[i].op == sim::CosaveOp::readRecordData;
            if (reads > size / 12 + 3)
                fail(std::to_string(reads) + " reads in one load callback, of a file of " +
                     std::to_string(size) + " bytes\n" + describe(calls));
        }

        const std::string log = logFrom(logBefore);
        if (log != "Initializing...\n" + expected.log)
            fail("the log:\n" + log + "--- instead of ---\nInitializing...\n" + expected.log);

        for (std::uint32_t i = 0; i < enchantmentCount; ++i) {
            const sim::EnchantmentItem* enchantment = enchantments_[i];
            const auto wanted = expected.enchantments.contains(enchantment)
                                    ? expected.enchantments.at(enchantment)
                                    : std::pair{costBefore(i), flagsBefore};
            if (enchantment->cost != wanted.first || enchantment->costFlags != wanted.second)
                fail("enchantment " + std::to_string(i) + ": cost " +
                     std::to_string(enchantment->cost) + " flags " +
                     std::to_string(enchantment->costFlags) + ", not " +
                     std::to_string(wanted.first) + " and " + std::to_string(wanted.second));
        }

        std::vector<tests::SigilwardEntry> wantedSave;
        for (const auto& [enchantment, entry] : expected.kept) wantedSave.push_back(entry);
        const sim::CosaveFile saved = extender_.collectCosave();
        const sim::CosaveBlock* block = saved.block(tests::sigilwardUniqueId);
        std::vector<tests::SigilwardEntry> savedEntries;
        if (block != nullptr) {
            if (block->records.size() != 1) fail("the save holds not one record but several");
            savedEntries = tests::decodeEntries(block->records.front().data);
        }
        if (savedEntries != wantedSave)
            fail("the next save holds " + std::to_string(savedEntries.size()) + " entries, not " +
                 std::to_string(wantedSave.size()) + " or not those applied");
    }

    sim::TempHome home_;
    sim::GameWorld world_;
    sim::ScriptExtender extender_;
    std::vector<sim::EnchantmentItem*> enchantments_;
    std::vector<std::uint8_t> settle_;
    unsigned inputs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzedGame game;
    game.load(data, size);
    return 0;
}
