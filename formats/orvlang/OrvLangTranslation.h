// One entry of an OrvLang file: an id with two string resources of the
// document, the default text in the source language's map and the
// translation in the target language's map. Texts and flags go straight
// into the resources, so the document always holds what the editor shows.
#pragma once

#include "formats/core/TranslationBase.h"
#include "formats/resource/IResource.h"
#include "formats/text/IPlaceholderCollector.h"
#include "core/TranslationVerifier.h"

namespace plv::formats::orvlang {

class COrvLangProject;

class COrvLangTranslation : public core::CTranslationBase {
public:
    // Either resource may be null. The placeholder collector and verifier
    // are the project's, shared by all its entries (entries without an
    // OrvLang project share one pair of their own).
    COrvLangTranslation(COrvLangProject* owner, parlavo::resource::IStringResource* source,
                        parlavo::resource::IStringResource* target);
    ~COrvLangTranslation() override;

    // The id and the comment are the target resource's (the source's without
    // one) until the entry is given its own: the entries of a file keep no
    // second copy of them.
    void setId(const std::u16string& text) override;
    std::u16string getId() override;
    void setComment(const std::u16string& text) override;
    std::u16string getComment() override;
    void setTranslation(const std::u16string& text) override;
    // The target resource's text. Without one, an English file shows its
    // default text as long as nothing else was typed.
    std::u16string getTranslation() override;
    void setDefaultText(const std::u16string& text) override;
    // The source resource's text when there is one (in a file of the source
    // language, that is also the translation).
    std::u16string getDefaultText() override;
    // The project's: the file has one source language for every entry.
    orv_lang::CLanguageID getSourceLanguage() override;
    // With both resources the flags live on them (read from the source);
    // otherwise on the entry.
    void setVisible(bool visible) override;
    bool isVisible() override;
    void setRevisit(bool revisit) override;
    bool isRevisit() override;
    bool isTranslated() override;
    core::PlaceholderList getPlaceholders() override;
    // A working copy over copies of the resources: what is typed into it
    // reaches the file only when it is assigned back.
    vexa::P<core::ITranslation> clone() override;
    // Spelling, then the placeholders of the default text.
    void verify() override;

    // Created (empty, in no map) when the entry has none.
    vexa::P<parlavo::resource::IStringResource> getSourceResource();
    vexa::P<parlavo::resource::IStringResource> getTargetResource();

private:
    bool hasBothResources() const { return source && target; }
    parlavo::resource::IStringResource* namingResource() const { return target ? target.get() : source.get(); }

    // The owner's, or for an entry without one a pair shared by all such
    // entries: an entry keeps no pointers to them.
    vexa::P<core::IPlaceholderCollector> placeholderCollector();
    vexa::P<core::ITranslationVerifier> placeholderVerifier();

    vexa::P<parlavo::resource::IStringResource> target;
    vexa::P<parlavo::resource::IStringResource> source;
    bool ownId = false;
    bool ownComment = false;
};

// The placeholders of OrvLang texts: named fields ("%FILE%"), then printf
// conversions; and the verifier that reports those a translation lacks,
// marking its notes as the format's.
vexa::P<core::IPlaceholderCollector> newPlaceholderCollector();
vexa::P<core::ITranslationVerifier> newPlaceholderVerifier(core::IPlaceholderCollector* collector);

}  // namespace plv::formats::orvlang
