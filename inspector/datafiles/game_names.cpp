/*
 * Builds a map of named forms from the plug-ins a save lists, following the load order. The
 * plug-ins' layouts are read first, then the archive indexes, then the language is chosen, because
 * each step depends on the one before. If needs_ is still empty, the records are read, the last
 * copy of each form id wins, and texts are looked up in the string tables. The file readers share
 * needs_, and whatever lands there marks the run as incomplete: finish then hands back the ranges
 * to fetch instead of forms.
 */
#include "inspector/datafiles/game_names.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "inspector/datafiles/archive.h"
#include "inspector/datafiles/paths.h"
#include "inspector/datafiles/plugin.h"
#include "inspector/datafiles/reads.h"
#include "inspector/datafiles/string_table.h"
#include "inspector/datafiles/texts.h"
#include "inspector/filebytes/hex.h"

namespace datafiles {

namespace {

constexpr const char* stringsFolder = "Strings";

// The source sits behind a pointer so that its address stays the same when the struct is moved
// into plugins_, because reads was made from that object.
struct Plugin {
    std::string name;  // as the save lists it
    std::uint32_t loadIndex = 0;
    std::unique_ptr<FileSource> source;
    std::unique_ptr<FileReads> reads;
    PluginLayout layout;
    std::vector<Problem> problems;
    std::vector<FileProblem> tableProblems;
};

struct Archive {
    std::string name;
    std::unique_ptr<FileSource> source;
    std::unique_ptr<FileReads> reads;
    ArchiveIndex index;
};

// A string table, loose or in an archive.
struct TableLocation {
    std::string path;  // loose: its path in the Data folder
    // Both pointers lead into archives_, so a location holds only while that vector does not
    // change. They are null for a loose table.
    const Archive* archive = nullptr;
    const ArchiveFile* member = nullptr;
    std::string words() const {
        return archive ? archive->name + ": " + member->folder + "\\" + member->name : path;
    }
};

// The copy of a record that won so far.
struct Winner {
    // An index into plugins_, not the load index. If the save lists A, B and C and B is missing, C
    // has load index 2 but index 1 here.
    std::size_t plugin = 0;
    PluginRecord record;
};

// Serves one run: read() is callable on an rvalue only and moves the result out. The folder, the
// save's list and the options are held by reference and must outlive it.
class NamesReader {
public:
    NamesReader(Folder& folder, const std::vector<std::string>& saveDataFiles,
                const Options& options)
        : folder_(folder), saveDataFiles_(saveDataFiles), options_(options) {}

    GameNames read() && {
        openPlugins();
        for (Plugin& plugin : plugins_) walk(plugin);
        openArchives();
        chooseLanguage();
        // The records are read only if the headers and archive indexes left nothing outstanding.
        // Otherwise gather adds the further ranges that can already be told, to save rounds of
        // fetching.
        if (!needs_.empty()) {
            gather();
        } else {
            readRecords();
            nameForms();
        }
        return finish();
    }

private:
    // The save's files that are in the folder, each once, at its first place in the list. Index
    // FF is the forms made in play: the game loads no more than 255 files.
    void openPlugins() {
        std::unordered_set<std::string> seen;
        // The cap lets indexes 0 to 254 through, so a load index always fits the top byte of a
        // form id.
        for (std::size_t i = 0; i < std::min<std::size_t>(saveDataFiles_.size(), 0xFF); ++i) {
            const std::string& name = saveDataFiles_[i];
            if (!seen.insert(pathKey(name)).second) continue;
            // Recorded before the file is opened, so a master that is missing from the folder
            // still has a load index and references to its forms can still be translated.
            loadIndexOf_.emplace(pathKey(name), static_cast<std::uint32_t>(i));
            std::unique_ptr<FileSource> source = folder_.open(name);
            if (!source) {
                names_.missingFiles.push_back(name);
                continue;
            }
            Plugin plugin;
            plugin.name = name;
            plugin.loadIndex = static_cast<std::uint32_t>(i);
            plugin.source = std::move(source);
            plugin.reads = std::make_unique<FileReads>(*plugin.source, name, needs_);
            plugins_.push_back(std::move(plugin));
        }
    }

    void walk(Plugin& plugin) {
        plugin.layout = readPluginLayout(*plugin.reads);
        // The layout's problems move to the plug-in's own list, where later steps add theirs, so
        // that finish can sort them all by offset together.
        plugin.problems = std::move(plugin.layout.problems);
        plugin.layout.problems.clear();
    }

    bool anyLocalized() const {
        for (const Plugin& plugin : plugins_)
            if (plugin.layout.header.localized) return true;
        return false;
    }

    // The ini's archives (or the default ones), then each plug-in's own by its exact base
    // name, as far as the folder has them; only their Strings folder is read.
    void openArchives() {
        // The archives serve two ends: finding tables for localized plug-ins and telling the
        // language. With no localized plug-in and the language given, neither is needed.
        if (!anyLocalized() && options_.language) return;
        std::vector<std::string> names = options_.archives.value_or(defaultArchives());
        for (const Plugin& plugin : plugins_)
            names.push_back(withoutExtension(plugin.name) + ".bsa");
        std::unordered_set<std::string> seen;
        for (const std::string& name : names) {
            // An archive named twice keeps its first place, and that place decides its rank in
            // findTable.
            if (!seen.insert(pathKey(name)).second) continue;
            std::unique_ptr<FileSource> source = folder_.open(name);
            if (!source) continue;
            Archive archive;
            archive.name = name;
            archive.source = std::move(source);
            archive.reads = std::make_unique<FileReads>(*archive.source, name, needs_);
            archive.index = readArchiveIndex(*archive.reads, std::string_view("strings"));
            // One archive with a missed range is enough to make this false for good, since a table
            // that decides the language might be listed in the part not read.
            archivesWhole_ = archivesWhole_ && !archive.reads->missed();
            archives_.push_back(std::move(archive));
        }
    }

    // The languages of `base`'s .STRINGS tables present: loose first, then in the archives.
    std::vector<std::string> languagesOf(const std::string& base) const {
        std::vector<std::string> found;
        const std::string prefix = lowerAscii(base) + "_";
        const auto add = [&](const std::string& fileName) {
            const std::string lower = lowerAscii(fileName);
            if (!lower.starts_with(prefix) || !lower.ends_with(".strings")) return;
            // Archives write their names in lower case: "Russian", as the ini writes it.
            std::string language =
                lowerAscii(fileName.substr(prefix.size(), fileName.size() - prefix.size() - 8));
            if (language.empty()) return;
            if (language[0] >= 'a' && language[0] <= 'z')
                language[0] = static_cast<char>(language[0] - 'a' + 'A');
            for (const std::string& known : found)
                if (lowerAscii(known) == lowerAscii(language)) return;
            found.push_back(language);
        };
        // Loose tables go first because chooseLanguage takes the front of this list.
        for (const std::string& name : looseTables_) add(name);
        for (const Archive& archive : archives_)
            for (const ArchiveFile& file : archive.index.files) add(file.name);
        return found;
    }

    // Must run after openArchives, since it searches the archive indexes. It also fills
    // looseTables_, which languagesOf and findTable use.
    void chooseLanguage() {
        looseTables_ = folder_.list(stringsFolder);
        names_.languagesPresent = languagesOf("Skyrim");
        if (options_.language) {
            names_.language = *options_.language;
            names_.languageFrom = LanguageFrom::given;
            // A given language holds even if some archive index is incomplete, so gather may
            // already ask for tables.
            languageKnown_ = true;
            return;
        }
        // Without a given language, the choice made below is provisional until all the archive
        // indexes are read: a later run may find other tables and settle on another language.
        languageKnown_ = archivesWhole_;
        std::vector<std::string> found = names_.languagesPresent;
        // If there are no tables for "Skyrim", the localized plug-ins are tried in load order, and
        // the first that has tables in some language decides.
        for (std::size_t i = 0; found.empty() && i < plugins_.size(); ++i)
            if (plugins_[i].layout.header.localized)
                found = languagesOf(withoutExtension(plugins_[i].name));
        if (!found.empty()) {
            names_.language = found.front();
            names_.languageFrom = LanguageFrom::stringTables;
        } else {
            names_.language = "English";
            names_.languageFrom = LanguageFrom::assumed;
        }
    }

    // Loose files beat the archives; a later archive beats an earlier one.
    std::optional<TableLocation> findTable(const Plugin& plugin) const {
        const std::string name = withoutExtension(plugin.name) + "_" + names_.language + ".STRINGS";
        const std::string loose = std::string(stringsFolder) + "/" + name;
        for (const std::string& present : looseTables_)
            if (samePath(present, name)) return TableLocation{loose, nullptr, nullptr};
        // Goes backwards so that the first hit is the one from the latest archive.
        for (auto archive = archives_.rbegin(); archive != archives_.rend(); ++archive)
            if (const ArchiveFile* member = findArchiveFile(archive->index, "strings/" + name))
                return TableLocation{"", &*archive, member};
        return std::nullopt;
    }

    // Some range was not at hand: note what later runs will need, as far as it is known now.
    void gather() {
        for (Plugin& plugin : plugins_) {
            // Without a finished walk it is not known where the groups lie, so this plug-in waits
            // for a later run.
            if (!plugin.layout.walked) continue;
            wantNamedGroups(*plugin.reads, plugin.layout);
            // The language is part of the table's file name. Asking while it is still provisional
            // could fetch a table that is not used in the end.
            if (!plugin.layout.header.localized || !languageKnown_) continue;
            const std::optional<TableLocation> table = findTable(plugin);
            if (!table) continue;
            if (table->archive) {
                wantArchiveFile(*table->archive->reads, *table->member);
            } else if (std::unique_ptr<FileSource> source = folder_.open(table->path)) {
                // The loose table is asked for whole, from 0 to its size. The reader is a
                // temporary, but what it notes goes into needs_, which outlives it.
                FileReads(*source, table->path, needs_)
                    .want(0, static_cast<std::size_t>(source->size()));
            }
        }
    }

    std::optional<std::uint32_t> loadIndexOf(const std::string& name) const {
        const auto found = loadIndexOf_.find(pathKey(name));
        if (found == loadIndexOf_.end()) return std::nullopt;
        return found->second;
    }

    // The form id in the save's load order; none for a master the save does not list.
    std::optional<std::uint32_t> inLoadOrder(const Plugin& plugin, std::uint32_t formId) const {
        const std::vector<std::string>& masters = plugin.layout.header.masters;
        const std::size_t top = formId >> 24;
        std::uint32_t index = plugin.loadIndex;
        if (top < masters.size()) {
            const std::optional<std::uint32_t> master = loadIndexOf(masters[top]);
            if (!master) return std::nullopt;
            index = *master;
        }
        return index << 24 | (formId & 0xFFFFFF);
    }
    // Gives 0 both for no reference and for one into a master the save does not list, so callers
    // cannot tell the two apart.
    std::uint32_t referenceInLoadOrder(const Plugin& plugin, std::uint32_t formId) const {
        if (formId == 0) return 0;
        return inLoadOrder(plugin, formId).value_or(0);
    }

    void readRecords() {
        // plugins_ is in load order because openPlugins fills it from the front of the save's
        // list. The rule that the last copy wins rests on this.
        for (std::size_t p = 0; p < plugins_.size(); ++p) {
            Plugin& plugin = plugins_[p];
            if (!plugin.layout.walked || !plugin.layout.isPlugin) continue;
            names_.filesRead.push_back(plugin.name);
            std::vector<PluginRecord> records =
                readNamedGroups(*plugin.reads, plugin.layout, plugin.problems);
            for (PluginRecord& record : records) {
                const std::optional<std::uint32_t> id = inLoadOrder(plugin, record.formId);
                // A record that belongs to an unlisted master has no id in this load order and is
                // dropped.
                if (!id) continue;
                // Replaces an earlier plug-in's copy as a whole; no field of the older copy is
                // carried over.
                winners_[*id] = Winner{p, std::move(record)};
            }
        }
    }

    // The string ids each plug-in's winning copies name.
    std::vector<std::unordered_set<std::uint32_t>> wantedIds() const {
        std::vector<std::unordered_set<std::uint32_t>> wanted(plugins_.size());
        for (const auto& [id, winner] : winners_)
            for (const LocalText* text : {&winner.record.name, &winner.record.description})
                if (text->present && text->isId && text->id != 0)
                    wanted[winner.plugin].insert(text->id);
        return wanted;
    }

    std::optional<StringTable> readTable(Plugin& plugin,
                                         const std::unordered_set<std::uint32_t>& wanted) {
        const std::optional<TableLocation> location = findTable(plugin);
        if (!location) {
            // A missing table is noted once here with the number of texts it affects; textOf then
            // leaves those texts out without a note for each.
            plugin.problems.push_back(
                {0, ProblemKind::notKnown,
                 "expected the string table " + std::string(stringsFolder) + "/" +
                     withoutExtension(plugin.name) + "_" + names_.language +
                     ".STRINGS of this localized plug-in, loose or in an archive, found neither: " +
                     std::to_string(wanted.size()) + " of its texts are not read"});
            return std::nullopt;
        }
        std::optional<ByteVector> bytes;
        std::string file = location->path, member;
        if (location->archive) {
            file = location->archive->name;
            member = location->member->folder + "\\" + location->member->name;
            std::vector<Problem> problems;
            bytes = readArchiveFile(*location->archive->reads, location->archive->index,
                                    *location->member, problems);
            // Problems in getting the file out of the archive go under the archive's name alone.
            // Those found inside the table, further down, also name the member, as their offsets
            // count within the table.
            for (Problem& problem : problems)
                plugin.tableProblems.push_back(
                    {file, "", problem.offset, problem.kind, std::move(problem.text)});
        } else if (std::unique_ptr<FileSource> source = folder_.open(location->path)) {
            bytes = FileReads(*source, location->path, needs_)
                        .take(0, static_cast<std::size_t>(source->size()));
        }
        // The bytes are absent if the table could not be read or is not at hand yet. It is then
        // not listed among the tables read.
        if (!bytes) return std::nullopt;
        names_.stringTablesRead.push_back(location->words());
        StringTable table = readStringTable(*bytes, StringTableKind::strings, &wanted);
        for (Problem& problem : table.problems)
            plugin.tableProblems.push_back(
                {file, member, problem.offset, problem.kind, std::move(problem.text)});
        table.problems.clear();
        // Keyed by the plug-in's address, which stays valid because plugins_ no longer grows once
        // openPlugins is done. textOf uses the words in its messages.
        tableWords_[&plugin] = location->words();
        return table;
    }

    // The text as UTF-8, from the string table when it is an id; none when it has no text.
    std::optional<std::string> textOf(Plugin& plugin, const LocalText& text,
                                      const std::optional<StringTable>& table,
                                      const PluginRecord& record, const char* field) {
        if (!text.present) return std::nullopt;
        // Text held in the record itself needs only its encoding converted; the string table
        // matters for ids alone.
        if (!text.isId) return textAsUtf8(text.bytes, codePage_);
        if (text.id == 0 || !table) return std::nullopt;
        const auto found = table->texts.find(text.id);
        if (found == table->texts.end()) {
            // Filed under the plug-in at the offset of the text there, not under the table, so
            // finish can sort it in with the plug-in's other problems.
            plugin.problems.push_back(
                {text.offset, ProblemKind::notKnown,
                 "expected string " + std::to_string(text.id) + " (" + field + " of the " +
                     typeName(record.type) + " record " + filebytes::hex8(record.formId) + ") in " +
                     tableWords_[&plugin] + ", found no such id: left unnamed"});
            return std::nullopt;
        }
        return textAsUtf8(found->second, codePage_);
    }

    FormKind kindOf(const PluginRecord& record) const {
        if (record.type == effectType) return FormKind::effect;
        if (record.type == enchantmentType) return FormKind::enchantment;
        if (record.type == weaponType) return FormKind::weapon;
        if (record.type == armourType) return FormKind::armour;
        // What is none of the four types above is taken for a potion record, and its flag tells
        // poison from potion.
        return (record.potionFlags & poisonFlag) != 0 ? FormKind::poison : FormKind::potion;
    }

    void nameForms() {
        // Must be set before any text is converted, editor ids included, because textOf and
        // textAsUtf8 are given it below.
        codePage_ = codePageOfLanguage(names_.language);
        const std::vector<std::unordered_set<std::uint32_t>> wanted = wantedIds();
        // Runs parallel to plugins_ and wanted, so the index in Winner::plugin finds the right
        // table. An entry stays empty if no table was wanted or none could be read.
        std::vector<std::optional<StringTable>> tables(plugins_.size());
        for (std::size_t p = 0; p < plugins_.size(); ++p)
            if (!wanted[p].empty()) tables[p] = readTable(plugins_[p], wanted[p]);
        // Reading the records or tables may itself have met missing ranges. The forms would then
        // be partial, and finish would throw them away.
        if (!needs_.empty()) return;
        // The forms by their ids, in ascending order: each goes in at the end of the map.
        std::vector<std::uint32_t> ids;
        ids.reserve(winners_.size());
        for (const auto& [id, winner] : winners_) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        for (const std::uint32_t id : ids) {
            const Winner& winner = winners_.at(id);
            Plugin& plugin = plugins_[winner.plugin];
            const PluginRecord& record = winner.record;
            const std::optional<StringTable>& table = tables[winner.plugin];
            GameForm form;
            form.kind = kindOf(record);
            form.nameFrom = plugin.name;
            form.editorId = textAsUtf8(record.editorId, codePage_);
            if (std::optional<std::string> name =
                    textOf(plugin, record.name, table, record, "FULL")) {
                // An empty name counts as unnamed, just like an absent one. For descriptions the
                // two differ: an empty one still sets hasDescription.
                form.named = !name->empty();
                form.name = std::move(*name);
            }
            if (std::optional<std::string> description =
                    textOf(plugin, record.description, table, record, "DNAM")) {
                form.hasDescription = true;
                form.description = std::move(*description);
            }
            form.effectFlags = record.effectFlags;
            // The effects keep their order in the record. Each base effect is translated by the
            // masters of the winning plug-in, since that is the file whose numbering the id uses.
            for (const PluginEffect& effect : record.effects)
                form.effects.push_back({referenceInLoadOrder(plugin, effect.baseEffect),
                                        effect.magnitude, effect.area, effect.duration});
            form.enchantment = referenceInLoadOrder(plugin, record.enchantment);
            form.enchantmentAmount = record.enchantmentAmount;
            form.templateItem = referenceInLoadOrder(plugin, record.templateItem);
            names_.forms.emplace_hint(names_.forms.end(), id, std::move(form));
        }
    }

    GameNames finish() {
        // Has to be taken before needs_ is moved away on the next line.
        names_.complete = needs_.empty();
        names_.needed = std::move(needs_);
        if (!names_.complete) {
            // A partial run gives up its forms and the lists of what was read, and returns before
            // any problems are collected. Otherwise a caller could take unfinished results for
            // real ones.
            names_.forms.clear();
            names_.filesRead.clear();
            names_.stringTablesRead.clear();
            return std::move(names_);
        }
        // For each plug-in in load order, its own problems come first, sorted by offset, followed
        // by those of its string table. The archives' index problems come after all plug-ins.
        for (Plugin& plugin : plugins_) {
            sortByOffset(plugin.problems);
            for (Problem& problem : plugin.problems)
                names_.problems.push_back(
                    {plugin.name, "", problem.offset, problem.kind, std::move(problem.text)});
            for (FileProblem& problem : plugin.tableProblems)
                names_.problems.push_back(std::move(problem));
        }
        for (Archive& archive : archives_)
            for (Problem& problem : archive.index.problems)
                names_.problems.push_back(
                    {archive.name, "", problem.offset, problem.kind, std::move(problem.text)});
        return std::move(names_);
    }

    Folder& folder_;
    const std::vector<std::string>& saveDataFiles_;
    const Options& options_;
    GameNames names_;
    // Shared by the file readers of a run; empty at the end means that nothing was lacking.
    std::vector<NeededRange> needs_;
    std::unordered_map<std::string, std::uint32_t> loadIndexOf_;
    std::vector<Plugin> plugins_;
    std::vector<Archive> archives_;
    // Starts as true, so a run in which openArchives returns early or finds no archive counts as
    // having seen them all.
    bool archivesWhole_ = true;
    bool languageKnown_ = false;
    std::vector<std::string> looseTables_;
    gamesave::CodePage codePage_ = gamesave::CodePage::windows1252;
    // Looked up by form id, as a game of tens of thousands of records must not cost one against
    // the other; ordered once, when the forms are named.
    std::unordered_map<std::uint32_t, Winner> winners_;
    std::unordered_map<const Plugin*, std::string> tableWords_;
};

}  // namespace

const char* formKindName(FormKind kind) {
    switch (kind) {
        case FormKind::effect:
            return "effect";
        case FormKind::enchantment:
            return "enchantment";
        case FormKind::weapon:
            return "weapon";
        case FormKind::armour:
            return "armour";
        case FormKind::potion:
            return "potion";
        case FormKind::poison:
            return "poison";
    }
    // The switch covers all six kinds, so only a value outside the enumeration gets here.
    return "effect";
}

Options optionsFromIni(const GameIni& ini) {
    Options options;
    options.language = ini.language;
    // One list in the ini is enough to set the option, and iniArchives fills in the default for
    // the other. With neither, it stays unset and openArchives takes the defaults itself.
    if (ini.archiveList || ini.archiveList2) options.archives = iniArchives(ini);
    return options;
}

GameNames readGameNames(Folder& folder, const std::vector<std::string>& saveDataFiles,
                        const Options& options) {
    // The reader is a temporary that lasts for this one call, so nothing is remembered between
    // runs except what the folder itself keeps.
    return NamesReader(folder, saveDataFiles, options).read();
}

}  // namespace datafiles
