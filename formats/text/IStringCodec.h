// Escaping of texts for line-oriented language files: the text as the editor
// holds it (real line breaks, tabs, quotation marks) and the form in which a
// file stores it.
#pragma once

#include <wx/string.h>

#include "framework/core/Object.h"

namespace plv::core {

class IStringCodec : public virtual vexa::IBase {
public:
    // The display name, in the user-interface language where it is localised.
    virtual wxString getName() = 0;
    // The codec's GUID text; callers compare it exactly, letter case included.
    virtual wxString getId() = 0;
    // One line telling the rules; empty for the codec that changes nothing.
    virtual wxString getDescription() = 0;
    // Never fail: what a codec does not recognise is copied unchanged.
    virtual wxString encode(const wxString& text) = 0;
    virtual wxString decode(const wxString& text) = 0;
};

}  // namespace plv::core
