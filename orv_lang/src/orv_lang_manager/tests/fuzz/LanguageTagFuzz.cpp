// Arbitrary UTF-8 as a language tag and as the text of a language id in each
// of its forms, and as a file name that may carry a language. Nothing here
// raises: every text gives a tag and an id, valid or not.
#include <string>

#include "orv_lang/src/orv_lang_manager/LanguageID.h"
#include "orv_lang/src/orv_lang_manager/LanguageTag.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(LanguageTag) {
    using namespace orv_lang;
    vexa::String text = vexa::String::fromUTF8Text(data, int32_t(size));
    CLanguageTag tag(text);
    for (int32_t i = 0; i < tag.getPartCount(); ++i) (void)tag.getPart(i).toUTF8();
    (void)tag.countMatchingParts(CLanguageTag(vexa::String("de-DE")));

    for (int32_t mode = ByLanguageName; mode <= ByLanguageTag; ++mode) {
        CLanguageID id(text, ELanguageIDSource(mode));
        (void)id.getLCID();
        (void)id.hasLanguageCode();
        // An id's own text always makes an id again.
        (void)CLanguageID(id.toString(), ByLanguageTag).toString();
    }
    if (size >= 4) {
        int32_t number = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                 uint32_t(data[3]) << 24);
        (void)CLanguageID(number, ByLCID).toString();
        (void)CLanguageID(number & 0x3FF, number >> 10, ByLangID).toString();
    }
    (void)CLanguageID::fromFileName(text).toString();
}
