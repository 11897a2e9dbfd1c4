/*
 * Tests CIniFile, which reads lines into comments, entries outside any group and named groups of
 * entries, and writes them back. Input comes either as UTF-8 bytes through a memory stream (parse)
 * or as files in a temporary folder. describe flattens the model into strings, so one comparison
 * covers a whole parse. saved captures the written bytes, so they can be fed straight back into
 * load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/core/Create.h"
#include "framework/core/Errors.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::components {
namespace {

// Raw bytes, so byte-order marks and CR LF pairs compare exactly; a missing file yields an empty
// string and the comparison fails.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(PLV_TEST_DATA) + "/ini/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

wxString pathOf(const std::filesystem::path& path) {
    return wxString::FromUTF8(path.string());
}

// The model as text: comments, outside entries, then each group with its
// entries, one item per element.
std::vector<std::wstring> describe(CIniFile& ini) {
    std::vector<std::wstring> out;
    // The ";" is added here because getComment gives the text alone and trimmed, so "; head" and
    // ";  c" appear as ";head" and ";c".
    for (int32_t i = 0; i < ini.getCommentCount(); ++i) out.push_back(L";" + ini.getComment(i).ToStdWstring());
    for (int32_t i = 0; i < ini.getEntryCount(); ++i)
        out.push_back(ini.getEntry(i)->getKey().ToStdWstring() + L"|" + ini.getEntry(i)->getValue().ToStdWstring());
    for (int32_t g = 0; g < ini.getGroupCount(); ++g) {
        auto group = ini.getGroup(g);
        out.push_back(L"[" + group->getName().ToStdWstring() + L"]");
        for (int32_t i = 0; i < group->getEntryCount(); ++i)
            out.push_back(group->getEntry(i)->getKey().ToStdWstring() + L"|" +
                          group->getEntry(i)->getValue().ToStdWstring());
    }
    return out;
}

// EXPECT_TRUE rather than ASSERT: a failed load is recorded, and the empty model still comes back,
// so the caller's comparison shows what is missing.
vexa::P<CIniFile> parse(const std::string& utf8) {
    auto ini = vexa::makeObject<CIniFile>();
    EXPECT_TRUE(ini->load(vexa::test::streamOver(utf8).get(), CTextFile::encodingAuto));
    return ini;
}

std::string saved(CIniFile& ini) {
    auto out = vexa::createMemoryIOStream();
    ini.save(*out, CTextFile::encodingUTF16LittleEndian);
    return vexa::test::bytesOf(out.get());
}

// The expected output of save: the FF FE mark, then each character low byte first. Every character
// must fit in 16 bits, since a higher one would be cut to its low half.
std::string utf16(const std::wstring& lines) {
    std::string out = "\xFF\xFE";
    for (wchar_t c : lines) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

TEST(IniFileTest, ClassifiesLines) {
    struct Row {
        std::string text;
        std::vector<std::wstring> model;
    };
    // The rules these rows fix: blanks and tabs before a line are skipped, the key keeps its
    // trailing blank and the value keeps all of its blanks. A group name ends at the first ']' and
    // the rest of that line is ignored, so "[abc" without one is dropped and "[a=b" is an entry.
    // The key ends at the first '=' after its first character, so "==x" gives key "=" and value
    // "x", while "=" and "=x" give nothing. A ';' inside a value stays, and duplicate groups stay
    // apart.
    const Row rows[] = {
        {"; head\na=1\n[g]\n; inner\nb=2", {L";head", L";inner", L"a|1", L"[g]", L"b|2"}},
        {" \t[g]\n\t b = 2  \n  ;  c", {L";c", L"[g]", L"b | 2  "}},
        {"[a=b\n[abc\n[abc] x=y\n[]\n[a[b]c]", {L"[a|b", L"[abc]", L"[]", L"[a[b]"}},
        {"a=b=c\na=b;c\n==x\na;b=c\nabc\n=\n=x\n;", {L";", L"a|b=c", L"a|b;c", L"=|x"}},
        {"x=1\n[g]\n[g]\ny=2", {L"x|1", L"[g]", L"[g]", L"y|2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(describe(*parse(row.text)), row.model);
    }
}

TEST(IniFileTest, FindsTheFirstOfDuplicates) {
    // Duplicate groups and keys both stay in the model; lookups return the first in file order,
    // and both finds are case-sensitive.
    auto ini = parse("k=outside\n[g]\nk=1\nk=2\n[g]\nk=3");
    EXPECT_EQ(ini->findEntry(L"k")->getValue(), L"outside");
    EXPECT_EQ(ini->findGroup(L"g")->findEntry(L"k")->getValue(), L"1");
    EXPECT_EQ(ini->findGroup(L"g"), ini->getGroup(0));
    EXPECT_EQ(ini->findGroup(L"G"), nullptr);
    EXPECT_EQ(ini->findEntry(L"K"), nullptr);

    auto group = ini->getGroup(0);
    auto first = group->findEntry(L"k");
    group->removeEntry(first.get());
    EXPECT_EQ(group->findEntry(L"k")->getValue(), L"2");
    group->removeEntry(first.get());  // no longer there: nothing happens
    EXPECT_EQ(group->getEntryCount(), 1);
    // addEntry appends, so the re-added entry with value 1 sits behind the one with value 2.
    group->addEntry(first.get());
    EXPECT_EQ(group->findEntry(L"k")->getValue(), L"2");

    // Group 0 now holds one entry, there are two groups and the text had no comments, so every
    // index here is out of range.
    EXPECT_THROW(group->getEntry(5), vexa::CInvalidArgError);
    EXPECT_THROW(ini->getGroup(2), vexa::CInvalidArgError);
    EXPECT_THROW(ini->getEntry(-1), vexa::CInvalidArgError);
    EXPECT_THROW(ini->getComment(0), vexa::CInvalidArgError);
}

TEST(IniFileTest, WritesCommentsEntriesAndGroups) {
    auto ini = parse("; head\na=1\n[g]\n; inner\nb=2");
    // Layout: all comments, a blank line, the outside entries, a blank line, then each group
    // header with its entries and a blank line. Every line ends in CR LF even though the input
    // used LF.
    EXPECT_EQ(saved(*ini), utf16(L"; head\r\n; inner\r\n\r\na=1\r\n\r\n[g]\r\nb=2\r\n\r\n"));

    auto built = vexa::makeObject<CIniFile>();
    EXPECT_EQ(saved(*built), "\xFF\xFE");
    auto group = built->addGroup(L"g");
    // The comment is split at LF with its empty lines dropped, so it writes ";x" and ";y".
    group->setComment(L"\nx\n\ny\n");
    // Written as "a=b=v", this reads back as key "a" and value "b=v", because the key ends at the
    // first '=' after its first character.
    group->addEntry(L"a=b", L"v");
    EXPECT_EQ(saved(*built), utf16(L";x\r\n;y\r\n\r\n[g]\r\na=b=v\r\n\r\n"));
    auto back = vexa::makeObject<CIniFile>();
    ASSERT_TRUE(back->load(vexa::test::streamOver(saved(*built)).get(), CTextFile::encodingAuto));
    EXPECT_EQ(describe(*back), (std::vector<std::wstring>{L";x", L";y", L"[g]", L"a|b=v"}));
}

TEST(IniFileTest, GoldenFilesComeBackByteForByte) {
    struct Row {
        const char* input;
        const char* expected;
    };
    for (const Row& row : {Row{"canonical.ini", "canonical.ini"}, Row{"messy.ini", "messy.expected.ini"}}) {
        SCOPED_TRACE(row.input);
        vexa::test::CTempFolder folder("inifile-golden");
        auto ini = vexa::makeObject<CIniFile>();
        ASSERT_TRUE(ini->load(wxFileName(wxString(PLV_TEST_DATA) + "/ini/" + row.input), CTextFile::encodingAuto));
        ini->save(wxFileName(pathOf(folder.at("out.ini"))), CTextFile::encodingUTF16LittleEndian);
        EXPECT_EQ(folder.contentOf("out.ini"), golden(row.expected));
    }
}

TEST(IniFileTest, LoadReplacesTheModelAndFailsEmpty) {
    vexa::test::CTempFolder folder("inifile-load");
    folder.put("a.ini", "; c\nx=1\n[g]\ny=2");
    auto ini = vexa::makeObject<CIniFile>();
    ASSERT_TRUE(ini->load(wxFileName(pathOf(folder.at("a.ini"))), CTextFile::encodingAuto));
    // A second load of the same file leaves a single copy: the model is cleared first, unlike
    // CTextFile::load, which appends.
    ASSERT_TRUE(ini->load(wxFileName(pathOf(folder.at("a.ini"))), CTextFile::encodingAuto));
    EXPECT_EQ(describe(*ini), (std::vector<std::wstring>{L";c", L"x|1", L"[g]", L"y|2"}));
    EXPECT_EQ(ini->findEntry(L"x")->getValue(), L"1");

    // After a failed load the model is empty, not as it was before.
    EXPECT_FALSE(ini->load(wxFileName(pathOf(folder.at("missing.ini"))), CTextFile::encodingAuto));
    EXPECT_EQ(describe(*ini), std::vector<std::wstring>{});
    EXPECT_EQ(ini->findEntry(L"x"), nullptr);
    EXPECT_EQ(ini->findGroup(L"g"), nullptr);
}

TEST(IniFileTest, TellsWhichEntriesReadBack) {
    struct Row {
        const wchar_t* key;
        const wchar_t* value;
        bool readable;
    };
    // An unreadable pair would come back different. The cases are an empty key, '=' or ';' in the
    // key, a blank or tab before it, a line break, or "[a" with a value ending in ']', which is
    // written as a line that reads as a group.
    const Row rows[] = {
        {L"a", L"b=c;d", true},  {L"name ", L" Otto ", true}, {L"[a", L"b", true},     {L"a]", L"b", true},
        {L"", L"x", false},      {L"a=b", L"v", false},       {L"a;b", L"v", false},   {L";a", L"v", false},
        {L"[a", L"b]", false},   {L" a", L"v", false},        {L"\ta", L"v", false},   {L"a", L"x\ny", false},
        {L"a\rb", L"v", false}, {L"=", L"", true},            {L"\u00e9", L"", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(wxString(row.key) + "=" + row.value);
        EXPECT_EQ(CIniFile::isReadableEntry(row.key, row.value), row.readable);
        if (!row.readable) continue;
        auto ini = vexa::makeObject<CIniFile>();
        ini->addEntry(row.key, row.value);
        auto back = vexa::makeObject<CIniFile>();
        ASSERT_TRUE(back->load(vexa::test::streamOver(saved(*ini)).get(), CTextFile::encodingAuto));
        ASSERT_EQ(back->getEntryCount(), 1);
        EXPECT_EQ(back->getEntry(0)->getKey(), row.key);
        EXPECT_EQ(back->getEntry(0)->getValue(), row.value);
    }
}

// The encodings and line ends a reader meets, from a file and from a stream.
TEST(IniFileTest, ReadsEveryEncodingAndLineEnd) {
    const std::wstring text = L"[Gr\u00fcppe]\r\nk\u00e9y=V\u00e4lue\rx=1\ny=\u20ac\r\n";
    // The row without a mark checks that automatic detection still reads UTF-16 little-endian
    // here.
    auto utf16 = [&](bool mark) {
        std::string out = mark ? "\xFF\xFE" : "";
        for (wchar_t c : text) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    };
    const std::string utf8 = wxString(text).utf8_str().data();
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {{"utf8", utf8}, {"utf8-bom", "\xEF\xBB\xBF" + utf8}, {"utf16", utf16(true)}, {"utf16-nobom", utf16(false)}};
    const std::vector<std::wstring> expected{L"[Gr\u00fcppe]", L"k\u00e9y|V\u00e4lue", L"x|1", L"y|\u20ac"};
    vexa::test::CTempFolder folder("inifile-encodings");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(*parse(row.bytes)), expected);
        const std::string name = std::string("\xC3\xBCbersetzung-") + row.name + ".ini";
        folder.put(name, row.bytes);
        auto ini = vexa::makeObject<CIniFile>();
        ASSERT_TRUE(ini->load(wxFileName(pathOf(folder.at(name))), CTextFile::encodingAuto));
        EXPECT_EQ(describe(*ini), expected);
    }
}

// A hundred thousand entries in a thousand groups: loaded, every key looked
// up as the formats do, and saved, each in one pass.
TEST(IniFileTest, LargeFile) {
    vexa::test::CTempFolder folder("inifile-large");
    auto ini = vexa::makeObject<CIniFile>();
    for (int g = 0; g < 1000; ++g) {
        auto group = ini->addGroup(wxString::Format("group%d", g));
        for (int e = 0; e < 100; ++e) group->addEntry(wxString::Format("key%d", e), wxString::Format("%d.%d", g, e));
    }
    // Outside entries are added after all the groups, yet every one must read back as an outside
    // entry.
    for (int e = 0; e < 100000; ++e) ini->addEntry(wxString::Format("k%d", e), wxT("v"));
    ini->save(wxFileName(pathOf(folder.at("large.ini"))), CTextFile::encodingUTF16LittleEndian);

    auto back = vexa::makeObject<CIniFile>();
    ASSERT_TRUE(back->load(wxFileName(pathOf(folder.at("large.ini"))), CTextFile::encodingAuto));
    ASSERT_EQ(back->getGroupCount(), 1000);
    ASSERT_EQ(back->getEntryCount(), 100000);
    for (int e = 0; e < 100000; ++e) ASSERT_TRUE(back->findEntry(wxString::Format("k%d", e)));
    for (int g = 0; g < 1000; ++g)
        ASSERT_EQ(back->findGroup(wxString::Format("group%d", g))->findEntry(wxT("key99"))->getValue(),
                  wxString::Format("%d.99", g));
}

}  // namespace
}  // namespace plv::components
