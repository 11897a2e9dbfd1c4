// The filters of a project's "Default" and "Issues" folders: each tests one
// property of an entry after the default matching.
#pragma once

#include "core/GuidConstant.h"
#include "core/TranslationFilterBase.h"

namespace plv::filter {

class CTranslationFilterAll : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"1AC01FC7-1BEF-470c-8F8E-12E475F2C88B"};
    CTranslationFilterAll();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

class CTranslationFilterTranslated : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"24F1E102-D4F4-45ef-B7D1-E056A3AE865E"};
    CTranslationFilterTranslated();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

// Hidden entries never count as untranslated, whatever the flag word says.
class CTranslationFilterUntranslated : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"6F5770F7-ED43-468f-9AEA-93D103A13D26"};
    CTranslationFilterUntranslated();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

class CTranslationFilterModified : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"62A1EB2F-C0D6-4abc-BC27-7B0ACE909CB7"};
    CTranslationFilterModified();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

// Entries taken over from a compared file.
class CTranslationFilterImported : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"397D55AD-9ADA-4d7c-BCC6-813CB9103346"};
    CTranslationFilterImported();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

// Entries changed by search and replace.
class CTranslationFilterReplaced : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"2181B800-3F36-4103-8428-E2EF8DDA3B7C"};
    CTranslationFilterReplaced();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

// Entries that the duplicate tool filled; the filter compares no texts.
class CTranslationFilterDuplicate : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"BEBA6828-0911-4b86-A6E8-6F269F2A9E96"};
    CTranslationFilterDuplicate();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

class CTranslationFilterError : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"F73673A5-B82C-4422-8645-D18757B68611"};
    CTranslationFilterError();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

class CTranslationFilterWarning : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"D53FBF62-0BA1-42d1-9181-848BB349599F"};
    CTranslationFilterWarning();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

// Entries without an identifier or without a default text.
class CTranslationFilterIncomplete : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"316CBDEE-401C-4b11-9C45-75E511A068C1"};
    CTranslationFilterIncomplete();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

class CTranslationFilterMisspelling : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"2761C7CD-B256-4cdb-9152-E1D94FFDC4E3"};
    CTranslationFilterMisspelling();
    bool matches(const vexa::P<core::ITranslation>& translation) override;
};

}  // namespace plv::filter
