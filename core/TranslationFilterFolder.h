// A folder of the filter tree: groups filters and accepts no entry itself.
#pragma once

#include "core/GuidConstant.h"
#include "core/TranslationFilterBase.h"

namespace plv::filter {

class CTranslationFilterFolder : public CTranslationFilterBase {
public:
    // The kind of every folder. Any filter of this kind counts as a folder
    // when a child asks its ancestors.
    static inline constinit core::CGuidConstant kind{"6D9BA7B4-CA99-4769-93C2-FC365EEA12BB"};

    // `identifier` names this folder among the project's folders (a new empty
    // GUID when null); it is not the folder's kind.
    CTranslationFilterFolder(const wxString& label, const vexa::P<vexa::IGUID>& identifier);
    ~CTranslationFilterFolder() override;

    bool matches(const vexa::P<core::ITranslation>& translation) override;

private:
    vexa::P<vexa::IGUID> identifier;
};

}  // namespace plv::filter
