/*
 * Turns the facts of an inspected save into short English phrases, each returned as a new string
 * with no state kept between calls. Larger phrases are built from smaller ones: effectsText joins
 * the results of effectText, which relies on magnitudeText and formText, while itemText combines
 * baseItemText with placeText. The form wordings are the common fallback, used where a name is
 * absent. Most switches leave their last case to a return after the switch, so a value outside the
 * enum still gets a wording.
 */
#include "inspector/wording/wording.h"

#include "inspector/filebytes/hex.h"
#include "inspector/wording/number_text.h"

namespace tools {

namespace {

using filebytes::hex8;

// An empty result means the effect has no amount to show, and effectText tests for it. An unknown
// unit still shows the number, labelled as a bare magnitude.
std::string magnitudeText(float magnitude, names::Unit unit) {
    switch (unit) {
        case names::Unit::percent:
            return floatText(magnitude) + "%";
        case names::Unit::points:
            // Only exactly 1 is singular, so 0.5 reads "points".
            return floatText(magnitude) + (magnitude == 1.0f ? " point" : " points");
        case names::Unit::level:
            return "up to level " + floatText(magnitude);
        case names::Unit::none:
            return "";
        case names::Unit::notKnown:
            break;
    }
    return "magnitude " + floatText(magnitude);
}

std::string durationText(std::uint32_t seconds) { return std::to_string(seconds) + " s"; }

// The area, when the effect has one: "in 15 ft".
std::string areaText(const EffectFacts& effect) {
    // The leading space is part of the result, so the caller can append it directly and an area of
    // 0 adds nothing.
    if (effect.effect.area == 0) return "";
    return " in " + std::to_string(effect.effect.area) + " ft";
}

}  // namespace

// The mask drops the top byte: 0x0204605A gives "04605A".
std::string localIdText(std::uint32_t formId) { return filebytes::hex(formId & 0xFFFFFF, 6); }

// The dataFile, createdInPlay and pastTheList origins dereference formId without a check, so facts
// with those origins must carry one. The other origins never touch it.
std::string formText(const FormFacts& form) {
    std::string text;
    switch (form.origin) {
        case FormOrigin::none:
            text = "none";
            return text;
        case FormOrigin::dataFile:
            text = oneLine(form.dataFile);
            text += ' ';
            text += localIdText(*form.formId);
            return text;
        case FormOrigin::createdInPlay:
            text = "created in play ";
            text += hex8(*form.formId);
            return text;
        case FormOrigin::pastTheList:
            text = hex8(*form.formId);
            text += " of data file ";
            // The top byte is the data file's index: 2A001234 gives "2A001234 of data file 2A,
            // past the save's list".
            text += filebytes::hex(*form.formId >> 24, 2);
            text += ", past the save's list";
            return text;
        case FormOrigin::notRead:
            text = "not named";
            return text;
        case FormOrigin::notUnderstood:
            break;
    }
    text = "reference id ";
    text += filebytes::hex(form.refId, 6);
    text += ", not understood";
    return text;
}

std::string formIdText(const FormFacts& form) {
    // Without a form id the wording follows the origin, so this can also return "none" or "not
    // named".
    return form.formId ? hex8(*form.formId) : formText(form);
}

std::string enchantmentName(const MadeEnchantment& made) {
    if (made.name) return made.name->name;
    return "Enchantment " + formIdText(made.form);
}

std::string enchantmentKindText(EnchantmentKind kind) {
    return kind == EnchantmentKind::weapon ? "on a weapon" : "on a worn item";
}

// A kept answer must have its entry set, as the cost is read from it. cosaveRead matters only when
// the answer is unknown.
std::string answerText(const SigilwardAnswer& answer, bool cosaveRead) {
    switch (answer.answer) {
        case Answer::kept: {
            std::string text =
                "kept: cost " + std::to_string(answer.entry->entry.cost) + " at every load";
            if (answer.flagged()) text += ", but its entry is flagged and may not be put back";
            return text;
        }
        case Answer::notKept:
            return "not kept";
        case Answer::unknown:
            break;
    }
    return cosaveRead ? "not known: the save gives it no form id"
                      : "not known without a co-save that can be read";
}

std::string conditionsText(const cosave::EnchantmentEntry& entry) {
    if (entry.conditionsCopied == 1) return "conditions copied from " + hex8(entry.baseFormId);
    if (entry.conditionsCopied == 0 && entry.baseFormId == 0) return "conditions not copied";
    // Reached when the two fields disagree or the count is above 1, and shows both raw: 0 copied
    // with base 0402C46E gives "conditions copied 0, base 0402C46E".
    return "conditions copied " + std::to_string(entry.conditionsCopied) + ", base " +
           hex8(entry.baseFormId);
}

std::string effectText(const EffectFacts& effect) {
    const float magnitude = effect.effect.magnitude;
    if (effect.baseEffect.origin == FormOrigin::notRead)
        return "an effect not named, " + magnitudeText(magnitude, names::Unit::notKnown);
    // The unit comes from the named effect, so without one the magnitude is worded as of unknown
    // unit.
    if (!effect.named)
        return formText(effect.baseEffect) + ", " + magnitudeText(magnitude, names::Unit::notKnown);
    const std::string name = oneLine(effect.named->name);
    const std::string amount = magnitudeText(magnitude, effect.named->unit);
    // Testing for an empty amount avoids a trailing space after effects such as "Paralyze".
    return amount.empty() ? name : name + " " + amount;
}

std::string effectsText(const std::vector<EffectFacts>& effects) {
    if (effects.empty()) return "no effects";
    // Starts false for a single effect, so its duration follows it directly, without "each".
    bool sameDuration = effects.size() > 1;
    for (const EffectFacts& effect : effects)
        sameDuration = sameDuration && effect.effect.duration == effects.front().effect.duration;
    std::string text;
    for (const EffectFacts& effect : effects) {
        if (!text.empty()) text += ", ";
        text += effectText(effect) + areaText(effect);
        // With durations 10 and 0, only the first effect gets "for 10 s"; a zero duration is never
        // written.
        if (!sameDuration && effect.effect.duration != 0)
            text += " for " + durationText(effect.effect.duration);
    }
    // The early return for an empty list is what allows front() here.
    if (sameDuration && effects.front().effect.duration != 0)
        text += ", for " + durationText(effects.front().effect.duration) + " each";
    return text;
}

std::string baseItemText(const ItemFacts& item) {
    if (item.baseItem.origin == FormOrigin::notRead) return "an item not named";
    return item.baseItemName ? oneLine(item.baseItemName->name) : formText(item.baseItem);
}

// The holder is read only for an actor or a container, and the cell only for an item in the world.
std::string placeText(gamesave::ItemPlace place, const FormFacts& holder, const FormFacts& cell) {
    switch (place) {
        case gamesave::ItemPlace::withPlayer:
            return "with you";
        case gamesave::ItemPlace::withActor:
            return "with character " + formIdText(holder);
        case gamesave::ItemPlace::inContainer:
            return "in container " + formIdText(holder);
        case gamesave::ItemPlace::inWorld:
            break;
    }
    return "in the world, cell " + formIdText(cell);
}

// Appended piece by piece: GCC 12 warns falsely about "text" + std::string once inlined
// (-Wrestrict).
std::string itemText(const ItemFacts& item) {
    std::string text;
    // An item's own name comes first with its base item in parentheses; without one the base item
    // stands alone.
    if (item.name.empty()) {
        text = baseItemText(item);
    } else {
        text = oneLine(item.name);
        text += " (";
        text += baseItemText(item);
        text += ')';
    }
    // Any count but 1 is written, so a count of 0 shows as "x0".
    if (item.item.count != 1) {
        text += " x";
        text += std::to_string(item.item.count);
    }
    text += ' ';
    text += placeText(item.item.location.place, item.holder, item.cell);
    switch (item.item.worn) {
        case gamesave::Worn::yes:
            text += ", worn";
            break;
        case gamesave::Worn::leftHand:
            text += ", worn in the left hand";
            break;
        case gamesave::Worn::no:
            break;
    }
    return text;
}

std::string runtimeText(gamesave::SaveRuntime runtime) {
    switch (runtime) {
        case gamesave::SaveRuntime::sigilwards:
            return "runtime 1.9.32.0";
        case gamesave::SaveRuntime::older:
            return "an older runtime of the game (save version 8)";
        case gamesave::SaveRuntime::specialEdition:
            return "the Special Edition (save version 12)";
        case gamesave::SaveRuntime::notKnown:
            break;
    }
    return "a runtime not known here";
}

}  // namespace tools
