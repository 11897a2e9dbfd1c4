// A network adapter's hardware address.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace vexa {

class CMacAddress : public CObject {
public:
    static constexpr int32_t size = 6;

    // Six bytes in transmission order.
    explicit CMacAddress(const uint8_t* bytes);
    // Six pairs of hexadecimal digits, joined by "-" or ":" or not at all;
    // anything else raises CException "Could not parse mac address '...'".
    explicit CMacAddress(const String& text);

    const uint8_t* getBytes() const { return bytes; }
    // Six upper-case pairs joined by "-".
    String& toString(String& out) override;

private:
    uint8_t bytes[size] = {};
};

}  // namespace vexa
