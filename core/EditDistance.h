// The number of single-character edits between two texts, for picking
// spelling suggestions.
#pragma once

#include <string_view>

namespace plv::core {

// Levenshtein distance with unit costs over UTF-16 units compared exactly
// (letter case counts, nothing is normalised).
int editDistance(std::u16string_view a, std::u16string_view b);

}  // namespace plv::core
