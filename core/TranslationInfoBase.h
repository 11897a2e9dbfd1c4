// The common part of all notes: text, kind, origin and whether it is shown.
#pragma once

#include "core/TranslationInfo.h"

namespace plv::translationinfo {

class CTranslationInfoBase : public vexa::CObject, public virtual core::ITranslationInfo {
public:
    // A null kind or origin becomes a new empty GUID, which equals no GUID.
    CTranslationInfoBase(const vexa::String& text, const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin,
                         bool shown);
    // An empty text, not shown.
    CTranslationInfoBase(const vexa::P<vexa::IGUID>& kind, const vexa::P<vexa::IGUID>& origin);
    ~CTranslationInfoBase() override;

    vexa::String getText() override;
    vexa::P<vexa::IGUID> getKindGUID() override;
    vexa::P<vexa::IGUID> getOriginGUID() override;
    bool isShown() override;

protected:
    void setText(const vexa::String& newText) { text = newText; }

private:
    vexa::String text;
    vexa::P<vexa::IGUID> kind;
    vexa::P<vexa::IGUID> origin;
    bool shown;
};

}  // namespace plv::translationinfo
