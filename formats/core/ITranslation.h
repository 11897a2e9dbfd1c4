// One entry of a language file: identifier, default text, translation,
// comment, languages, state flags and the notes attached to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TranslationInfo.h"
#include "formats/core/ITextHighlighting.h"
#include "formats/text/IPlaceholder.h"
#include "framework/core/GUID.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::core {

class IProject;

// Texts of an entry are UTF-16; positions (highlightings, placeholders) count
// UTF-16 units of them.
class ITranslation : public virtual vexa::IBase {
public:
    virtual void setId(const std::u16string& id) = 0;
    virtual std::u16string getId() = 0;
    virtual void setTranslation(const std::u16string& text) = 0;
    virtual std::u16string getTranslation() = 0;
    virtual void setComment(const std::u16string& text) = 0;
    virtual std::u16string getComment() = 0;
    virtual void setDefaultText(const std::u16string& text) = 0;
    virtual std::u16string getDefaultText() = 0;
    // The default text of an earlier version, for formats that keep one.
    virtual std::u16string getDefaultTextBefore() = 0;
    // The difference text when one was built, else the default text.
    virtual std::u16string getDefaultTextDisplay() = 0;

    // The getters fall back to the project's language while the entry's own
    // language is empty.
    virtual void setSourceLanguage(const orv_lang::CLanguageID& language) = 0;
    virtual orv_lang::CLanguageID getSourceLanguage() = 0;
    virtual void setTargetLanguage(const orv_lang::CLanguageID& language) = 0;
    virtual orv_lang::CLanguageID getTargetLanguage() = 0;

    virtual void setModified(bool modified) = 0;
    virtual bool isModified() = 0;
    // False for entries that the file marks hidden.
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    // Keeps a revisit note in step with the flag.
    virtual void setRevisit(bool revisit) = 0;
    virtual bool isRevisit() = 0;
    virtual bool isTranslated() = 0;

    // Placeholders of the default text as the format's collector finds them.
    virtual PlaceholderList getPlaceholders() = 0;
    // Ranges of the display text to highlight.
    virtual std::vector<vexa::P<ITextHighlighting>> getHighlightings() = 0;

    // The owning project with an added reference; the entry itself keeps none,
    // so setProject takes a plain pointer.
    virtual vexa::P<IProject> getProject() = 0;
    virtual void setProject(IProject* project) = 0;

    // Notes. Indexes run from 0 to getInfoCount() - 1. A null kind or origin
    // leaves that GUID out of the match; with both null nothing matches.
    virtual void addInfo(const vexa::P<ITranslationInfo>& info) = 0;
    virtual int32_t getInfoCount() = 0;
    virtual vexa::P<ITranslationInfo> getInfoAt(int32_t index) = 0;
    virtual void removeInfos(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) = 0;
    virtual void removeInfoAt(int32_t index) = 0;
    virtual bool hasInfo(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) = 0;
    virtual void clearInfos() = 0;

    virtual void assign(const vexa::P<ITranslation>& other) = 0;
    // A copy of this entry of the format's own class.
    virtual vexa::P<ITranslation> clone() = 0;
    virtual void clear() = 0;
    virtual void resetTranslation() = 0;
    virtual bool isEqual(const vexa::P<ITranslation>& other) = 0;
    // Nothing set at all.
    virtual bool isEmpty() = 0;
    // An identifier but no translation.
    virtual bool isUntranslated() = 0;
    // Runs the entry's verifiers, which attach notes.
    virtual void verify() = 0;
};

}  // namespace plv::core
