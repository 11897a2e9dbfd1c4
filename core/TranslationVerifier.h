// A check of one entry that attaches a note for every problem it finds,
// after removing the notes it attached before.
#pragma once

#include "framework/core/Object.h"

namespace plv::core {

class ITranslation;

class ITranslationVerifier : public virtual vexa::IBase {
public:
    virtual void verify(ITranslation* translation) = 0;
    virtual bool isEnabled() = 0;
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace plv::core
