/*
 * Covers the basics of the String handle and its IString classes: null against empty, literals
 * that are referenced against copies, conversions between encodings, termination, character
 * positions, slices, hashing, case mapping, concatenation and comparison. Many checks compare
 * object pointers to show when an operation hands back the receiver instead of building a new
 * string.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/Errors.h"
#include "framework/core/StringClasses.h"

using namespace vexa;

TEST(String, NullAndEmpty) {
    String empty;
    EXPECT_TRUE(empty->isEmpty());
    // A default String is empty but not null. Each null source listed below gives a string that is
    // both.
    EXPECT_FALSE(empty->isNull());
    for (const String& s :
         {String(null), String(static_cast<const char*>(nullptr)), String(static_cast<IString*>(nullptr)),
          String(static_cast<const char16_t*>(nullptr)), String::fromCPText(nullptr)}) {
        EXPECT_TRUE(s->isNull());
        EXPECT_TRUE(s->isEmpty());
    }
}

TEST(String, LiteralsAreReferencedCopiesOwnTheirText) {
    const char* literal = "abc";
    String referenced(literal);
    // Construction from a char pointer keeps the pointer itself, in the code page encoding.
    // fromCPText copies the bytes instead, yet still compares equal.
    EXPECT_EQ(referenced->getData(), literal);
    EXPECT_TRUE(referenced->isType(CCPCharEncoding::typeCode));
    String copied = String::fromCPText(literal);
    EXPECT_NE(copied->getData(), literal);
    EXPECT_EQ(copied, referenced);
}

TEST(String, ConversionsKeepOrConvert) {
    String utf16 = String::fromUTF16Text(u"ab", 4);
    // Converting to the encoding the string already has returns the same object. Here the wide and
    // UTF-16 classes accept each other this way.
    EXPECT_EQ(toWCharString(utf16).get(), utf16.get());
    String wide = String::fromWCharText(u"ab");
    EXPECT_EQ(toUTF16String(wide).get(), wide.get());

    // Converting null gives a null string of the target type. Converting the empty string gives a
    // new, non-null object.
    String nullCp = toCPString(String(null));
    EXPECT_TRUE(nullCp->isNull());
    EXPECT_TRUE(nullCp->isType(CCPCharEncoding::typeCode));
    String fromEmpty = toCPString(String());
    EXPECT_FALSE(fromEmpty->isNull());
    EXPECT_NE(fromEmpty.get(), String().get());

    String euro(u"\u20ac");
    // The euro sign fits neither Latin-1, which writes "?", nor the code page, whose conversion
    // comes back empty. UTF-8 keeps it.
    EXPECT_EQ(toLatin1String(euro), String("?"));
    EXPECT_TRUE(toCPString(euro)->isEmpty());
    EXPECT_EQ(toUTF8String(euro).toU16(), u"\u20ac");
    // The surrogate pair becomes a single UTF-32 character, so the length is 2.
    EXPECT_EQ(toUTF32String(String(u"\U0001F600x"))->length(), 2);
}

TEST(String, TerminationFollowsStorage) {
    const char bytes[] = {'a', 'b', 'c'};
    String copied = String::fromUTF8Text(bytes, 3);
    EXPECT_TRUE(copied->isNullTerminated());
    // CString::reference keeps the caller's bytes without a terminator after them.
    P<CUTF8String> referenced = makeObject<CUTF8String>(bytes, 3, -1, CString::reference);
    EXPECT_FALSE(referenced->isNullTerminated());
    String terminated = toUTF8StringTerminated(String(P<IString>(referenced)));
    EXPECT_TRUE(terminated->isNullTerminated());
    // Adding the terminator requires new storage, so the data pointer differs from the caller's
    // bytes.
    EXPECT_NE(terminated->getData(), bytes);
    EXPECT_STREQ(static_cast<const char*>(terminated->getData()), "abc");
}

TEST(String, FromBytesStopsAtEmbeddedNul) {
    // fromUTF8Bytes stops at the embedded NUL and yields a UTF-16 string.
    EXPECT_EQ(String::fromUTF8Bytes("a\0b", 3), String("a"));
    EXPECT_TRUE(String::fromUTF8Bytes("a", 1)->isType(CUTF16CharEncoding::typeCode));
}

TEST(String, PositionsAndCharacters) {
    String text = String::fromUTF8("a\u00e4\u20ac\U0001F600");
    EXPECT_EQ(text->length(), 4);
    EXPECT_EQ(text->positionAt(-1), IString::end);
    EXPECT_EQ(text->positionAt(0), IString::begin);
    // The fourth character starts after 1 + 2 + 3 UTF-8 bytes for 'a', U+00E4 and the euro sign,
    // which makes byte offset 6.
    EXPECT_EQ(text->positionAt(3), (IString::Position{3, 6}));
    EXPECT_EQ(text->advance(IString::Position{3, 6}, -1), text->positionAt(2));
    EXPECT_EQ(text->advance(IString::Position{1, 1}, 2), (IString::Position{3, 6}));
    EXPECT_EQ(text->charAt(3), 0x1F600);
    // charAtInRange returns 0 for any index outside the text instead of failing.
    EXPECT_EQ(text->charAtInRange(4), 0);
    EXPECT_EQ(text->charAtInRange(-5), 0);

    IString::Position p = text->positionAt(4);
    // previousChar moves p back before reading. Two calls from the end read the emoji and then the
    // euro sign, leaving p at index 2, byte 3.
    EXPECT_EQ(text->previousChar(p), 0x1F600);
    EXPECT_EQ(text->previousChar(p), 0x20AC);
    EXPECT_EQ(p, (IString::Position{2, 3}));

    String ab = String::fromLatin1Text("ab");
    IString::Position q = IString::begin;
    EXPECT_EQ(ab->nextChar(q), 'a');
    EXPECT_EQ(ab->nextChar(q), 'b');
    EXPECT_EQ(q, (IString::Position{2, 2}));
    // At the end nextChar returns 0 and leaves q where it is.
    EXPECT_EQ(ab->nextChar(q), 0);
    EXPECT_EQ(q, (IString::Position{2, 2}));

    IString::Position r = IString::Position{1, 1};
    // A code page string cannot step backwards and throws instead.
    EXPECT_THROW(String("ab")->previousChar(r), CMethodNotImplementedError);
}

TEST(String, SlicesKeepTheirSourceAlive) {
    P<IString> inner;
    {
        String source = String::fromUTF8("hello world");
        // slice(0, -1) is a new, unterminated view of the whole text. The slice taken from it
        // stays valid after both the source and the first slice are gone.
        P<IString> whole = source->slice(0, -1);
        EXPECT_NE(whole.get(), source.get());
        EXPECT_EQ(whole->getByteLength(), source->getByteLength());
        EXPECT_FALSE(whole->isNullTerminated());
        inner = whole->slice(6, -1);
    }
    EXPECT_EQ(String(inner), String("world"));
}

TEST(String, HashIsTheSameInEveryEncoding) {
    String utf8 = String::fromUTF8("Gr\u00fc\u00dfe \u20ac");
    EXPECT_EQ(utf8->hashCode(), toUTF16String(utf8)->hashCode());
    EXPECT_EQ(utf8->hashCode(), toWCharString(utf8)->hashCode());
    EXPECT_EQ(utf8->hashCode(), toUTF32String(utf8)->hashCode());
    // The empty string hashes to 0.
    EXPECT_EQ(String()->hashCode(), 0);
}

TEST(String, CaseMapping) {
    String abc = String::fromLatin1Text("abc");
    EXPECT_EQ(abc.toUpperCase(), String("ABC"));
    EXPECT_TRUE(abc.toUpperCase()->isType(CLatin1CharEncoding::typeCode));
    String digits("123");
    EXPECT_EQ(digits.toUpperCase().get(), digits.get());
    EXPECT_EQ(String::fromLatin1Text("\xff").toUpperCase(), String("?"));  // U+0178 does not fit
    // Lowercasing is not limited to Latin-1: U+03A3 maps to U+03C3.
    EXPECT_EQ(String::fromUTF8("\u00c4\u03a3").toLowerCase(), String::fromUTF8("\u00e4\u03c3"));
}

TEST(String, TerminatedCopyOnlyWhenNeeded) {
    String terminated = String::fromUTF8("abc");
    // An already terminated string is its own terminated copy. An unterminated slice gets a new,
    // terminated copy.
    EXPECT_EQ(terminated->terminatedCopy().get(), terminated.get());
    P<IString> slice = terminated->slice(0, 2);
    P<IString> copy = slice->terminatedCopy();
    EXPECT_NE(copy.get(), slice.get());
    EXPECT_TRUE(copy->isNullTerminated());
    EXPECT_EQ(String(copy), String("ab"));
}

TEST(String, ConcatenationAcrossEncodings) {
    String cp("abc");
    String joined = cp + String(u"\u20ac");
    EXPECT_EQ(joined.toU16(), u"abc\u20ac");  // the code page cannot hold the euro: UTF-8 instead
    EXPECT_TRUE(joined->isType(CUTF8CharEncoding::typeCode));
    EXPECT_EQ((String(u"x") + "\xe9").toU16(), u"x\u00e9");  // narrow text is Latin-1
    EXPECT_EQ(("<" + String("a") + u">").toUTF8(), "<a>");
    String s("a");
    s += "b";
    s += u"c";
    s += String("d");
    EXPECT_EQ(s, String("abcd"));
}

TEST(String, CompareToOrdersStringsBeforeOtherObjects) {
    String a("abc");
    // compareTo returns -1, 0 or 1, and equal texts compare as 0 across encodings. An object that
    // is not a string never compares equal.
    EXPECT_EQ(a->compareTo(String("abd").get()), -1);
    EXPECT_EQ(a->compareTo(String("ab").get()), 1);
    EXPECT_EQ(a->compareTo(String(u"abc").get()), 0);
    struct CThing : CObject {};
    P<CThing> thing = makeObject<CThing>();
    EXPECT_NE(a->compareTo(thing.get()), 0);
}
