/*
 * Fills untranslated duplicates from one translated entry. duplicatesOf keeps a map from default
 * text to entry indexes and rebuilds it whenever the project's entry count differs from the count
 * it was built at. execute takes the source set by setSourceTranslation, looks up its group and
 * copies the source's translation into each other visible, empty entry of the group. executeAll
 * runs execute once for each distinct default text, resetting the source afterwards. Every filled
 * entry is collected for getModifiedTranslations.
 */
#include "app/ToolTranslateDuplicates.h"

#include <unordered_set>

#include "core/TranslationInfos.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// Builds the "Taken from" note, putting the source's ID in place of %ID% in the localised text.
vexa::String takenFromText(const std::u16string& id) {
    const wxString text = vexa::localizeWx(vexa::String("plv.CToolTranslateDuplicates.taken_from"),
                                           vexa::String("Taken from: ID=\"%ID%\""));
    wxString replaced = text;
    replaced.Replace(wxS("%ID%"), vexa::toWxString(vexa::String::fromU16(id)));
    return vexa::fromWxString(replaced);
}

}  // namespace

const std::vector<int32_t>* CToolTranslateDuplicates::duplicatesOf(const std::u16string& defaultText) {
    const int32_t count = project->getTranslationCount();
    // The count is the only test for a stale index. Adding or removing entries rebuilds it, but an
    // edited default text does not, so execute checks each entry's text again.
    if (count != indexedCount) {
        index.clear();
        index.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            const vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
            std::u16string text = entry->getDefaultText();
            // Entries with an empty default text are never indexed, so they are never treated as
            // each other's duplicates.
            if (!text.empty()) index[std::move(text)].push_back(i);
        }
        indexedCount = count;
    }
    const auto found = index.find(defaultText);
    // The pointer refers into the map and stays valid only until the next rebuild.
    return found == index.end() ? nullptr : &found->second;
}

bool CToolTranslateDuplicates::execute() {
    // An invisible source never passes on its translation.
    if (!project || !source || !source->isVisible()) return false;
    const std::u16string translation = source->getTranslation();
    const std::u16string defaultText = source->getDefaultText();
    if (translation.empty() || defaultText.empty()) return false;
    const std::vector<int32_t>* group = duplicatesOf(defaultText);
    if (!group) return false;

    bool filled = false;
    for (const int32_t i : *group) {
        // Guards indexes kept from before entries were removed.
        if (i >= project->getTranslationCount()) break;
        const vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        // The source is in its own group and is skipped. Entries that already have a translation
        // are never overwritten.
        if (entry.get() == source || !entry->isVisible() || !entry->getTranslation().empty()) continue;
        // The index may be older than an edit of the default text.
        if (entry->getDefaultText() != defaultText) continue;
        entry->setTranslation(translation);
        entry->setModified(true);
        entry->addInfo(vexa::makeObject<translationinfo::CTranslationInfoInformation>(
            takenFromText(source->getId()), translationinfo::originDuplicate.get()));
        modified.push_back(entry);
        filled = true;
    }
    return filled;
}

// Example: entries A and B share a text and A is translated. A fills B and the text is marked
// served. When the loop reaches B, its text is already served, so it is skipped.
bool CToolTranslateDuplicates::executeAll(const std::function<bool(int)>& progress) {
    bool filled = false;
    // After one visible, translated source no entry of its group is left
    // empty, so each group is served once and the pass stays linear.
    std::unordered_set<std::u16string> served;
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        if (progress && !progress(i + 1)) break;
        const vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        if (!entry->isVisible() || entry->getTranslation().empty()) continue;
        std::u16string defaultText = entry->getDefaultText();
        if (defaultText.empty() || served.count(defaultText)) continue;
        setSourceTranslation(entry.get());
        filled = execute() || filled;
        served.insert(std::move(defaultText));
    }
    // The source pointer is not kept past the pass, so it cannot be left dangling.
    source = nullptr;
    return filled;
}

}  // namespace plv
