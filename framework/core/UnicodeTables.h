#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vexa {

// Simple (one-to-one) lower- and upper-case mappings of Unicode 4.0, kept as
// paged deltas so that a lookup is a range test, two loads and an add, with no
// locale involved. Owns its arrays; an empty set (limit 0) maps every code
// point to itself.
struct CUnicodeTables {
    static constexpr int32_t pageShift = 9;
    static constexpr int32_t pageSize = 1 << pageShift;

    int32_t limit = 0;
    std::unique_ptr<const int16_t*[]> lowerPages;
    std::unique_ptr<const int16_t*[]> upperPages;
    std::unique_ptr<int16_t[]> pagePool;

    CUnicodeTables() = default;
    ~CUnicodeTables() { clear(); }
    CUnicodeTables(const CUnicodeTables&) = delete;
    CUnicodeTables& operator=(const CUnicodeTables&) = delete;

    // Expands run-length packed directories (ceil(limit / 512) page numbers
    // each) and pool (pageCount pages of 512 15-bit deltas). On any fault in
    // the data the tables are left empty and false is returned.
    bool build(int32_t limit, std::span<const uint8_t> lowerPacked, std::span<const uint8_t> upperPacked,
               std::span<const uint8_t> poolPacked, int32_t pageCount);
    void clear();

    int32_t toLower(int32_t c) const {
        return c >= 0 && c < limit ? c + lowerPages[c >> pageShift][c & (pageSize - 1)] : c;
    }
    int32_t toUpper(int32_t c) const {
        return c >= 0 && c < limit ? c + upperPages[c >> pageShift][c & (pageSize - 1)] : c;
    }
};

// Run-length decoders for one-byte and two-byte (big-endian) values. They
// return count + 1 entries (the last one zero), or null when the packed data
// is damaged or does not make exactly count entries.
std::unique_ptr<uint8_t[]> unpackByteRuns(std::span<const uint8_t> packed, size_t count);
std::unique_ptr<uint16_t[]> unpackWordRuns(std::span<const uint8_t> packed, size_t count);

// Expands the tables compiled into the program into `tables`.
bool buildBuiltinUnicodeTables(CUnicodeTables& tables);

// The process-wide tables. They are expanded on first use (thread-safely, by
// the function-local static) rather than by a static initialiser, so nothing
// but plain data runs before main; they are freed at exit.
inline const CUnicodeTables& unicodeTables() {
    struct Builtin : CUnicodeTables {
        Builtin() { buildBuiltinUnicodeTables(*this); }
    };
    static const Builtin tables;
    return tables;
}

inline int32_t toLowerChar(int32_t c) {
    return unicodeTables().toLower(c);
}
inline int32_t toUpperChar(int32_t c) {
    return unicodeTables().toUpper(c);
}

}  // namespace vexa
