// A plain in-memory entry for the filter and note tests: fields, flags and a
// note list, nothing of any file format.
#pragma once

#include <string>
#include <vector>

#include "core/TranslationInfo.h"
#include "formats/core/IProject.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"

namespace plv::test {

// A translation entry whose state lives in public fields, so tests can set or inspect it directly.
// Id, translation, comment, default text, the three flags and the info list are backed by those
// fields. Languages, placeholders, highlightings, project, copying and comparison are inert stubs.
class CFakeTranslation : public vexa::CObject, public virtual core::ITranslation {
public:
    std::u16string id, translation, comment, defaultText;
    // Defaults give a new entry that is unmodified, visible and not marked for revisit.
    bool modified = false, visible = true, revisit = false;
    std::vector<vexa::P<core::ITranslationInfo>> infos;

    void setId(const std::u16string& text) override { id = text; }
    std::u16string getId() override { return id; }
    void setTranslation(const std::u16string& text) override { translation = text; }
    std::u16string getTranslation() override { return translation; }
    void setComment(const std::u16string& text) override { comment = text; }
    std::u16string getComment() override { return comment; }
    void setDefaultText(const std::u16string& text) override { defaultText = text; }
    std::u16string getDefaultText() override { return defaultText; }
    // Has no earlier text, and the display form is the default text unchanged.
    std::u16string getDefaultTextBefore() override { return {}; }
    std::u16string getDefaultTextDisplay() override { return defaultText; }
    void setSourceLanguage(const orv_lang::CLanguageID&) override {}
    orv_lang::CLanguageID getSourceLanguage() override { return {}; }
    void setTargetLanguage(const orv_lang::CLanguageID&) override {}
    orv_lang::CLanguageID getTargetLanguage() override { return {}; }
    void setModified(bool on) override { modified = on; }
    bool isModified() override { return modified; }
    void setVisible(bool on) override { visible = on; }
    bool isVisible() override { return visible; }
    void setRevisit(bool on) override { revisit = on; }
    bool isRevisit() override { return revisit; }
    // Translated means only that the translation is non-empty. It is independent of the id, unlike
    // isUntranslated below.
    bool isTranslated() override { return !translation.empty(); }
    core::PlaceholderList getPlaceholders() override { return {}; }
    std::vector<vexa::P<core::ITextHighlighting>> getHighlightings() override { return {}; }
    vexa::P<core::IProject> getProject() override { return nullptr; }
    void setProject(core::IProject*) override {}
    void addInfo(const vexa::P<core::ITranslationInfo>& info) override { infos.push_back(info); }
    int32_t getInfoCount() override { return int32_t(infos.size()); }
    // The index must lie in 0..getInfoCount()-1; the vector is read directly.
    vexa::P<core::ITranslationInfo> getInfoAt(int32_t index) override { return infos[size_t(index)]; }
    // GUID-based removal and lookup are not modelled: removeInfos changes nothing and hasInfo is
    // always false. Only removeInfoAt and clearInfos shrink the list.
    void removeInfos(const vexa::P<vexa::IGUID>&, const vexa::P<vexa::IGUID>&) override {}
    void removeInfoAt(int32_t index) override { infos.erase(infos.begin() + index); }
    bool hasInfo(const vexa::P<vexa::IGUID>&, const vexa::P<vexa::IGUID>&) override { return false; }
    void clearInfos() override { infos.clear(); }
    void assign(const vexa::P<core::ITranslation>&) override {}
    // Cloning yields null, and assign, clear and resetTranslation leave every field as it was.
    vexa::P<core::ITranslation> clone() override { return nullptr; }
    void clear() override {}
    void resetTranslation() override {}
    // Comparison always reports a difference, and an entry never counts as empty.
    bool isEqual(const vexa::P<core::ITranslation>&) override { return false; }
    bool isEmpty() override { return false; }
    // Needs a non-empty id. An entry with an empty id and an empty translation is therefore
    // neither translated nor untranslated.
    bool isUntranslated() override { return !id.empty() && translation.empty(); }
    void verify() override {}
};

// A visible entry with an identifier, a default text and a translation.
inline vexa::P<CFakeTranslation> makeEntry(std::u16string id = u"app.title", std::u16string defaultText = u"Title",
                                           std::u16string translation = u"") {
    // With the defaults, the entry has id "app.title", default text "Title" and no translation, so
    // isUntranslated is true and the flags keep their field defaults.
    vexa::P<CFakeTranslation> entry = vexa::makeObject<CFakeTranslation>();
    entry->id = std::move(id);
    entry->defaultText = std::move(defaultText);
    entry->translation = std::move(translation);
    return entry;
}

}  // namespace plv::test
