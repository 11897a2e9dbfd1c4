/*
 * A folder filter takes the shared folder kind, so children asking their ancestors pass over it,
 * and it accepts no entry itself; a null identifier becomes a new empty GUID.
 */
#include "core/TranslationFilterFolder.h"

#include "core/EmptyGuid.h"
#include "framework/core/Create.h"

namespace plv::filter {

CTranslationFilterFolder::CTranslationFilterFolder(const wxString& label, const vexa::P<vexa::IGUID>& identifier)
    : CTranslationFilterBase(kind.get()), identifier(identifier) {
    if (!this->identifier) vexa::createObjectAs<core::CEmptyGuid>(this->identifier);
    setLabel(label);
    setIconFile("16x16_filter_folder.png");
}

CTranslationFilterFolder::~CTranslationFilterFolder() = default;

bool CTranslationFilterFolder::matches(const vexa::P<core::ITranslation>&) { return false; }

}  // namespace plv::filter
