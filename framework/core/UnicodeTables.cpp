/*
 * Expands run-length packed case-mapping data into the paged tables of CUnicodeTables. unpackRuns
 * decodes a run stream into a zero-terminated array of exactly the requested count. build decodes
 * the page pool and both directories with it, checks each page number against the pool, turns the
 * 15-bit pool values into signed deltas and each directory entry into a pointer to its page. The
 * arrays are moved into the tables only after all of this succeeds.
 */
#include "framework/core/UnicodeTables.h"

#include <algorithm>
#include <new>

namespace vexa {

namespace {

#include "framework/core/UnicodeTablesData.inc"

// The longest run one header gives: (0x3F << 8 | 0xFF) is 16383, plus 65.
constexpr size_t maxRunLength = 16448;

// A byte from 0xC0 gives (byte & 0x3F) + 1 copies, 1 to 64; a byte from 0x80 with the next byte
// gives 65 to 16448; any other byte begins a single value. Each value is `width` big-endian bytes,
// so C2 05 with width 1 gives three 5s.
template <typename T, size_t width>
std::unique_ptr<T[]> unpackRuns(std::span<const uint8_t> packed, size_t count) {
    const size_t size = packed.size();
    // Every run takes at least one byte, so a count that the data cannot reach
    // is refused before anything that large is allocated.
    if (count / maxRunLength > size) return nullptr;
    // The extra entry stays zero from value-initialization.
    std::unique_ptr<T[]> out(new (std::nothrow) T[count + 1]());
    if (!out) return nullptr;

    size_t written = 0;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t b = packed[pos];
        size_t run = 1;
        if (b >= 0xC0) {
            run = (b & 0x3F) + 1;
            pos += 1;
        } else if (b >= 0x80) {
            if (size - pos < 2) return nullptr;
            run = ((size_t(b & 0x3F) << 8) | packed[pos + 1]) + 65;
            pos += 2;
        }
        if (size - pos < width) return nullptr;
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i) value = (value << 8) | packed[pos + i];
        pos += width;
        // written never passes count, so the subtraction cannot wrap.
        if (run > count - written) return nullptr;
        std::fill_n(out.get() + written, run, T(value));
        written += run;
    }
    if (written != count) return nullptr;
    return out;
}

template <typename T>
std::unique_ptr<T[]> newZeroed(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

}  // namespace

std::unique_ptr<uint8_t[]> unpackByteRuns(std::span<const uint8_t> packed, size_t count) {
    return unpackRuns<uint8_t, 1>(packed, count);
}

std::unique_ptr<uint16_t[]> unpackWordRuns(std::span<const uint8_t> packed, size_t count) {
    return unpackRuns<uint16_t, 2>(packed, count);
}

bool CUnicodeTables::build(int32_t newLimit, std::span<const uint8_t> lowerPacked, std::span<const uint8_t> upperPacked,
                           std::span<const uint8_t> poolPacked, int32_t pageCount) {
    clear();
    if (newLimit < 0 || pageCount < 0) return false;
    // Rounded up: a limit of 1000 needs (1000 + 511) / 512 = 2 pages.
    const size_t directorySize = (size_t(newLimit) + pageSize - 1) / pageSize;
    const size_t poolSize = size_t(pageCount) * pageSize;

    auto packedPool = unpackWordRuns(poolPacked, poolSize);
    auto lowerDirectory = unpackByteRuns(lowerPacked, directorySize);
    auto upperDirectory = unpackByteRuns(upperPacked, directorySize);
    if (!packedPool || !lowerDirectory || !upperDirectory) return false;
    // A page number past the pool would make lookups read outside it.
    for (size_t k = 0; k < directorySize; ++k) {
        if (lowerDirectory[k] >= pageCount || upperDirectory[k] >= pageCount) return false;
    }

    auto pool = newZeroed<int16_t>(poolSize);
    auto lower = newZeroed<const int16_t*>(directorySize);
    auto upper = newZeroed<const int16_t*>(directorySize);
    if (!pool || !lower || !upper) return false;
    // Deltas are stored in 15 bits so that no packed value starts with a byte
    // that reads as a run header; bit 14 is the sign.
    for (size_t i = 0; i < poolSize; ++i) {
        const int32_t v = packedPool[i];
        // For example 0x0020 gives 32, and 0x7FFF gives 0x3FFF - 0x4000 = -1.
        pool[i] = int16_t((v & 0x3FFF) - (v & 0x4000));
    }
    for (size_t k = 0; k < directorySize; ++k) {
        // Several entries may point at one shared page.
        lower[k] = pool.get() + size_t(lowerDirectory[k]) * pageSize;
        upper[k] = pool.get() + size_t(upperDirectory[k]) * pageSize;
    }

    // Members change only here, so a failed build keeps the empty state clear set at the start.
    pagePool = std::move(pool);
    lowerPages = std::move(lower);
    upperPages = std::move(upper);
    limit = newLimit;
    return true;
}

void CUnicodeTables::clear() {
    limit = 0;
    lowerPages.reset();
    upperPages.reset();
    pagePool.reset();
}

bool buildBuiltinUnicodeTables(CUnicodeTables& tables) {
    return tables.build(unicodeTablesLimit, packedLowerDirectory, packedUpperDirectory, packedPagePool,
                        unicodeTablesPageCount);
}

}  // namespace vexa
