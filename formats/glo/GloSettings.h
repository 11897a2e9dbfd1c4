// What the GLO format asks: which column is the source, which the target (a
// column of the file or a new one) and how cells are escaped. It asks through
// this seam only, so the format runs without a window; the program's answer
// is the settings dialog.
#pragma once

#include <vector>

#include "formats/text/IStringCodec.h"
#include "framework/core/GlobalObjFactory.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::formats::glofile {

struct SGloSettings {
    orv_lang::CLanguageID source;
    orv_lang::CLanguageID target;
    vexa::P<core::IStringCodec> codec;
};

class IGloSettingsSource : public virtual vexa::IBase {
public:
    // The choice offered is the file's languages, in column order. False when
    // the user cancelled.
    virtual bool askSettings(const std::vector<orv_lang::CLanguageID>& languages, SGloSettings& settings) = 0;
    // The escaping alone, for a save that has none yet. False when cancelled.
    virtual bool askCodec(vexa::P<core::IStringCodec>& codec) = 0;
};

}  // namespace plv::formats::glofile

namespace vexa {

// No source until the program installs its settings dialog at start-up
// (registerGloFileFormatWithDialog); tests put their own answer in place.
template <>
struct Creator<plv::formats::glofile::IGloSettingsSource> {
    using Type = plv::formats::glofile::IGloSettingsSource;
    static P<Type>& create(P<Type>& out) {
        out = nullptr;
        return out;
    }
};

}  // namespace vexa
