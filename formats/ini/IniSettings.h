// What the INI format asks before it reads or writes a file, and the narrow
// seam through which it asks: the settings dialog in the program, a fixed
// answer in the tests.
#pragma once

#include <wx/string.h>

#include "formats/text/IStringCodec.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::formats::inifile {

struct SIniSettings {
    // One of the pattern texts of CIniFileProject.
    wxString pattern;
    // Put around values (and source-text keys): empty, "'" or a double quote.
    wxString quote;
    // Null: texts are taken as they are.
    vexa::P<core::IStringCodec> codec;
};

class IIniSettingsSource : public virtual vexa::IBase {
public:
    // False when the user cancelled.
    virtual bool askSettings(SIniSettings& settings) = 0;
};

}  // namespace plv::formats::inifile

namespace vexa {

// No source until the program installs its settings dialog at start-up
// (registerIniFileFormatWithDialog); tests put their own answer in place.
template <>
struct Creator<plv::formats::inifile::IIniSettingsSource> {
    using Type = plv::formats::inifile::IIniSettingsSource;
    static P<Type>& create(P<Type>& out) {
        out = nullptr;
        return out;
    }
};

}  // namespace vexa
