/*
 * Implements Marbolt translations. Each translation takes its placeholder collector and verifier
 * from the owning project, or builds its own pair when it has no owner. The default text falls
 * back to the translation for en-US and en-GB targets. Placeholders are always collected from the
 * stored default text, and verification runs the base checks before the placeholder verifier. The
 * regex pattern is a function-local static, built on first use and shared by every collector.
 */
#include "formats/marbolt/MarboltTranslation.h"

#include "core/VerifierPlaceholders.h"
#include "formats/marbolt/MarboltProject.h"

namespace plv::formats::marbolt {

namespace {

// Only en-US and en-GB count as English here, so any other English tag keeps its empty stored
// default.
bool isEnglish(const orv_lang::CLanguageID& language) {
    static const orv_lang::CLanguageID us(vexa::String("en-US"), orv_lang::ByLanguageTag);
    static const orv_lang::CLanguageID gb(vexa::String("en-GB"), orv_lang::ByLanguageTag);
    return language.equals(us) || language.equals(gb);
}

}  // namespace

const placeholders::CPlaceholderPattern& CMarboltPlaceholderCollector::pattern() {
    // Matches a percent sign followed by exactly one of s, d or f. In "%s of %d at %f, not %i or
    // 100%" it finds three placeholders; "%i" and the trailing "%" give none.
    static const placeholders::CPlaceholderPattern shared(u"%[sdf]");
    return shared;
}

CMarboltPlaceholderCollector::CMarboltPlaceholderCollector()
    : placeholders::CPlaceholderCollectorRegEx(pattern(), kind) {}

CMarboltTranslation::CMarboltTranslation(CMarboltProject* owner) : CTranslationBase(owner) {
    // With an owner, all its translations share one collector and one verifier instead of each
    // building a pair.
    if (owner) {
        collector = owner->getPlaceholderCollector();
        verifier = owner->getPlaceholderVerifier();
    } else {
        collector = newMarboltPlaceholderCollector();
        // The collector is stored first, and the verifier gets its raw pointer. The member keeps
        // that collector alive as long as this translation.
        verifier = newMarboltPlaceholderVerifier(collector.get());
    }
}

CMarboltTranslation::~CMarboltTranslation() = default;

std::u16string CMarboltTranslation::getDefaultText() {
    std::u16string stored = CTranslationBase::getDefaultText();
    // Only an empty stored default on an English target falls back. A lone en-US file with
    // "K=Hello" therefore shows "Hello" as the default.
    if (stored.empty() && isEnglish(getTargetLanguage())) return getTranslation();
    return stored;
}

core::PlaceholderList CMarboltTranslation::getPlaceholders() {
    return collector->collect(vexa::String::fromU16(CTranslationBase::getDefaultText()));
}

vexa::P<core::ITranslation> CMarboltTranslation::clone() {
    // The cast gives null for a project that is no CMarboltProject, and the copy then builds its
    // own collector and verifier.
    auto* owner = dynamic_cast<CMarboltProject*>(getProject().get());
    auto copy = vexa::makeObject<CMarboltTranslation>(owner);
    copy->setProject(getProject().get());
    copy->assign(this);
    return copy;
}

void CMarboltTranslation::verify() {
    // Spelling checks from the base run before the Marbolt placeholder check.
    CTranslationBase::verify();
    verifier->verify(this);
}

vexa::P<core::IPlaceholderCollector> newMarboltPlaceholderCollector() {
    return vexa::makeObject<CMarboltPlaceholderCollector>();
}

vexa::P<core::ITranslationVerifier> newMarboltPlaceholderVerifier(core::IPlaceholderCollector* collector) {
    // The verifier is tagged with the Marbolt format GUID.
    return vexa::makeObject<verifier::CVerifierPlaceholders>(collector, CMarboltProject::formatGuid.get());
}

}  // namespace plv::formats::marbolt
