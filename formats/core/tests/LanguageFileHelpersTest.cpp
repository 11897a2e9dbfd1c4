/*
 * Tests the helpers for language codes in paths and file names and for project contents. It covers
 * turning a language ID into text and finding the language of a file from its name or folders. It
 * also covers building a file mask and swapping one language code for another in a path or in a
 * list of names, and joining extensions into a wildcard. For project contents it covers the
 * translated percentage, copying default texts across projects, and building a merged project from
 * a source and an existing translation.
 */
#include "formats/core/LanguageFileHelpers.h"

#include <gtest/gtest.h>

#include "core/ExceptionBase.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/tests/TestProject.h"
#include "framework/services/tests/TempFolder.h"
#include "framework/win32/Pathes.h"

namespace plv::core {
namespace {

using test::CTestProject;
using test::u16;

// Every test language here is built from a full language tag, unless a case builds another kind on
// purpose.
orv_lang::CLanguageID tag(const char* text) {
    return orv_lang::CLanguageID(vexa::String(text), orv_lang::ByLanguageTag);
}

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

vexa::P<vexa::IURI> uriOfPath(const char* path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String(path));
    return uri;
}

TEST(LanguageFileHelpers, LanguageIDToString) {
    struct Case {
        orv_lang::CLanguageID language;
        const char* text;
    } cases[] = {
        {tag("de-DE"), "de-DE"},
        {orv_lang::CLanguageID(vexa::String("de"), orv_lang::ByISO639_1), "de"},
        {orv_lang::CLanguageID(vexa::String("DE"), orv_lang::ByISO3166), "DE"},
        {orv_lang::CLanguageID(vexa::String("haw"), orv_lang::ByISO639_2), "haw"},
        {orv_lang::CLanguageID(), ""},
    };
    // Each kind of ID is written as the code it was built from, and an empty ID gives an empty
    // string.
    for (const auto& c : cases) EXPECT_EQ(utf8(languageIDToString(c.language)), c.text);
}

TEST(LanguageFileHelpers, DetectsTheLanguageFromTheFileNameElseTheLastFolderThatCarriesOne) {
    struct Case {
        const char* path;
        const char* language;
    } cases[] = {
        {"/p/de-DE/setup.xml", "de-DE"},       {"/p/de-DE/setup-fr-FR.xml", "fr-FR"},
        {"/p/de-DE/fr-FR/setup.xml", "fr-FR"}, {"/p/de-DE/files/setup.xml", "de-DE"},
        {"/p/setup_it-IT.marbolt", "it-IT"},
    };
    // A code in the file name wins over any folder; without one, the nearest folder that carries a
    // code is used, skipping a folder such as "files" that has none.
    for (const auto& c : cases)
        EXPECT_EQ(utf8(languageIDToString(detectLanguageID(uriOfPath(c.path)))), c.language) << c.path;

    // Neither path carries a full language tag, and the bare codes "de" and "fr" are not
    // recognized, so both throw.
    for (const char* path : {"/p/files/setup.xml", "/p/de/setup-fr.xml"}) {
        EXPECT_THROW(detectLanguageID(uriOfPath(path)), CExceptionLanguageIDNotRecognized) << path;
    }
}

TEST(LanguageFileHelpers, MakeLanguageFileMask) {
    struct Case {
        const char* path;
        orv_lang::CLanguageID language;
        const char* mask;
    } cases[] = {
        {"C:\\Files\\Setup-de-DE.orvlang", tag("de-DE"), "setup-*.orvlang"},
        {"/files/Setup-de-DE.orvlang", tag("de-DE"), "setup-*.orvlang"},
        {"/files/Setup-de-DE.orvlang", orv_lang::CLanguageID(), "setup-de-de.orvlang"},
        {"/de-DE/Setup.orvlang", tag("de-DE"), "setup.orvlang"},
        // The code only where it stands on its own, not inside a longer word.
        {"/files/Made-Denmark_de-DE.kivra", tag("de-DE"), "made-denmark_*.kivra"},
    };
    // The mask is the lower-cased file name without its folders, with the language code replaced
    // by "*". With an empty language, or a code that appears only in a folder, nothing is
    // replaced.
    for (const auto& c : cases) EXPECT_EQ(utf8(makeLanguageFileMask(u16(c.path), c.language)), c.mask) << c.path;
}

TEST(LanguageFileHelpers, ReplaceLanguageInURIChangesOnlyTheFileName) {
    struct Case {
        const char* path;
        orv_lang::CLanguageID from;
        orv_lang::CLanguageID to;
        const char* result;
    } cases[] = {
        {"C:\\P\\app-en-US.kivra", tag("en-US"), tag("de-DE"), "C:\\P\\app-de-DE.kivra"},
        {"/p/app-EN-us.kivra", tag("en-US"), tag("de-DE"), "/p/app-de-DE.kivra"},
        {"/en-US/app-en-US.kivra", tag("en-US"), tag("de-DE"), "/en-US/app-de-DE.kivra"},
        {"/de-DE/app.kivra", tag("de-DE"), tag("en-US"), "/de-DE/app.kivra"},
        {"/p/made-denmark-de-DE.xml", tag("de-DE"), tag("en-US"), "/p/made-denmark-en-US.xml"},
        {"/p/de-DE.resjson", tag("de-DE"), orv_lang::CLanguageID(vexa::String("en"), orv_lang::ByISO639_1),
         "/p/en.resjson"},
        {"/p/app-de-DE.xml", orv_lang::CLanguageID(), tag("en-US"), "/p/app-de-DE.xml"},
    };
    // The match ignores case, as "EN-us" shows, and the replacement takes the target's own
    // spelling. A code in a folder, a name without the code, or an empty source ID leaves the path
    // as it was. A name that is only the code becomes the target code.
    for (const auto& c : cases) EXPECT_EQ(utf8(replaceLanguageInURI(u16(c.path), c.from, c.to)), c.result) << c.path;
}

TEST(LanguageFileHelpers, ReplaceLanguageInFileNamesReplacesTheLastCodeFollowedByANonLetter) {
    const std::vector<std::u16string> names = {u"setup_en-us.marbolt", u"en-US/app_en-US.kivra", u"app_en-USA.txt",
                                               u"plain.txt", u"noextension"};
    // "app_en-USA" is left alone because a letter follows the code, and in "en-US/app_en-US.kivra"
    // only the file name's code changes.
    EXPECT_EQ(replaceLanguageInFileNames(names, tag("en-US"), tag("fr-FR")),
              (std::vector<std::u16string>{u"setup_fr-FR.marbolt", u"en-US/app_fr-FR.kivra", u"app_en-USA.txt",
                                           u"plain.txt", u"noextension"}));
    // With an empty source ID the target code goes in before the last character that is not a
    // letter. For "plain.txt" that is the dot, giving "plainfr-FR.txt". "noextension" has no such
    // character and stays as it was.
    EXPECT_EQ(replaceLanguageInFileNames(names, orv_lang::CLanguageID(), tag("fr-FR")),
              (std::vector<std::u16string>{u"setup_en-usfr-FR.marbolt", u"en-US/app_en-USfr-FR.kivra",
                                           u"app_en-USAfr-FR.txt", u"plainfr-FR.txt", u"noextension"}))
        << "without a code to replace, the target code goes before the last non-letter";
}

TEST(LanguageFileHelpers, MakeWildcardFromExtensions) {
    auto extensions = vexa::makeObject<vexa::CArray>(10);
    // An empty array gives an empty wildcard; otherwise each extension gets a "*" in front, joined
    // by commas.
    EXPECT_EQ(makeWildcardFromExtensions(extensions), u"");
    extensions->add(vexa::String(".xml").get());
    EXPECT_EQ(makeWildcardFromExtensions(extensions), u"*.xml");
    extensions->add(vexa::String(".tmx").get());
    EXPECT_EQ(makeWildcardFromExtensions(extensions), u"*.xml,*.tmx");
}

TEST(LanguageFileHelpers, ComputeTranslatedPercentCountsVisibleEntriesOnly) {
    struct Case {
        int visibleTranslated;
        int visibleUntranslated;
        int hiddenTranslated;
        int32_t percent;
    } cases[] = {{2, 1, 5, 66}, {97, 0, 0, 100}, {0, 0, 3, 0}, {1, 2, 0, 33}, {0, 4, 0, 0}};
    for (const auto& c : cases) {
        auto project = vexa::makeObject<CTestProject>();
        for (int i = 0; i < c.visibleTranslated; ++i) project->add("t", "x");
        for (int i = 0; i < c.visibleUntranslated; ++i) project->add("u");
        for (int i = 0; i < c.hiddenTranslated; ++i) project->add("h", "x")->setVisible(false);
        EXPECT_EQ(computeTranslatedPercent(project.get()), c.percent);
    }
}

TEST(LanguageFileHelpers, CopyMatchingTranslationsTakesDefaultTextsByExactId) {
    auto project = vexa::makeObject<CTestProject>();
    project->add("one", "", "old one");
    project->add("Two", "", "old two");
    project->add("three", "", "old three");
    auto english = vexa::makeObject<CTestProject>();
    english->setTargetLanguage(tag("en-US"));
    english->add("one", "One");
    english->add("two", "Two");
    english->add("one", "Second one");

    // Only "one" matches exactly: "Two" does not take "two", and of the two "one" entries the
    // first counts, so the default text becomes "One". The project's source language becomes the
    // other project's target language.
    copyMatchingTranslations(project.get(), english.get());
    EXPECT_TRUE(project->getSourceLanguage().equals(tag("en-US")));
    EXPECT_EQ(project->getTranslationAt(0)->getDefaultText(), u"One");
    EXPECT_EQ(project->getTranslationAt(1)->getDefaultText(), u"old two");
    EXPECT_EQ(project->getTranslationAt(2)->getDefaultText(), u"old three");
}

class MergedTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        source->setName(vexa::String("Product"));
        source->setVersion(vexa::String("2.0"));
        source->setAuthor(vexa::String("Source author"));
        source->setMail(vexa::String("source@example.com"));
        source->add("title", "Title");
        source->add("Title", "TITLE");
        source->add("new", "New text");

        existing->setName(vexa::String("Old product"));
        existing->setLanguageName(vexa::String("Deutsch"));
        existing->setCreationTool(vexa::String("Old tool"));
        existing->setMail(vexa::String("translator@example.com"));
        existing->add("title", "Titel")->setComment(u"keep");
        existing->add("Title", "TITEL");
        existing->add("gone", "Weg");
        // Because only the first entry with an identifier counts, "title" keeps the translation
        // "Titel" and its comment.
        existing->add("title", "Zweiter Titel");  // a later duplicate: the first one counts
    }

    vexa::P<CTestProject> source = vexa::makeObject<CTestProject>();
    vexa::P<CTestProject> existing = vexa::makeObject<CTestProject>();
};

TEST_F(MergedTranslation, TakesSourceTextsAsDefaultsAndExistingTranslations) {
    // The merged entries follow the source, so "gone", which only the existing project has, is
    // dropped. Each entry takes its default text from the source's translation and its translation
    // and comment from the existing entry with the same identifier, matched with case.
    vexa::P<IProject> merged = buildMergedProject(source, tag("en-US"), existing, tag("de-DE"));
    struct Row {
        const char16_t* id;
        const char16_t* defaultText;
        const char16_t* translation;
    } rows[] = {{u"title", u"Title", u"Titel"}, {u"Title", u"TITLE", u"TITEL"}, {u"new", u"New text", u""}};
    ASSERT_EQ(merged->getTranslationCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        vexa::P<ITranslation> entry = merged->getTranslationAt(i);
        EXPECT_EQ(entry->getId(), rows[i].id);
        EXPECT_EQ(entry->getDefaultText(), rows[i].defaultText) << "ids that differ in case keep their own texts";
        EXPECT_EQ(entry->getTranslation(), rows[i].translation);
    }
    EXPECT_EQ(merged->getTranslationAt(0)->getComment(), u"keep");
    EXPECT_EQ(source->getTranslationAt(0)->getTranslation(), u"Title") << "the source project is left alone";

    EXPECT_TRUE(merged->getSourceLanguage().equals(tag("en-US")));
    EXPECT_TRUE(merged->getTargetLanguage().equals(tag("de-DE")));
    // Author and mail come from the existing project unless it has none, while name and version
    // come from the source. Language name and creation tool come from the existing project.
    EXPECT_EQ(merged->getAuthor(), vexa::String("Source author")) << "the existing author is empty";
    EXPECT_EQ(merged->getMail(), vexa::String("translator@example.com"));
    EXPECT_EQ(merged->getName(), vexa::String("Product"));
    EXPECT_EQ(merged->getVersion(), vexa::String("2.0"));
    EXPECT_EQ(merged->getLanguageName(), vexa::String("Deutsch"));
    EXPECT_EQ(merged->getCreationTool(), vexa::String("Old tool"));
}

TEST_F(MergedTranslation, OpensBothFilesThroughTheProjectFactory) {
    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder folder{"merged"};
    getFileFormatFactory()->registerFormat(
        vexa::makeObject<test::CTestFileFormat>("Test", ".tst", FF_OPEN, test::testFormatGuid));
    // Each line of a test file holds an identifier, a tab and a text.
    folder.put("app-en-US.tst", "a\tA\nb\tB\n");
    folder.put("app-de-DE.tst", "b\tBe\n");
    const vexa::String sourcePath = vexa::String::fromUTF8(folder.at("app-en-US.tst").string());

    vexa::P<IProject> merged = openMergedTranslation(
        sourcePath, tag("en-US"), vexa::String::fromUTF8(folder.at("app-de-DE.tst").string()), tag("de-DE"));
    ASSERT_EQ(merged->getTranslationCount(), 2);
    // "a" has no entry in the German file, so its translation stays empty.
    EXPECT_EQ(merged->getTranslationAt(0)->getTranslation(), u"");
    EXPECT_EQ(merged->getTranslationAt(1)->getDefaultText(), u"B");
    EXPECT_EQ(merged->getTranslationAt(1)->getTranslation(), u"Be");

    // The French file was never written, so the result holds the source's entries with their
    // default texts and no translations.
    vexa::P<IProject> fresh = openMergedTranslation(
        sourcePath, tag("en-US"), vexa::String::fromUTF8(folder.at("app-fr-FR.tst").string()), tag("fr-FR"));
    ASSERT_EQ(fresh->getTranslationCount(), 2);
    EXPECT_EQ(fresh->getTranslationAt(0)->getDefaultText(), u"A");
    EXPECT_TRUE(fresh->isUntranslated());

    // The source "missing.txt" is not in the folder, and no registered format takes its extension,
    // so no project can be opened from it.
    EXPECT_THROW(openMergedTranslation(vexa::String::fromUTF8(folder.at("missing.txt").string()), tag("en-US"),
                                       sourcePath, tag("de-DE")),
                 CExceptionFormatNotFound);
}

}  // namespace
}  // namespace plv::core
