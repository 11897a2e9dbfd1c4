/*
 * Implements the data shared by all notes: the constructors store the text, kind, origin and shown
 * flag, replacing a null kind or origin with a new empty GUID, and the getters return what was
 * stored. Subclasses supply the icon and the clone.
 */
#include "core/TranslationInfoBase.h"

#include "core/EmptyGuid.h"
#include "framework/core/Create.h"

namespace plv::translationinfo {

using vexa::P;

namespace {

// Returns a set GUID unchanged and otherwise creates a new empty GUID object, so the kind and
// origin getters always have an object to return.
P<vexa::IGUID> orEmpty(const P<vexa::IGUID>& guid) {
    if (guid) return guid;
    P<vexa::IGUID> empty;
    vexa::createObjectAs<core::CEmptyGuid>(empty);
    return empty;
}

}  // namespace

CTranslationInfoBase::CTranslationInfoBase(const vexa::String& text, const P<vexa::IGUID>& kind,
                                           const P<vexa::IGUID>& origin, bool shown)
    : text(text), kind(orEmpty(kind)), origin(orEmpty(origin)), shown(shown) {}

CTranslationInfoBase::CTranslationInfoBase(const P<vexa::IGUID>& kind, const P<vexa::IGUID>& origin)
    : CTranslationInfoBase(vexa::String(), kind, origin, false) {}

CTranslationInfoBase::~CTranslationInfoBase() = default;

vexa::String CTranslationInfoBase::getText() { return text; }

P<vexa::IGUID> CTranslationInfoBase::getKindGUID() { return kind; }

P<vexa::IGUID> CTranslationInfoBase::getOriginGUID() { return origin; }

bool CTranslationInfoBase::isShown() { return shown; }

}  // namespace plv::translationinfo
