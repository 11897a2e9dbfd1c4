/*
 * Checks MultiByteToWideChar and WideCharToMultiByte for the ANSI code page and UTF-8. It covers
 * round trips, default characters, surrogate pairs, damaged input, the -1 and size-query forms,
 * and error codes. The helpers toWide and toBytes convert a whole string into a buffer sized in
 * advance, then trim it to the returned count, so a failed call yields an empty string.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::u16string toWide(UINT codePage, const std::string& bytes) {
    // One unit per byte is enough, because no sequence here yields more UTF-16 units than it has
    // bytes. Empty input is refused by the call, which returns 0, and the result is still an empty
    // string.
    std::u16string out(static_cast<std::size_t>(bytes.size()), u'\0');
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                      static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string toBytes(UINT codePage, const std::u16string& text, const char* defaultChar = nullptr,
                    BOOL* usedDefault = nullptr) {
    // Three bytes per unit is the most UTF-8 needs, and a surrogate pair needs four bytes for its
    // two units.
    std::string out(text.size() * 3, '\0');
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), defaultChar, usedDefault);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(CodePage, AnsiIsWindows1252WhateverTheLocale) {
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    // 0x80 and 0x99 map far from their own value, while 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the
    // unit of the same value, so both a plain Latin-1 identity and a table with holes would fail.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const char byte = static_cast<char>(c.byte);
        WCHAR unit = 0xFFFF;
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, &byte, 1, &unit, 1), 1) << int{c.byte};
        EXPECT_EQ(unit, c.unit) << int{c.byte};
    }
    // Every byte comes back as itself.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        // Starts TRUE so that the test sees the call clear it.
        BOOL usedDefault = TRUE;
        EXPECT_EQ(toBytes(CP_ACP, toWide(CP_ACP, byte), nullptr, &usedDefault), byte) << b;
        EXPECT_FALSE(usedDefault) << b;
    }
}

TEST(CodePage, CharactersOutsideWindows1252BecomeTheDefaultCharacter) {
    struct Case {
        std::u16string text;
        const char* defaultChar;
        std::string bytes;
    };
    // A supplementary character and a lone high surrogate each become a single default character,
    // and a given default of "*" takes the place of "?".
    const Case cases[] = {
        {u"a\u0100b", nullptr, "a?b"}, {u"\u0080", nullptr, "?"},  // a C1 control that Windows-1252 puts a character on
        {u"\U0001F600", nullptr, "?"}, {u"x\xD800y", nullptr, "x?y"}, {u"\u4E2D", "*", "*"},
    };
    for (const Case& c : cases) {
        BOOL usedDefault = FALSE;
        EXPECT_EQ(toBytes(CP_ACP, c.text, c.defaultChar, &usedDefault), c.bytes) << c.bytes;
        EXPECT_TRUE(usedDefault) << c.bytes;
    }
}

TEST(CodePage, Utf8CarriesSurrogatePairsBothWays) {
    const std::string bytes = "a\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The four-byte sequence must become the pair D83D DE00 and come back from it, so neither
    // direction may work unit by unit.
    const std::u16string text = u"a\u20AC\xD83D\xDE00";
    EXPECT_EQ(toWide(CP_UTF8, bytes), text);
    EXPECT_EQ(toBytes(CP_UTF8, text), bytes);
}

TEST(CodePage, DamagedUtf8AndLoneSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Sequences that are valid in form but not in value lose every byte to its own U+FFFD. A
    // cut-off sequence gives one U+FFFD, and the byte that cut it off still converts.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82x", u"\uFFFDx"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(toWide(CP_UTF8, c.bytes), c.text) << c.bytes;
    // A lone low surrogate is written as the three bytes of U+FFFD instead of failing.
    EXPECT_EQ(toBytes(CP_UTF8, u"\xDC00z"), "\xEF\xBF\xBDz");
}

TEST(CodePage, MinusOneCountsTheTerminatorAndZeroAsksForTheSize) {
    // A null buffer of size 0 asks for the size, and -1 counts the terminator: the euro sign needs
    // 2 units (one plus the terminator), or 4 UTF-8 bytes.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", -1, nullptr, 0), 2);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr), 2);

    WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80z", -1, wide, 4), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"\u20ACz\0", 3));
    char narrow[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ACz", -1, narrow, 4, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(narrow, 3), std::string("\x80z\0", 3));
}

TEST(CodePage, RefusesWhatItCannotDo) {
    WCHAR wide[2];
    char narrow[2];
    BOOL usedDefault = FALSE;
    struct Case {
        const char* what;
        std::function<int()> call;
        DWORD error;
    };
    const Case cases[] = {
        {"buffer too small", [&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2); },
         ERROR_INSUFFICIENT_BUFFER},
        {"narrow buffer too small",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, narrow, 2, nullptr, nullptr); },
         ERROR_INSUFFICIENT_BUFFER},
        {"another code page", [&] { return MultiByteToWideChar(1250, 0, "a", 1, wide, 2); }, ERROR_INVALID_PARAMETER},
        {"empty source", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 2); }, ERROR_INVALID_PARAMETER},
        {"null source", [&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 2); }, ERROR_INVALID_PARAMETER},
        {"negative length", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", -2, wide, 2); }, ERROR_INVALID_PARAMETER},
        {"null buffer with a size", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 2); },
         ERROR_INVALID_PARAMETER},
        {"default character for UTF-8",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 2, nullptr, &usedDefault); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared first, so an error left by an earlier case cannot pass for this one.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

}  // namespace
