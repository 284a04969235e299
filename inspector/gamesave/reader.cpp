/*
 * Reads a game save front to back, through header, screenshot and data-file list, then uses the
 * file location table to reach the six parts behind them. Each step runs only when the one before
 * it succeeded, and what goes wrong is added to one list of problems in the Reading, next to
 * whatever was read until then. The order of the parts matters: the change forms are read with the
 * created objects from table 1 at hand, and the created objects' reference ids can be checked only
 * once the form-id array is there. The functions at the end work on a finished Reading, turning a
 * reference id into a form id and a form id into its data file.
 */
#include "inspector/gamesave/reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "inspector/filebytes/hex.h"
#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/change_forms.h"
#include "inspector/gamesave/code_pages.h"
#include "inspector/gamesave/created_objects.h"
#include "inspector/gamesave/cursor.h"
#include "inspector/gamesave/format.h"

namespace gamesave {

namespace {

std::string number(std::uint64_t value) { return std::to_string(value); }

// The parts the file location table places, in the order they lie in the file.
enum Part { table1, table2, changeForms, table3, formIdArray, unknownTable3, partCount };

// Indexed by Part, as partEnds is, so the rows of both must keep its order. The form-id array's
// part is said to end with the visited worldspaces, because those lie behind the array in the same
// part.
constexpr const char* partNames[partCount] = {"global data table 1", "global data table 2",
                                              "the change forms",    "global data table 3",
                                              "the form-id array",   "unknown table 3"};
// What ends where the next part starts, in a problem.
constexpr const char* partEnds[partCount] = {
    "global data table 1 ends", "global data table 2 ends",    "the change forms end",
    "global data table 3 ends", "the visited worldspaces end", "unknown table 3 ends"};

// A version that is none of these gives no problem here; readHeader reports it once the header is
// read.
SaveRuntime runtimeOf(std::uint32_t saveVersion) {
    switch (saveVersion) {
        case knownSaveVersion:
            return SaveRuntime::sigilwards;
        case olderRuntimeSaveVersion:
            return SaveRuntime::older;
        case specialEditionSaveVersion:
            return SaveRuntime::specialEdition;
        default:
            return SaveRuntime::notKnown;
    }
}

// Every text the model keeps, for the choice of the save's code page.
std::vector<std::string_view> textsOf(const Reading& reading) {
    // The views point into `reading`, so they must be used up before it is moved or changed. After
    // a reading that stopped early, the texts it did not reach are simply empty or absent.
    const Header& h = reading.header;
    std::vector<std::string_view> texts = {h.playerName, h.location, h.timePlayed, h.raceEditorId};
    texts.insert(texts.end(), reading.dataFiles.begin(), reading.dataFiles.end());
    for (const EnchantedItem& item : reading.items.enchantedItems) texts.push_back(item.name);
    return texts;
}

// Good for one reading: read() moves the result out, and is marked && so that it is called on a
// reader about to go. Every Cursor made here is given reading_.problems, so all steps report into
// the same list.
class SaveReader {
public:
    explicit SaveReader(Bytes file) : file_(file) { reading_.fileSize = file.size(); }

    // `whole` false: no further than the data-file list.
    Reading read(bool whole) && {
        // One cursor serves all the steps up to the location table, each starting where the one
        // before it stopped; the parts get cursors of their own.
        Cursor in(file_, 0, file_.size(), "the file ends", ProblemKind::fileEnds,
                  reading_.problems);
        // The order of the chain is the order of the file. `whole` stands before the location
        // table, so a reading of the head ends there without touching it.
        if (readSignature() && readHeader(in) && readScreenshot(in) && readDataFiles(in) && whole &&
            readLocationTable(in))
            readParts();
        // Left to the end so that the names of enchanted items count in the choice too. It is made
        // even when the reading stopped early, from the texts there are.
        reading_.codePage = chooseCodePage(textsOf(reading_));
        // Problems are not found in file order: checkReferences, for one, runs last but points
        // back into table 1.
        filebytes::sortByOffset(reading_.problems);
        return std::move(reading_);
    }

private:
    void problem(std::size_t offset, ProblemKind kind, std::string text) {
        reading_.problems.push_back({offset, kind, std::move(text)});
    }

    bool readSignature() {
        // Limits the quoted bytes to those the file has.
        const std::size_t shown = std::min(file_.size(), signatureSize);
        if (!filebytes::opensWith(file_, fileSignature)) {
            problem(0, ProblemKind::notKnown,
                    "expected the signature \"TESV_SAVEGAME\", found " +
                        filebytes::quoted(file_.first(shown)) + ": not a game save");
            return false;
        }
        // A file shorter than the signature gets here if the bytes it has agree with it, even when
        // it has none. It then counts as a save cut short, while wrong bytes above leave isSave
        // false.
        reading_.isSave = true;
        if (shown < signatureSize) {
            problem(0, ProblemKind::fileEnds,
                    "expected the 13-byte signature \"TESV_SAVEGAME\", the file " +
                        (shown == 0 ? std::string("is empty") : "ends after " + byteCount(shown)));
            return false;
        }
        return true;
    }

    bool readHeader(Cursor& in) {
        Header& h = reading_.header;
        // Cannot fail, since readSignature has found these bytes present; it only brings the
        // cursor to the header size.
        in.skip(signatureSize, "the signature");
        // The fields are read in the order they lie, and the first one missing ends the chain, so
        // those after it keep their defaults and headerRead stays false.
        if (!(in.u32(h.headerSize, "the header size") &&
              in.u32(h.saveVersion, "the save version") &&
              in.u32(h.saveNumber, "the save number") &&
              in.text(h.playerName, "the player's name") &&
              in.u32(h.playerLevel, "the player's level") && in.text(h.location, "the location") &&
              in.text(h.timePlayed, "the time played") &&
              in.text(h.raceEditorId, "the race's editor id") && in.u16(h.sex, "the sex") &&
              in.f32(h.experience, "the experience") &&
              in.f32(h.experienceForNextLevel, "the experience for the next level") &&
              in.u64(h.fileTime, "the file time") &&
              in.u32(h.screenshotWidth, "the screenshot width") &&
              in.u32(h.screenshotHeight, "the screenshot height")))
            return false;
        reading_.runtime = runtimeOf(h.saveVersion);
        // The runtime has to be known by now, because only this header has the extra field.
        // Reading it for another runtime would take two bytes of the screenshot.
        if (reading_.runtime == SaveRuntime::specialEdition &&
            !in.u16(h.compressionType, "the compression type"))
            return false;
        reading_.headerRead = true;
        const std::size_t fieldBytes = in.at() - headerFieldsOffset;
        // The stated size is only compared, never used to move: the reading goes on from the end
        // of the fields whichever number is right.
        if (h.headerSize != fieldBytes)
            problem(headerSizeOffset, ProblemKind::doesNotFit,
                    "expected a header size of " + number(fieldBytes) +
                        ", the bytes of its fields, found " + number(h.headerSize));
        // A save of another runtime is sound as far as it is read: only its body is not.
        if (reading_.runtime == SaveRuntime::notKnown)
            problem(headerFieldsOffset, ProblemKind::notKnown,
                    "expected save version 9 (runtime 1.9.32.0), found " + number(h.saveVersion) +
                        ": not read further");
        // False ends the chain in read() before the screenshot, though headerRead is already true
        // and the header can be shown.
        return reading_.runtime == SaveRuntime::sigilwards;
    }

    bool readScreenshot(Cursor& in) {
        const Header& h = reading_.header;
        reading_.screenshotOffset = in.at();
        // The first factor is widened so that the product is not worked out in 32 bits, where
        // 65536 x 65536 would come to 0.
        const std::uint64_t size =
            std::uint64_t{h.screenshotWidth} * h.screenshotHeight * screenshotBytesPerPixel;
        return in.skip(size, "the screenshot of " + number(h.screenshotWidth) + " x " +
                                 number(h.screenshotHeight) + " pixels");
    }

    bool readDataFiles(Cursor& in) {
        if (!in.u8(reading_.formVersion, "the form version")) return false;
        const std::size_t sizeOffset = in.at();
        std::uint8_t count = 0;
        if (!in.u32(reading_.pluginInfoSize, "the plug-in info size") ||
            !in.u8(count, "the count of data files"))
            return false;
        for (unsigned i = 0; i < count; ++i) {
            std::string name;
            if (!in.text(name, "the name of data file " + number(i + 1) + " of " + number(count)))
                return false;
            // If a later name is cut, the names before it stay in the list; dataFilesRead tells
            // whether the list is complete.
            reading_.dataFiles.push_back(std::move(name));
        }
        reading_.dataFilesRead = true;
        // The 4 bytes of the size field itself do not count, but the count byte does: a list of no
        // files has a size of 1.
        const std::size_t listBytes = in.at() - sizeOffset - 4;
        if (reading_.pluginInfoSize != listBytes)
            problem(sizeOffset, ProblemKind::doesNotFit,
                    "expected a plug-in info size of " + number(listBytes) +
                        ", the bytes of the data-file list, found " +
                        number(reading_.pluginInfoSize));
        return true;
    }

    bool readLocationTable(Cursor& in) {
        reading_.locationTableOffset = in.at();
        // Asks for the whole table at once, so the reads below cannot run out: that is why their
        // results are ignored and their descriptions empty. The same pattern is used for the other
        // fixed headers in this class.
        if (!in.has(fileLocationTableSize, "the file location table")) return false;
        FileLocationTable& t = reading_.locations;
        // The order of the numbers in the file, which is not that of Part. readParts counts on it
        // when it works out where each number lies.
        std::uint32_t* numbers[fileLocationNumbers] = {
            &t.formIdArrayOffset,      &t.unknownTable3Offset,   &t.globalDataTable1Offset,
            &t.globalDataTable2Offset, &t.changeFormsOffset,     &t.globalDataTable3Offset,
            &t.globalDataTable1Count,  &t.globalDataTable2Count, &t.globalDataTable3Count,
            &t.changeFormCount};
        for (std::uint32_t* value : numbers) in.u32(*value, "");
        // A number here that is not 0 is reported, but does not stop the reading.
        for (std::size_t i = 0; i < fileLocationUnusedNumbers; ++i) {
            const std::size_t at = in.at();
            std::uint32_t unused = 0;
            in.u32(unused, "");
            if (unused != 0)
                problem(at, ProblemKind::doesNotFit,
                        "expected 0 in unused number " + number(i + 1) +
                            " of the file location table, found " + number(unused));
        }
        reading_.locationsRead = true;
        return true;
    }

    // Where each part starts as the location table says, and where that number lies in it.
    struct PartStart {
        std::uint32_t offset;
        std::size_t numberOffset;
        // Set once the offset has passed the checks in readParts; a part without it is not read.
        bool usable = false;
    };

    void readParts() {
        const FileLocationTable& t = reading_.locations;
        const std::size_t tableAt = reading_.locationTableOffset;
        // The rows follow Part, while the added numbers follow the location table: the form-id
        // array comes fifth in the file, but its offset is the first number, at +0, and table 1's
        // is the third, at +8.
        PartStart parts[partCount] = {
            {t.globalDataTable1Offset, tableAt + 8}, {t.globalDataTable2Offset, tableAt + 12},
            {t.changeFormsOffset, tableAt + 16},     {t.globalDataTable3Offset, tableAt + 20},
            {t.formIdArrayOffset, tableAt + 0},      {t.unknownTable3Offset, tableAt + 4}};
        const std::size_t tableEnd = tableAt + fileLocationTableSize;
        // Only reported: if table 1 starts later than this, it is still read from where the table
        // says.
        if (parts[table1].offset != tableEnd)
            problem(parts[table1].numberOffset, ProblemKind::doesNotFit,
                    "expected global data table 1 right after the file location table, at byte " +
                        number(tableEnd) + ", found " + number(parts[table1].offset));
        // Each part must start inside the file, and not before the part ahead of it.
        std::size_t lowest = tableEnd;
        // Only a usable part raises `lowest`, so a refused offset does not count against the parts
        // after it. If the offsets run 5000, 3000, 6000, the 3000 is refused and the 6000 is
        // compared with 5000 and kept. Equal offsets pass, which leaves the first of the two parts
        // empty.
        for (int p = 0; p < partCount; ++p) {
            PartStart& part = parts[p];
            if (part.offset > file_.size()) {
                problem(part.numberOffset, ProblemKind::doesNotFit,
                        std::string("expected the offset of ") + partNames[p] +
                            " inside the file's " + byteCount(file_.size()) + ", found " +
                            number(part.offset));
            } else if (part.offset < lowest) {
                problem(part.numberOffset, ProblemKind::doesNotFit,
                        std::string("expected the offset of ") + partNames[p] +
                            " at or after byte " + number(lowest) + ", found " +
                            number(part.offset));
            } else {
                part.usable = true;
                lowest = part.offset;
            }
        }
        for (int p = 0; p < partCount; ++p) {
            if (!parts[p].usable) continue;
            // A part ends where the next usable one starts, so the bytes of a refused part fall to
            // the one before it. With table 1 at 1000, table 2 refused and the change forms at
            // 9000, table 1 is read up to 9000.
            std::size_t end = file_.size();
            for (int next = p + 1; next < partCount; ++next)
                if (parts[next].usable) {
                    end = parts[next].offset;
                    break;
                }
            // Decides how running out is reported: as the file being cut, or as a part that does
            // not fit before the next one.
            const bool lastPart = end == file_.size();
            Cursor in(file_, parts[p].offset, end, lastPart ? "the file ends" : partEnds[p],
                      lastPart ? ProblemKind::fileEnds : ProblemKind::doesNotFit,
                      reading_.problems);
            readPart(static_cast<Part>(p), in);
        }
        // Has to wait for the loop to end, since the created objects come from the first part and
        // the form-id array from the fifth.
        checkReferences();
    }

    void readPart(Part part, Cursor& in) {
        const FileLocationTable& t = reading_.locations;
        const std::size_t tableAt = reading_.locationTableOffset;
        switch (part) {
            case table1:
                // The inner call fills the records first; its result then tells
                // readCreatedObjectsRecord whether the absence of a record means anything. The
                // last argument is where the count lies, behind six 4-byte offsets: 6 * 4 = 24.
                readCreatedObjectsRecord(
                    readGlobalData(in, 0, t.globalDataTable1Count, tableAt + 24));
                break;
            case table2:
                readGlobalData(in, 1, t.globalDataTable2Count, tableAt + 28);
                break;
            case changeForms:
                walkChangeForms(in);
                break;
            case table3:
                readGlobalData(in, 2, t.globalDataTable3Count, tableAt + 32);
                break;
            case formIdArray:
                readFormIds(in);
                break;
            case unknownTable3:
                readUnknownTable3(in);
                break;
            case partCount:
                break;
        }
    }

    // Walked by its bytes up to where the next part starts, then checked against the count.
    // Gives whether the table was whole.
    bool readGlobalData(Cursor& in, int table, std::uint32_t stated, std::size_t countOffset) {
        std::vector<GlobalDataRecord>& records = reading_.globalData[table];
        const std::string tableName = "table " + number(table + 1);
        const GlobalDataTypes types = globalDataTypes[table];
        // The stated count plays no part in the loop, so a wrong count loses no records. Each pass
        // takes at least a header, so the loop comes to an end.
        while (in.left() != 0) {
            const std::string name =
                "global data record " + number(records.size() + 1) + " of " + tableName;
            GlobalDataRecord record;
            record.headerOffset = in.at();
            if (!in.has(globalDataHeaderSize, "the header of " + name)) return false;
            in.u32(record.type, "");
            in.u32(record.length, "");
            record.dataOffset = in.at();
            // A record of an unexpected type is still kept and stepped over, because its length is
            // known all the same.
            if (record.type < types.first || record.type > types.last)
                problem(record.headerOffset, ProblemKind::notKnown,
                        "expected a record type from " + number(types.first) + " to " +
                            number(types.last) + " in " + tableName + ", found " +
                            number(record.type));
            // presentLength is cut down to what is there, so that recordData stays inside the
            // file. The record is added before the skip that fails, so a record cut at the end is
            // in the list too.
            const bool cut = record.length > in.left();
            record.presentLength = cut ? in.left() : record.length;
            records.push_back(record);
            if (!in.skip(record.length,
                         "the data of " + name + " (type " + number(record.type) + ")"))
                return false;
        }
        // The game writes one record more in table 3 than it counts.
        const std::uint32_t shortBy = table == 2 ? 1 : 0;
        // Tested first because size() - shortBy below would wrap round for an empty table 3. The
        // comparison is in 64 bits, so a stated 0xFFFFFFFF plus 1 does not turn into 0. With 5
        // records, table 3 should state 4.
        if (records.size() < shortBy)
            problem(in.at(), ProblemKind::doesNotFit,
                    "expected at least one record in global data " + tableName + ", found none");
        else if (records.size() != std::uint64_t{stated} + shortBy)
            problem(countOffset, ProblemKind::doesNotFit,
                    "expected a count of " + number(records.size() - shortBy) +
                        " for global data " + tableName + ", the records it holds" +
                        (shortBy != 0 ? " less one as on every real save" : "") + ", found " +
                        number(stated));
        // True even when the count disagrees: what matters to the caller is that the records
        // filled the table without a cut.
        return true;
    }

    void readCreatedObjectsRecord(bool tableWhole) {
        for (const GlobalDataRecord& record : reading_.globalData[0])
            if (record.type == createdObjectsType) {
                // The first record of the type is the one used, also when its data is cut;
                // readCreatedObjects adds its findings to the same problems.
                reading_.createdObjects = readCreatedObjects(file_, record, reading_.problems);
                return;
            }
        // In a table that was cut, the record may have lain behind the cut, which has been
        // reported already, so nothing is said of it.
        if (tableWhole)
            problem(
                reading_.locations.globalDataTable1Offset, ProblemKind::doesNotFit,
                "expected the created objects record (type 4) in global data table 1, found none");
    }

    // Each form's header is read; the data of those that can hold items is read for them.
    void walkChangeForms(Cursor& in) {
        const std::uint32_t count = reading_.locations.changeFormCount;
        // Depends on table 1 having been read before the change forms. If that table was not
        // usable, the created objects given here are empty.
        ChangeFormItemsReader items(file_, reading_.createdObjects, reading_.items,
                                    reading_.problems);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t formOffset = in.at();
            const auto name = [&] {
                return "change form " + number(i + 1) + " of " + number(count);
            };
            // A form that is cut ends the walk, since the next one can be found only by passing
            // over this one.
            if (!in.has(changeFormFixedSize, [&] { return "the header of " + name(); })) return;
            RefId refId = 0;
            std::uint32_t flags = 0;
            std::uint8_t type = 0, version = 0;
            in.refId(refId, "");
            in.u32(flags, "");
            // Kept for readLengths, which reports an unknown width at the type byte, where the
            // width is stored.
            const std::size_t typeOffset = in.at();
            in.u8(type, "");
            in.u8(version, "");
            std::uint32_t length = 0, uncompressed = 0;
            if (!readLengths(in, type, typeOffset, name, length, uncompressed) ||
                !in.has(length, [&] { return "the data of " + name(); }))
                return;
            // Gets the place of the data as a number, not the cursor, so whatever it makes of the
            // form, the walk goes on by the stated length. It must come before the skip, while
            // in.at() is still the start of the data.
            items.read({formOffset, i + 1, count, refId, flags, type, version, in.at(), length,
                        uncompressed});
            in.skip(length, "");
            // Counts forms whose header and data are all there; a return above leaves it below the
            // stated count.
            ++reading_.changeFormsWalked;
        }
        // Reached only after all the stated forms, so bytes left over mean that the count and the
        // start of the next part disagree.
        if (in.left() != 0)
            problem(in.at(), ProblemKind::doesNotFit,
                    "expected the end of the change forms after their " + number(count) +
                        ", where global data table 3 starts, found " + byteCount(in.left()) +
                        " more");
    }

    template <class Name>
    bool readLengths(Cursor& in, std::uint8_t type, std::size_t typeOffset, const Name& name,
                     std::uint32_t& length, std::uint32_t& uncompressed) {
        const auto lengths = [&] { return "the data and uncompressed lengths of " + name(); };
        // The top bits of the type give the width of both lengths, so the pair takes 2, 4 or 8
        // bytes. Each case asks for the pair at once, so a cut gives one problem that names both
        // lengths.
        switch (type >> changeFormLengthWidthShift) {
            case 0: {
                std::uint8_t a = 0, b = 0;
                if (!in.has(2, lengths)) return false;
                in.u8(a, "");
                in.u8(b, "");
                length = a, uncompressed = b;
                return true;
            }
            case 1: {
                std::uint16_t a = 0, b = 0;
                if (!in.has(4, lengths)) return false;
                in.u16(a, "");
                in.u16(b, "");
                length = a, uncompressed = b;
                return true;
            }
            case 2:
                if (!in.has(8, lengths)) return false;
                in.u32(length, "");
                in.u32(uncompressed, "");
                return true;
            // Without the width, the start of the data is not known either, so the walk of the
            // change forms ends here.
            default:
                problem(typeOffset, ProblemKind::notKnown,
                        "expected length width 0, 1 or 2 (8, 16 or 32 bits) in the "
                        "type of " +
                            name() + ", found 3 (type " + filebytes::hex(type, 2) + ")");
                return false;
        }
    }

    void readFormIds(Cursor& in) {
        std::uint32_t count = 0;
        // Widened before multiplying: a count of 0x40000000 would otherwise need 0 bytes and pass
        // the check.
        if (!in.u32(count, "the count of the form-id array") ||
            !in.has(std::uint64_t{count} * 4, "the " + number(count) + " form ids"))
            return;
        // The bytes are there, so the count is bounded by the file.
        reading_.formIds.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t formId = 0;
            in.u32(formId, "");
            reading_.formIds.push_back(formId);
        }
        // Set before the visited worldspaces are read, so damage there does not make the array
        // useless to checkReference.
        reading_.formIdsRead = true;
        reading_.visitedWorldspacesOffset = in.at();
        std::uint32_t& worldspaces = reading_.visitedWorldspaceCount;
        // The worldspaces' form ids are stepped over; only their offset and count are kept.
        if (!in.u32(worldspaces, "the count of visited worldspaces") ||
            !in.skip(std::uint64_t{worldspaces} * 4,
                     "the " + number(worldspaces) + " visited worldspaces' form ids"))
            return;
        if (in.left() != 0)
            problem(in.at(), ProblemKind::doesNotFit,
                    "expected unknown table 3 after the visited worldspaces, found " +
                        byteCount(in.left()) + " more before it");
    }

    void readUnknownTable3(Cursor& in) {
        std::uint32_t& size = reading_.unknownTable3Size;
        // The size is kept as stated even when the data behind it is cut.
        if (!in.u32(size, "the size of unknown table 3") ||
            !in.skip(size, "the data of unknown table 3"))
            return;
        if (in.left() != 0)
            problem(in.at(), ProblemKind::doesNotFit,
                    "expected the end of the file after unknown table 3, found " +
                        byteCount(in.left()) + " more");
    }

    // A reference id that names no form: kind 3, or past the form-id array.
    void checkReference(RefId refId, std::size_t offset) {
        const std::uint32_t kind = refId >> refIdKindShift;
        const std::uint32_t value = refId & refIdValueBits;
        // A kind 0 value counts from 1, so with 100 entries 100 is the last sound one and 101 is
        // reported; 0 passes. If the array was not read whole, kind 0 is left unchecked, as the
        // number of entries would mean nothing. As an example of the split, 0x400014 is kind 1
        // with value 0x14.
        if (kind == 3)
            problem(offset, ProblemKind::notKnown,
                    "expected a reference id of kind 0, 1 or 2, found " + filebytes::hex(refId, 6) +
                        " of kind 3, which is not understood");
        else if (kind == 0 && reading_.formIdsRead && value > reading_.formIds.size())
            problem(offset, ProblemKind::doesNotFit,
                    "expected a reference id into the form-id array's " +
                        number(reading_.formIds.size()) + " entries, found " +
                        filebytes::hex(refId, 6) + " (entry " + number(value) + ")");
    }

    void checkReferences() {
        const CreatedObjects& objects = reading_.createdObjects;
        for (const auto* table : {&objects.weaponEnchantments, &objects.armourEnchantments,
                                  &objects.potions, &objects.poisons})
            for (const CreatedObject& object : *table) {
                // Each problem is placed at the id itself, the object's or the effect's, not at
                // the start of the record.
                checkReference(object.refId, object.offset);
                for (const Effect& effect : object.effects)
                    checkReference(effect.baseEffect, effect.offset);
            }
    }

    // The caller's bytes, not a copy: they must stay alive while the reader works.
    Bytes file_;
    Reading reading_;
};

}  // namespace

Reading readGameSave(Bytes file) { return SaveReader(file).read(true); }

// Leaves the location table, the parts and the items at their defaults. The code page then rests
// on the header's texts and the data-file names alone, so it can differ from that of a whole
// reading.
Reading readGameSaveHead(Bytes file) { return SaveReader(file).read(false); }

std::optional<std::uint32_t> resolveRefId(const Reading& reading, RefId refId) {
    const std::uint32_t value = refId & refIdValueBits;
    // The & 3 drops anything above the id's 24 bits, so such bits cannot turn a sound kind into an
    // unknown one.
    switch (refId >> refIdKindShift & 3) {
        case 0:
            // Has to come before the lookup, where value - 1 would wrap round. The id 0 gives form
            // id 0, an answer and not a failure.
            if (value == 0) return 0;
            // Also the result for each kind 0 id other than 0 when the array was not read, since
            // formIds is then empty.
            if (value > reading.formIds.size()) return std::nullopt;
            return reading.formIds[value - 1];
        case 1:
            return value;
        case 2:
            return createdFormIdBase | value;
        default:
            return std::nullopt;
    }
}

const std::string* dataFileOf(const Reading& reading, std::uint32_t formId) {
    // The top byte is the place in the load order, from 0: form id 0x0201A2B3 belongs to the third
    // data file. 0xFF never names one, as the 8-bit count allows places up to 254 only. The
    // pointer is good as long as `reading` and its list stay unchanged.
    const std::uint32_t index = formId >> 24;
    if (index == 0xFF || index >= reading.dataFiles.size()) return nullptr;
    return &reading.dataFiles[index];
}

Bytes recordData(Bytes file, const GlobalDataRecord& record) {
    // Uses presentLength, not the stated length, which may run past the end of the file. `file`
    // must be the bytes the record was read from, since the offset counts from their start.
    return file.subspan(record.dataOffset, record.presentLength);
}

}  // namespace gamesave
