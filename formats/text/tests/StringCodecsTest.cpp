/*
 * Tests the four string codecs, which turn control characters and some quotes into escapes on
 * encode and back on decode. Each codec is checked on fixed pairs in both directions and on inputs
 * that only decode sees. It is also checked on random texts that must survive encode then decode
 * unchanged. The character-code codec has the most cases because its codes can run into literal
 * text around them.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/text/StringCodecs.h"
#include "framework/core/Create.h"

namespace plv::stringcodecs {
namespace {

vexa::P<core::IStringCodec> cpp() { return vexa::makeObject<CStringCodecCPP>(); }
vexa::P<core::IStringCodec> delphi() { return vexa::makeObject<CStringCodecDelphi>(); }
vexa::P<core::IStringCodec> xml() { return vexa::makeObject<CStringCodecXml>(); }
vexa::P<core::IStringCodec> none() { return vexa::makeObject<CStringCodecNone>(); }

TEST(StringCodecsTest, Identity) {
    struct Row {
        vexa::P<core::IStringCodec> codec;
        const wchar_t* id;
        const wchar_t* name;
        const wchar_t* description;
    };
    const Row rows[] = {
        {cpp(), L"C301BEE0-0426-45f8-88A9-73468CAD9E5A", L"C++ (recommended)",
         L"\"CR\" <-> \\r\", \"LF\" <-> \\n\", \"\\\" <-> \\\\"},
        {delphi(), L"B74B7A18-0306-405f-96D7-E400C97A9F97", L"Delphi", L"\"CR\" <-> #13, \"LF\" <-> #10, \"TAB\" <-> #9"},
        {xml(), L"C426DE8A-8A0E-4a5e-B4FD-25EB46BF6EB0", L"Xml", L"\"&#xD;\" <-> \\r\", \"&#xA;\" <-> \\n\""},
        {none(), L"6D53E959-FB49-4534-B26A-EA401829E9AD", L"Do nothing", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.codec->getId(), wxString(row.id));
        EXPECT_EQ(row.codec->getName(), wxString(row.name));
        EXPECT_EQ(row.codec->getDescription(), wxString(row.description));
    }
}

struct Pair {
    const wchar_t* plain;
    const wchar_t* encoded;
};

// Checks both directions, so each encoded form must be exactly what encode produces, not merely
// something that decodes to the plain text.
void expectBothWays(core::IStringCodec& codec, const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.encoded);
        EXPECT_EQ(codec.encode(p.plain), wxString(p.encoded));
        EXPECT_EQ(codec.decode(p.encoded), wxString(p.plain));
    }
}

void expectDecodes(core::IStringCodec& codec, const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.encoded);
        EXPECT_EQ(codec.decode(p.encoded), wxString(p.plain));
    }
}

TEST(StringCodecsTest, Backslash) {
    // Tab, both quotes, backslash, CR and LF each become a backslash and a letter or the character
    // itself.
    auto codec = cpp();
    expectBothWays(*codec, {
                               {L"a\t\"\\b", L"a\\t\\\"\\\\b"},
                               {L"l1\r\nl2\n'q'", L"l1\\r\\nl2\\n\\'q\\'"},
                               {L"\\n", L"\\\\n"},
                               {L"", L""},
                           });
    expectDecodes(*codec, {
                              {L"\\q", L"\\q"},    // unknown escapes stay
                              {L"end\\", L"end\\"},  // and so does a trailing backslash
                          });
}

TEST(StringCodecsTest, CharacterCodes) {
    auto codec = delphi();
    // CR LF is written "#10#13", a lone LF "#13#10", a lone CR "#13", a tab "#9" and a double
    // quote "#39"; a single quote is kept. On decode, "#10" alone stays text.
    expectBothWays(*codec, {
                               {L"a\r\nb", L"a#10#13b"},
                               {L"a\nb", L"a#13#10b"},
                               {L"a\rb", L"a#13b"},
                               {L"say \"hi\"\t'x'", L"say #39hi#39#9'x'"},
                               {L"\r\n\n\r", L"#10#13#13#10#13"},
                               {L"#1 and C# 10", L"#1 and C# 10"},  // a "#" that reads as no code stays
                           });
    expectDecodes(*codec, {
                              {L"\r\n", L"#13#13#10"},  // "#13", then "#13#10" whole
                              {L"#10", L"#10"},
                              {L"#12#", L"#12#"},
                          });
}

// What plainly written would read back as something else: a "#" that starts a
// code, and a lone CR ("#13") before anything beginning "#10".
TEST(StringCodecsTest, CharacterCodesReadBackAsWritten) {
    auto codec = delphi();
    // A '#' that would start a code is written "#35", so "#9" becomes "#35" followed by "9". "#1"
    // before a tab needs nothing, since "#1#9" still reads as "#1" and a tab.
    expectBothWays(*codec, {
                               {L"#9", L"#359"},
                               {L"#13#10", L"#3513#10"},
                               {L"#39#35", L"#3539#3535"},
                               {L"\r#10", L"#13#3510"},
                               {L"\r\r\n", L"#13#13#13#10"},
                               {L"#1\t", L"#1#9"},
                               {L"#10\r", L"#3510#13"},  // "#10" + "#13" would read as CR LF
                           });
}

TEST(StringCodecsTest, XmlReferences) {
    auto codec = xml();
    // Only CR, LF and an '&' that would begin one of their two references change; other entities
    // and quotes pass through. Decode leaves lowercase and decimal forms alone.
    expectBothWays(*codec, {
                               {L"a\r\nb", L"a&#xD;&#xA;b"},
                               {L"<b>&amp; \"q\"</b>", L"<b>&amp; \"q\"</b>"},
                               {L"&#xA;", L"&#x26;#xA;"},  // would read back as a LF
                               {L"&#x26;", L"&#x26;#x26;"},
                           });
    expectDecodes(*codec, {{L"&#xd;", L"&#xd;"}, {L"&#10;", L"&#10;"}});
}

TEST(StringCodecsTest, NoneChangesNothing) {
    auto codec = none();
    for (const wchar_t* text : {L"", L"a\r\n\t\\\"#9&#xA;"}) {
        EXPECT_EQ(codec->encode(text), wxString(text));
        EXPECT_EQ(codec->decode(text), wxString(text));
    }
}

// Every text, however it mixes the characters the codecs care about, comes
// back from encode and decode unchanged.
TEST(StringCodecsTest, EveryTextRoundTrips) {
    // Pieces rather than letters, so that the codes and references turn up
    // whole and in every neighbourhood.
    const std::vector<std::wstring> pieces = {L"#",    L"1",    L"0",   L"3",   L"9",    L"5",     L"#13", L"#10",
                                              L"#9",   L"#39",  L"#35", L"&",   L"&#xA;", L"&#xD;", L"&#x26;", L"#x",
                                              L"\\", L"\\n", L"\r", L"\n", L"\t",  L"\"",    L"'",   L"a;"};
    // A fixed seed gives the same texts on every run, so a failure can be reproduced; ASSERT ends
    // the test at the first text that does not come back.
    std::mt19937 random(20240611);
    for (auto codec : {cpp(), delphi(), xml(), none()}) {
        SCOPED_TRACE(codec->getName().ToStdString());
        for (int round = 0; round < 20000; ++round) {
            std::wstring text;
            // Zero to seven pieces per text, so empty texts are included.
            for (size_t n = random() % 8; n > 0; --n) text += pieces[random() % pieces.size()];
            wxString encoded = codec->encode(text);
            ASSERT_EQ(codec->decode(encoded), wxString(text)) << "encoded as " << encoded;
        }
    }
}

}  // namespace
}  // namespace plv::stringcodecs
