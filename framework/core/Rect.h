// A rectangle of whole pixels.
#pragma once

#include <cstdint>

namespace vexa {

class CRect {
public:
    CRect() = default;
    CRect(int32_t x, int32_t y, int32_t width, int32_t height) : x(x), y(y), width(width), height(height) {}

    // True when the two share at least one pixel: a rectangle covers x to
    // x + width - 1 and y to y + height - 1.
    bool intersects(const CRect& other) const {
        auto overlap = [](int64_t start, int64_t length, int64_t otherStart, int64_t otherLength) {
            return !(start + length - 1 < otherStart || otherStart + otherLength - 1 < start);
        };
        return overlap(y, height, other.y, other.height) && overlap(x, width, other.x, other.width);
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace vexa
