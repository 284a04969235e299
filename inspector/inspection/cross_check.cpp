/*
 * Sets a game save beside its co-save and fills one CrossCheck from the two. crossCheck compares
 * the data-file lists, gathers the co-save's entries into one vector, indexes that vector by form
 * id, and answers from the index for each enchantment in the save's two lists. The search then
 * runs the other way, from the entries to the save's forms, to find the orphans. The index holds
 * pointers into the entry vector, so the vector must outlive it and stay unchanged meanwhile.
 */
#include "inspector/inspection/cross_check.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace tools {

namespace {

DataFileComparison compareDataFiles(const CosaveInspection& cosave,
                                    const GameSaveInspection& save) {
    DataFileComparison comparison;
    const cosave::DataFileList* modsList = cosave.dataFiles();
    // Unless both lists were read the result keeps compared false, and its zero counts then do not
    // mean empty lists.
    if (modsList == nullptr || !save.reading.dataFilesRead) return comparison;
    const std::vector<std::string>& inSave = save.texts.dataFiles;
    const std::vector<std::string>& inCosave = modsList->names;
    comparison.compared = true;
    comparison.inSave = inSave.size();
    comparison.inCosave = inCosave.size();
    comparison.agree = inSave == inCosave;
    if (comparison.agree) return comparison;
    // The mismatch given both ends stops at the end of the shorter list, so lists of unequal
    // length are fine. With A, B, C in the save and A, B in the co-save, firstDifference is 2,
    // saveName is C and cosaveName stays empty.
    const auto [saveAt, cosaveAt] =
        std::mismatch(inSave.begin(), inSave.end(), inCosave.begin(), inCosave.end());
    comparison.firstDifference = static_cast<std::size_t>(saveAt - inSave.begin());
    if (saveAt != inSave.end()) comparison.saveName = *saveAt;
    if (cosaveAt != inCosave.end()) comparison.cosaveName = *cosaveAt;
    return comparison;
}

// The entries Sigilward reads: those of its 'DATA' records version 1, in file order.
std::vector<FlaggedEntry> sigilwardEntries(const CosaveInspection& cosave) {
    std::vector<FlaggedEntry> entries;
    for (const BlockFacts& facts : cosave.blocks)
        for (const SigilwardRecord& record : facts.sigilwardRecords)
            if (record.holdsEntries)
                entries.insert(entries.end(), record.entries.begin(), record.entries.end());
    return entries;
}

// Each form's entry as the plug-in ends up with it: it applies entries in order, so of two for
// one form the later one stands. Looked up by form id, as a game of thousands of enchantments
// and entries must not cost one against the other.
using EntriesByForm = std::unordered_map<std::uint32_t, const FlaggedEntry*>;

EntriesByForm lastEntryOfEachForm(const std::vector<FlaggedEntry>& entries) {
    EntriesByForm byForm;
    // Assignment replaces an earlier pointer for the same form id; emplace would keep the first
    // entry instead of the last.
    for (const FlaggedEntry& entry : entries) byForm[entry.entry.formId] = &entry;
    return byForm;
}

SigilwardAnswer answerFor(const MadeEnchantment& made, const EntriesByForm& entries) {
    if (!made.form.formId) return {};
    const auto found = entries.find(*made.form.formId);
    if (found == entries.end()) return {Answer::notKept, std::nullopt};
    return {Answer::kept, *found->second};
}

std::vector<SigilwardAnswer> answersFor(const std::vector<MadeEnchantment>& made,
                                        const EntriesByForm& entries, CrossCheck& check) {
    std::vector<SigilwardAnswer> answers;
    for (const MadeEnchantment& enchantment : made) {
        answers.push_back(answerFor(enchantment, entries));
        // An unknown answer adds to neither count, so kept and notKept together can be fewer than
        // the enchantments.
        if (answers.back().answer == Answer::kept) ++check.kept;
        if (answers.back().answer == Answer::notKept) ++check.notKept;
    }
    return answers;
}

std::unordered_set<std::uint32_t> formsInTheSave(const GameSaveInspection& save) {
    std::unordered_set<std::uint32_t> forms;
    for (const auto* list : {&save.weapons, &save.wornItems})
        for (const MadeEnchantment& made : *list)
            if (made.form.formId) forms.insert(*made.form.formId);
    return forms;
}

}  // namespace

CrossCheck crossCheck(const CosaveInspection* cosave, const GameSaveInspection* save) {
    CrossCheck check;
    if (save == nullptr) return check;
    const bool cosaveRead = cosave != nullptr && cosave->reading.isCosave;
    if (!cosaveRead) {
        // Resizing fills both lists with default answers, which are unknown, so they still match
        // the save's lists index by index.
        check.weapons.resize(save->weapons.size());
        check.wornItems.resize(save->wornItems.size());
        return check;
    }
    check.dataFiles = compareDataFiles(*cosave, *save);
    const std::vector<FlaggedEntry> entries = sigilwardEntries(*cosave);
    const EntriesByForm byForm = lastEntryOfEachForm(entries);
    check.weapons = answersFor(save->weapons, byForm, check);
    check.wornItems = answersFor(save->wornItems, byForm, check);
    check.orphansKnown = save->reading.createdObjects.decoded;
    if (!check.orphansKnown) return check;
    const std::unordered_set<std::uint32_t> inTheSave = formsInTheSave(*save);
    // Walks the entries and not the index, so two entries for one absent form are both listed as
    // orphans.
    for (const FlaggedEntry& entry : entries)
        if (inTheSave.count(entry.entry.formId) == 0) check.orphans.push_back(entry);
    return check;
}

}  // namespace tools
