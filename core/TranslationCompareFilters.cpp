/*
 * The New, Changes and Missing filters each run the base visibility test and then compare the two
 * sides of a row. The adapter mirrors a translation filter tree once, at construction. For each
 * question it lends the adapter's include-hidden bit to the wrapped filter and its ancestors, asks
 * with either side, and then gives every filter its own word back.
 */
#include "core/TranslationCompareFilters.h"

#include <array>
#include <vector>

#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::filter {

using vexa::P;

CTranslationCompareFilterNew::CTranslationCompareFilterNew() : CTranslationCompareFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.comparefilter.CTranslationCompareFilterNew.label", "New"));
    setIconFile("16x16_filter_new.png");
}

bool CTranslationCompareFilterNew::matches(const P<core::ITranslation>& first, const P<core::ITranslation>& second) {
    // An entry that only the compared file has is new whatever its state.
    if (!first && second) return true;
    // Example: the project's entry is untranslated and the compared file's is translated, so the
    // row is new, provided it passes the visibility test.
    if (!CTranslationCompareFilterBase::matches(first, second) || !first || !second) return false;
    return first->getTranslation().empty() && !second->getTranslation().empty();
}

CTranslationCompareFilterChanges::CTranslationCompareFilterChanges() : CTranslationCompareFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.comparefilter.CTranslationCompareFilterChanges.label", "Changes"));
    setIconFile("16x16_filter_changes.png");
}

bool CTranslationCompareFilterChanges::matches(const P<core::ITranslation>& first,
                                               const P<core::ITranslation>& second) {
    if (!CTranslationCompareFilterBase::matches(first, second) || !first || !second) return false;
    // Any one of the five fields differing is enough, so a row whose only difference is the
    // revisit mark still counts as changed.
    return first->getTranslation() != second->getTranslation() || first->getDefaultText() != second->getDefaultText() ||
           first->getComment() != second->getComment() || first->isRevisit() != second->isRevisit() ||
           first->getId() != second->getId();
}

CTranslationCompareFilterMissing::CTranslationCompareFilterMissing() : CTranslationCompareFilterBase(kind.get()) {
    setLabel(vexa::localizeWx("plv.comparefilter.CTranslationCompareFilterMissing.label", "Missing"));
    setIconFile("16x16_filter_missing.png");
}

bool CTranslationCompareFilterMissing::matches(const P<core::ITranslation>& first,
                                               const P<core::ITranslation>& second) {
    // A row with both sides present never matches here; a one-sided row must pass the visibility
    // test first.
    if (!CTranslationCompareFilterBase::matches(first, second)) return false;
    return !first || !second;
}

// The GUID, label and icon pointer are copied once, and each child is wrapped recursively by its
// own adapter.
CTranslationCompareFilterOR::CTranslationCompareFilterOR(const P<core::ITranslationFilter>& wrapped)
    : wrapped(wrapped) {
    setGUID(wrapped->getGUID());
    setLabel(wrapped->getLabel());
    setIcon(wrapped->getIcon());
    for (int32_t i = 0; i < wrapped->getChildCount(); ++i)
        appendChild(vexa::makeObject<CTranslationCompareFilterOR>(wrapped->getChild(i)));
}

CTranslationCompareFilterOR::~CTranslationCompareFilterOR() = default;

namespace {

constexpr uint32_t includeHidden = core::ITranslationFilter::includeHidden;

// Lends the adapter's include-hidden bit to the wrapped filter and to every
// ancestor it asks, for the time of one question, and gives each its own
// word back afterwards. Everything runs on the GUI thread, so nothing else
// sees the lent words. The usual tree is a few levels deep: no allocation.
class CLentHiddenBit {
public:
    // Walks from the filter up through getParent to the root. Only filters whose bit differs are
    // changed and remembered, and their other bits are kept. Example: with adapter word 1, wrapped
    // word 0 and parent word 3, the wrapped filter is set to 1 and the parent is left untouched.
    CLentHiddenBit(core::ITranslationFilter* filter, uint32_t adapterFlags) {
        uint32_t bit = adapterFlags & includeHidden;
        for (P<core::ITranslationFilter> at = filter; at; at = at->getParent()) {
            uint32_t own = at->getFlags();
            if ((own & includeHidden) == bit) continue;
            remember(at, own);
            at->setFlags((own & ~includeHidden) | bit);
        }
    }
    ~CLentHiddenBit() {
        // Words are given back in the reverse order of lending, ending with the filter nearest the
        // root.
        for (size_t i = count; i-- > 0;) {
            // Entries past the first eight live in the overflow vector at index i - 8.
            Saved& saved = i < inline_.size() ? inline_[i] : overflow[i - inline_.size()];
            saved.filter->setFlags(saved.flags);
        }
    }
    CLentHiddenBit(const CLentHiddenBit&) = delete;
    CLentHiddenBit& operator=(const CLentHiddenBit&) = delete;

private:
    struct Saved {
        P<core::ITranslationFilter> filter;
        uint32_t flags = 0;
    };
    // The first eight saved words fill the array; only deeper trees reach the vector.
    void remember(const P<core::ITranslationFilter>& filter, uint32_t flags) {
        if (count < inline_.size())
            inline_[count] = {filter, flags};
        else
            overflow.push_back({filter, flags});
        ++count;
    }

    std::array<Saved, 8> inline_;
    std::vector<Saved> overflow;
    size_t count = 0;
};

}  // namespace

bool CTranslationCompareFilterOR::matches(const P<core::ITranslation>& first, const P<core::ITranslation>& second) {
    if (!CTranslationCompareFilterBase::matches(first, second)) return false;
    // The lent bit stays in place while both questions run and is given back when lent goes out of
    // scope at return.
    CLentHiddenBit lent(wrapped.get(), getFlags());
    return wrapped->matches(first) || wrapped->matches(second);
}

}  // namespace plv::filter
