// libFuzzer: each input is a game save's bytes, read by the game save reader. Whatever the
// file holds, the reader must not crash, read outside the bytes (each input lies in a heap
// block of exactly its size, under AddressSanitizer) or take more than linear time, and what
// it reports must lie inside the file: problems in file order, records and effects within it,
// the items at change forms it walked.
//
// Random changes to a compressed change form almost never leave its zlib stream sound, so the
// walk of its items would never be reached. The custom mutator therefore often takes one change
// form that can hold items, inflates it when it is compressed, changes the inflated bytes with
// libFuzzer's own mutations, deflates them again and puts the form back with its lengths and
// the file location table's offsets made to fit.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "inspector/filebytes/little_endian.h"
#include "inspector/gamesave/format.h"
#include "inspector/gamesave/reader.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "gamesave_reader_fuzzer: %s\n", why.c_str());
    std::abort();
}

void checkInside(const gamesave::Reading& reading, std::size_t size) {
    std::size_t last = 0;
    for (const gamesave::Problem& problem : reading.problems) {
        if (problem.offset > size || problem.offset < last)
            fail("problem at " + std::to_string(problem.offset) + ": " + problem.text);
        last = problem.offset;
    }
    if (!reading.isSave && reading.problems.size() != 1) fail("no save, yet not one problem");
    for (const auto& table : reading.globalData)
        for (const gamesave::GlobalDataRecord& record : table)
            if (record.dataOffset > size || record.presentLength > size - record.dataOffset)
                fail("record at " + std::to_string(record.headerOffset));
    const gamesave::CreatedObjects& o = reading.createdObjects;
    for (const auto* entries :
         {&o.weaponEnchantments, &o.armourEnchantments, &o.potions, &o.poisons})
        for (const gamesave::CreatedObject& entry : *entries)
            for (const gamesave::Effect& effect : entry.effects)
                if (effect.offset + gamesave::effectSize > size)
                    fail("effect at " + std::to_string(effect.offset));
    if (reading.formIds.size() > size / 4) fail("more form ids than the file holds");

    const gamesave::ChangeFormItems& items = reading.items;
    if (std::uint64_t{items.formsRead} + items.formsNotRead > reading.changeFormsWalked)
        fail("more forms read for items than change forms walked");
    if (items.notUnderstood.size() > items.formsNotRead) fail("more forms not understood");
    for (const gamesave::EnchantedItem& item : items.enchantedItems)
        if (item.offset >= size) fail("enchanted item at " + std::to_string(item.offset));
    for (const gamesave::HeldCreatedItem& item : items.createdItems)
        if (item.offset >= size) fail("created item at " + std::to_string(item.offset));
    for (const gamesave::FormNotUnderstood& form : items.notUnderstood)
        if (form.offset >= size) fail("form not understood at " + std::to_string(form.offset));
    if (items.player.read && items.player.inventoryEnd > items.player.dataLength)
        fail("the player's inventory ends past its data");
}

// ---- The mutator's view of the change forms ----

struct FormAt {
    std::size_t offset, dataOffset;
    std::uint32_t length, inflated;
    std::uint8_t width;
};

std::vector<FormAt> formsThatCanHoldItems(const Bytes& file, const gamesave::Reading& reading) {
    std::vector<FormAt> forms;
    std::size_t at = reading.locations.changeFormsOffset;
    for (std::uint32_t i = 0; i < reading.changeFormsWalked; ++i) {
        const std::uint8_t type = file[at + 7];
        const std::uint8_t width = type >> 6;
        FormAt form{at, 0, 0, 0, width};
        std::size_t p = at + 9;
        if (width == 0) {
            form.length = file[p], form.inflated = file[p + 1], p += 2;
        } else if (width == 1) {
            form.length = filebytes::get16(file, p), form.inflated = filebytes::get16(file, p + 2);
            p += 4;
        } else {
            form.length = filebytes::get32(file, p), form.inflated = filebytes::get32(file, p + 4);
            p += 8;
        }
        form.dataOffset = p;
        if ((type & 0x3F) <= 1) forms.push_back(form);
        at = p + form.length;
    }
    return forms;
}

bool inflated(const Bytes& stored, std::uint32_t size, Bytes& out) {
    out.resize(size);
    uLongf got = size;
    return uncompress(out.data(), &got, stored.data(), static_cast<uLong>(stored.size())) == Z_OK &&
           got == size;
}

Bytes deflated(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

void putLength(Bytes& out, std::uint8_t width, std::size_t value) {
    if (width == 0) out.push_back(static_cast<std::uint8_t>(value));
    if (width == 1) filebytes::put16(out, static_cast<std::uint16_t>(value));
    if (width == 2) filebytes::put32(out, static_cast<std::uint32_t>(value));
}

// One form's data changed as plain bytes; 0 when the input offers none to change.
std::size_t mutateOneForm(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                          unsigned seed) {
    Bytes file(data, data + size);
    const gamesave::Reading reading = gamesave::readGameSave(file);
    if (!reading.locationsRead) return 0;
    const std::vector<FormAt> forms = formsThatCanHoldItems(file, reading);
    if (forms.empty()) return 0;
    const FormAt& form = forms[seed % forms.size()];
    const Bytes stored(file.begin() + static_cast<std::ptrdiff_t>(form.dataOffset),
                       file.begin() + static_cast<std::ptrdiff_t>(form.dataOffset + form.length));
    const bool compressed = form.inflated != 0;
    // A stated size no zlib stream of this length reaches is left to the byte mutations.
    if (form.inflated > std::min<std::uint64_t>(1032ull * form.length + 32, 1u << 20)) return 0;
    Bytes plain = stored;
    if (compressed && !inflated(stored, form.inflated, plain)) return 0;
    const std::size_t room = plain.size() + 64;
    plain.resize(room);
    plain.resize(LLVMFuzzerMutate(plain.data(), plain.size() - 64, room));
    const Bytes newData = compressed ? deflated(plain) : plain;
    // The lengths at their widest, so that any new size fits.
    Bytes header(file.begin() + static_cast<std::ptrdiff_t>(form.offset),
                 file.begin() + static_cast<std::ptrdiff_t>(form.offset + 9));
    header[7] = static_cast<std::uint8_t>(2 << 6 | (header[7] & 0x3F));
    putLength(header, 2, newData.size());
    putLength(header, 2, compressed ? plain.size() : 0);

    Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(form.offset));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), newData.begin(), newData.end());
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(form.dataOffset + form.length),
               file.end());
    if (out.size() > maxSize) return 0;
    // The parts after the form move with it.
    const std::int64_t moved =
        static_cast<std::int64_t>(out.size()) - static_cast<std::int64_t>(file.size());
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t at = reading.locationTableOffset + 4 * i;
        const std::uint32_t offset = filebytes::get32(out, at);
        if (offset > form.offset)
            filebytes::put32At(out, at, static_cast<std::uint32_t>(offset + moved));
    }
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::copy(data, data + size, bytes.get());
    checkInside(gamesave::readGameSave({bytes.get(), size}), size);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 3 != 0) {
        const std::size_t changed =
            mutateOneForm(data, size, maxSize, static_cast<unsigned>(random()));
        if (changed != 0) return changed;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
