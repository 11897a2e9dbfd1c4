/*
 * Shared implementation of a translation entry that keeps rarely used data in two lazily created
 * blocks: Texts and Extras are allocated only when a value that differs from the default arrives,
 * so a plain entry carries neither. Languages fall back to the owning project's whenever the entry
 * holds none of its own. Info notes live in the extras and are matched by kind and origin GUIDs.
 * updateDiff compares the previous default text with the current one and writes the display text
 * and its highlightings into the extras.
 */
#include "formats/core/TranslationBase.h"

#include "core/TranslationInfos.h"
#include "core/VerifierSpellcheck.h"
#include "formats/core/TextHighlighting.h"
#include "framework/core/Errors.h"

namespace plv::core {

namespace {

// Accepts only 0 to count-1; with a count of 0, which is what a missing extras block gives, every
// index throws, so callers dereference extras only when it exists.
void checkIndex(int32_t index, size_t count, const char* method) {
    if (index < 0 || size_t(index) >= count) throw vexa::CInvalidArgError(vexa::String("index"), vexa::String(method));
}

}  // namespace

CTranslationBase::CTranslationBase(IProject* project) : project(project) {}

CTranslationBase::~CTranslationBase() = default;

// The member pointer picks the Texts field to write. Empty text on an entry without Texts
// allocates nothing; once Texts exists, empty text overwrites the field.
void CTranslationBase::setText(std::u16string Texts::*field, const std::u16string& text) {
    if (!texts) {
        if (text.empty()) return;
        texts = std::make_unique<Texts>();
    }
    (*texts).*field = text;
}

CTranslationBase::Extras& CTranslationBase::ensureExtras() {
    if (!extras) extras = std::make_unique<Extras>();
    return *extras;
}

void CTranslationBase::setDefaultTextBefore(const std::u16string& text) {
    // Same rule as setText: only non-empty text creates the extras, and once they exist even empty
    // text is stored.
    if (extras || !text.empty()) ensureExtras().defaultTextBefore = text;
}

std::u16string CTranslationBase::getDefaultTextDisplay() {
    // Display text built by updateDiff wins; without extras, or with an empty display text, the
    // plain default text is shown.
    return !extras || extras->displayText.empty() ? getDefaultText() : extras->displayText;
}

// A language the entry does not keep is the default one: only a language
// that differs from it needs room.
void CTranslationBase::setSourceLanguage(const orv_lang::CLanguageID& language) {
    // Room is made only when the extras already exist, the language is non-empty, or its validity
    // differs from that of a default-constructed language.
    if (extras || !language.isEmpty() || language.isValid() != orv_lang::CLanguageID().isValid())
        ensureExtras().sourceLanguage = language;
}

void CTranslationBase::setTargetLanguage(const orv_lang::CLanguageID& language) {
    if (extras || !language.isEmpty() || language.isValid() != orv_lang::CLanguageID().isValid())
        ensureExtras().targetLanguage = language;
}

// An entry without a project of its own (being built, or detached) has only
// its own languages to offer.
orv_lang::CLanguageID CTranslationBase::getSourceLanguage() {
    // The entry's own language is used when it is non-empty, or when there is no project even if
    // it is empty; otherwise the project's language is returned, e.g. extras with an empty source
    // language under a project give the project's source language.
    if (extras && (!extras->sourceLanguage.isEmpty() || !project)) return extras->sourceLanguage;
    if (!project) return orv_lang::CLanguageID();
    return project->getSourceLanguage();
}

orv_lang::CLanguageID CTranslationBase::getTargetLanguage() {
    if (extras && (!extras->targetLanguage.isEmpty() || !project)) return extras->targetLanguage;
    if (!project) return orv_lang::CLanguageID();
    return project->getTargetLanguage();
}

std::vector<vexa::P<ITextHighlighting>> CTranslationBase::getHighlightings() {
    return extras ? extras->highlightings : std::vector<vexa::P<ITextHighlighting>>();
}

void CTranslationBase::clearInfos() {
    if (extras) extras->infos.clear();
}

void CTranslationBase::setRevisit(bool value) {
    // Each true call appends another revisit note; false removes every note of the revisit kind,
    // whatever its origin.
    if (value) {
        revisit = true;
        addInfo(vexa::makeObject<translationinfo::CTranslationInfoRevisit>());
    } else {
        revisit = false;
        removeInfos(translationinfo::CTranslationInfoRevisit::kind.get(), nullptr);
    }
}

bool CTranslationBase::isTranslated() {
    return !getTranslation().empty();
}

void CTranslationBase::addInfo(const vexa::P<ITranslationInfo>& info) {
    if (info) ensureExtras().infos.push_back(info);
}

vexa::P<ITranslationInfo> CTranslationBase::getInfoAt(int32_t index) {
    checkIndex(index, extras ? extras->infos.size() : 0, "CTranslationBase::getInfoAt");
    return extras->infos[size_t(index)];
}

bool CTranslationBase::matchesInfo(ITranslationInfo* info, vexa::IGUID* kind, vexa::IGUID* origin) {
    // With both GUIDs null nothing matches. A non-null GUID must equal the info's, so an info
    // lacking that GUID fails; kind alone matches regardless of origin.
    if (!kind && !origin) return false;
    if (kind) {
        vexa::P<vexa::IGUID> infoKind = info->getKindGUID();
        if (!infoKind || !infoKind->equals(kind)) return false;
    }
    if (origin) {
        vexa::P<vexa::IGUID> infoOrigin = info->getOriginGUID();
        if (!infoOrigin || !infoOrigin->equals(origin)) return false;
    }
    return true;
}

void CTranslationBase::removeInfos(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) {
    if (!extras) return;
    std::vector<vexa::P<ITranslationInfo>>& infos = extras->infos;
    // Walks backwards so that erasing an element leaves the indices still to be visited unchanged.
    for (size_t i = infos.size(); i-- > 0;) {
        if (matchesInfo(infos[i].get(), kind.get(), origin.get())) infos.erase(infos.begin() + ptrdiff_t(i));
    }
}

void CTranslationBase::removeInfoAt(int32_t index) {
    checkIndex(index, extras ? extras->infos.size() : 0, "CTranslationBase::removeInfoAt");
    extras->infos.erase(extras->infos.begin() + index);
}

bool CTranslationBase::hasInfo(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin) {
    if (!extras) return false;
    const std::vector<vexa::P<ITranslationInfo>>& infos = extras->infos;
    for (size_t i = infos.size(); i-- > 0;) {
        if (matchesInfo(infos[i].get(), kind.get(), origin.get())) return true;
    }
    return false;
}

void CTranslationBase::assign(const vexa::P<ITranslation>& other) {
    // Self-assignment would clear the notes before copying them, so it is skipped; notes are
    // cloned and never shared between entries.
    if (!other || other.get() == static_cast<ITranslation*>(this)) return;
    setId(other->getId());
    setTranslation(other->getTranslation());
    setComment(other->getComment());
    setDefaultText(other->getDefaultText());
    setSourceLanguage(other->getSourceLanguage());
    setTargetLanguage(other->getTargetLanguage());
    setModified(other->isModified());
    setVisible(other->isVisible());
    setRevisit(other->isRevisit());
    // setRevisit may just have added a revisit note; the other's notes,
    // revisit notes included, replace all of them.
    clearInfos();
    const int32_t count = other->getInfoCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<ITranslationInfo> info = other->getInfoAt(i);
        if (info) addInfo(info->clone());
    }
}

void CTranslationBase::clear() {
    // Other info notes, the highlightings and the display text are left as they are; only revisit
    // notes go, through setRevisit(false).
    setId({});
    setTranslation({});
    setComment({});
    setDefaultText({});
    setSourceLanguage(orv_lang::CLanguageID());
    setTargetLanguage(orv_lang::CLanguageID());
    setModified(false);
    setVisible(true);
    setRevisit(false);
}

void CTranslationBase::resetTranslation() {
    // Id, comment and default text are kept; only the translation, the entry's own languages and
    // the flags are reset.
    setTranslation({});
    setSourceLanguage(orv_lang::CLanguageID());
    setTargetLanguage(orv_lang::CLanguageID());
    setModified(false);
    setRevisit(false);
}

// Languages are compared as each entry answers for them, so an entry equals
// its own copy even when its languages are its project's.
bool CTranslationBase::isEqual(const vexa::P<ITranslation>& other) {
    if (!other) return false;
    return other->getId() == getId() && other->getTranslation() == getTranslation() &&
           other->getComment() == getComment() && other->getDefaultText() == getDefaultText() &&
           getSourceLanguage().equals(other->getSourceLanguage()) &&
           getTargetLanguage().equals(other->getTargetLanguage()) && isModified() == other->isModified() &&
           isVisible() == other->isVisible() && isRevisit() == other->isRevisit();
}

bool CTranslationBase::isEmpty() {
    // Only languages stored in the extras count, so an entry that takes its project's languages
    // can still be empty.
    return getTranslation().empty() && getDefaultText().empty() && getComment().empty() && getId().empty() &&
           (!extras || (extras->sourceLanguage.isEmpty() && extras->targetLanguage.isEmpty())) && !isModified() &&
           isVisible() && !isRevisit();
}

bool CTranslationBase::isUntranslated() {
    // An empty entry is not untranslated; otherwise it takes an id and an empty translation.
    if (isEmpty()) return false;
    return !getId().empty() && getTranslation().empty();
}

ITranslationVerifier& CTranslationBase::spellingVerifier() {
    // One verifier, created on first use, serves every entry.
    static const vexa::P<verifier::CVerifierSpellcheck> shared = vexa::makeObject<verifier::CVerifierSpellcheck>();
    return *shared;
}

void CTranslationBase::verify() {
    spellingVerifier().verify(this);
}

// Appends to any display text already present, so offsets start at its current size. Example:
// parts unchanged "The", then a part of another kind "old", with lengths matching their texts:
// "The" spans 0 to 3, a blank gives "The old", and a highlighting is recorded at 4 with length 3.
void CTranslationBase::updateDiff() {
    Extras& own = ensureExtras();
    std::u16string& displayText = own.displayText;
    own.difference = vexa::makeObject<CStringDiff>(vexa::String::fromU16(getDefaultTextBefore()),
                                                   vexa::String::fromU16(getDefaultText()));
    CStringDiff* difference = own.difference.get();
    difference->compute();
    auto position = int32_t(displayText.size());
    const int32_t count = difference->getResultCount();
    for (int32_t i = 0; i < count; ++i) {
        const vexa::P<CStringDiff::CDiffResult> part = difference->getResultAt(i);
        const int32_t kind = part->getKind();
        // A changed part follows the words it replaces without a blank.
        if (kind != CStringDiff::kindChanged && !displayText.empty()) {
            displayText += u' ';
            ++position;
        }
        displayText += part->getText().toU16();
        if (kind != CStringDiff::kindUnchanged) {
            // A kind outside 1 to 3 is recorded as -1.
            const int32_t shownKind = kind >= 1 && kind <= 3 ? kind : -1;
            own.highlightings.push_back(vexa::makeObject<CTextHighlighting>(position, part->getLength(), shownKind));
        }
        // Advances by the part's reported length, so highlighting offsets hold only while that
        // length equals the UTF-16 length of the appended text.
        position += part->getLength();
    }
}

}  // namespace plv::core
