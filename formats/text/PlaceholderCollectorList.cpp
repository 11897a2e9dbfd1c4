#include "formats/text/PlaceholderCollectorList.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace plv::placeholders {

void CPlaceholderCollectorList::add(core::IPlaceholderCollector* collector) {
    collectors.emplace_back(collector);
}

core::PlaceholderList CPlaceholderCollectorList::collect(const vexa::String& text) {
    core::PlaceholderList merged;
    // The union of the closed ranges [start, start + length] taken so far, as
    // disjoint ranges by start: a start is looked up in logarithmic time, so a
    // text full of percent signs stays cheap.
    std::map<int64_t, int64_t> taken;
    auto covered = [&](int64_t start) {
        auto it = taken.upper_bound(start);
        return it != taken.begin() && start <= std::prev(it)->second;
    };
    auto take = [&](int64_t start, int64_t end) {
        auto it = taken.upper_bound(start);
        if (it != taken.begin() && std::prev(it)->second >= start) --it;
        while (it != taken.end() && it->first <= end) {
            start = std::min(start, it->first);
            end = std::max(end, it->second);
            it = taken.erase(it);
        }
        taken.emplace(start, end);
    };
    for (const auto& collector : collectors) {
        if (!collector) continue;
        for (const auto& placeholder : collector->collect(text)) {
            if (!placeholder) continue;
            int64_t start = placeholder->getStart();
            if (covered(start)) continue;
            take(start, start + placeholder->getLength());
            merged.push_back(placeholder);
        }
    }
    return merged;
}

}  // namespace plv::placeholders
