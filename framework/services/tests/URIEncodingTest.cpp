/*
 * Checks the URI percent-encoding helpers one group at a time: escaping against an
 * allowed-character set, UTF-8 escapes for non-ASCII text and single code points, one-pass
 * decoding, dot-segment removal, path merging and splitting. Most tests run a table of cases in a
 * loop under SCOPED_TRACE, so a failure names the input that caused it. Inputs and results pass
 * through the framework String type and are compared as UTF-16.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/URIEncoding.h"

using namespace vexa;

namespace {

// Wraps percentDecodeAll so cases can be written as UTF-16 literals. Taking a string_view with an
// explicit length lets an embedded NUL reach the decoder instead of ending the input.
std::u16string decodeAll(std::u16string_view text) {
    return percentDecodeAll(String::fromU16(text)).toU16();
}

}  // namespace

TEST(URIEncodingTest, EncodesWhatIsNeitherAllowedNorUnreserved) {
    struct Case {
        const char16_t* text;
        const char16_t* allowed;
        const char16_t* encoded;
    } cases[] = {
        {u"/a b/100%.txt", uriPathAllowed, u"/a%20b/100%25.txt"},
        {u"a-_.!~*'()Z9", u"", u"a-_.!~*'()Z9"},
        {u"?#[]\"<>\\^`{|}", uriQueryAllowed, u"?%23%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {u"u:p@h", uriUserInfoAllowed, u"u:p%40h"},
        // Non-ASCII characters stay; only the ASCII ones are escaped.
        {u"\u00FCber \U0001F600", u"", u"\u00FCber%20\U0001F600"},
        {u"\x01\x7F", u"", u"%01%7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).toUTF8());
        EXPECT_EQ(percentEncode(String(c.text), String(c.allowed)).toU16(), c.encoded);
    }
    // When nothing needs escaping, percentEncode hands back the same underlying object, so the
    // held pointers are compared rather than the text.
    String unchanged(u"plain/text");
    EXPECT_EQ(percentEncode(unchanged, String(uriPathAllowed)).get(), unchanged.get());
    // A null String stays null after encoding; it does not become an empty one.
    EXPECT_TRUE(percentEncode(String(null), String(u""))->isNull());
}

TEST(URIEncodingTest, EncodesNonASCIIAsUTF8Escapes) {
    EXPECT_EQ(percentEncodeNonASCII(String(u"a \u00E9\u20AC\U0001F600")).toU16(), u"a %C3%A9%E2%82%AC%F0%9F%98%80");
    // A single code point is written as the escapes of its UTF-8 bytes, even an ASCII one, so '/'
    // gives %2F although a path would keep it.
    EXPECT_EQ(percentEncodeCodePoint(0xFC).toU16(), u"%C3%BC");
    EXPECT_EQ(percentEncodeCodePoint('/').toU16(), u"%2F");
}

// Decoding runs once, so %2541 yields %41 and not A. Escapes forming a valid UTF-8 sequence become
// that character; otherwise each escaped byte becomes the code point of the same value. A '%' not
// followed by two hex digits is kept as written.
TEST(URIEncodingTest, DecodesEscapesOnce) {
    struct Case {
        const char16_t* text;
        const char16_t* decoded;
    } cases[] = {
        {u"a%20b", u"a b"},
        {u"%2541", u"%41"},
        {u"%c3%a9", u"\u00E9"},
        {u"%E9t%C3%A9", u"\u00E9t\u00E9"},
        {u"%F0%9F%98%80", u"\U0001F600"},
        // Incomplete and malformed sequences fall back to one character per byte.
        {u"%E2%82", u"\u00E2\u0082"},
        {u"%C3%20", u"\u00C3 "},
        {u"%80", u"\u0080"},
        // Overlong forms never become the ASCII character they spell.
        {u"%C0%AF", u"\u00C0\u00AF"},
        {u"%E0%80%AE", u"\u00E0\u0080\u00AE"},
        {u"%F0%80%80%AF", u"\u00F0\u0080\u0080\u00AF"},
        // Surrogates and code points beyond U+10FFFF are no characters.
        {u"%ED%A0%80", u"\u00ED\u00A0\u0080"},
        {u"%F4%90%80%80", u"\u00F4\u0090\u0080\u0080"},
        {u"%", u"%"},
        {u"%4", u"%4"},
        {u"%G1", u"%G1"},
        {u"100%", u"100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).toUTF8());
        EXPECT_EQ(decodeAll(c.text), c.decoded);
    }
    // %00 must yield a real NUL inside the result, with the text after it still present.
    EXPECT_EQ(decodeAll(std::u16string_view(u"a%00b", 5)), std::u16string(u"a\0b", 3));
}

TEST(URIEncodingTest, DecodesOnlyFromTheThreshold) {
    // percentDecodeNonASCII decodes only bytes from 0x80 up, so %41 and %20 stay escaped while
    // %C3%A9 becomes é and the lone %E9 becomes U+00E9.
    EXPECT_EQ(percentDecodeNonASCII(String(u"%41%20%C3%A9%E9")).toU16(), u"%41%20\u00E9\u00E9");
    String plain(u"no escapes");
    EXPECT_EQ(percentDecodeAll(plain).get(), plain.get());
    EXPECT_TRUE(percentDecodeAll(String(null))->isNull());
}

// Dot segments are removed in place. A leading .. that has nothing left to climb is kept, in
// relative paths and after a root slash alike, and names that merely begin with dots are not
// segments to remove.
TEST(URIEncodingTest, RemovesDotSegments) {
    struct Case {
        const char16_t* path;
        const char16_t* result;
    } cases[] = {
        {u"/a/b/../c", u"/a/c"},
        {u"a/../../b", u"../b"},
        {u"/a/../../b", u"/../b"},
        {u"/a/b/..", u"/a/"},
        {u"/a/.", u"/a/"},
        {u"./a/./b", u"a/b"},
        {u".", u""},
        {u"../..", u"../.."},
        {u"/a/.b/..c/d", u"/a/.b/..c/d"},
        {u"a/b/c/../../d", u"a/d"},
        {u"/..", u"/.."},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.path).toUTF8());
        String path(c.path);
        removeDotSegments(path);
        EXPECT_EQ(path.toU16(), c.result);
    }
}

TEST(URIEncodingTest, MergesAndSplitsPaths) {
    // With a base, mergePaths drops the base's last segment, appends the reference and resolves
    // its .. segments. A base without a slash contributes nothing, a null reference gives the
    // base's folder, and a null base returns the reference exactly as written.
    EXPECT_EQ(mergePaths(String(u"/C:/a/b/c.txt"), String(u"../d.txt")).toU16(), u"/C:/a/d.txt");
    EXPECT_EQ(mergePaths(String(u"/C:/lang/"), String(u"x.y")).toU16(), u"/C:/lang/x.y");
    EXPECT_EQ(mergePaths(String(u"/C:/a/b.txt"), String(null)).toU16(), u"/C:/a/");
    EXPECT_EQ(mergePaths(String(u"base"), String(u"x")).toU16(), u"x");
    EXPECT_EQ(mergePaths(String(null), String(u"x/../y")).toU16(), u"x/../y");

    struct Case {
        const char16_t* path;
        std::vector<std::u16string> segments;
    } cases[] = {
        {u"/C:/a/b.txt", {u"C:", u"a", u"b.txt"}},
        {u"/C:/a/", {u"C:", u"a"}},
        {u"a//b", {u"a", u"", u"b"}},
        {u"/", {}},
        {u"", {}},
    };
    // splitPathSegments skips one leading and one trailing slash but keeps the empty segment
    // between two adjacent slashes; an empty path or a lone slash gives no segments.
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.path).toUTF8());
        std::vector<std::u16string> segments;
        for (const String& s : splitPathSegments(String(c.path))) segments.push_back(s.toU16());
        EXPECT_EQ(segments, c.segments);
    }
}
