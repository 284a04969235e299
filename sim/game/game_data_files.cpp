/*
 * Encodes plug-ins and string tables into the game's binary formats, and writes a map of paths and
 * bytes to disk. PluginBuilder gathers records in a PluginFile and, when localized, moves their
 * texts into a table and leaves an id in the record. encodePlugin then appends the header, groups,
 * records and fields to one buffer through the put functions. addPlugin takes the plug-in and its
 * tables from the same builder, which keeps ids and texts matched. The builder's add methods
 * return references to the stored record, so a caller can still change it before it is encoded.
 */
#include "sim/game/game_data_files.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "inspector/filebytes/little_endian.h"

namespace sim {

namespace {

using filebytes::put16;
using filebytes::put32;
using filebytes::put32At;

constexpr std::uint32_t compressedFlag = 0x00040000;
constexpr std::uint32_t localizedFlag = 0x80;
constexpr std::uint32_t masterFlag = 0x1;
constexpr std::uint16_t formVersion = 43;
constexpr std::size_t longestShortField = 0xFFFF;

// Gives exactly four bytes: a shorter type is padded with spaces, a longer one cut.
void putType(FileBytes& out, const std::string& type) {
    for (std::size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(i < type.size() ? type[i] : ' '));
}

void putField(FileBytes& out, const DataField& field) {
    // The true size goes first, in a field XXXX of 4 bytes, and the field itself then says 0. For
    // 70000 bytes that is XXXX, 4, 70000, the type, 0 and the bytes. longSize forces this form on
    // a field that would fit without it.
    if (field.longSize || field.bytes.size() > longestShortField) {
        putType(out, "XXXX");
        put16(out, 4);
        put32(out, static_cast<std::uint32_t>(field.bytes.size()));
        putType(out, field.type);
        put16(out, 0);
    } else {
        putType(out, field.type);
        put16(out, static_cast<std::uint16_t>(field.bytes.size()));
    }
    out.insert(out.end(), field.bytes.begin(), field.bytes.end());
}

FileBytes deflated(const FileBytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    FileBytes out(size);
    // size goes in as the room available and comes back as the length of the stream, to which out
    // is then cut. A failure yields an empty vector.
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

void putRecordHeader(FileBytes& out, const std::string& type, std::size_t dataSize,
                     std::uint32_t flags, std::uint32_t formId) {
    putType(out, type);
    put32(out, static_cast<std::uint32_t>(dataSize));
    put32(out, flags);
    put32(out, formId);
    put16(out, 0);  // timestamp
    put16(out, 0);  // version control
    put16(out, formVersion);
    put16(out, 0);
}

void putRecord(FileBytes& out, const DataRecord& record) {
    // The fields are gathered apart from out because the header before them needs their total
    // size, after compression where that applies.
    FileBytes data;
    for (const DataField& field : record.fields) putField(data, field);
    std::uint32_t flags = record.flags;
    if (record.compressed) {
        const FileBytes stream = deflated(data);
        // Sized first: GCC 12 takes an append to a vector just made for one that overflows.
        FileBytes packed(4 + stream.size());
        put32At(packed, 0, static_cast<std::uint32_t>(data.size()));
        std::copy(stream.begin(), stream.end(), packed.begin() + 4);
        data = std::move(packed);
        // Set on the local copy, so a caller asks for compression through record.compressed and
        // need not touch the bit.
        flags |= compressedFlag;
    }
    putRecordHeader(out, record.type, data.size(), flags, record.formId);
    out.insert(out.end(), data.begin(), data.end());
}

void putGroup(FileBytes& out, const DataGroup& group) {
    const std::size_t start = out.size();
    putType(out, "GRUP");
    put32(out, 0);  // its size, once known
    putType(out, group.label);
    put32(out, 0);  // a top group
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    for (const DataRecord& record : group.records) putRecord(out, record);
    // Unlike a record's size, a group's counts its own 24 header bytes: an empty group holds 24.
    put32At(out, start + 4, static_cast<std::uint32_t>(out.size() - start));
}

FileBytes floatBytes(float value) {
    // Copies the bit pattern, so 1.0f becomes 0x3F800000 and is stored as 00 00 80 3F.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    FileBytes out;
    put32(out, bits);
    return out;
}

std::size_t recordCount(const PluginFile& plugin) {
    std::size_t count = 0;
    // A group counts as one beside its records, so two groups of 3 and 5 records give 10; the TES4
    // record is not counted.
    for (const DataGroup& group : plugin.groups) count += 1 + group.records.size();
    return count;
}

FileBytes headerRecord(const PluginFile& plugin) {
    DataRecord header{"TES4", 0, 0, false, {}};
    header.flags = (plugin.master ? masterFlag : 0) | (plugin.localized ? localizedFlag : 0);
    FileBytes hedr = floatBytes(0.94f);
    put32(hedr, static_cast<std::uint32_t>(recordCount(plugin)));
    put32(hedr, 0x800);  // next object id
    header.fields.push_back(bytesField("HEDR", hedr));
    header.fields.push_back(textField("CNAM", "Sigilward's simulated game"));
    // A master's position in this list is the top byte of form ids that refer to it, so the order
    // must be the one the ids were written for. Each name is followed by its own 8-byte DATA.
    for (const std::string& master : plugin.masters) {
        header.fields.push_back(textField("MAST", master));
        header.fields.push_back(bytesField("DATA", FileBytes(8, 0)));
    }
    header.fields.push_back(numberField("INTV", 1));
    FileBytes out;
    putRecord(out, header);
    return out;
}

void putEffects(DataRecord& record, const std::vector<RecordEffect>& effects) {
    for (const RecordEffect& effect : effects) {
        record.fields.push_back(numberField("EFID", effect.baseEffect));
        FileBytes efit = floatBytes(effect.magnitude);
        put32(efit, effect.area);
        put32(efit, effect.duration);
        record.fields.push_back(bytesField("EFIT", efit));
    }
}

std::string baseName(const std::string& pluginName) {
    const std::size_t dot = pluginName.rfind('.');
    return dot == std::string::npos ? pluginName : pluginName.substr(0, dot);
}

}  // namespace

FileBytes encodePlugin(const PluginFile& plugin) {
    FileBytes out = headerRecord(plugin);
    for (const DataGroup& group : plugin.groups) putGroup(out, group);
    return out;
}

FileBytes encodePluginHeader(const PluginFile& plugin) { return headerRecord(plugin); }

FileBytes encodeTopGroup(const DataGroup& group) {
    FileBytes out;
    putGroup(out, group);
    return out;
}

// Takes bytes already in the game's code page and converts nothing; the closing zero counts in the
// field's size, 11 for Iron Sword.
DataField textField(const std::string& type, const std::string& bytes) {
    FileBytes data(bytes.begin(), bytes.end());
    data.push_back(0);
    return {type, std::move(data)};
}

DataField numberField(const std::string& type, std::uint32_t value) {
    FileBytes data;
    put32(data, value);
    return {type, std::move(data)};
}

DataField shortField(const std::string& type, std::uint16_t value) {
    FileBytes data;
    put16(data, value);
    return {type, std::move(data)};
}

DataField bytesField(const std::string& type, FileBytes bytes) { return {type, std::move(bytes)}; }

std::string stringsExtension(StringsFile kind) {
    switch (kind) {
        case StringsFile::strings:
            return "STRINGS";
        case StringsFile::dlstrings:
            return "DLSTRINGS";
        case StringsFile::ilstrings:
            return "ILSTRINGS";
    }
    return "STRINGS";
}

FileBytes encodeStringTable(StringsFile kind, const std::map<std::uint32_t, std::string>& texts) {
    FileBytes directory, data;
    for (const auto& [id, text] : texts) {
        put32(directory, id);
        // Offsets count from the start of the text data, not of the table, and point at the length
        // where there is one. Iron Sword and Gold Ring get 0 and 11 in a STRINGS table, but 0 and
        // 15 in the other two kinds.
        put32(directory, static_cast<std::uint32_t>(data.size()));
        if (kind != StringsFile::strings) put32(data, static_cast<std::uint32_t>(text.size() + 1));
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
    }
    FileBytes out;
    put32(out, static_cast<std::uint32_t>(texts.size()));
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

PluginBuilder::PluginBuilder(std::vector<std::string> masters, bool localized, bool master) {
    file_.masters = std::move(masters);
    file_.localized = localized;
    file_.master = master;
}

DataGroup& PluginBuilder::group(const std::string& label) {
    // A label seen before gets its existing group, so records of a type stay together and groups
    // keep the order of first use. Adding a new label may move the groups, so the reference should
    // not be kept across it.
    for (DataGroup& group : file_.groups)
        if (group.label == label) return group;
    file_.groups.push_back({label, {}});
    return file_.groups.back();
}

DataField PluginBuilder::lstring(const std::string& type, const std::string& text) {
    if (!file_.localized) return textField(type, text);
    // Ids rise in the order of the calls, and a text used twice gets two of them. The id in the
    // record and the key in strings_ must be the same, or the text cannot be found.
    const std::uint32_t id = nextStringId_++;
    strings_[id] = text;
    return numberField(type, id);
}

DataRecord& PluginBuilder::add(const std::string& type, std::uint32_t formId,
                               const std::string& editorId) {
    DataGroup& records = group(type);
    // The editor id comes first; callers append the other fields in order. They should be done
    // with the returned reference before the next add, which may move the records.
    records.records.push_back({type, formId, 0, false, {textField("EDID", editorId)}});
    return records.records.back();
}

DataRecord& PluginBuilder::addEffect(std::uint32_t formId, const std::string& editorId,
                                     const std::string& name, const std::string& description,
                                     std::uint32_t flags) {
    DataRecord& record = add("MGEF", formId, editorId);
    record.fields.push_back(lstring("FULL", name));
    FileBytes data(152, 0);  // the effect's data: its flags first, the rest left 0 here
    put32At(data, 0, flags);
    record.fields.push_back(bytesField("DATA", data));
    // Stored through lstring like the name, so in a localized plug-in its id is the one after the
    // name's.
    record.fields.push_back(lstring("DNAM", description));
    return record;
}

DataRecord& PluginBuilder::addEnchantment(std::uint32_t formId, const std::string& editorId,
                                          const std::string& name,
                                          const std::vector<RecordEffect>& effects) {
    DataRecord& record = add("ENCH", formId, editorId);
    record.fields.push_back(bytesField("OBND", FileBytes(12, 0)));
    record.fields.push_back(lstring("FULL", name));
    FileBytes enit(36, 0);
    put32At(enit, 20, 6);  // an enchantment, not a staff's
    record.fields.push_back(bytesField("ENIT", enit));
    putEffects(record, effects);
    return record;
}

// A weapon's or an armour's fields up to its enchantment and charge, which the two share.
DataRecord& PluginBuilder::addItem(const std::string& type, std::uint32_t formId,
                                   const std::string& editorId,
                                   const std::optional<std::string>& name,
                                   std::uint32_t enchantment, std::uint16_t charge) {
    DataRecord& record = add(type, formId, editorId);
    record.fields.push_back(bytesField("OBND", FileBytes(12, 0)));
    // Without a name there is no FULL field at all, which differs from an empty name: that one
    // still writes the field.
    if (name) record.fields.push_back(lstring("FULL", *name));
    if (enchantment != 0) {
        record.fields.push_back(numberField("EITM", enchantment));
        record.fields.push_back(shortField("EAMT", charge));
    }
    return record;
}

DataRecord& PluginBuilder::addWeapon(std::uint32_t formId, const std::string& editorId,
                                     const std::optional<std::string>& name,
                                     std::uint32_t enchantment, std::uint16_t charge,
                                     std::uint32_t templateWeapon) {
    DataRecord& record = addItem("WEAP", formId, editorId, name, enchantment, charge);
    // A weapon's TNAM is a sound, not its template.
    record.fields.push_back(numberField("TNAM", 0x0003C7F0));
    // CNAM here but TNAM for an armour, so the meaning of TNAM depends on the record's type.
    if (templateWeapon != 0) record.fields.push_back(numberField("CNAM", templateWeapon));
    return record;
}

DataRecord& PluginBuilder::addArmour(std::uint32_t formId, const std::string& editorId,
                                     const std::optional<std::string>& name,
                                     std::uint32_t enchantment, std::uint16_t charge,
                                     std::uint32_t templateArmour) {
    DataRecord& record = addItem("ARMO", formId, editorId, name, enchantment, charge);
    if (templateArmour != 0) record.fields.push_back(numberField("TNAM", templateArmour));
    return record;
}

DataRecord& PluginBuilder::addPotion(std::uint32_t formId, const std::string& editorId,
                                     const std::string& name, bool poison,
                                     const std::vector<RecordEffect>& effects) {
    DataRecord& record = add("ALCH", formId, editorId);
    record.fields.push_back(bytesField("OBND", FileBytes(12, 0)));
    record.fields.push_back(lstring("FULL", name));
    FileBytes enit(20, 0);
    put32At(enit, 0, 25);                        // value
    put32At(enit, 4, poison ? 0x00020000 : 0u);  // flags: poison
    record.fields.push_back(bytesField("ENIT", enit));
    putEffects(record, effects);
    return record;
}

// recordBytes is a rough target: 16 bytes are set aside for the editor id and field headers, so 24
// gives 8 of filler. A target of 16 or less yields 1 byte, which also keeps the subtraction from
// wrapping.
void PluginBuilder::addOtherGroup(const std::string& label, std::size_t records,
                                  std::size_t recordBytes, std::size_t compressedEvery) {
    DataGroup& other = group(label);
    // Filler that deflates about as well as the game's records do: mostly small numbers.
    FileBytes filler(recordBytes > 16 ? recordBytes - 16 : 1);
    for (std::size_t i = 0; i < filler.size(); ++i)
        filler[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % 61);
    for (std::size_t i = 0; i < records; ++i) {
        DataRecord record{
            label,
            static_cast<std::uint32_t>(0x00100000 + i),
            0,
            false,
            {textField("EDID", label + std::to_string(i)), bytesField("DATA", filler)}};
        // The test for 0, meaning no compression, comes first and guards the division; 3 with 10
        // records picks 0, 3, 6 and 9.
        record.compressed = compressedEvery != 0 && i % compressedEvery == 0;
        other.records.push_back(std::move(record));
    }
}

std::string stringTablePath(const std::string& pluginName, const std::string& language,
                            StringsFile kind) {
    // Skyrim.esm in English gives Strings/Skyrim_English.STRINGS.
    return "Strings/" + baseName(pluginName) + "_" + language + "." + stringsExtension(kind);
}

void addPlugin(DataFolderFiles& files, const std::string& name, const PluginBuilder& plugin,
               const std::string& language) {
    files[name] = encodePlugin(plugin.file());
    if (!plugin.file().localized) return;
    files[stringTablePath(name, language, StringsFile::strings)] =
        encodeStringTable(StringsFile::strings, plugin.strings());
    // lstring feeds just the STRINGS table, so the other two are written without entries, 8 bytes
    // each: a count and a data size of 0.
    for (const StringsFile kind : {StringsFile::dlstrings, StringsFile::ilstrings})
        files[stringTablePath(name, language, kind)] = encodeStringTable(kind, {});
}

bool writeDataFolder(const std::string& folder, const DataFolderFiles& files) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& [path, bytes] : files) {
        const fs::path target = fs::path(folder) / fs::path(path);
        // error is not read: if the folder cannot be made, opening the target fails and the test
        // of out below reports it.
        fs::create_directories(target.parent_path(), error);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Stops at the first file that fails and leaves the earlier ones in the folder.
        if (!out) return false;
    }
    return true;
}

std::string gameIniText(const std::string& language, const std::optional<std::string>& archiveList,
                        const std::optional<std::string>& archiveList2) {
    std::string text = "[General]\r\nsLanguage=" + language + "\r\nuGridsToLoad=5\r\n\r\n";
    text += "[Display]\r\nfShadowLODStartFade=200.0000\r\n\r\n";
    // The section appears if at least one list is given; a list that is given but empty still gets
    // its line, unlike one left out.
    if (archiveList || archiveList2) {
        text += "[Archive]\r\n";
        if (archiveList) text += "sResourceArchiveList=" + *archiveList + "\r\n";
        if (archiveList2) text += "sResourceArchiveList2=" + *archiveList2 + "\r\n";
    }
    return text;
}

}  // namespace sim
