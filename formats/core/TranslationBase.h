// The common implementation of ITranslation from which every format's entry
// derives: texts, languages, flags, notes and the difference display of a
// changed default text.
#pragma once

#include <string>
#include <vector>

#include "core/TranslationVerifier.h"
#include "formats/core/IProject.h"
#include "formats/core/ITranslation.h"
#include "formats/text/StringDiff.h"

namespace plv::core {

// Every base operation that reads or writes a text goes through the virtual
// text operations, so a format that keeps its texts in a document of its own
// (and overrides them) is reset, cleared and compared by what it really holds.
class CTranslationBase : public vexa::CObject, public virtual ITranslation {
public:
    // The project is not counted: it owns its entries, not the other way round.
    explicit CTranslationBase(IProject* project);
    ~CTranslationBase() override;

    void setId(const std::u16string& text) override { id = text; }
    std::u16string getId() override { return id; }
    void setTranslation(const std::u16string& text) override { translation = text; }
    std::u16string getTranslation() override { return translation; }
    void setComment(const std::u16string& text) override { comment = text; }
    std::u16string getComment() override { return comment; }
    void setDefaultText(const std::u16string& text) override { defaultText = text; }
    std::u16string getDefaultText() override { return defaultText; }
    std::u16string getDefaultTextBefore() override { return defaultTextBefore; }
    std::u16string getDefaultTextDisplay() override;

    void setSourceLanguage(const orv_lang::CLanguageID& language) override { sourceLanguage = language; }
    orv_lang::CLanguageID getSourceLanguage() override;
    void setTargetLanguage(const orv_lang::CLanguageID& language) override { targetLanguage = language; }
    orv_lang::CLanguageID getTargetLanguage() override;

    void setModified(bool value) override { modified = value; }
    bool isModified() override { return modified; }
    void setVisible(bool value) override { visible = value; }
    bool isVisible() override { return visible; }
    void setRevisit(bool value) override;
    bool isRevisit() override { return revisit; }
    bool isTranslated() override;

    std::vector<vexa::P<ITextHighlighting>> getHighlightings() override { return highlightings; }

    vexa::P<IProject> getProject() override { return project; }
    void setProject(IProject* owner) override { project = owner; }

    void addInfo(const vexa::P<ITranslationInfo>& info) override;
    int32_t getInfoCount() override { return int32_t(infos.size()); }
    vexa::P<ITranslationInfo> getInfoAt(int32_t index) override;
    void removeInfos(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) override;
    void removeInfoAt(int32_t index) override;
    bool hasInfo(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) override;
    void clearInfos() override { infos.clear(); }

    void assign(const vexa::P<ITranslation>& other) override;
    void clear() override;
    void resetTranslation() override;
    bool isEqual(const vexa::P<ITranslation>& other) override;
    bool isEmpty() override;
    bool isUntranslated() override;
    void verify() override;

    // Builds the display text and its highlightings from the earlier and the
    // current default text. Appends to both, so it is meant for an entry that
    // has just been read.
    void updateDiff();

protected:
    // The spelling verifier that verify() runs. It keeps nothing of an entry
    // between two calls, so all entries share one: a file of 100,000 entries
    // makes no verifier and compiles no word pattern per entry.
    static ITranslationVerifier& spellingVerifier();

    // Kept by the formats that store an earlier default text.
    std::u16string defaultTextBefore;

private:
    bool matchesInfo(ITranslationInfo* info, vexa::IGUID* kind, vexa::IGUID* origin);

    std::u16string translation;
    std::u16string defaultText;
    std::u16string comment;
    std::u16string id;
    std::u16string displayText;
    orv_lang::CLanguageID sourceLanguage;
    orv_lang::CLanguageID targetLanguage;
    bool revisit = false;
    bool visible = true;
    bool modified = false;
    std::vector<vexa::P<ITranslationInfo>> infos;
    std::vector<vexa::P<ITextHighlighting>> highlightings;
    vexa::P<CStringDiff> difference;
    IProject* project;
};

}  // namespace plv::core
