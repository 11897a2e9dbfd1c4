/*
 * Supplies the percent-delimited field pattern, compiled once, and builds each collector on it
 * with kind 1.
 */
#include "formats/text/OrvLangPlaceholderCollector.h"

namespace plv::formats::orvlang {

const placeholders::CPlaceholderPattern& COrvLangPlaceholderCollector::pattern() {
    // At least one letter, digit or underscore is needed between the signs, so "%%" is not a
    // field.
    static const placeholders::CPlaceholderPattern shared(u"%[a-zA-Z_0-9]+%");
    return shared;
}

COrvLangPlaceholderCollector::COrvLangPlaceholderCollector()
    : placeholders::CPlaceholderCollectorRegEx(pattern(), kind) {}

}  // namespace plv::formats::orvlang
