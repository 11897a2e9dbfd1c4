// The note for a word that the spell checker does not know.
#pragma once

#include <cstdint>

#include <string>

#include "core/GuidConstant.h"
#include "core/TranslationInfoBase.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::core {
class ITranslation;
}

namespace plv::verifier {

class CTranslationInfoMisspelling : public translationinfo::CTranslationInfoBase {
public:
    static inline constinit core::CGuidConstant kind{"795061C2-C33D-4e96-808F-F4F50F6F3B08"};

    // `start` and `length` place the word in the checked text; `entry` is the
    // entry the note belongs to (not counted: the entry owns its notes).
    CTranslationInfoMisspelling(const orv_lang::CLanguageID& language, const std::u16string& word, int32_t start,
                                int32_t length, core::ITranslation* entry, bool inTranslation);

    wxBitmap* getIcon() override;
    vexa::P<core::ITranslationInfo> clone() override;

    int32_t getStart() const { return start; }
    int32_t getLength() const { return length; }
    // False when the word lies in the default text.
    bool isInTranslation() const { return inTranslation; }
    // The entry the note was made for; null for a clone.
    core::ITranslation* getEntry() const { return entry; }

private:
    std::u16string word;
    orv_lang::CLanguageID language;
    int32_t start;
    int32_t length;
    bool inTranslation;
    core::ITranslation* entry;
};

}  // namespace plv::verifier
