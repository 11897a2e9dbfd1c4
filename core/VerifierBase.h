// The enabled flag shared by the verifiers. The flag is the callers' to
// consult: verifying never looks at it.
#pragma once

#include "core/TranslationVerifier.h"

namespace plv::verifier {

class CVerifierBase : public vexa::CObject, public virtual core::ITranslationVerifier {
public:
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

private:
    bool enabled = true;
};

}  // namespace plv::verifier
