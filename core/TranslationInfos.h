// The notes that commands and verifiers attach to entries, and the origins
// of the notes that commands attach.
#pragma once

#include "core/GuidConstant.h"
#include "core/TranslationInfoBase.h"

namespace plv::translationinfo {

// Origins of the information notes left by commands; the filters Replaced,
// Imported and Translated duplicates select entries by them.
inline constinit core::CGuidConstant originReplaced{"78515F71-9F9B-4186-B96F-3B49E28DF98E"};
inline constinit core::CGuidConstant originImported{"9AC9C6B7-EF87-41a6-899F-4348A0B784EB"};
inline constinit core::CGuidConstant originDuplicate{"92E94DBF-A7B6-4cda-9278-35B5529C8640"};

// What a command did to the entry (replaced, imported, filled from a duplicate).
class CTranslationInfoInformation : public CTranslationInfoBase {
public:
    static inline constinit core::CGuidConstant kind{"3BEBA0B7-B63B-4eea-A4DD-E8A06D962253"};

    CTranslationInfoInformation(const vexa::String& text, const vexa::P<vexa::IGUID>& origin);
    wxBitmap* getIcon() override;
    vexa::P<core::ITranslationInfo> clone() override;
};

// Stands for the entry's revisit flag: the entry adds one when the flag is
// set and removes all of them when it is cleared.
class CTranslationInfoRevisit : public CTranslationInfoBase {
public:
    static inline constinit core::CGuidConstant kind{"2D1CA407-AF55-497e-9DA8-510C580C8FEB"};

    CTranslationInfoRevisit();
    wxBitmap* getIcon() override;
    vexa::P<core::ITranslationInfo> clone() override;
};

class CTranslationInfoWarning : public CTranslationInfoBase {
public:
    static inline constinit core::CGuidConstant kind{"46ECB661-33F0-440f-8010-1DDA4C7451ED"};

    CTranslationInfoWarning(const vexa::String& text, const vexa::P<vexa::IGUID>& origin);
    wxBitmap* getIcon() override;
    vexa::P<core::ITranslationInfo> clone() override;
};

class CTranslationInfoError : public CTranslationInfoBase {
public:
    static inline constinit core::CGuidConstant kind{"FD3467EA-603B-4344-B804-20A06B11B750"};

    CTranslationInfoError(const vexa::String& text, const vexa::P<vexa::IGUID>& origin);
    wxBitmap* getIcon() override;
    vexa::P<core::ITranslationInfo> clone() override;
};

}  // namespace plv::translationinfo
