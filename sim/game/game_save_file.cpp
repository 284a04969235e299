/*
 * Turns a GameSaveFile into the bytes of a save and reads part of one back. encodeGameSave appends
 * section after section to one buffer, notes the buffer's size as each section's offset, and fills
 * in the location table last. One ReferenceIds object serves the created objects and the change
 * forms; it collects form ids while they are written, so its array has to follow them in the file.
 * decodeGameSave leaves the parsing to the gamesave reader and takes back the header, the data
 * files and the created objects, while script data, inventories, world items and change forms stay
 * empty.
 */
#include "sim/game/game_save_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/reader.h"
#include "sim/game/item_change_forms.h"

namespace sim {

namespace {

using filebytes::put16;
using filebytes::put32;
using filebytes::put32At;
using Bytes = std::vector<std::uint8_t>;

constexpr char signature[] = "TESV_SAVEGAME";
constexpr std::uint32_t saveVersion = 9;
constexpr std::uint8_t formVersion = 74;
constexpr std::uint32_t createdObjectsType = 4;

// The types of the global data records, table by table.
constexpr std::uint32_t table1First = 0, table1Last = 8;
constexpr std::uint32_t table2First = 100, table2Last = 114;
constexpr std::uint32_t table3First = 1000, table3Last = 1005;
constexpr std::uint32_t scriptDataType = 1001;

// Writes the bit pattern, so 1.0f goes out as 0x3F800000; memcpy reads it without breaking the
// aliasing rules.
void putFloat(Bytes& out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, bits);
}

void putText(Bytes& out, const std::string& text) {
    put16(out, static_cast<std::uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A count of variable size: one byte up to 63, else two, the width in the low two bits.
void putCount(Bytes& out, std::size_t count) {
    // The count moves up two bits to make room for the width: 5 becomes the byte 0x14 and 63
    // becomes 0xFC, the last to fit. 64 becomes 0x0101 in two bytes, which leave 14 bits for the
    // count, so at most 16383.
    if (count < 0x40) {
        out.push_back(static_cast<std::uint8_t>(count << 2));
    } else {
        put16(out, static_cast<std::uint16_t>(count << 2 | 1));
    }
}

// Form ids as the save refers to them: the forms created in play and those of the first data
// file by their own bits, every other form by its place in the form-id array.
class ReferenceIds {
public:
    // Packs a form id into 24 bits, the top two saying which kind it is: 2 for a created form, 1
    // for one of the first data file, 0 for a place in the array. So 0xFF000800 becomes 0x800800,
    // 0x14 becomes 0x400014, and the first other id, say 0x0200ABCD, becomes 1. Zero has to be
    // caught first, or it would become 0x400000.
    std::uint32_t of(std::uint32_t formId) {
        if (formId == 0) return 0;
        if ((formId & 0xFFC00000) == 0xFF000000) return 2u << 22 | (formId & 0x3FFFFF);
        if (formId < 0x400000) return 1u << 22 | formId;
        auto [at, added] =
            places_.try_emplace(formId, static_cast<std::uint32_t>(array_.size() + 1));
        // try_emplace leaves a known id's place alone, so an id enters the array once and place n
        // is array_[n - 1]. Places start at 1 because 0 already means no form.
        if (added) array_.push_back(formId);
        return at->second;
    }
    const std::vector<std::uint32_t>& array() const { return array_; }

private:
    std::map<std::uint32_t, std::uint32_t> places_;
    std::vector<std::uint32_t> array_;
};

// High byte first, unlike the numbers that put16 and put32 write: 0x400014 goes out as 40 00 14.
void putReference(Bytes& out, std::uint32_t reference) {
    out.push_back(static_cast<std::uint8_t>(reference >> 16));
    out.push_back(static_cast<std::uint8_t>(reference >> 8));
    out.push_back(static_cast<std::uint8_t>(reference));
}

// An empty table still takes one zero byte for its count, which a reader needs in order to find
// the table after it. Looking up the references can add ids to the shared array.
void putCreatedObjects(Bytes& out, const std::vector<SavedCreatedObject>& table,
                       ReferenceIds& references) {
    putCount(out, table.size());
    for (const SavedCreatedObject& object : table) {
        putReference(out, references.of(object.formId));
        put32(out, object.timesUsed);
        putCount(out, object.effects.size());
        for (const SavedEffect& effect : object.effects) {
            putReference(out, references.of(effect.baseEffect));
            putFloat(out, effect.magnitude);
            put32(out, effect.duration);
            put32(out, effect.area);
            putFloat(out, effect.cost);
        }
    }
}

// The data as a zlib stream, as the game compresses a change form.
Bytes deflated(const Bytes& data) {
    // compressBound gives the largest size the stream can reach. compress2 takes `size` as the
    // room in the buffer and sets it to the bytes written, so the buffer is cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        std::abort();
    out.resize(size);
    return out;
}

// The two lengths as wide as the larger needs: the type byte's top two bits say 8, 16 or 32.
// The second is the inflated length of compressed data, 0 for data stored as it is.
void putChangeForm(Bytes& out, const SavedChangeForm& form, ReferenceIds& references) {
    putReference(out, references.of(form.formId));
    put32(out, form.changeFlags);
    const Bytes stored = form.compressed ? deflated(form.data) : Bytes{};
    const Bytes& data = form.compressed ? stored : form.data;
    const std::size_t length = data.size();
    const std::size_t inflated = form.compressed ? form.data.size() : 0;
    // Deflating short or random data can make it longer, so neither length is sure to be the
    // larger. With 300 bytes deflated to 120, the wider is 300, width is 1, and both 120 and 300
    // are written in 16 bits.
    const std::size_t wider = std::max(length, inflated);
    const std::uint8_t width = wider < 0x100 ? 0 : wider < 0x10000 ? 1 : 2;
    out.push_back(static_cast<std::uint8_t>(width << 6 | (form.type & 0x3F)));
    out.push_back(form.version);
    for (const std::size_t value : {length, inflated}) {
        if (width == 0) out.push_back(static_cast<std::uint8_t>(value));
        if (width == 1) put16(out, static_cast<std::uint16_t>(value));
        if (width == 2) put32(out, static_cast<std::uint32_t>(value));
    }
    out.insert(out.end(), data.begin(), data.end());
}

void putRecord(Bytes& out, std::uint32_t type, const Bytes& data) {
    put32(out, type);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// The fields go into a buffer of their own because their total size has to stand before them. That
// size leaves out the signature, the size field itself and the screenshot.
Bytes header(const GameSaveFile& save) {
    Bytes fields;
    put32(fields, saveVersion);
    put32(fields, save.saveNumber);
    putText(fields, save.playerName);
    put32(fields, save.level);
    putText(fields, save.location);
    putText(fields, save.gameDate);
    putText(fields, save.race);
    put16(fields, save.sex);
    putFloat(fields, save.experience);
    putFloat(fields, save.nextLevelExperience);
    filebytes::put64(fields, save.fileTime);
    put32(fields, save.screenshotWidth);
    put32(fields, save.screenshotHeight);

    Bytes out(signature, signature + sizeof signature - 1);
    put32(out, static_cast<std::uint32_t>(fields.size()));
    out.insert(out.end(), fields.begin(), fields.end());
    // The loop has to write exactly the bytes that width and height promise, as the form version
    // follows directly: 4 by 2 gives 24.
    for (std::uint32_t i = 0; i < save.screenshotWidth * save.screenshotHeight * 3; ++i)
        out.push_back(static_cast<std::uint8_t>(0x40 + i % 3 * 0x30));  // a small grey-blue
    return out;
}

Bytes dataFileList(const std::vector<std::string>& names) {
    Bytes list;
    list.push_back(static_cast<std::uint8_t>(names.size()));
    for (const std::string& name : names) putText(list, name);
    return list;
}

}  // namespace

std::vector<std::uint8_t> encodeGameSave(const GameSaveFile& save) {
    Bytes out = header(save);
    out.push_back(formVersion);
    const Bytes files = dataFileList(save.dataFiles);
    put32(out, static_cast<std::uint32_t>(files.size()));
    out.insert(out.end(), files.begin(), files.end());

    // Room for the 25 words of the location table, zero until the offsets are known. The first ten
    // are filled in at the end; the other fifteen stay zero.
    const std::size_t table = out.size();
    out.resize(out.size() + 25 * 4, 0);

    ReferenceIds references;
    const std::size_t table1At = out.size();
    for (std::uint32_t type = table1First; type <= table1Last; ++type) {
        Bytes data;
        if (type == createdObjectsType)
            for (const auto* objects :
                 {&save.weaponEnchantments, &save.armourEnchantments, &save.potions, &save.poisons})
                putCreatedObjects(data, *objects, references);
        putRecord(out, type, data);
    }
    const std::size_t table2At = out.size();
    for (std::uint32_t type = table2First; type <= table2Last; ++type) putRecord(out, type, {});
    const std::size_t changeFormsAt = out.size();
    // Lets the item change forms put references inside their own data through the same
    // ReferenceIds, so one array serves the whole file.
    const ReferenceIdOf refIdOf = [&](std::uint32_t formId) { return references.of(formId); };
    for (const SavedInventory& holder : save.inventories)
        putChangeForm(out, inventoryChangeForm(holder, refIdOf), references);
    for (const SavedWorldItem& item : save.worldItems)
        putChangeForm(out, worldItemChangeForm(item, refIdOf), references);
    for (const SavedChangeForm& form : save.changeForms) putChangeForm(out, form, references);
    const std::size_t changeFormCount =
        save.inventories.size() + save.worldItems.size() + save.changeForms.size();
    const std::size_t table3At = out.size();
    for (std::uint32_t type = table3First; type <= table3Last; ++type)
        putRecord(out, type, type == scriptDataType ? save.scriptData : Bytes{});
    // From here on no reference may be looked up: an id added after the array is written would
    // have a place the file doesn't list.
    const std::size_t formIdsAt = out.size();
    put32(out, static_cast<std::uint32_t>(references.array().size()));
    for (std::uint32_t formId : references.array()) put32(out, formId);
    put32(out, 0);  // visited worldspaces
    const std::size_t unknownTable3At = out.size();
    put32(out, 0);

    // Offsets count from the start of `out`, which is the start of the file. The order is the
    // table's own, not that in which the sections are written.
    const std::uint32_t locations[] = {
        static_cast<std::uint32_t>(formIdsAt), static_cast<std::uint32_t>(unknownTable3At),
        static_cast<std::uint32_t>(table1At), static_cast<std::uint32_t>(table2At),
        static_cast<std::uint32_t>(changeFormsAt), static_cast<std::uint32_t>(table3At),
        table1Last - table1First + 1, table2Last - table2First + 1,
        // The game states one record fewer for table 3 than it writes.
        table3Last - table3First, static_cast<std::uint32_t>(changeFormCount)};
    for (std::size_t i = 0; i < std::size(locations); ++i)
        put32At(out, table + 4 * i, locations[i]);
    return out;
}

namespace {

// Turns the reader's created objects back into saved ones. A reference that doesn't resolve
// becomes form id 0 and its entry is kept, so the counts match the reader's.
std::vector<SavedCreatedObject> takeBack(const gamesave::Reading& reading,
                                         const std::vector<gamesave::CreatedObject>& table) {
    std::vector<SavedCreatedObject> objects;
    for (const gamesave::CreatedObject& object : table) {
        SavedCreatedObject taken{
            .formId = gamesave::resolveRefId(reading, object.refId).value_or(0),
            .timesUsed = object.timesUsed,
            .effects = {}};
        for (const gamesave::Effect& effect : object.effects)
            taken.effects.push_back(
                {.baseEffect = gamesave::resolveRefId(reading, effect.baseEffect).value_or(0),
                 .magnitude = effect.magnitude,
                 .duration = effect.duration,
                 .area = effect.area,
                 .cost = effect.cost});
        objects.push_back(std::move(taken));
    }
    return objects;
}

}  // namespace

std::optional<GameSaveFile> decodeGameSave(const std::vector<std::uint8_t>& bytes) {
    const gamesave::Reading reading = gamesave::readGameSave(bytes);
    // A single reported problem refuses the whole save, and so do created objects the reader
    // couldn't decode, since the tables below are copied from them.
    if (!reading.problems.empty() || !reading.createdObjects.decoded) return std::nullopt;
    const gamesave::Header& header = reading.header;
    GameSaveFile save{.saveNumber = header.saveNumber,
                      .playerName = header.playerName,
                      .level = header.playerLevel,
                      .location = header.location,
                      .gameDate = header.timePlayed,
                      .race = header.raceEditorId,
                      .sex = header.sex,
                      .experience = header.experience,
                      .nextLevelExperience = header.experienceForNextLevel,
                      .fileTime = header.fileTime,
                      .screenshotWidth = header.screenshotWidth,
                      .screenshotHeight = header.screenshotHeight,
                      .dataFiles = reading.dataFiles,
                      .weaponEnchantments = {},
                      .armourEnchantments = {},
                      .potions = {},
                      .poisons = {},
                      .scriptData = {},
                      .inventories = {},
                      .worldItems = {},
                      .changeForms = {}};
    const gamesave::CreatedObjects& created = reading.createdObjects;
    save.weaponEnchantments = takeBack(reading, created.weaponEnchantments);
    save.armourEnchantments = takeBack(reading, created.armourEnchantments);
    save.potions = takeBack(reading, created.potions);
    save.poisons = takeBack(reading, created.poisons);
    return save;
}

}  // namespace sim
