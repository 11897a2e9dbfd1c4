/*
 * Tests the resource JSON project against files put into a temporary folder. Each test names its
 * files with language codes, loads them through fresh projects and compares the entries as
 * describe lines, or the saved bytes directly. The cases cover the English sibling supplying keys,
 * what a save writes and keeps, the encodings read, failures that leave a project unchanged, and
 * opening through the format registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExceptionBase.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/json/ResJsonFileFormat.h"
#include "formats/json/ResJsonFileProject.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/Stream.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::formats::resjson {
namespace {

using Lines = std::vector<std::string>;

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// "id: default -> translation #comment" per entry.
Lines describe(core::IProject& project) {
    Lines lines;
    for (int32_t i = 0; i < project.getTranslationCount(); ++i) {
        auto entry = project.getTranslationAt(i);
        // Empty fields keep their separators, so an entry without a translation reads "b: Bee ->
        // #..." with two spaces.
        lines.push_back(utf8(entry->getId()) + ": " + utf8(entry->getDefaultText()) + " -> " +
                        utf8(entry->getTranslation()) + " #" + utf8(entry->getComment()));
    }
    return lines;
}

// The members are out of name order and include a comment member. The tests expect the entries a,
// b, c and no entry for "_a.comment".
const char* const englishFile = "{\"b\": \"Bee\", \"a\": \"Ay\", \"_a.comment\": \"first letter\", \"c\": \"Sea\"}";

class ResJsonTest : public ::testing::Test {
protected:
    vexa::P<CResJsonFileProject> load(const std::string& name) {
        // A fresh project for each call, so a test can hold the results of separate loads side by
        // side.
        auto project = newResJsonFileProject();
        project->loadFromFile(folder.uriOf(name));
        return project;
    }

    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder folder{"resjson"};
};

TEST_F(ResJsonTest, EnglishSiblingSuppliesKeysAndDefaultTexts) {
    folder.put("App en-us.resjson", englishFile);
    folder.put("App de-de.resjson",
               "{\"a\": \"A\", \"b\": 7, \"c\": \"\", \"only.de\": \"x\", \"_b.comment\": \"German note\", "
               "\"x.comment\": \"y\"}");
    auto project = load("App de-de.resjson");
    // Trace: a takes Ay from English, A from German and the English comment. b is 7, not text, so
    // it has no translation and takes the German comment. c is empty in German. only.de and
    // x.comment give no entries, because the keys come from the English file.
    EXPECT_EQ(describe(*project), (Lines{"a: Ay -> A #first letter", "b: Bee ->  #German note", "c: Sea ->  #"}));
    // Stripping ".resjson" and the lower-case code "de-de" leaves "App".
    EXPECT_EQ(project->getName().toUTF8(), "App");
    EXPECT_EQ(project->getSourceLanguage().toString().toUTF8(), "en-US");
    EXPECT_EQ(project->getTargetLanguage().toString().toUTF8(), "de-DE");
    EXPECT_EQ(project->getDefaultFileName().toUTF8(), "app de-de");

    // The English file itself has no source file; a German file without an
    // English one makes every key an entry.
    auto english = load("App en-us.resjson");
    // The English file looks for no sibling, so its texts become translations and the default
    // texts stay empty.
    EXPECT_TRUE(english->getSourceLanguage().isEmpty());
    EXPECT_EQ(describe(*english), (Lines{"a:  -> Ay #first letter", "b:  -> Bee #", "c:  -> Sea #"}));
    folder.put("Solo fr-FR.resjson", "{\"k\": \"v\", \"_k.comment\": \"c\"}");
    auto solo = load("Solo fr-FR.resjson");
    EXPECT_EQ(describe(*solo), Lines{"k:  -> v #c"});
    // Only the lower-case code is stripped, so "fr-FR" stays in the name.
    EXPECT_EQ(solo->getName().toUTF8(), "Solo fr-FR");
}

TEST_F(ResJsonTest, SaveWritesEveryTranslationAndKeepsWhatItDoesNotKnow) {
    folder.put("App en-us.resjson", englishFile);
    folder.put("App de-de.resjson",
               "{\"a\": \"A\", \"b\": 7, \"c\": \"Sea\", \"only.de\": {\"n\": [1, 2.5, true, null]}, \"z\": \"zed\"}");
    auto project = load("App de-de.resjson");
    project->getTranslationAt(0)->setTranslation(u"say \"\u00e4\"\\\n\t\x01");
    project->saveToFile(folder.uriOf("App de-de.resjson"));
    // Entries come first: a, its comment taken from English, then c, written though it equals its
    // default. Then come the kept members: b as the number 7, only.de printed compactly, and z,
    // which no entry owns.
    EXPECT_EQ(folder.contentOf("App de-de.resjson"),
              "\xEF\xBB\xBF{\r\n"
              "\t\"a\"\t: \"say \\\"\xC3\xA4\\\"\\\\\\n\\t\\u0001\",\r\n"
              "\t\"_a.comment\"\t: \"first letter\",\r\n"
              "\t\"c\"\t: \"Sea\",\r\n"
              "\t\"b\"\t: 7,\r\n"
              "\t\"only.de\"\t: {\"n\":[1,2.5,true,null]},\r\n"
              "\t\"z\"\t: \"zed\"\r\n"
              "}\r\n");
    auto back = load("App de-de.resjson");
    EXPECT_EQ(describe(*back), describe(*project));

    // Translations and comments the translator cleared go; what the file
    // held besides the entries stays.
    for (int32_t i = 0; i < back->getTranslationCount(); ++i) {
        back->getTranslationAt(i)->setTranslation(u"");
        back->getTranslationAt(i)->setComment(u"");
    }
    back->saveToFile(folder.uriOf("App de-de.resjson"));
    EXPECT_EQ(folder.contentOf("App de-de.resjson"),
              "\xEF\xBB\xBF{\r\n\t\"b\"\t: 7,\r\n\t\"only.de\"\t: {\"n\":[1,2.5,true,null]},\r\n\t\"z\"\t: \"zed\"\r\n}\r\n");

    folder.put("Empty de-de.resjson", "");
    // An empty file with no English sibling gives no entries, and its save writes only the mark
    // and the braces.
    auto empty = load("Empty de-de.resjson");
    EXPECT_EQ(empty->getTranslationCount(), 0);
    empty->saveToFile(folder.uriOf("Empty de-de.resjson"));
    EXPECT_EQ(folder.contentOf("Empty de-de.resjson"), "\xEF\xBB\xBF{\r\n}\r\n");
}

// Every way a file reaches the reader, under a name that is not ASCII.
TEST_F(ResJsonTest, ReadsEveryEncodingAndLineEnd) {
    const std::u16string text = u"{\r\n\"k\u00e9y\": \"V\u00e4lue \U0001F600\",\r\"n\": \"\\u20ac\"\n}";
    auto utf16 = [&](bool mark) {
        std::string out = mark ? "\xFF\xFE" : "";
        for (char16_t c : text) {
            // Little-endian code units. A surrogate pair becomes two units, and the high bytes of
            // ASCII are NUL, which is what selects UTF-16 for the unmarked file.
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    };
    const std::string utf8Text = utf8(text);
    const std::pair<const char*, std::string> files[] = {
        {"utf8", utf8Text}, {"utf8bom", "\xEF\xBB\xBF" + utf8Text}, {"utf16", utf16(true)}, {"utf16nobom", utf16(false)}};
    const Lines expected{"k\xC3\xA9y:  -> V\xC3\xA4lue \xF0\x9F\x98\x80 #", "n:  -> \xE2\x82\xAC #"};
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        // No English sibling exists, so each file supplies its own keys. The save rewrites it as
        // UTF-8 with a mark, and the reload must give the same lines.
        const std::string name = std::string("\xC3\x9C" "bersetzung ") + kind + " de-DE.resjson";
        folder.put(name, bytes);
        auto project = load(name);
        EXPECT_EQ(describe(*project), expected);
        project->saveToFile(folder.uriOf(name));
        EXPECT_EQ(describe(*load(name)), expected);
    }
}

TEST_F(ResJsonTest, DamagedFilesRaiseAndChangeNothing) {
    folder.put("App de-de.resjson", "{\"a\": \"A\"}");
    auto project = load("App de-de.resjson");
    struct Row {
        const char* name;
        const char* content;
    } rows[] = {{"Bad de-de.resjson", "{\"a\": "}, {"List de-de.resjson", "[\"a\"]"}, {"Text de-de.resjson", "hello"},
                {"Open de-de.resjson", "{\"a\": \"b\",}"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.put(row.name, row.content);
        // Each damaged file raises, stays untouched on disk and leaves the earlier entries and
        // name in place.
        EXPECT_THROW(project->loadFromFile(folder.uriOf(row.name)), vexa::CException);
        EXPECT_EQ(folder.contentOf(row.name), row.content);
        EXPECT_EQ(describe(*project), Lines{"a:  -> A #"});
        EXPECT_EQ(project->getName().toUTF8(), "App");
    }
    // An array parses but is not an object, so the raise is the cast error.
    EXPECT_THROW(project->loadFromFile(folder.uriOf("List de-de.resjson")), vexa::CCastError);
    EXPECT_THROW(project->loadFromFile(folder.uriOf("Missing de-de.resjson")), vexa::CException);

    // A damaged English file fails the load too, rather than giving entries
    // without default texts.
    folder.put("App en-us.resjson", "{");
    // The English sibling is read first, so its error fails even a valid German file.
    EXPECT_THROW(project->loadFromFile(folder.uriOf("App de-de.resjson")), vexa::CException);

    folder.put("nolanguage.resjson", "{}");
    // A name without a language code fails before any file is read.
    EXPECT_THROW(project->loadFromFile(folder.uriOf("nolanguage.resjson")), core::CExceptionLanguageIDNotRecognized);
    EXPECT_EQ(describe(*project), Lines{"a:  -> A #"});
    EXPECT_THROW(project->loadFromStream(nullptr), core::CExceptionMethodNotSupported);
    EXPECT_THROW(project->saveToStream(nullptr), core::CExceptionMethodNotSupported);
}

TEST_F(ResJsonTest, ExportsAnotherProjectAndOpensThroughTheRegistry) {
    registerResJsonFileFormat();
    folder.put("App en-us.resjson", englishFile);
    folder.put("App de-de.resjson", "{\"a\": \"A\"}");
    // Opens through the project factory after the registration above; the result must carry this
    // format's GUID.
    auto opened = vexa::get<core::CProjectFactory>()->openProject(folder.uriOf("App de-de.resjson"));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(CResJsonFileProject::formatGuid.isGUIDOf(opened->getFormatGuid().get()));

    auto format = vexa::makeObject<CResJsonFileFormat>();
    EXPECT_EQ(format->getFlags(), 0xF0000u);
    auto exported = format->createProject();
    exported->assign(opened);
    // assign copied a, b and c with their English default texts and the comment. b's translation
    // "Bee" equals its default and is still written.
    exported->getTranslationAt(1)->setTranslation(u"Bee");
    exported->saveToFile(folder.uriOf("App fr-fr.resjson"));
    auto back = load("App fr-fr.resjson");
    // Reloading finds the English sibling of the fr-fr file, so the default texts come from it
    // again and c stays untranslated.
    EXPECT_EQ(describe(*back), (Lines{"a: Ay -> A #first letter", "b: Bee -> Bee #", "c: Sea ->  #"}));
    auto copy = back->clone();
    EXPECT_EQ(describe(*copy), describe(*back));
    // Entries of a clone belong to the clone, and cloning such an entry keeps that project.
    EXPECT_EQ(copy->getTranslationAt(0)->clone()->getProject().get(), copy.get());
}

}  // namespace
}  // namespace plv::formats::resjson
