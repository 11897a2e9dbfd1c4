#include "formats/text/PlaceholderCollectorCPP.h"

namespace plv::placeholders {

// At most one flag, one precision digit and one length letter: translators'
// texts hold "100%" and "%I64d" that must not count, and the files this
// checks never use more.
const CPlaceholderPattern& CPlaceholderCollectorCPP::pattern() {
    static const CPlaceholderPattern shared(u"\\%[-+#0]{0,1}[0-9]*\\.{0,1}[0-9]{0,1}[hlL]{0,1}[cdieEfgGosuxpn%]{1}");
    return shared;
}

CPlaceholderCollectorCPP::CPlaceholderCollectorCPP() : CPlaceholderCollectorRegEx(pattern(), kind) {}

}  // namespace plv::placeholders
