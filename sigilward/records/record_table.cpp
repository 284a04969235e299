#include "records/record_table.h"

#include <algorithm>
#include <functional>

RecordTable recordTable;

namespace {

// std::less orders any two addresses, where < between unrelated objects need not.
bool below(const GameEnchantment* a, const GameEnchantment* b) {
    return std::less<const GameEnchantment*>()(a, b);
}

bool entryBelow(const RecordTable::Entry& entry, const GameEnchantment* enchantment) {
    return below(entry.enchantment, enchantment);
}

}  // namespace

void RecordTable::clear() {
    entries_.clear();
    sorted_ = true;
}

const EnchantmentRecord* RecordTable::find(const GameEnchantment* enchantment) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), enchantment, entryBelow);
    return at != entries_.end() && at->enchantment == enchantment ? &at->record : nullptr;
}

void RecordTable::put(const GameEnchantment* enchantment, const EnchantmentRecord& record) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), enchantment, entryBelow);
    if (at != entries_.end() && at->enchantment == enchantment)
        at->record = record;
    else
        entries_.insert(at, Entry{enchantment, record});
}

void RecordTable::sortAppended() {
    if (sorted_) return;
    // Stable, so that entries under one address stay in the order they were appended.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return below(a.enchantment, b.enchantment);
    });
    const auto sameAddress = [](const Entry& a, const Entry& b) {
        return a.enchantment == b.enchantment;
    };
    // std::unique keeps the first of equal neighbours: walked backwards, that is the last.
    const auto kept = std::unique(entries_.rbegin(), entries_.rend(), sameAddress);
    entries_.erase(entries_.begin(), kept.base());
    sorted_ = true;
}
