/*
 * Keeps the last collect's list in results for the indexed getters. The pattern collector replaces
 * that list on each collect, so getAt and getAll describe only the latest text.
 */
#include "formats/text/PlaceholderCollectorBase.h"

#include "framework/core/Errors.h"

namespace plv::placeholders {

int32_t CPlaceholderCollectorBase::getCount() {
    return int32_t(results.size());
}

vexa::P<core::IPlaceholder> CPlaceholderCollectorBase::getAt(int32_t index) {
    if (index < 0 || size_t(index) >= results.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CPlaceholderCollectorBase::getAt"), this);
    return results[size_t(index)];
}

core::PlaceholderList CPlaceholderCollectorBase::getAll() {
    return results;
}

CPlaceholderCollectorRegEx::CPlaceholderCollectorRegEx(const CPlaceholderPattern& pattern, int32_t kind)
    : pattern(pattern), kind(kind) {}

core::PlaceholderList CPlaceholderCollectorRegEx::collect(const vexa::String& text) {
    // results is overwritten, not appended to; an empty text or a pattern that failed to compile
    // leaves it empty.
    results = pattern.findAll(text, kind);
    return results;
}

}  // namespace plv::placeholders
