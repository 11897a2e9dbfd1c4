// The TMX tests' answer to the settings question, and reading files back.
#pragma once

#include <string>
#include <vector>

#include "formats/tmx/TmxSettings.h"

namespace plv::formats::tmx::test {

// "de-DE" or "de".
inline orv_lang::CLanguageID tag(const char* text) {
    bool pair = std::string(text).find('-') != std::string::npos;
    return orv_lang::CLanguageID(vexa::String(text), pair ? orv_lang::ByLanguageTag : orv_lang::ByISO639_1);
}

// Answers with fixed languages, or cancels; records what it was offered.
class CFixedSettings : public vexa::CObject, public virtual ITmxSettings {
public:
    CFixedSettings(const char* source, const char* target) : source(tag(source)), target(tag(target)) {}

    bool askLanguages(const std::vector<orv_lang::CLanguageID>& languages, const orv_lang::CLanguageID& preselected,
                      orv_lang::CLanguageID& chosenSource, orv_lang::CLanguageID& chosenTarget) override {
        ++asked;
        offered = languages;
        this->preselected = preselected;
        if (cancel) return false;
        chosenSource = source;
        chosenTarget = target;
        return true;
    }

    orv_lang::CLanguageID source, target;
    bool cancel = false;
    int asked = 0;
    std::vector<orv_lang::CLanguageID> offered;
    orv_lang::CLanguageID preselected;
};

}  // namespace plv::formats::tmx::test
