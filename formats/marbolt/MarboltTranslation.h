// One text of a Marbolt entry line, and the placeholders of Marbolt texts.
#pragma once

#include "core/TranslationVerifier.h"
#include "formats/core/TranslationBase.h"
#include "formats/text/PlaceholderCollectorBase.h"

namespace plv::formats::marbolt {

class CMarboltProject;

// "%s", "%d" and "%f"; neither "%i" nor a doubled percent sign.
class CMarboltPlaceholderCollector : public placeholders::CPlaceholderCollectorRegEx {
public:
    static constexpr int32_t kind = 0;
    // Compiled on first use, shared by every collector of this kind.
    static const placeholders::CPlaceholderPattern& pattern();

    CMarboltPlaceholderCollector();
};

class CMarboltTranslation : public core::CTranslationBase {
public:
    // The collector and verifier are the owner's, shared by all its entries
    // (an entry without owner makes its own).
    explicit CMarboltTranslation(CMarboltProject* owner);
    ~CMarboltTranslation() override;

    // An English file has no default texts of its own: where the stored one
    // is empty, its translation stands in (for en-US and en-GB).
    std::u16string getDefaultText() override;
    // Of the stored default text, not the stand-in.
    core::PlaceholderList getPlaceholders() override;
    vexa::P<core::ITranslation> clone() override;
    // Spelling, then the placeholders of the default text.
    void verify() override;

private:
    vexa::P<core::IPlaceholderCollector> collector;
    vexa::P<core::ITranslationVerifier> verifier;
};

vexa::P<core::IPlaceholderCollector> newMarboltPlaceholderCollector();
vexa::P<core::ITranslationVerifier> newMarboltPlaceholderVerifier(core::IPlaceholderCollector* collector);

}  // namespace plv::formats::marbolt
