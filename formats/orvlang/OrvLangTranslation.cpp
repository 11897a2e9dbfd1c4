/*
 * Backs each entry of an OrvLang project with two string resources of the document, so editing an
 * entry edits the document directly. When both resources exist, the texts and the visible and
 * revisit flags are read from and written to them. When a resource is missing, getters fall back
 * to the values CTranslationBase holds, and setters create a detached resource on first use. Id
 * and comment come from the target resource, or else the source one, until the entry is given its
 * own. Placeholder work uses the owning COrvLangProject's tools, or a static pair for entries
 * outside such a project, and clone works over cloned resources.
 */
#include "formats/orvlang/OrvLangTranslation.h"

#include "formats/orvlang/OrvLangProject.h"
#include "core/VerifierPlaceholders.h"
#include "formats/resource/StringResource.h"
#include "formats/text/OrvLangPlaceholderCollector.h"
#include "formats/text/PlaceholderCollectorCPP.h"
#include "formats/text/PlaceholderCollectorList.h"

namespace plv::formats::orvlang {

namespace {

using parlavo::resource::IStringResource;

// Made once: the list asks every entry for its flags.
const vexa::String& visibleKey() {
    static const vexa::String key(parlavo::resource::visibleProperty);
    return key;
}

// Same scheme as the visible flag: one key string, built on the first call and reused by every
// entry afterwards.
const vexa::String& revisitKey() {
    static const vexa::String key(parlavo::resource::revisitProperty);
    return key;
}

// The placeholder tools of entries without an OrvLang project. They keep
// nothing of an entry between two calls, so all such entries share them.
struct COwnerlessTools {
    // Declared before verifier on purpose: members are initialized in declaration order, and the
    // verifier is built over this collector, which must already exist at that point.
    vexa::P<core::IPlaceholderCollector> collector = newPlaceholderCollector();
    vexa::P<core::ITranslationVerifier> verifier = newPlaceholderVerifier(collector.get());
};

// Built on the first ownerless lookup and kept until the program ends; entries inside an OrvLang
// project never cause it to be built.
const COwnerlessTools& ownerlessTools() {
    static const COwnerlessTools shared;
    return shared;
}

// Only the two tags en-US and en-GB count. A bare en or en-AU does not, so such target languages
// get no fallback to the default text.
bool isEnglish(const orv_lang::CLanguageID& language) {
    static const orv_lang::CLanguageID us(vexa::String("en-US"), orv_lang::ByLanguageTag);
    static const orv_lang::CLanguageID gb(vexa::String("en-GB"), orv_lang::ByLanguageTag);
    return language.equals(us) || language.equals(gb);
}

// Null in gives null out, so an entry lacking one resource can still be cloned. The clone comes
// back as a plain IResource and is cast back to the string interface.
vexa::P<IStringResource> copyOf(IStringResource* resource) {
    if (!resource) return nullptr;
    vexa::P<parlavo::resource::IResource> copy = resource->clone();
    return vexa::P<IStringResource>(vexa::interfaceCastOrThrow<IStringResource>(copy.get()));
}

}  // namespace

COrvLangTranslation::COrvLangTranslation(COrvLangProject* owner, IStringResource* source, IStringResource* target)
    : CTranslationBase(owner), target(target), source(source) {}

COrvLangTranslation::~COrvLangTranslation() = default;

// From now on getId answers from the entry, not from the resource; the resource's own id in its
// map is left untouched.
void COrvLangTranslation::setId(const std::u16string& text) {
    ownId = true;
    CTranslationBase::setId(text);
}

// Example: an entry whose only resource is a source named menu.open answers menu.open; after
// setId(u"x") it answers x, whatever the resource holds.
std::u16string COrvLangTranslation::getId() {
    if (ownId || !namingResource()) return CTranslationBase::getId();
    return namingResource()->getId().toU16();
}

void COrvLangTranslation::setComment(const std::u16string& text) {
    ownComment = true;
    CTranslationBase::setComment(text);
}

std::u16string COrvLangTranslation::getComment() {
    if (ownComment || !namingResource()) return CTranslationBase::getComment();
    return namingResource()->getComment().toU16();
}

// The text is stored in the base, then written to the target resource. An entry without a target
// resource gets a new empty one here that belongs to no map.
void COrvLangTranslation::setTranslation(const std::u16string& text) {
    CTranslationBase::setTranslation(text);
    getTargetResource()->setString(vexa::String::fromU16(text));
}

// A target resource wins even when its text is empty. Without one, any typed text is returned;
// otherwise, for an en-US or en-GB target, the default text the base holds (not the source
// resource's) is used. Example: nothing typed, target en-GB and base default Open gives Open.
std::u16string COrvLangTranslation::getTranslation() {
    if (target) return target->getString().toU16();
    std::u16string own = CTranslationBase::getTranslation();
    if (own.empty() && isEnglish(getTargetLanguage())) return CTranslationBase::getDefaultText();
    return own;
}

// When source and target are one resource, as in a source-language file, this also changes what
// getTranslation returns.
void COrvLangTranslation::setDefaultText(const std::u16string& text) {
    CTranslationBase::setDefaultText(text);
    getSourceResource()->setString(vexa::String::fromU16(text));
}

std::u16string COrvLangTranslation::getDefaultText() {
    if (source) return source->getString().toU16();
    return CTranslationBase::getDefaultText();
}

orv_lang::CLanguageID COrvLangTranslation::getSourceLanguage() {
    vexa::P<core::IProject> owner = getProject();
    return owner ? owner->getSourceLanguage() : CTranslationBase::getSourceLanguage();
}

// With only one resource the flag stays on the entry and that resource is untouched. Once the
// missing resource is created through setTranslation or setDefaultText, reads switch to the
// resources' properties.
void COrvLangTranslation::setVisible(bool visible) {
    if (!hasBothResources()) return CTranslationBase::setVisible(visible);
    source->getProperties()->setBoolean(visibleKey(), visible);
    target->getProperties()->setBoolean(visibleKey(), visible);
}

// A missing key also reads as visible, so a resource that was never flagged answers true.
bool COrvLangTranslation::isVisible() {
    if (!hasBothResources()) return CTranslationBase::isVisible();
    // Asking must not give every entry of the list a property map.
    return !source->hasProperties() || source->getProperties()->getBoolean(visibleKey(), true);
}

void COrvLangTranslation::setRevisit(bool revisit) {
    if (!hasBothResources()) return CTranslationBase::setRevisit(revisit);
    source->getProperties()->setBoolean(revisitKey(), revisit);
    target->getProperties()->setBoolean(revisitKey(), revisit);
}

// A missing property map or a missing key both read as not marked for revisit.
bool COrvLangTranslation::isRevisit() {
    if (!hasBothResources()) return CTranslationBase::isRevisit();
    return source->hasProperties() && source->getProperties()->getBoolean(revisitKey(), false);
}

// Goes through getTranslation, so an English target with nothing typed counts as translated once
// it falls back to a non-empty default text. An empty target resource does not count.
bool COrvLangTranslation::isTranslated() {
    return !getTranslation().empty();
}

// Placeholders are collected from the default text, not the translation, with the owner's
// collector or the shared one.
core::PlaceholderList COrvLangTranslation::getPlaceholders() {
    return placeholderCollector()->collect(vexa::String::fromU16(getDefaultText()));
}

// owner is null when the project is not a COrvLangProject. setProject below still attaches the
// copy to the same project, so its source language and placeholder tools are found the same way as
// for this entry.
vexa::P<core::ITranslation> COrvLangTranslation::clone() {
    auto* owner = dynamic_cast<COrvLangProject*>(getProject().get());
    vexa::P<IStringResource> sourceCopy = copyOf(source.get());
    // In a file of the source language both texts are one resource; the
    // copy keeps them one.
    vexa::P<IStringResource> targetCopy = target == source ? sourceCopy : copyOf(target.get());
    auto copy = vexa::makeObject<COrvLangTranslation>(owner, sourceCopy.get(), targetCopy.get());
    copy->setProject(getProject().get());
    copy->assign(this);
    return copy;
}

// The base checks run first, then the placeholder verifier of the owner or of the shared pair.
void COrvLangTranslation::verify() {
    CTranslationBase::verify();
    placeholderVerifier()->verify(this);
}

// Each call builds a fresh list: the project keeps one for all its entries, and ownerlessTools
// keeps another.
vexa::P<core::IPlaceholderCollector> newPlaceholderCollector() {
    auto list = vexa::makeObject<placeholders::CPlaceholderCollectorList>();
    list->add(vexa::makeObject<COrvLangPlaceholderCollector>().get());
    list->add(vexa::makeObject<placeholders::CPlaceholderCollectorCPP>().get());
    return list;
}

vexa::P<core::ITranslationVerifier> newPlaceholderVerifier(core::IPlaceholderCollector* collector) {
    return vexa::makeObject<verifier::CVerifierPlaceholders>(collector, COrvLangProject::formatGuid.get());
}

// Looked up through dynamic_cast on every call; a project of any other kind, or no project, falls
// back to the shared pair.
vexa::P<core::IPlaceholderCollector> COrvLangTranslation::placeholderCollector() {
    if (auto* owner = dynamic_cast<COrvLangProject*>(getProject().get())) return owner->getPlaceholderCollector();
    return ownerlessTools().collector;
}

vexa::P<core::ITranslationVerifier> COrvLangTranslation::placeholderVerifier() {
    if (auto* owner = dynamic_cast<COrvLangProject*>(getProject().get())) return owner->getPlaceholderVerifier();
    return ownerlessTools().verifier;
}

// Created lazily and then kept. From then on hasBothResources may be true, which moves the flags
// onto the resources.
vexa::P<IStringResource> COrvLangTranslation::getSourceResource() {
    if (!source) source = vexa::makeObject<parlavo::resource::CStringResource>(vexa::String(), vexa::String(), vexa::String());
    return source;
}

vexa::P<IStringResource> COrvLangTranslation::getTargetResource() {
    if (!target) target = vexa::makeObject<parlavo::resource::CStringResource>(vexa::String(), vexa::String(), vexa::String());
    return target;
}

}  // namespace plv::formats::orvlang
