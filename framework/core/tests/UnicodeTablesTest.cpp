/*
 * Tests the case-mapping tables, first through the process-wide lookups vexa::toLowerChar and
 * vexa::toUpperChar, then through the run-length decoders that unpack their packed data, and last
 * through CUnicodeTables::build on small hand-made tables. The small tables use pages of 512 code
 * points. Each page holds one delta per code point, and a lower and an upper directory name a pool
 * page for each page. Building shares pool pages between the two directories rather than copying
 * them. A failed build, like clear, leaves tables that map every code point to itself.
 */
#include "framework/core/UnicodeTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// --- Lookups through the process-wide tables -------------------------------

struct CaseRow {
    int32_t c;
    int32_t lower;
    int32_t upper;
};

// Each row gives a code point with its expected simple lower and upper mapping. A code point with
// no one-to-one mapping maps to itself. The rows with negative values, INT32_MIN and INT32_MAX
// show that the lookups must bound-check their input and hand back anything outside the tables
// unchanged, rather than index with it.
TEST(UnicodeTablesTest, MapsCharactersOneToOne) {
    const CaseRow rows[] = {
        {'A', 'a', 'A'},
        {'a', 'a', 'A'},
        {'1', '1', '1'},
        {0x00C4, 0x00E4, 0x00C4},
        {0x00DF, 0x00DF, 0x00DF},  // sharp s has only a two-letter upper case
        {0x00FF, 0x00FF, 0x0178},
        {0x00B5, 0x00B5, 0x039C},  // highest delta
        {0x0130, 0x0069, 0x0130},
        {0x0131, 0x0131, 0x0049},
        {0x01C5, 0x01C6, 0x01C4},  // title-case digraph goes both ways
        {0x03A3, 0x03C3, 0x03A3},
        {0x03C2, 0x03C2, 0x03A3},     // final sigma
        {0x212A, 0x006B, 0x212A},     // Kelvin sign: lowest delta
        {0xFF21, 0xFF41, 0xFF21},     // fullwidth
        {0x10400, 0x10428, 0x10400},  // beyond the BMP
        {0x10428, 0x10428, 0x10400},
        // Cased only in later versions of Unicode.
        {0x2C00, 0x2C00, 0x2C00},
        {0x1E9E, 0x1E9E, 0x1E9E},
        {0x10A0, 0x10A0, 0x10A0},
        // Outside the tables.
        {0x2FA1D, 0x2FA1D, 0x2FA1D},
        {0x2FA1E, 0x2FA1E, 0x2FA1E},
        {0x10FFFF, 0x10FFFF, 0x10FFFF},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {-1, -1, -1},
        {-0x41, -0x41, -0x41},
        {INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const CaseRow& row : rows) {
        // Names the failing code point in hex, since the loop runs many rows under one test.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << row.c);
        EXPECT_EQ(vexa::toLowerChar(row.c), row.lower);
        EXPECT_EQ(vexa::toUpperChar(row.c), row.upper);
    }
}

// Every code point the tables cover, against the character table itself.
TEST(UnicodeTablesTest, AgreesWithTheCharacterTableForEveryCodePoint) {
    // The tables' own limit, checked below. Code points from here on are not read from the file
    // and are expected to map to themselves.
    constexpr int32_t limit = 0x2FA1E;
    // Normalised by hand: tests/data need not exist for the path to lead there.
    const auto path =
        std::filesystem::path(PLV_TEST_DATA "/../../data/unicode/UnicodeData-4.0.0.txt").lexically_normal();
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot open " << path;

    std::vector<int32_t> lower(limit), upper(limit);
    // Each code point starts out mapped to itself. Only the data lines that carry a mapping
    // overwrite that entry.
    for (int32_t c = 0; c < limit; ++c) lower[c] = upper[c] = c;
    int lowerCount = 0, upperCount = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        // Splits on ';' into the standard UnicodeData fields. Field 0 is the code point, 12 the
        // simple uppercase mapping and 13 the simple lowercase mapping.
        for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
        // Skips lines that are too short to hold field 13, such as blank or malformed lines.
        if (fields.size() < 14) continue;
        const int32_t c = std::stoi(fields[0], nullptr, 16);
        if (c >= limit) continue;
        if (!fields[12].empty()) {
            upper[c] = std::stoi(fields[12], nullptr, 16);
            ++upperCount;
        }
        if (!fields[13].empty()) {
            lower[c] = std::stoi(fields[13], nullptr, 16);
            ++lowerCount;
        }
    }
    // Pins the number of mappings in this copy of the data. Any other file then fails at once,
    // instead of giving thousands of confusing mismatches.
    ASSERT_EQ(lowerCount, 754);
    ASSERT_EQ(upperCount, 763);

    EXPECT_EQ(vexa::unicodeTables().limit, limit);
    int mismatches = 0;
    // Stops after 20 mismatches, so a broken table gives a short report.
    for (int32_t c = 0; c < limit && mismatches < 20; ++c) {
        if (vexa::toLowerChar(c) != lower[c] || vexa::toUpperChar(c) != upper[c]) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << c << ": lower " << vexa::toLowerChar(c) << " expected " << lower[c]
                          << ", upper " << vexa::toUpperChar(c) << " expected " << upper[c];
        }
    }
}

// --- The run-length decoder ------------------------------------------------

struct RunsRow {
    const char* name;
    Bytes packed;
    size_t count;
    std::optional<std::vector<uint16_t>> expected;  // nullopt: must fail
};

// Builds the expected output for a run of n equal values.
std::vector<uint16_t> repeated(size_t n, uint16_t value) {
    return std::vector<uint16_t>(n, value);
}

// Runs one decoder on a row. A null result means failure, and must match a nullopt expectation. A
// successful result must hold exactly `count` values plus one extra entry at index `count`, which
// must be zero.
template <typename Unpack>
void checkRuns(const RunsRow& row, Unpack unpack) {
    SCOPED_TRACE(row.name);
    auto out = unpack(row.packed, row.count);
    ASSERT_EQ(out != nullptr, row.expected.has_value());
    if (!out) return;
    EXPECT_EQ(std::vector<uint16_t>(out.get(), out.get() + row.count), *row.expected);
    EXPECT_EQ(out[row.count], 0) << "the extra entry is zero";
}

// As the rows show, a byte below 0x80 stands for itself. A header from 0xC0 up repeats the next
// byte (header & 0x3F) + 1 times, so 0xC3 gives 4 copies and 0xFF gives 64. A header from 0x80 to
// 0xBF starts a 14-bit count, taken with the next byte and offset by 65, so 0x80 0x00 gives 65 and
// 0xBF 0xFF gives 16383 + 65 = 16448. Decoding must fail when the input runs out, when a run
// overshoots `count`, or when input is left over.
TEST(UnicodeTablesTest, UnpacksByteRuns) {
    const RunsRow rows[] = {
        {"bare value", {0x7F}, 1, repeated(1, 0x7F)},
        {"short run", {0xC3, 0x05}, 4, repeated(4, 5)},
        {"short run of one", {0xC0, 0x90}, 1, repeated(1, 0x90)},
        {"longest short run", {0xFF, 0x09}, 64, repeated(64, 9)},
        {"shortest long run", {0x80, 0x00, 0x07}, 65, repeated(65, 7)},
        {"longest long run", {0xBF, 0xFF, 0x01}, 16448, repeated(16448, 1)},
        {"mixed runs", {0x01, 0xC1, 0x02, 0x03}, 4, std::vector<uint16_t>{1, 2, 2, 3}},
        {"nothing to unpack", {}, 0, std::vector<uint16_t>{}},
        {"long header past the end", {0x01, 0x80}, 66, std::nullopt},
        {"value past the end", {0xC3}, 4, std::nullopt},
        {"value past the end of a long run", {0x80, 0x00}, 65, std::nullopt},
        {"run past count", {0xC3, 0x05}, 3, std::nullopt},
        {"run far past count", {0xC3, 0x05}, 1, std::nullopt},
        {"bare value past count", {0x01, 0x02}, 1, std::nullopt},
        {"input short of count", {0xC3, 0x05}, 5, std::nullopt},
        {"empty input", {}, 1, std::nullopt},
        {"count no input could reach", {0x01}, SIZE_MAX - 1, std::nullopt},
    };
    // Every row also runs with count SIZE_MAX - 1, which no input can fill. The decoder must
    // reject it rather than overflow while sizing its output.
    for (const RunsRow& row : rows) checkRuns(row, vexa::unpackByteRuns);
}

// The headers work as in the byte decoder, but each value is two bytes, high byte first. A value
// whose first byte is 0x80 or more must be wrapped in a run of one (0xC0), so it is not read as a
// header. In the long run, 0x81 0xBF gives 0x1BF + 65 = 512 copies.
TEST(UnicodeTablesTest, UnpacksWordRuns) {
    const RunsRow rows[] = {
        {"bare value", {0x7F, 0xE0}, 1, repeated(1, 0x7FE0)},
        {"value with a high first byte", {0xC0, 0xFF, 0xE0}, 1, repeated(1, 0xFFE0)},
        {"short run", {0xC2, 0x12, 0x34}, 3, repeated(3, 0x1234)},
        {"long run", {0x81, 0xBF, 0x00, 0x00}, 512, repeated(512, 0)},
        {"mixed runs", {0x00, 0x01, 0xC1, 0x80, 0x00, 0x7F, 0xFF}, 4, std::vector<uint16_t>{1, 0x8000, 0x8000, 0x7FFF}},
        {"half a bare value", {0x00, 0x01, 0x7F}, 2, std::nullopt},
        {"half a value after a header", {0xC1, 0x12}, 2, std::nullopt},
        {"long header past the end", {0xBF}, 16448, std::nullopt},
        {"run past count", {0xC2, 0x12, 0x34}, 2, std::nullopt},
        {"input short of count", {0xC2, 0x12, 0x34}, 4, std::nullopt},
    };
    for (const RunsRow& row : rows) checkRuns(row, vexa::unpackWordRuns);
}

// --- Building tables -------------------------------------------------------

// Two pages over 1000 code points: page 1 holds the interesting deltas and a
// nonzero delta at 1000, past the limit though inside the last page.
const Bytes smallLower = {0x00, 0x01};
// The lower directory maps page 0 to pool page 0 and page 1 to pool page 1. This upper directory
// swaps them, so both directories share both pool pages.
const Bytes smallUpper = {0x01, 0x00};
const Bytes smallPool = {
    0x81, 0xBF, 0x00, 0x00,  // page 0: 512 zeros
    0x7F, 0xE0,              // -32
    0x3F, 0xFF,              // 16383, the largest delta
    0x40, 0x00,              // -16384, the smallest
    0xC0, 0xFF, 0xE0,        // bit 15 is not part of the delta: -32 again
    0x81, 0xA3, 0x00, 0x00,  // 484 zeros
    0x00, 0x05,              // +5 at code point 1000
    0xD6, 0x00, 0x00,        // 23 zeros
};

// Worked through the small pool: toUpper(0) takes upper page 0, which is pool page 1, whose first
// delta is -32, so 0 maps to -32. toLower(512) uses that same delta: 512 - 32 = 480. Code point
// 1000 lies past the limit, so it stays 1000 despite its stored +5.
TEST(UnicodeTablesTest, BuildsPagesOfSignExtendedDeltas) {
    vexa::CUnicodeTables tables;
    ASSERT_TRUE(tables.build(1000, smallLower, smallUpper, smallPool, 2));
    EXPECT_EQ(tables.limit, 1000);

    const CaseRow rows[] = {
        {0, 0, -32},          {511, 511, 511}, {512, 480, 512},    {513, 513 + 16383, 513}, {514, 514 - 16384, 514},
        {515, 515 - 32, 515}, {999, 999, 999}, {1000, 1000, 1000},
    };
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.c);
        EXPECT_EQ(tables.toLower(row.c), row.lower);
        EXPECT_EQ(tables.toUpper(row.c), row.upper);
    }
    // Lower page 0 and upper page 1 both name pool page 0, so the two pointers must be equal.
    EXPECT_EQ(tables.lowerPages[0], tables.upperPages[1]) << "pages are shared, not copied";
}

TEST(UnicodeTablesTest, FailedBuildLeavesTablesEmpty) {
    const Bytes zeroPage = {0x81, 0xBF, 0x00, 0x00};
    // 382 pages cover 0x2FA1E code points at 512 per page (381.05 rounded up). As a long run, 0x81
    // 0x3D gives 0x13D + 65 = 382 zeros. The rows change that count by one, or cut the pool, to
    // make each build fail.
    const Bytes zeros382 = {0x81, 0x3D, 0x00};
    struct Row {
        const char* name;
        int32_t limit;
        Bytes lower, upper, pool;
        int32_t pageCount;
    } rows[] = {
        {"lower directory one entry short", 0x2FA1E, {0x81, 0x3C, 0x00}, zeros382, zeroPage, 1},
        {"upper directory one entry long", 0x2FA1E, zeros382, {0x81, 0x3E, 0x00}, zeroPage, 1},
        {"pool one value short", 0x2FA1E, zeros382, zeros382, {0x81, 0xBE, 0x00, 0x00}, 1},
        {"damaged pool", 0x2FA1E, zeros382, zeros382, {0x81, 0xBF, 0x00}, 1},
        {"lower page number past the pool", 0x2FA1E, {0x81, 0x3C, 0x00, 0x01}, zeros382, zeroPage, 1},
        {"upper page number past the pool", 0x2FA1E, zeros382, {0x01, 0x81, 0x3C, 0x00}, zeroPage, 1},
        {"negative limit", -1, {}, {}, zeroPage, 1},
        {"negative page count", 0, {}, {}, {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vexa::CUnicodeTables tables;
        // Starts from the full built-in tables, so the test shows that a failed build also wipes
        // tables that were already filled.
        ASSERT_TRUE(vexa::buildBuiltinUnicodeTables(tables));
        ASSERT_EQ(tables.toLower('A'), 'a');

        EXPECT_FALSE(tables.build(row.limit, row.lower, row.upper, row.pool, row.pageCount));
        EXPECT_EQ(tables.limit, 0);
        EXPECT_EQ(tables.lowerPages, nullptr);
        EXPECT_EQ(tables.upperPages, nullptr);
        EXPECT_EQ(tables.pagePool, nullptr);
        // After the failure, cased letters from several ranges must map to themselves, just as for
        // tables never built.
        for (int32_t c : {0x00, 0x41, 0x61, 0xC4, 0x212A, 0x10400})
            EXPECT_TRUE(tables.toLower(c) == c && tables.toUpper(c) == c) << "U+" << std::hex << c;
    }
}

// clear must drop a successful build just as a failed build does. 512 and 0 had deltas of -32
// before the clear.
TEST(UnicodeTablesTest, ClearEmptiesTables) {
    vexa::CUnicodeTables tables;
    ASSERT_TRUE(tables.build(1000, smallLower, smallUpper, smallPool, 2));
    tables.clear();
    EXPECT_EQ(tables.limit, 0);
    EXPECT_EQ(tables.pagePool, nullptr);
    EXPECT_EQ(tables.toLower(512), 512);
    EXPECT_EQ(tables.toUpper(0), 0);
}

}  // namespace
