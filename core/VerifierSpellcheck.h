// Reports the misspelt words of the translation and, when the setting
// "/spellcheck/spell_check_default_text" asks for it, of the default text.
#pragma once

#include "core/VerifierBase.h"
#include "core/WordExtractor.h"

namespace plv::verifier {

class CVerifierSpellcheck : public CVerifierBase {
public:
    CVerifierSpellcheck();

    void verify(core::ITranslation* translation) override;

private:
    vexa::P<components::CWordExtractor> wordExtractor;
};

}  // namespace plv::verifier
