#include "core/EditDistance.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace plv::core {

int editDistance(std::u16string_view a, std::u16string_view b) {
    // Two rows of the table are enough: each row only looks at the one above.
    std::vector<int> previous(b.size() + 1), current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({substitution, current[j - 1] + 1, previous[j] + 1});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace plv::core
