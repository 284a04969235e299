/*
 * Replays the recorded calls of a load through the plug-in's rules and gathers the log, costs,
 * flags and kept entries that should result. expectedLoad cuts the call list at the callback
 * starts, and a CallbackModel walks each slice with a cursor, from record headers to entry reads
 * to applied entries. The callbacks run in order and write into one ExpectedLoad, so log lines and
 * enchantment changes add up across them.
 */
#include "load_model.h"
#include "tests/support/sigilward_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fuzz {

namespace {

constexpr std::uint32_t entrySize = tests::sigilwardEntrySize;
// Filler for bytes a read reported but did not supply. Any left in conditionsCopied pushes it
// above 1, so the entry is rejected.
constexpr std::uint8_t unread = 0xFF;

std::string hex8(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::string badEntryLine(std::uint32_t bytes) {
    return "Error Reading From Cosave: INVALID CHUNK SIZE (" + std::to_string(bytes) +
           " Expected 20) -- Data Entry Will Be Skipped.\n";
}

// One load callback's walk over the calls it made.
class CallbackModel {
public:
    CallbackModel(const std::vector<sim::CosaveCall>& calls, std::size_t from, std::size_t to,
                  ExpectedLoad& expected, const Game& game)
        : calls_(calls), next_(from), end_(to), expected_(expected), game_(game) {}

    void run() {
        // A later callback starts afresh, so only the last one's entries remain for the next save.
        expected_.kept.clear();
        expected_.log += "Loading...\n";
        std::uint32_t patched = 0;
        bool aborted = false;
        bool lastWasEmpty = false;
        for (;;) {
            const sim::CosaveCall* header = take(sim::CosaveOp::getNextRecordInfo);
            if (header == nullptr || header->result == 0) break;
            if (header->type != tests::sigilwardRecordType) {
                expected_.log += "Error Reading From Cosave: UNHANDLED TYPE " + hex8(header->type) +
                                 ", Aborting...\n\n";
                aborted = true;
                break;
            }
            if (header->version != tests::sigilwardRecordVersion) {
                expected_.log += "Error Reading From Cosave: UNKNOWN DATA VERSION " +
                                 std::to_string(header->version) + ", Aborting...\n\n";
                aborted = true;
                break;
            }
            // aborted stays false here, so entries patched earlier still get their summary line.
            if (header->length == 0 && lastWasEmpty) break;
            lastWasEmpty = header->length == 0;
            if (!readEntries(header->length, patched)) break;
        }
        // A failed take has already moved the cursor to the end, so this catches only surplus
        // calls after a regular finish.
        if (next_ != end_ && expected_.wrongCall.empty())
            expected_.wrongCall =
                "calls after the load should have ended, at call " + std::to_string(next_);
        if (patched != 0 && !aborted)
            expected_.log +=
                "  " + std::to_string(patched) + " Enchantment Records Successfully Patched.\n\n";
    }

private:
    // The next call, which must be of that kind; null (and the departure noted) when not.
    const sim::CosaveCall* take(sim::CosaveOp op) {
        if (next_ < end_ && calls_[next_].op == op) return &calls_[next_++];
        if (expected_.wrongCall.empty())
            expected_.wrongCall = "call " + std::to_string(next_) + " is not the one expected";
        // Skipping the rest keeps one departure from causing follow-on reports.
        next_ = end_;
        return nullptr;
    }

    // False when an entry ended the load.
    bool readEntries(std::uint32_t remaining, std::uint32_t& patched) {
        while (remaining != 0) {
            const sim::CosaveCall* read = take(sim::CosaveOp::readRecordData);
            if (read == nullptr) return false;
            if (read->length != entrySize) {
                if (expected_.wrongCall.empty())
                    expected_.wrongCall = "a read of " + std::to_string(read->length) + " bytes";
                next_ = end_;
                return false;
            }
            // The full entry size is taken off even after a short read, and min stops the unsigned
            // count wrapping: a record length of 45 goes to 25, 5, then 0, so three reads are
            // expected.
            remaining -= std::min(remaining, entrySize);
            if (read->result != entrySize) {
                expected_.log += badEntryLine(read->result);
                continue;
            }
            std::vector<std::uint8_t> bytes(entrySize, unread);
            std::copy(read->bytes.begin(), read->bytes.end(), bytes.begin());
            const tests::SigilwardEntry entry = tests::decodeEntries(bytes).front();
            if (entry.conditionsCopied > 1) {
                // Counts back over trailing filler: 12 supplied bytes ending in 0x01 are reported
                // as 12.
                std::uint32_t given = entrySize;
                while (given != 0 && bytes[given - 1] == unread) --given;
                expected_.log += badEntryLine(given);
                return false;
            }
            apply(entry, patched);
        }
        return true;
    }

    // Entries whose form id finds no enchantment are neither counted nor kept.
    void apply(const tests::SigilwardEntry& entry, std::uint32_t& patched) {
        sim::EnchantmentItem* enchantment = game_.findEnchantment(entry.formId);
        if (enchantment == nullptr) return;
        // The state before the load is stored only on first touch, so a repeated entry builds on
        // the earlier one: costs 100 then 200 with flags 0x2 then 0x4 leave cost 200 and both
        // flags added.
        auto [state, fresh] =
            expected_.enchantments.try_emplace(enchantment, game_.before(enchantment));
        state->second.first = entry.cost;
        state->second.second |= entry.costFlags;
        expected_.kept[enchantment] = entry;
        ++patched;
    }

    const std::vector<sim::CosaveCall>& calls_;
    // The slice still to walk is next_ up to but excluding end_.
    std::size_t next_;
    std::size_t end_;
    ExpectedLoad& expected_;
    const Game& game_;
};

}  // namespace

ExpectedLoad expectedLoad(const std::vector<sim::CosaveCall>& calls,
                          const std::vector<std::size_t>& starts, const Game& game) {
    ExpectedLoad expected;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A callback's calls run to the next one's start, or to the end of the list for the last.
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : calls.size();
        CallbackModel(calls, starts[i], end, expected, game).run();
    }
    if (starts.empty() && !calls.empty()) expected.wrongCall = "calls outside a load callback";
    return expected;
}

}  // namespace fuzz
