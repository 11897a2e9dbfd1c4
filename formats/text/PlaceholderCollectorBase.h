// The collectors' common part: the list kept from the last collect, and the
// collector of one shared compiled pattern.
#pragma once

#include "formats/text/IPlaceholderCollector.h"
#include "formats/text/PlaceholderPattern.h"

namespace plv::placeholders {

class CPlaceholderCollectorBase : public vexa::CObject, public virtual core::IPlaceholderCollector {
public:
    int32_t getCount() override;
    vexa::P<core::IPlaceholder> getAt(int32_t index) override;
    core::PlaceholderList getAll() override;

protected:
    core::PlaceholderList results;
};

// A collector of one pattern that keeps what its last collect found. Every
// entry of a file owns collectors, so the pattern is compiled once per kind
// and shared: making a collector costs no compile.
class CPlaceholderCollectorRegEx : public CPlaceholderCollectorBase {
public:
    // The pattern must outlive the collector (a shared one of its kind).
    CPlaceholderCollectorRegEx(const CPlaceholderPattern& pattern, int32_t kind);

    core::PlaceholderList collect(const vexa::String& text) override;

private:
    const CPlaceholderPattern& pattern;
    int32_t kind;
};

}  // namespace plv::placeholders
