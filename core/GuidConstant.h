// GUID constants of the program (kinds of filters and notes, origins of notes).
#pragma once

#include <atomic>

#include "framework/core/GUID.h"

namespace plv::core {

// One GUID constant. Declare it `inline constinit` so nothing runs before
// main: the text is plain data, and the GUID object is made through the GUID
// factory the first time it is asked for and then kept for the life of the
// process (compared with IGUID::equals, never as text).
class CGuidConstant {
public:
    explicit constexpr CGuidConstant(const char* text) noexcept : text(text) {}
    CGuidConstant(const CGuidConstant&) = delete;
    CGuidConstant& operator=(const CGuidConstant&) = delete;

    // Never null; the caller adds a reference when it keeps the object.
    vexa::IGUID* get() const;
    const char* getText() const noexcept { return text; }

    // True when `guid` (may be null) is this constant: asks `guid` to compare
    // itself with the constant, so an empty GUID answers false.
    bool isGUIDOf(vexa::IGUID* guid) const { return guid && guid->equals(get()); }

private:
    const char* text;
    mutable std::atomic<vexa::IGUID*> guid{nullptr};
};

}  // namespace plv::core
