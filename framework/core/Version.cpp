/*
 * Renders the version as its four parts in decimal joined by dots, each negative part keeping its
 * sign.
 */
#include "framework/core/Version.h"

#include "framework/core/Number.h"

namespace vexa {

String& CVersion::toString(String& out) {
    out = intToString(majorVersion) + "." + intToString(minorVersion) + "." + intToString(releaseNumber) + "." +
          intToString(buildNumber);
    return out;
}

}  // namespace vexa
