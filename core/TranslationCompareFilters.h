// The comparison filters of the comparison dialog's "Compare" node, and the
// adapter that lifts a project's translation filter into the comparison tree.
#pragma once

#include "core/GuidConstant.h"
#include "core/TranslationCompareFilterBase.h"

namespace plv::filter {

// Rows whose entry is new in the compared file, or translated there only.
class CTranslationCompareFilterNew : public CTranslationCompareFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"FB021898-7C5D-4897-9AF9-F3808FF2CB5B"};
    CTranslationCompareFilterNew();
    bool matches(const vexa::P<core::ITranslation>& first, const vexa::P<core::ITranslation>& second) override;
};

// Rows present on both sides whose entries differ.
class CTranslationCompareFilterChanges : public CTranslationCompareFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"80F1FC54-81A7-4019-A679-FE563BFB6DAC"};
    CTranslationCompareFilterChanges();
    bool matches(const vexa::P<core::ITranslation>& first, const vexa::P<core::ITranslation>& second) override;
};

// Rows present on one side only.
class CTranslationCompareFilterMissing : public CTranslationCompareFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"35D51B81-455A-47f3-9C47-CA4B787250A0"};
    CTranslationCompareFilterMissing();
    bool matches(const vexa::P<core::ITranslation>& first, const vexa::P<core::ITranslation>& second) override;
};

// A translation filter (folders included) and its subtree as seen at
// construction, asked with either side of the row. The adapter keeps its own
// flag word: the wrapped filter is the project's own object, shown in the
// main window too, so "include hidden" ticked in the comparison must not
// change it there.
class CTranslationCompareFilterOR : public CTranslationCompareFilterBase {
public:
    // `wrapped` must not be null.
    explicit CTranslationCompareFilterOR(const vexa::P<core::ITranslationFilter>& wrapped);
    ~CTranslationCompareFilterOR() override;

    bool matches(const vexa::P<core::ITranslation>& first, const vexa::P<core::ITranslation>& second) override;

private:
    vexa::P<core::ITranslationFilter> wrapped;
};

}  // namespace plv::filter
