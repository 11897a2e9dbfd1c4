// A note attached to an entry: an error, a warning, a misspelt word, a
// reminder to revisit it, or what a command did to it.
#pragma once

#include "framework/core/GUID.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"

class wxBitmap;

namespace plv::core {

class ITranslationInfo : public virtual vexa::IBase {
public:
    virtual vexa::String getText() = 0;
    // What sort of note it is; never null.
    virtual vexa::P<vexa::IGUID> getKindGUID() = 0;
    // Who attached it; the empty GUID when nobody said. Never null.
    virtual vexa::P<vexa::IGUID> getOriginGUID() = 0;
    // Owned by the skin images; null when the image is missing.
    virtual wxBitmap* getIcon() = 0;
    // Whether the translation list draws the note as a line under the entry.
    virtual bool isShown() = 0;
    // A new note of the same class with the same data.
    virtual vexa::P<ITranslationInfo> clone() = 0;
};

}  // namespace plv::core
