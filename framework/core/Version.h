// The four-part version value; the platform layer derives the file and
// operating-system versions from it.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace vexa {

class CVersion : public CObject {
public:
    CVersion() = default;
    CVersion(int32_t major, int32_t minor, int32_t release, int32_t build)
        : majorVersion(major), minorVersion(minor), releaseNumber(release), buildNumber(build) {}

    int32_t getMajor() const { return majorVersion; }
    int32_t getMinor() const { return minorVersion; }
    int32_t getRelease() const { return releaseNumber; }
    int32_t getBuild() const { return buildNumber; }

    // "major.minor.release.build", each signed.
    String& toString(String& out) override;

protected:
    // Not named after the parts: "release" is the reference-counting operation.
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    int32_t releaseNumber = 0;
    int32_t buildNumber = 0;
};

}  // namespace vexa
