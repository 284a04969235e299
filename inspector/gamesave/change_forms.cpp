/*
 * Walks the data of reference and actor change forms to find enchanted items, poisoned items and
 * player-made potions and poisons, held in inventories or lying in the world.
 * ChangeFormItemsReader::read filters a form by type and flags, inflates it when needed, and gives
 * a cursor over its data to a FormWalk that lives for that one form. No marker shows where a part
 * begins, so the walk must consume the parts in order, their presence and size following from the
 * header. What is found before a stop stays in the items; the counters and problems tell how each
 * form ended.
 */
#include "inspector/gamesave/change_forms.h"

#include <algorithm>
#include <new>
#include <string>

#include "inspector/filebytes/hex.h"
#include "inspector/gamesave/cursor.h"
#include "inspector/gamesave/format.h"
#include "inspector/gamesave/inflate.h"
#include "inspector/gamesave/item_extras.h"

namespace gamesave {

namespace {

// A change form's kind, the low six bits of its type.
constexpr std::uint8_t referenceKind = 0;  // REFR: containers, items in the world
constexpr std::uint8_t actorKind = 1;      // ACHR: the player, followers, merchants

constexpr RefId playerRefId = 0x400014;  // the form 0x14 of the first data file

// Change flags of a reference.
constexpr int formFlagsChanged = 0;
constexpr int moved = 1;
constexpr int havokMoved = 2;
constexpr int cellChanged = 3;
constexpr int scaleChanged = 4;
constexpr int inventoryChanged = 5;
constexpr int baseObjectChanged = 7;
constexpr int promoted = 25;
constexpr int levelledInventoryChanged = 27;
constexpr std::uint32_t inventoryFlags = 1u << inventoryChanged | 1u << levelledInventoryChanged;
// The flags any one of which puts the reference's own extra-data list into its data.
constexpr std::uint32_t referenceListFlags = 0xA6021C40;
// Differs from the mask above in two bits: 18 is in and 10 is out. Both masks hold bit 25, so a
// promoted form has a list as well as its initial data.
constexpr std::uint32_t actorListFlags = 0xA6061840;

// The bytes an actor reference holds after its havok part, whose meaning is not known.
constexpr std::size_t actorUnknownBytes = 8;
// Form flags: 32 bits, then 16.
constexpr std::size_t formFlagsSize = 6;

// Initial data: the cell, three position floats and three rotation floats, and after them for
// a form created in play an 8-bit flags byte and the base object, for a form moved to another
// cell the new cell and two 16-bit numbers.
constexpr std::size_t placeSize = refIdSize + 6 * 4;
// The numbers are shown to the user as the kind in problem texts.
enum class InitialData { none, placed = 4, created = 5, movedToCell = 6 };

// No zlib stream inflates more than 1032 bytes from each byte it holds, and a few bytes of it
// are its header and check.
constexpr std::uint64_t mostInflatedPerByte = 1032;

bool flag(std::uint32_t flags, int n) { return (flags >> n & 1u) != 0; }

// The order of the tests decides. A form created in play (0x800005 >> 22 is 2) has the created
// layout whatever its flags, and promoted or cellChanged outranks a plain move: flags 0x0A, bits 1
// and 3, give movedToCell. The layouts differ in length, so a wrong choice would misplace every
// later part.
InitialData initialDataOf(const ChangeFormHeader& form) {
    if (form.refId >> refIdKindShift == 2) return InitialData::created;
    if (flag(form.flags, promoted) || flag(form.flags, cellChanged))
        return InitialData::movedToCell;
    if (flag(form.flags, moved) || flag(form.flags, havokMoved)) return InitialData::placed;
    return InitialData::none;
}

std::string nameOf(const ChangeFormHeader& form) {
    return "change form " + std::to_string(form.number) + " of " + std::to_string(form.count) +
           " (reference id " + filebytes::hex(form.refId, 6) + ")";
}

// How a walk ended: at the end of the inventory, at an extra list it could not follow, or where
// the bytes ran out.
enum class FormRead { whole, notUnderstood, cut };

// One form's data walked part by part, in the order the game writes them, up to the end of its
// inventory; what it finds goes into `items`.
class FormWalk {
public:
    FormWalk(Cursor& in, const ChangeFormHeader& form, const ChangeFormItemsReader& reader,
             ChangeFormItems& items)
        : in_(in), form_(form), reader_(reader), items_(items) {
        const bool actor = (form.type & changeFormTypeBits) == actorKind;
        actor_ = actor;
        listFlags_ = actor ? actorListFlags : referenceListFlags;
    }

    // The first part that fails ends the walk, as the start of the next one is then unknown. Bytes
    // after the inventory are neither read nor reported.
    FormRead walk() {
        if (!readInitialData() || !readPartsBeforeTheList()) return FormRead::cut;
        if ((form_.flags & listFlags_) != 0) {
            // An actor's own list is read just to bring the cursor to the inventory; what it names
            // is not kept. For other references keepFound comes before the check of the outcome,
            // so extras gathered ahead of a stop are kept.
            const ListOutcome list = readExtraList(in_, extras_);
            // An item in the world carries its extras in its own list.
            if (!actor_) keepFound(inWorld(), baseObject_);
            if (list.how != ListRead::whole) return stopped(list);
        }
        // A potion or poison the player made and dropped.
        if (!actor_ && reader_.isPotionOrPoison(baseObject_))
            items_.createdItems.push_back(
                {form_.offset, baseObject_, extras_.counted ? extras_.count : 1, 0, inWorld()});
        if ((form_.flags & inventoryFlags) != 0) {
            const FormRead inventory = readInventory();
            if (inventory != FormRead::whole) return inventory;
        }
        // Set only when the walk reached its end; after a stop, other fields of the player may be
        // filled without it.
        if (form_.refId == playerRefId) items_.player.read = true;
        return FormRead::whole;
    }

private:
    bool readInitialData() {
        const InitialData kind = initialDataOf(form_);
        if (kind == InitialData::none) return true;
        const auto what = [&] {
            return "its initial data of kind " + std::to_string(static_cast<int>(kind));
        };
        // Created takes 27 + 1 + 3 = 31 bytes, moved 27 + 3 + 4 = 34, placed 27. Checking the
        // whole size first makes a cut one problem and lets the reads below go unchecked, so size
        // and reads must agree.
        const std::size_t size = kind == InitialData::created       ? placeSize + 1 + refIdSize
                                 : kind == InitialData::movedToCell ? placeSize + refIdSize + 4
                                                                    : placeSize;
        if (!in_.has(size, what)) return false;
        in_.refId(cell_, what);
        in_.skip(placeSize - refIdSize, what);
        if (kind == InitialData::created) {
            std::uint8_t flags = 0;
            in_.u8(flags, what);
            in_.refId(baseObject_, what);
        } else if (kind == InitialData::movedToCell) {
            // Replaces the cell read above, so that inWorld() names the new one.
            in_.refId(cell_, what);
            in_.skip(4, what);
        }
        return true;
    }

    // Each part is there only under its flag, except the actor's 8 bytes, which depend on the kind
    // alone. An actor with bits 0 and 2 set has its havok length and data, then the 8 bytes, then
    // 6 of form flags.
    bool readPartsBeforeTheList() {
        if (flag(form_.flags, havokMoved)) {
            std::uint32_t length = 0;
            const char* what = "its havok data";
            if (!readCount(in_, length, what) || !in_.skip(length, what)) return false;
        }
        if (actor_ && !in_.skip(actorUnknownBytes, "the 8 bytes of an actor reference"))
            return false;
        if (flag(form_.flags, formFlagsChanged) && !in_.skip(formFlagsSize, "its form flags"))
            return false;
        // Overrides the base object that a created form's initial data gave.
        if (flag(form_.flags, baseObjectChanged) && !in_.refId(baseObject_, "its base object"))
            return false;
        return !flag(form_.flags, scaleChanged) || in_.skip(4, "its scale");
    }

    FormRead readInventory() {
        std::uint32_t entries = 0;
        if (!readCount(in_, entries, "the count of its inventory's entries")) return FormRead::cut;
        for (std::uint32_t e = 0; e < entries; ++e) {
            const auto entry = [&] {
                return "inventory entry " + std::to_string(e + 1) + " of " +
                       std::to_string(entries);
            };
            RefId item = 0;
            std::uint32_t count = 0, lists = 0;
            if (!in_.refId(item, entry) || !in_.u32(count, entry) || !readCount(in_, lists, entry))
                return FormRead::cut;
            // The 32 bits are taken as a signed number: 0xFFFFFFFF becomes -1, which
            // keepCreatedItem passes over.
            keepCreatedItem(item, static_cast<std::int32_t>(count));
            // An entry counted 0 or below still holds its lists.
            for (std::uint32_t l = 0; l < lists; ++l) {
                const ListOutcome list = readExtraList(in_, extras_);
                // Runs before the outcome is checked, as for a list in the world. An entry with
                // three lists can give three enchanted items, one for each.
                keepFound(heldHere(), item);
                if (list.how != ListRead::whole) return stopped(list);
            }
        }
        // Recorded only once every entry was read whole. The end is an offset in the form's data,
        // after inflating if it was compressed, not in the file.
        if (form_.refId == playerRefId) {
            items_.player.inventoryEnd = in_.at();
            items_.player.inventoryEntries = entries;
        }
        return FormRead::whole;
    }

    // Call it only with an outcome other than whole. A cut adds nothing here because read()
    // reports it; a list not understood is recorded with its type and place, and read() adds no
    // problem for it.
    FormRead stopped(const ListOutcome& list) {
        if (list.how == ListRead::cut) return FormRead::cut;
        items_.notUnderstood.push_back({form_.offset, form_.refId, list.type, list.stoppedAt});
        return FormRead::notUnderstood;
    }

    ItemLocation heldHere() const {
        if (!actor_) return {ItemPlace::inContainer, form_.refId, 0};
        return {form_.refId == playerRefId ? ItemPlace::withPlayer : ItemPlace::withActor,
                form_.refId, 0};
    }
    ItemLocation inWorld() const { return {ItemPlace::inWorld, form_.refId, cell_}; }

    // A potion or poison the player made, as an inventory entry of its own.
    void keepCreatedItem(RefId item, std::int32_t count) {
        if (count <= 0 || !reader_.isPotionOrPoison(item)) return;
        items_.createdItems.push_back({form_.offset, item, count, 0, heldHere()});
    }

    // What the stack's (or the reference's own) extras name of the player's making.
    void keepFound(const ItemLocation& where, RefId item) {
        // A list without a count stands for one item. An item both enchanted and poisoned gives
        // two records; the poison's counts its doses and names the item that bears it, where other
        // created items have 0.
        if (extras_.enchanted) {
            EnchantedItem found;
            found.offset = form_.offset;
            found.enchantment = extras_.enchantment;
            found.baseItem = item;
            found.named = extras_.named;
            found.name = extras_.name;
            found.count = extras_.counted ? extras_.count : 1;
            found.worn = extras_.worn;
            found.charged = extras_.charged;
            found.charge = extras_.charge;
            found.maximumCharge = extras_.maximumCharge;
            found.location = where;
            items_.enchantedItems.push_back(std::move(found));
        }
        if (extras_.poisoned)
            items_.createdItems.push_back({form_.offset, extras_.poison,
                                           static_cast<std::int32_t>(extras_.doses), item, where});
    }

    Cursor& in_;
    const ChangeFormHeader& form_;
    const ChangeFormItemsReader& reader_;
    ChangeFormItems& items_;
    bool actor_ = false;
    std::uint32_t listFlags_ = 0;
    RefId cell_ = 0;
    // Stays 0 until a part names it; 0 has kind 0, so isPotionOrPoison refuses it.
    RefId baseObject_ = 0;
    // Filled again by each list, so its values must be used before the next list is read.
    ItemExtras extras_;
};

}  // namespace

// Copies the reference ids out of `created` and sorts them for the binary search; `items` and
// `problems` are held by reference and must outlive the reader.
ChangeFormItemsReader::ChangeFormItemsReader(Bytes file, const CreatedObjects& created,
                                             ChangeFormItems& items, std::vector<Problem>& problems)
    : file_(file), items_(items), problems_(problems), anyCreatedItemCounts_(!created.decoded) {
    for (const auto* table : {&created.potions, &created.poisons})
        for (const CreatedObject& object : *table) potionsAndPoisons_.push_back(object.refId);
    std::sort(potionsAndPoisons_.begin(), potionsAndPoisons_.end());
}

// Only ids of kind 2 can match: 0x800005 can, 0x400014 (kind 1) cannot.
bool ChangeFormItemsReader::isPotionOrPoison(RefId item) const {
    if (item >> refIdKindShift != 2) return false;
    return anyCreatedItemCounts_ ||
           std::binary_search(potionsAndPoisons_.begin(), potionsAndPoisons_.end(), item);
}

// Forms of other kinds, or without a list or inventory flag, return before any counter changes.
// The rest end in either formsRead or formsNotRead.
void ChangeFormItemsReader::read(const ChangeFormHeader& form) {
    const std::uint8_t kind = form.type & changeFormTypeBits;
    if (kind != referenceKind && kind != actorKind) return;
    const std::uint32_t listFlags = kind == actorKind ? actorListFlags : referenceListFlags;
    if ((form.flags & (listFlags | inventoryFlags)) == 0) return;

    const bool compressed = form.uncompressedLength != 0;
    // Relies on the header's promise that the data lies inside the file, as subspan does not check
    // its range.
    Bytes data = file_.subspan(form.dataOffset, form.length);
    if (compressed) {
        // Counts attempts, so a form that fails to inflate is in formsNotRead too.
        ++items_.formsInflated;
        if (!inflate(form, data)) {
            ++items_.formsNotRead;
            return;
        }
    }
    if (form.refId == playerRefId) {
        items_.player = {};
        items_.player.offset = form.offset;
        items_.player.version = form.version;
        items_.player.compressed = compressed;
        items_.player.dataLength = data.size();
    }

    // The walk reports into a list of its own, because its offsets count from the start of the
    // form's data. The first problem is then restated below at the form's offset in the file.
    formProblems_.clear();
    Cursor in(data, 0, data.size(), "its data ends", ProblemKind::doesNotFit, formProblems_);
    switch (FormWalk(in, form, *this, items_).walk()) {
        case FormRead::whole:
            ++items_.formsRead;
            return;
        case FormRead::notUnderstood:
            ++items_.formsNotRead;
            return;
        case FormRead::cut:
            break;
    }
    ++items_.formsNotRead;
    const Problem& inside = formProblems_.empty()
                                ? Problem{in.at(), ProblemKind::doesNotFit, "its data ends"}
                                : formProblems_.front();
    problems_.push_back({form.offset, inside.kind,
                         "in " + nameOf(form) + ", at byte " + std::to_string(inside.offset) +
                             " of its " + byteCount(data.size()) +
                             (compressed ? " of inflated data: " : " of data: ") + inside.text});
}

bool ChangeFormItemsReader::inflate(const ChangeFormHeader& form, Bytes& data) {
    const auto fail = [&](const std::string& why) {
        problems_.push_back({form.offset, ProblemKind::doesNotFit,
                             "expected " + nameOf(form) + " to inflate from its " +
                                 byteCount(form.length) + " to the " +
                                 byteCount(form.uncompressedLength) + " it states: " + why});
        return false;
    };
    // Refuses an impossible length before any memory is taken for it: 10 bytes may state at most
    // 1032 * 10 + 32 = 10352. The constant is 64 bits wide, so the product cannot overflow.
    if (form.uncompressedLength > mostInflatedPerByte * form.length + 32)
        return fail("no zlib stream of that length inflates to so many");
    // The buffer grows but never shrinks, so `out` is cut to this form's length to leave out bytes
    // of an earlier one. The view given back in `data` holds only until the next form is inflated.
    if (inflated_.size() < form.uncompressedLength) {
        try {
            inflated_.resize(form.uncompressedLength);
        } catch (const std::bad_alloc&) {
            return fail("there is not memory enough");
        }
    }
    const std::span<std::uint8_t> out(inflated_.data(), form.uncompressedLength);
    if (!inflateZlib(data, out)) return fail("its zlib stream is damaged or of another length");
    data = out;
    return true;
}

}  // namespace gamesave
