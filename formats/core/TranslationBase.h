// The common implementation of ITranslation from which every format's entry
// derives: texts, languages, flags, notes and the difference display of a
// changed default text.
#pragma once

#include <memory>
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

    void setId(const std::u16string& text) override { setText(&Texts::id, text); }
    std::u16string getId() override { return textOf(&Texts::id); }
    void setTranslation(const std::u16string& text) override { setText(&Texts::translation, text); }
    std::u16string getTranslation() override { return textOf(&Texts::translation); }
    void setComment(const std::u16string& text) override { setText(&Texts::comment, text); }
    std::u16string getComment() override { return textOf(&Texts::comment); }
    void setDefaultText(const std::u16string& text) override { setText(&Texts::defaultText, text); }
    std::u16string getDefaultText() override { return textOf(&Texts::defaultText); }
    std::u16string getDefaultTextBefore() override { return extras ? extras->defaultTextBefore : std::u16string(); }
    std::u16string getDefaultTextDisplay() override;

    void setSourceLanguage(const orv_lang::CLanguageID& language) override;
    orv_lang::CLanguageID getSourceLanguage() override;
    void setTargetLanguage(const orv_lang::CLanguageID& language) override;
    orv_lang::CLanguageID getTargetLanguage() override;

    void setModified(bool value) override { modified = value; }
    bool isModified() override { return modified; }
    void setVisible(bool value) override { visible = value; }
    bool isVisible() override { return visible; }
    void setRevisit(bool value) override;
    bool isRevisit() override { return revisit; }
    bool isTranslated() override;

    std::vector<vexa::P<ITextHighlighting>> getHighlightings() override;

    vexa::P<IProject> getProject() override { return project; }
    void setProject(IProject* owner) override { project = owner; }

    void addInfo(const vexa::P<ITranslationInfo>& info) override;
    int32_t getInfoCount() override { return extras ? int32_t(extras->infos.size()) : 0; }
    vexa::P<ITranslationInfo> getInfoAt(int32_t index) override;
    void removeInfos(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) override;
    void removeInfoAt(int32_t index) override;
    bool hasInfo(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) override;
    void clearInfos() override;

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
    void setDefaultTextBefore(const std::u16string& text);

private:
    // The texts an entry keeps itself. Formats that keep their texts in a
    // document of their own never make them.
    struct Texts {
        std::u16string id;
        std::u16string translation;
        std::u16string comment;
        std::u16string defaultText;
    };
    // What few entries have: languages of their own, notes and the display
    // of a changed default text. A file of 100,000 entries would otherwise
    // carry room for them in every entry.
    struct Extras {
        std::u16string defaultTextBefore;
        std::u16string displayText;
        orv_lang::CLanguageID sourceLanguage;
        orv_lang::CLanguageID targetLanguage;
        std::vector<vexa::P<ITranslationInfo>> infos;
        std::vector<vexa::P<ITextHighlighting>> highlightings;
        vexa::P<CStringDiff> difference;
    };

    std::u16string textOf(std::u16string Texts::*field) const { return texts ? (*texts).*field : std::u16string(); }
    // An empty text needs no room where none was made yet.
    void setText(std::u16string Texts::*field, const std::u16string& text);
    Extras& ensureExtras();
    bool matchesInfo(ITranslationInfo* info, vexa::IGUID* kind, vexa::IGUID* origin);

    // The flags first: they fill the room the reference count leaves.
    bool revisit = false;
    bool visible = true;
    bool modified = false;
    std::unique_ptr<Texts> texts;
    std::unique_ptr<Extras> extras;
    IProject* project;
};

}  // namespace plv::core
