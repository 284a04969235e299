// The game's own data files as the game and its Creation Kit write them, for the tests and the
// demo to lay out a Data folder: plug-ins (.esm, .esp) with their top groups and records, the
// string tables of a localized plug-in, and the game's ini. Archives are game_archive.h.
//
// A plug-in, little-endian throughout: the TES4 record (flags 0x1 master, 0x80 localized; HEDR
// version, record count, next id; a MAST and an 8-byte DATA per master), then top groups.
// A record: type, data size, flags, form id, timestamp, version control, form version 43, an
// unknown 16 bits, then its subrecords (type, 16-bit size, bytes); a subrecord longer than
// 65535 bytes follows an XXXX subrecord holding its size, and has size 0 itself. A compressed
// record (flag 0x40000) holds the inflated size and a zlib stream of its subrecords. A group:
// "GRUP", its size with the 24-byte header, its label (the record type), type 0, then records.
// The top byte of a form id indexes the plug-in's masters; the count of masters is the plug-in
// itself.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using FileBytes = std::vector<std::uint8_t>;

struct DataField {
    std::string type;  // four characters
    FileBytes bytes;
    bool longSize = false;  // written after an XXXX subrecord even when it would fit
};

struct DataRecord {
    std::string type;
    std::uint32_t formId = 0;
    std::uint32_t flags = 0;  // 0x20 deleted; compression is `compressed`
    bool compressed = false;
    std::vector<DataField> fields;
};

struct DataGroup {
    std::string label;
    std::vector<DataRecord> records;
};

struct PluginFile {
    bool master = false;
    bool localized = false;
    std::vector<std::string> masters;
    std::deque<DataGroup> groups;  // in the file's order
};

FileBytes encodePlugin(const PluginFile& plugin);
// The same in parts, for a plug-in too big to hold twice: the TES4 record (counting the records
// of `plugin.groups`), then each top group.
FileBytes encodePluginHeader(const PluginFile& plugin);
FileBytes encodeTopGroup(const DataGroup& group);

DataField textField(const std::string& type, const std::string& bytes);  // zero-terminated
DataField numberField(const std::string& type, std::uint32_t value);
DataField shortField(const std::string& type, std::uint16_t value);
DataField bytesField(const std::string& type, FileBytes bytes);

// String tables: .STRINGS holds zero-terminated texts, .DLSTRINGS and .ILSTRINGS texts after a
// 32-bit length that counts the zero.
enum class StringsFile { strings, dlstrings, ilstrings };
FileBytes encodeStringTable(StringsFile kind, const std::map<std::uint32_t, std::string>& texts);
// "STRINGS", "DLSTRINGS", "ILSTRINGS".
std::string stringsExtension(StringsFile kind);

// An effect of an enchantment or a potion, as the file keeps it (EFID, EFIT).
struct RecordEffect {
    std::uint32_t baseEffect = 0;
    float magnitude = 0;
    std::uint32_t area = 0;
    std::uint32_t duration = 0;
};

// Lays out the records of the five types a name is wanted for, each text written where the
// game puts it: in FULL and DNAM, or, localized, in the plug-in's .STRINGS with its id there.
// Texts are the bytes as the file holds them, in the language's code page. Each record is given
// back to change further (compress it, add fields) until the next is added.
class PluginBuilder {
public:
    PluginBuilder(std::vector<std::string> masters, bool localized, bool master = true);

    DataRecord& addEffect(std::uint32_t formId, const std::string& editorId,
                          const std::string& name, const std::string& description,
                          std::uint32_t flags = 0);
    DataRecord& addEnchantment(std::uint32_t formId, const std::string& editorId,
                               const std::string& name, const std::vector<RecordEffect>& effects);
    // No name when `name` is none; no enchantment when 0.
    DataRecord& addWeapon(std::uint32_t formId, const std::string& editorId,
                          const std::optional<std::string>& name, std::uint32_t enchantment = 0,
                          std::uint16_t charge = 0, std::uint32_t templateWeapon = 0);
    DataRecord& addArmour(std::uint32_t formId, const std::string& editorId,
                          const std::optional<std::string>& name, std::uint32_t enchantment = 0,
                          std::uint16_t charge = 0, std::uint32_t templateArmour = 0);
    DataRecord& addPotion(std::uint32_t formId, const std::string& editorId,
                          const std::string& name, bool poison,
                          const std::vector<RecordEffect>& effects);
    // A top group of another type: `records` records of about `recordBytes` each, a part of
    // them compressed; only there to be skipped.
    void addOtherGroup(const std::string& label, std::size_t records, std::size_t recordBytes,
                       std::size_t compressedEvery = 0);
    // The group of that label, made at the end when there is none yet.
    DataGroup& group(const std::string& label);

    const PluginFile& file() const { return file_; }
    PluginFile& file() { return file_; }
    // The texts of .STRINGS by id; empty unless localized.
    const std::map<std::uint32_t, std::string>& strings() const { return strings_; }

private:
    DataField lstring(const std::string& type, const std::string& text);
    DataRecord& add(const std::string& type, std::uint32_t formId, const std::string& editorId);
    DataRecord& addItem(const std::string& type, std::uint32_t formId, const std::string& editorId,
                        const std::optional<std::string>& name, std::uint32_t enchantment,
                        std::uint16_t charge);

    PluginFile file_;
    std::map<std::uint32_t, std::string> strings_;
    std::uint32_t nextStringId_ = 0x100;
};

// A Data folder's files by their paths in it: "Skyrim.esm", "Strings/Skyrim_German.STRINGS".
using DataFolderFiles = std::map<std::string, FileBytes>;

// The plug-in and, when localized, its three string tables (the other two empty) under
// Strings/<name without extension>_<language>.<KIND>.
void addPlugin(DataFolderFiles& files, const std::string& name, const PluginBuilder& plugin,
               const std::string& language);
// Strings/<name without extension>_<language>.<KIND> of a localized plug-in.
std::string stringTablePath(const std::string& pluginName, const std::string& language,
                            StringsFile kind);
// Writes each file under `folder`, making the folders.
bool writeDataFolder(const std::string& folder, const DataFolderFiles& files);

// Skyrim.ini as the game writes it, with the language and the archive lists given.
std::string gameIniText(const std::string& language,
                        const std::optional<std::string>& archiveList = std::nullopt,
                        const std::optional<std::string>& archiveList2 = std::nullopt);

}  // namespace sim
