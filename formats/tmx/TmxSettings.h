// What the TMX project asks the user while it loads a file: which of the
// file's languages is the source and which language and country the target.
// The project reaches the question only through this interface, so that the
// format runs without a window; the application's answer is the settings
// dialog.
#pragma once

#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::formats::tmx {

class ITmxSettings : public virtual vexa::IBase {
public:
    // The choice offered is `languages` (the file's, in order) with
    // `preselected` chosen when it is among them. False when the user
    // cancelled; source and target are then unchanged.
    virtual bool askLanguages(const std::vector<orv_lang::CLanguageID>& languages,
                              const orv_lang::CLanguageID& preselected, orv_lang::CLanguageID& source,
                              orv_lang::CLanguageID& target) = 0;
};

}  // namespace plv::formats::tmx

// The settings dialog, unless a test puts its own answer in place.
template <>
struct vexa::Creator<plv::formats::tmx::ITmxSettings> {
    using Type = plv::formats::tmx::ITmxSettings;
    static P<Type>& create(P<Type>& out);
};
