// Reports the placeholders of the default text that the translation lacks:
// an error for a placeholder of kind 0, a warning for any other kind.
#pragma once

#include "core/VerifierBase.h"
#include "formats/text/IPlaceholderCollector.h"
#include "framework/core/GUID.h"

namespace plv::verifier {

class CVerifierPlaceholders : public CVerifierBase {
public:
    // `origin` marks the notes this verifier attaches and removes; without
    // one, it removes every warning and error of the entry.
    CVerifierPlaceholders(const vexa::P<core::IPlaceholderCollector>& collector, const vexa::P<vexa::IGUID>& origin);

    void verify(core::ITranslation* translation) override;

private:
    vexa::P<vexa::IGUID> origin;
    vexa::P<core::IPlaceholderCollector> collector;
};

}  // namespace plv::verifier
