/*
 * Checks the JSON parser and printer by pinning what can be seen from outside: which text a parse
 * accepts, which error class and message it raises, which variant type a number becomes, how files
 * and byte streams are decoded, and what the compact and indented printers write. Small helpers
 * parse with a fresh parser and print compactly, so most expectations compare plain UTF-8 strings.
 * The last test ties the two halves together by printing a map and parsing it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/JsonParser.h"
#include "framework/services/JsonPrinter.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/StringInStream.h"
#include "framework/services/TextFile.h"
#include "framework/services/tests/TestStreams.h"
#include "framework/services/tests/TempFolder.h"

using namespace vexa;

namespace {

// Uses a fresh parser per call; an empty text yields a null variant rather than an error.
P<IVariant> parsed(const char16_t* text) {
    return makeObject<CJsonParser>()->parseText(String(text));
}

// The message of the error a text raises, with the error's class.
std::string errorOf(const char16_t* text) {
    // Handlers are tried in order, so a CJsonParserError is labelled "json" before the CParseError
    // handler is reached; the labels let expectations tell the error classes apart.
    try {
        parsed(text);
    } catch (const CJsonParserError& error) {
        return "json: " + error.getMessage().toUTF8();
    } catch (const CParseError& error) {
        return "parse: " + error.getMessage().toUTF8();
    } catch (const CEndOfStreamError&) {
        return "end of data";
    }
    // Reached whenever the parse returns, including with a null result.
    return "no error";
}

std::string compact(IVariant* value) {
    // The printer's constructor flag chooses the layout: false gives the compact form, true the
    // tab-indented form pinned in CompactAndPretty.
    return makeObject<CJsonPrinter>(false)->print(value).toUTF8();
}

std::string pretty(IVariant* value) {
    return makeObject<CJsonPrinter>(true)->print(value).toUTF8();
}

P<IVariant> firstOf(const char16_t* text) {
    P<IVariant> array = parsed(text);
    // The cast is not checked, so callers pass only text whose document is an array.
    return dynamic_cast<CVariantArray*>(array.get())->getAt(0);
}

// A 32-bit integer variant, which the printer writes like the other integers.
class CTestInt32 : public CVariant<int32_t> {
public:
    using CVariant::CVariant;
    // A fixed label here means the "-5" expected in Scalars can only come from the printer reading
    // the value itself.
    String toString() override { return String("int32"); }
    P<IVariant> clone() override { return makeObject<CTestInt32>(value); }
};

}  // namespace

TEST(JsonParser, DocumentStartsAtTheFirstBracket) {
    // Empty text gives null, but whitespace or text with no bracket runs to the end of the stream
    // looking for one.
    EXPECT_EQ(parsed(u"").get(), nullptr);
    EXPECT_EQ(errorOf(u"   "), "parse: unexpected end of stream");
    EXPECT_EQ(errorOf(u"no brackets"), "parse: unexpected end of stream");
    // Anything before the first bracket and after the matching close is ignored.
    EXPECT_EQ(compact(parsed(u"label: {\"a\" : 1} trailing {").get()), "{\"a\":1}");
    EXPECT_EQ(compact(parsed(u" [ 1 , \"x\" ]").get()), "[1,\"x\"]");
    EXPECT_EQ(errorOf(u"{\"a\":1"), "parse: end of stream found while advancing ignored chars");
    EXPECT_EQ(errorOf(u"[1,]"), "json: unknown object for parse value");
    EXPECT_EQ(errorOf(u"[1 2]"), "parse: Expected char ']' not found at postion 8 - found '2'");
    // A leading zero ends the number, so "1" appears where ']' was expected.
    EXPECT_EQ(errorOf(u"[012]"), "parse: Expected char ']' not found at postion 6 - found '1'");
    EXPECT_EQ(errorOf(u"{\"a\" 1}"), "parse: Expected char ':' not found at postion 12 - found '1'");
    EXPECT_EQ(errorOf(u"[x]"), "json: unknown object for parse value");
}

TEST(JsonParser, Numbers) {
    struct Row {
        const char16_t* text;
        bool integer;
        int64_t integerValue;
        double doubleValue;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Row& row : {
             // The flag picks which variant class is expected and which field is compared; the
             // other field is unused and left 0.
             Row{u"[-0]", true, 0, 0},
             Row{u"[0]", true, 0, 0},
             Row{u"[12]", true, 12, 0},
             Row{u"[-]", true, 0, 0},
             Row{u"[1.5]", false, 0, 1.5},
             Row{u"[1e1]", true, 10, 0},
             Row{u"[1e2]", false, 0, 100},
             Row{u"[1E+2]", false, 0, 100},
             Row{u"[1e-1]", false, 0, 0.1},
             Row{u"[1e-+2]", false, 0, 0.01},
             Row{u"[1.000001]", true, 1, 0},
             Row{u"[2.00001]", false, 0, 2.00001},
             Row{u"[-7.5e1]", false, 0, -75},
             // Integers keep every digit, also beyond 2^53.
             Row{u"[9007199254740993]", true, 9007199254740993, 0},
             Row{u"[-9223372036854775808]", true, std::numeric_limits<int64_t>::min(), 0},
             Row{u"[9223372036854775808]", false, 0, 9223372036854775808.0},
             // Decimal fractions are read correctly rounded.
             Row{u"[0.1]", false, 0, 0.1},
             Row{u"[123456.789012345678]", false, 0, 123456.789012345678},
             Row{u"[2.2250738585072014e-308]", false, 0, 2.2250738585072014e-308},
             Row{u"[1e400]", false, 0, inf},
             Row{u"[-1e400]", false, 0, -inf},
             Row{u"[1e-400]", false, 0, 0},
         }) {
        SCOPED_TRACE(String(row.text).toUTF8());
        P<IVariant> value = firstOf(row.text);
        if (row.integer) {
            auto* integer = dynamic_cast<CVariantInt64*>(value.get());
            ASSERT_NE(integer, nullptr);
            EXPECT_EQ(integer->getValue(), row.integerValue);
        } else {
            auto* number = dynamic_cast<CVariantDouble*>(value.get());
            ASSERT_NE(number, nullptr);
            // Exact equality on doubles requires the decimal conversion to round correctly, not
            // merely closely.
            EXPECT_EQ(number->getValue(), row.doubleValue);
        }
    }
}

TEST(JsonParser, HugeExponentsAndDeepNestingAreCheap) {
    // An exponent far beyond the int64 range must still saturate to infinity, or to zero when
    // negative.
    EXPECT_EQ(dynamic_cast<CVariantDouble*>(firstOf(u"[1e999999999999999999]").get())->getValue(),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(dynamic_cast<CVariantDouble*>(firstOf(u"[1e-999999999]").get())->getValue(), 0.0);

    // Builds depth opening brackets followed by as many closing ones.
    auto nestedArrays = [](int depth) {
        return std::u16string(size_t(depth), u'[') + std::u16string(size_t(depth), u']');
    };
    // Depth 256 is accepted and 257 refused, so the limit is exactly 256 levels.
    EXPECT_EQ(errorOf(nestedArrays(256).c_str()), "no error");
    EXPECT_EQ(errorOf(nestedArrays(257).c_str()), "json: objects and arrays nested too deeply");
    std::u16string objects;
    // 100000 unclosed objects fail with the nesting error rather than at the end of the text, so
    // depth is checked as each level opens.
    for (int i = 0; i < 100000; ++i) objects += u"{\"a\":";
    EXPECT_EQ(errorOf(objects.c_str()), "json: objects and arrays nested too deeply");
}

TEST(JsonParser, BooleansAndNull) {
    // Null is matched without regard to case while booleans are not, as "True" fails below.
    EXPECT_EQ(compact(parsed(u"[true,false,null,NuLl,NULL]").get()), "[true,false,null,null,null]");
    EXPECT_EQ(errorOf(u"[True]"), "json: could not parse boolean value");
    EXPECT_EQ(errorOf(u"[fals]"), "json: could not parse boolean value");
    // Text ending inside a literal raises CEndOfStreamError, which errorOf reports apart from both
    // parser error classes.
    EXPECT_EQ(errorOf(u"[tr"), "end of data");
    EXPECT_EQ(errorOf(u"[nul]"), "json: Expected char 'l' not found at postion 10 - found ']'");
}

TEST(JsonParser, Strings) {
    struct Row {
        const char16_t* text;
        std::u16string value;
    };
    for (const Row& row : {
             // The rows cover every simple escape, hex digits of either case, a surrogate pair
             // joined into one character, and a raw tab kept as it is.
             Row{u"[\"\"]", u""},
             Row{u"[\"a\\u00e9\\u00E9\"]", u"a\u00E9\u00E9"},
             Row{u"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", u"\"\\/\b\f\n\r\t"},
             Row{u"[\"\\ud83d\\ude00\"]", u"\U0001F600"},
             Row{u"[\"tab\there\"]", u"tab\there"},
         }) {
        SCOPED_TRACE(String(row.text).toUTF8());
        EXPECT_EQ(dynamic_cast<CVariantString*>(firstOf(row.text).get())->getValue().toU16(), row.value);
    }
    EXPECT_EQ(errorOf(u"[\"\\x\"]"), "json: unknown char in excaped string: x");
    EXPECT_EQ(errorOf(u"[\"\\u00"), "json: stream size to small for reading unicode char");
    EXPECT_EQ(errorOf(u"[\"\\u00g9\"]"), "json: could not parse unicode escaped string");
    // An unterminated string fails with the generic parse error, but one cut right after a
    // backslash fails in escape handling with a JSON error.
    EXPECT_EQ(errorOf(u"[\"abc"), "parse: unexpected end of stream");
    EXPECT_EQ(errorOf(u"[\"abc\\"), "json: unexspected end of stream");
}

TEST(JsonParser, RepeatedNamesKeepTheLastValue) {
    // The later "b" replaces the earlier one, and the print lists "a" first although "b" came
    // first in the text.
    P<IVariant> value = parsed(u"{\"b\": 1, \"a\": 2, \"b\": 3}");
    EXPECT_EQ(compact(value.get()), "{\"a\":2,\"b\":3}");
}

TEST(JsonParser, ReadsStreamsOfUTF16Units) {
    P<IInStream> stream = createStringInStream(String(u"{\"k\": [\"\u00E9\", 5]}"));
    P<CJsonParser> parser = makeObject<CJsonParser>();
    // The parsed U+00E9 prints as its two UTF-8 bytes, since compact converts the printer's text
    // to UTF-8.
    EXPECT_EQ(compact(parser->parse(stream.get()).get()), "{\"k\":[\"\xC3\xA9\",5]}");
    // Parsers are reused text after text.
    EXPECT_EQ(compact(parser->parseText(String(u"[1]")).get()), "[1]");
}

TEST(JsonParser, FilesAreUTF8UnlessTheyCannotBe) {
    test::CTempFolder folder("json");
    folder.put("plain.json", "{\"t\": \"\xC3\xA9\"}");
    // These bytes are not valid UTF-8, so the file is read in a code page and yields the two
    // characters expected below.
    folder.put("old.json", "{\"t\": \"\xE9\x80\"}");
    // A leading byte order mark is skipped, not read as text.
    folder.put("marked.json", "\xEF\xBB\xBF{\"t\": \"\xC3\xA9\"}");
    folder.put("empty.json", "");
    P<CJsonParser> parser = makeObject<CJsonParser>();
    auto textOf = [&](const char* name) {
        P<IVariant> value = parser->parseFile(folder.uriOf(name).get());
        return castToVariantMap(value.get())->getString(String("t"), String()).toU16();
    };
    EXPECT_EQ(textOf("plain.json"), u"\u00E9");
    EXPECT_EQ(textOf("old.json"), u"\u00E9\u20AC");
    EXPECT_EQ(textOf("marked.json"), u"\u00E9");
    // An empty file gives a null value, while a missing one throws.
    EXPECT_EQ(parser->parseURI(folder.uriOf("empty.json").get()).get(), nullptr);
    EXPECT_THROW(parser->parseFile(folder.uriOf("missing.json").get()), CFileNotFoundError);
}

// Files are decoded block by block as they are parsed (64 KB at a time), so
// the cases put a character across a block's end, and a byte that is not
// UTF-8 far behind the part already parsed.
TEST(JsonParser, FilesAreDecodedAsTheyAreParsed) {
    test::CTempFolder folder("json");
    // Followed by the six bytes {"t":", these 65529 spaces put the first byte of the two-byte
    // sequence at offset 65535, the last byte of the first block, and its second byte at the start
    // of the next block.
    const std::string pad(65536 - 7, ' ');
    // Where a row's bytes fail as UTF-8 anywhere, even after the document or cut off at the end,
    // the earlier two-byte sequence comes back as two characters, so the whole file is decoded
    // again in the code page. With a byte order mark, bad input becomes U+FFFD instead, as does an
    // unpaired UTF-16 half. The NUL row is built with an explicit length of 11 so the NUL and the
    // byte after it stay in the file.
    struct Row {
        const char* name;
        std::string bytes;
        std::u16string text;
    } rows[] = {
        {"split UTF-8", pad + "{\"t\":\"\xC3\xA9\xF0\x9F\x98\x80\"}", u"\u00E9\U0001F600"},
        {"code page after a block", "{\"t\":\"\xC3\xA9\"," + pad + "\"u\":\"\x80\"}", u"\u00C3\u00A9"},
        {"code page after the document", "{\"t\":\"\xC3\xA9\"}" + pad + "\xE9", u"\u00C3\u00A9"},
        {"cut sequence at the end", "{\"t\":\"\xC3\xA9\"}\xE2\x82", u"\u00C3\u00A9"},
        {"text ends at NUL", std::string("{\"t\":\"a\"}\0\xE9", 11), u"a"},
        {"UTF-16LE split pair", std::string("\xFF\xFE", 2) + std::string(65536 - 2 - 12, '\0') +
                                    std::string("{\0\"\0t\0\"\0:\0\"\0\x3D\xD8\x00\xDE\"\0}\0", 20),
         u"\U0001F600"},
        {"UTF-16BE lone half", std::string("\xFE\xFF\0{\0\"\0t\0\"\0:\0\"\xD8\x3D\0\"\0}", 20), u"\uFFFD"},
        {"UTF-8 mark, bad byte", "\xEF\xBB\xBF{\"t\":\"a\xFF\"}", u"a\uFFFD"},
    };
    P<CJsonParser> parser = makeObject<CJsonParser>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The UTF-16 pair's padding is NUL-free: spaces, two bytes each.
        std::string bytes = row.bytes;
        // The UTF-16LE row's 65522 padding bytes are built as NULs and turned here into spaces at
        // even offsets, so each pair reads as a UTF-16 space. With the two-byte mark and the
        // twelve bytes of {"t":", the surrogate pair starts at offset 65536.
        if (std::string(row.name) == "UTF-16LE split pair")
            for (size_t i = 2; i < 65536 - 12; i += 2) bytes[i] = ' ';
        folder.put("file.json", bytes);
        P<IVariant> value = parser->parseFile(folder.uriOf("file.json").get());
        // Stops the case here rather than dereferencing a null value below.
        ASSERT_TRUE(value);
        EXPECT_EQ(castToVariantMap(value.get())->getString(String("t"), String()).toU16(), row.text);
    }
}

// A file of nothing but "[" fails at the nesting limit having read a block,
// and a stream that says it is larger than any text is refused unread.
TEST(JsonParser, StreamsAreReadOnlyAsFarAsTheParse) {
    // 8 MB of opening brackets; the parse must fail at the nesting limit long before the end.
    std::string brackets(size_t(8) << 20, '[');
    P<CMemoryIOStream> stream =
        makeObject<CMemoryIOStream>(createMemoryBlock(int32_t(brackets.size()), brackets.data()).get(), nullptr);
    EXPECT_THROW(makeObject<CJsonParser>()->parseBytes(stream.get(), textEncodingUTF8OrCodePage), CJsonParserError);
    // The position shows that at most two 64 KB blocks of the 8 MB were read.
    EXPECT_LE(stream->position(), 128 * 1024);

    P<test::CScriptedInStream> huge = makeObject<test::CScriptedInStream>();
    // The declared 300 MB is above the 256 MB limit named in the message.
    huge->declaredSize = int64_t(300) << 20;
    huge->give("{}");
    try {
        makeObject<CJsonParser>()->parseBytes(huge.get(), textEncodingUTF8);
        ADD_FAILURE() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "The text is too large to be read (more than 256 MB).");
    }
    // No read took place, so the size was refused before any data was taken.
    EXPECT_EQ(huge->reads, 0);
}

TEST(JsonPrinter, CompactAndPretty) {
    P<CVariantMap> map = createVariantMap();
    P<CVariantArray> b = createVariantArray();
    b->add(createVariantBoolean(true).get());
    b->add(createVariantNull().get());
    map->set(String("b"), b.get());
    map->setInt64(String("a"), 1);
    EXPECT_EQ(compact(map.get()), "{\"a\":1,\"b\":[true,null]}");
    // The indented form uses one tab per level and a space after each colon, and prints "a" before
    // "b" although "b" was set first.
    EXPECT_EQ(pretty(map.get()), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\ttrue,\n\t\tnull\n\t]\n}");
    EXPECT_EQ(compact(createVariantMap().get()), "{}");
    EXPECT_EQ(compact(createVariantArray().get()), "[]");
    // In the indented form an empty map prints its braces with a blank line between them.
    EXPECT_EQ(pretty(createVariantMap().get()), "{\n\n}");
}

TEST(JsonPrinter, Scalars) {
    struct Row {
        P<IVariant> value;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // setlocale's returned string can be overwritten by later calls, so it is copied before
    // switching.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // Tries locales whose decimal separator is a comma and keeps the first the system accepts, so
    // the doubles below show that the printer does not follow LC_NUMERIC.
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, locale)) break;
    for (const Row& row : std::vector<Row>{
             {createVariantString(u"say \"hi\"\tnow/then \u00E9"), "\"say \\\"hi\\\"\\tnow/then \xC3\xA9\""},
             {createVariantString(u"\x01\x1F\\\b\f\n\r"), "\"\\u0001\\u001f\\\\\\b\\f\\n\\r\""},
             {makeObject<CTestInt32>(-5), "-5"},
             {createVariantInt64(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
             {createVariantUInt64(1ULL << 63), "-9223372036854775808"},
             {createVariantBoolean(false), "false"},
             {createVariantDouble(0.1), "0.1"},
             {createVariantDouble(1.0 / 3), "0.3333333333333333"},
             {createVariantDouble(1234567.5), "1234567.5"},
             {createVariantDouble(1e21), "1e+21"},
             {createVariantDouble(5e-324), "5e-324"},
             {createVariantDouble(nan), "null"},
             {createVariantDouble(-inf), "null"},
             {createVariantNull(), "null"},
         }) {
        EXPECT_EQ(compact(row.value.get()), row.text);
    }
    // Restores the locale; the checks above are non-fatal EXPECTs, so the test always reaches this
    // line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(JsonPrinter, PrintedTextParsesBackToTheSameValues) {
    P<CVariantMap> map = createVariantMap();
    std::u16string controls;
    // Every control character from 0 to 0x1F, so each one needs an escape that the parser must
    // undo.
    for (char16_t c = 0; c < 0x20; ++c) controls.push_back(c);
    map->setString(String("controls"), String::fromU16(controls + u"\u00E9\U0001F600\"\\/"));
    P<CVariantArray> numbers = createVariantArray();
    for (double d : {0.1, 1e-300, 5e-324, 1.7976931348623157e308, -2.5, 1e21})
        numbers->add(createVariantDouble(d).get());
    numbers->add(createVariantInt64(std::numeric_limits<int64_t>::max()).get());
    map->set(String("numbers"), numbers.get());
    // Both the compact and the indented output must parse back to a map that prints the same.
    for (bool indented : {false, true}) {
        String text = makeObject<CJsonPrinter>(indented)->print(map.get());
        P<IVariant> back = makeObject<CJsonParser>()->parseText(text);
        EXPECT_EQ(compact(back.get()), compact(map.get()));
        CVariantMap* backMap = castToVariantMap(back.get());
        EXPECT_EQ(backMap->getString(String("controls"), String()).toU16(), controls + u"\u00E9\U0001F600\"\\/");
        P<IVariant> backNumbers = backMap->find(String("numbers"));
        auto* list = dynamic_cast<CVariantArray*>(backNumbers.get());
        // Six doubles and one integer were added.
        ASSERT_EQ(list->getCount(), 7);
        EXPECT_EQ(dynamic_cast<CVariantDouble*>(list->getAt(0).get())->getValue(), 0.1);
        // The smallest subnormal must survive printing and parsing exactly.
        EXPECT_EQ(dynamic_cast<CVariantDouble*>(list->getAt(2).get())->getValue(), 5e-324);
        EXPECT_EQ(dynamic_cast<CVariantInt64*>(list->getAt(6).get())->getValue(), std::numeric_limits<int64_t>::max());
    }
}
