#include "formats/text/OrvLangPlaceholderCollector.h"

namespace plv::formats::orvlang {

COrvLangPlaceholderCollector::COrvLangPlaceholderCollector()
    : placeholders::CPlaceholderCollectorRegEx(u"%[a-zA-Z_0-9]+%", kind) {}

}  // namespace plv::formats::orvlang
