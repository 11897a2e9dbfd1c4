// The collectors' common part: the list kept from the last collect, and the
// search of one regular expression over a text that the concrete collectors
// share.
#pragma once

#include <memory>

#include "formats/text/IPlaceholderCollector.h"
#include "framework/core/RegExp.h"

namespace plv::placeholders {

class CPlaceholderCollectorBase : public vexa::CObject, public virtual core::IPlaceholderCollector {
public:
    int32_t getCount() override;
    vexa::P<core::IPlaceholder> getAt(int32_t index) override;
    core::PlaceholderList getAll() override;

protected:
    struct RegExRelease {
        void operator()(regex::IRegEx* regex) const { regex->release(); }
    };
    using RegExPtr = std::unique_ptr<regex::IRegEx, RegExRelease>;

    // A compiled expression; one that does not compile finds nothing.
    static RegExPtr compilePattern(const char16_t* pattern, uint32_t options);
    // Every whole match, left to right and without overlap, as placeholders
    // of the kind.
    static core::PlaceholderList findAll(regex::IRegEx* regex, const vexa::String& text, int32_t kind);

    core::PlaceholderList results;
};

// A collector of one pattern that keeps what its last collect found.
class CPlaceholderCollectorRegEx : public CPlaceholderCollectorBase {
public:
    CPlaceholderCollectorRegEx(const char16_t* pattern, int32_t kind);

    core::PlaceholderList collect(const vexa::String& text) override;

private:
    RegExPtr regex;
    int32_t kind;
};

}  // namespace plv::placeholders
