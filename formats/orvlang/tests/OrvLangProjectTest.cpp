/*
 * Tests that OrvLang projects, opened through the project factory from golden files copied into a
 * temporary folder, keep every saved field through edits, saves and reopening, and lose only what
 * the file format cannot hold. The fixture registers the format and sets the factory's creation
 * tool before each test, then writes fresh copies of both golden files. describe flattens a
 * project into lines so that two projects compare with one equality check, and entryById finds an
 * entry by id. Further cases cover clones, working copies of entries, switching and refusing
 * languages, failed saves and damaged files leaving state unchanged, export by assign, default
 * file names, filters, unsupported stream methods and placeholder checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/orvlang/FormatException.h"
#include "formats/orvlang/OrvLangFileFormat.h"
#include "formats/orvlang/OrvLangProject.h"
#include "formats/orvlang/tests/GoldenDocuments.h"
#include "formats/resource/StringArrayResource.h"
#include "framework/core/Errors.h"
#include "framework/services/tests/TempFolder.h"
#include "orv_lang/src/orv_lang_manager/ResourceFileReader.h"

using namespace plv;
using namespace plv::formats::orvlang;
using parlavo::format::orvlang::test::fileContent;
using parlavo::format::orvlang::test::Lines;
using vexa::P;
using vexa::String;

namespace {

// Reads a data file by name from the PLV_TEST_DATA directory; golden("de-DE.orvlang") reads
// PLV_TEST_DATA + "/de-DE.orvlang" and returns its bytes as a string.
std::string golden(const char* name) {
    return fileContent(std::string(PLV_TEST_DATA) + "/" + name);
}

// Entry texts are UTF-16, so they are converted to UTF-8 to join with std::string and to show
// readably in failure messages.
std::string utf8(const std::u16string& text) {
    return String::fromU16(text).toUTF8();
}

// The tag is read as a language tag such as "fr-FR", unlike the country-only id built with
// ByISO3166 further down.
orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(String(tag), orv_lang::ByLanguageTag);
}

// Every field a save keeps: the project's properties and languages, then
// each entry with its texts and flags.
Lines describe(core::IProject* project) {
    // The order is fixed: eleven property lines at indices 0 to 10, then one line per entry. The
    // clone test indexes into this order (0 is author, 8 is toolVersion, 9 onward is languages and
    // entries). An entry with an empty comment and the hidden flag yields "menu.quit: Quit ->
    // Beenden # [hidden]".
    Lines lines{"author=" + project->getAuthor().toUTF8(), "mail=" + project->getMail().toUTF8(),
                "name=" + project->getName().toUTF8(), "version=" + project->getVersion().toUTF8(),
                "comment=" + project->getComment().toUTF8(), "language=" + project->getLanguageName().toUTF8(),
                "country=" + project->getCountryName().toUTF8(), "tool=" + project->getCreationTool().toUTF8(),
                "toolVersion=" + project->getCreationToolVersion().toUTF8(),
                "source=" + project->getSourceLanguage().toString().toUTF8(),
                "target=" + project->getTargetLanguage().toString().toUTF8()};
    // Entries are listed in project order, so a save that reorders them also fails the comparison.
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        P<core::ITranslation> entry = project->getTranslationAt(i);
        lines.push_back(utf8(entry->getId()) + ": " + utf8(entry->getDefaultText()) + " -> " +
                        utf8(entry->getTranslation()) + " #" + utf8(entry->getComment()) +
                        (entry->isVisible() ? "" : " [hidden]") + (entry->isRevisit() ? " [revisit]" : ""));
    }
    return lines;
}

// Searches linearly and returns the first entry with that id. When none matches, it records a
// non-fatal test failure naming the id and returns null.
P<core::ITranslation> entryById(core::IProject* project, const char16_t* id) {
    for (int32_t i = 0; i < project->getTranslationCount(); ++i)
        if (project->getTranslationAt(i)->getId() == id) return project->getTranslationAt(i);
    ADD_FAILURE() << "no entry " << utf8(id);
    return nullptr;
}

class OrvLangProjectTest : public ::testing::Test {
protected:
    // Registration must come first so the factory can open .orvlang files. Fresh copies of both
    // golden files are written for every test, so a test that saves over de-DE.orvlang does not
    // affect the next one.
    void SetUp() override {
        registerOrvLangFileFormat();
        // This is the creation tool that applyCreationTool stamps onto a project, and it shows in
        // the expected tool and toolVersion lines.
        vexa::get<core::CProjectFactory>()->setCreationTool(String("Parlavo"), String("1.2"));
        folder.put("de-DE.orvlang", golden("de-DE.orvlang"));
        folder.put("en-US.orvlang", golden("en-US.orvlang"));
    }

    // Resolves the name inside the temporary folder and lets the factory choose the format;
    // callers check the result or dereference it directly.
    P<core::IProject> open(const char* name) {
        return vexa::get<core::CProjectFactory>()->openProject(folder.uriOf(name));
    }

    // Each test uses this folder for put, uriOf, at and contentOf.
    vexa::test::CTempFolder folder{"orvlang-project"};
};

}  // namespace

TEST_F(OrvLangProjectTest, OpensThroughTheProjectFactory) {
    P<core::IProject> project = open("de-DE.orvlang");
    ASSERT_TRUE(project);
    // The factory must have picked the OrvLang format for the file, not another registered one.
    EXPECT_TRUE(COrvLangProject::formatGuid.isGUIDOf(project->getFormatGuid().get()));
    // The golden file holds eight entries. An empty comment still prints "#", msg.saved has no
    // translation but is marked revisit, and only.source is untranslated.
    EXPECT_EQ(describe(project.get()), (Lines{
                                           "author=Anaïs",
                                           "mail=anais@example.org",
                                           "name=Orvantis Writer",
                                           "version=3.1",
                                           "comment=Für die Oberfläche",
                                           "language=German",
                                           "country=Germany",
                                           "tool=Parlavo",
                                           "toolVersion=1.2",
                                           "source=en-US",
                                           "target=de-DE",
                                           "menu.open: Open -> Öffnen #File menu",
                                           "menu.quit: Quit -> Beenden # [hidden]",
                                           "msg.saved: Saved %1 files ->  # [revisit]",
                                           "msg.smile: Smile \U0001F600 -> Lächeln \U0001F600 #",
                                           "only.source: Only here ->  #",
                                           "day.0: Monday -> Montag #",
                                           "day.1: Tuesday -> Dienstag #",
                                           "month.0: January ->  #first",
                                       }));
    // Opening alone must not mark the project as modified.
    EXPECT_FALSE(project->isModified());

    // Looking the format up by the project's guid must return the same format. Its flags are
    // compared as an exact bit mask, so any change to the flags needs this value changed too.
    P<core::IFileFormat> format = core::getFileFormatFactory()->getFormatByGuid(project->getFormatGuid());
    EXPECT_EQ(format->getName().toUTF8(), "Orvantis OrvLang Format");
    EXPECT_EQ(format->getFlags(), 0x1703FFu);
}

// Each case reads the golden file again before opening it, so edits from earlier cases never carry
// over.
TEST_F(OrvLangProjectTest, EditsSurviveSavingAndOpeningAgain) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(core::IProject&)> edit;
    } cases[] = {
        {"nothing", "de-DE.orvlang", [](core::IProject&) {}},
        {"translations", "de-DE.orvlang",
         [](core::IProject& p) {
             // The astral character checks that surrogate pairs survive a round trip, and "   "
             // checks that a whitespace-only translation is kept as written.
             entryById(&p, u"msg.saved")->setTranslation(u"%1 Dateien gespeichert \U0001F4BE");
             entryById(&p, u"menu.open")->setTranslation(u"   ");
             entryById(&p, u"month.0")->setTranslation(u"Januar");
         }},
        {"cleared translation", "de-DE.orvlang",
         [](core::IProject& p) { entryById(&p, u"menu.open")->resetTranslation(); }},
        {"flags", "de-DE.orvlang",
         [](core::IProject& p) {
             entryById(&p, u"menu.quit")->setVisible(true);
             entryById(&p, u"menu.open")->setVisible(false);
             entryById(&p, u"msg.saved")->setRevisit(false);
             entryById(&p, u"only.source")->setRevisit(true);
         }},
        {"flags of an entry whose translation was cleared", "de-DE.orvlang",
         [](core::IProject& p) {
             // The flags must still be saved for an entry whose translation was just removed.
             P<core::ITranslation> entry = entryById(&p, u"menu.open");
             entry->resetTranslation();
             entry->setVisible(false);
             entry->setRevisit(true);
         }},
        {"properties", "de-DE.orvlang",
         [](core::IProject& p) {
             p.setAuthor(String(u"Zoë"));
             p.setMail(String("zoe@example.org"));
             p.setName(String("Writer"));
             p.setVersion(String("4.0"));
             p.setComment(String(u"Neu \U0001F600"));
             p.setLanguageName(String("Deutsch"));
             p.setCountryName(String("Deutschland"));
         }},
        {"new target language", "de-DE.orvlang",
         [](core::IProject& p) {
             // The file has no map for fr-FR, so the entry edit and the author apply to a target
             // that starts empty.
             p.setTargetLanguage(language("fr-FR"));
             entryById(&p, u"menu.open")->setTranslation(u"Ouvrir");
             p.setAuthor(String("Léa"));
         }},
        {"source language file", "en-US.orvlang",
         [](core::IProject& p) { entryById(&p, u"menu.quit")->setTranslation(u"Exit"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.put(c.file, golden(c.file));
        P<core::IProject> project = open(c.file);
        c.edit(*project);
        // As the program does before every save.
        vexa::get<core::CProjectFactory>()->applyCreationTool(project);
        Lines edited = describe(project.get());
        // Saving to another name keeps the opened file unchanged. The reopened project must match
        // the edited lines exactly, properties and flags included.
        project->saveToFile(folder.uriOf("saved.orvlang"));
        EXPECT_EQ(describe(open("saved.orvlang").get()), edited);
    }
}

TEST_F(OrvLangProjectTest, WhatAFileCannotKeepIsNotKept) {
    // The file keeps no flags for the elements of string arrays.
    P<core::IProject> project = open("de-DE.orvlang");
    // day.0 and day.1 are string-array elements, so their flags exist only in memory.
    entryById(project.get(), u"day.0")->setVisible(false);
    entryById(project.get(), u"day.1")->setRevisit(true);
    // The flag did change in memory, so the later loss happens at save and not at set.
    EXPECT_FALSE(entryById(project.get(), u"day.0")->isVisible());
    project->saveToFile(folder.uriOf("saved.orvlang"));
    P<core::IProject> reopened = open("saved.orvlang");
    EXPECT_TRUE(entryById(reopened.get(), u"day.0")->isVisible());
    EXPECT_FALSE(entryById(reopened.get(), u"day.1")->isRevisit());

    // In a file of the source language, the translation is the default text.
    P<core::IProject> english = open("en-US.orvlang");
    entryById(english.get(), u"menu.open")->setTranslation(u"Open file");
    // In a source-language file, translation and default text are the same stored value.
    EXPECT_EQ(entryById(english.get(), u"menu.open")->getDefaultText(), u"Open file");
}

// Reads the saved file with the runtime's reader rather than the project, so the check does not
// depend on the project's own loader.
TEST_F(OrvLangProjectTest, TheLanguagePackReaderReadsASavedProject) {
    P<core::IProject> project = open("de-DE.orvlang");
    entryById(project.get(), u"msg.saved")->setTranslation(u"Gespeichert");
    project->saveToFile(folder.uriOf("pack.orvlang"));
    orv_lang::CResourceFileReader pack;
    pack.load(String::fromUTF8(folder.at("pack.orvlang").string()));
    EXPECT_EQ(pack.getLanguageTag().toUTF8(), "de-DE");
    EXPECT_EQ(pack.getAuthor().toUTF8(), "Anaïs");
    bool found = false;
    for (const auto& entry : pack.getStrings())
        if (entry.key.toUTF8() == "msg.saved") found = entry.text.toUTF8() == "Gespeichert";
    EXPECT_TRUE(found);
}

TEST_F(OrvLangProjectTest, ClonesShareNothingWithTheProject) {
    P<core::IProject> project = open("de-DE.orvlang");
    Lines before = describe(project.get());
    // The copy takes its properties from the document, as last loaded or
    // saved; the stamp of the program and later edits are the project's.
    project->setAuthor(String("Edited"));
    P<core::IProject> copy = project->clone();
    project->setAuthor(String(u"Anaïs"));
    Lines copied = describe(copy.get());
    // The copy shows the author from the document, not "Edited", even though the project held
    // "Edited" when it was cloned.
    EXPECT_EQ(copied[0], "author=Anaïs");
    // The creation tool stamp is absent from the copy, so toolVersion reads empty.
    EXPECT_EQ(copied[8], "toolVersion=");
    // From index 9 on (languages and entries) the copy matches the project as it was opened.
    EXPECT_EQ(Lines(copied.begin() + 9, copied.end()), Lines(before.begin() + 9, before.end()));

    // Edits to the copy's texts, flags and string-array elements must leave the project's
    // description unchanged, and the next lines check the reverse direction.
    entryById(copy.get(), u"menu.open")->setTranslation(u"Aufmachen");
    entryById(copy.get(), u"menu.open")->setVisible(false);
    entryById(copy.get(), u"only.source")->setRevisit(true);
    entryById(copy.get(), u"day.0")->setTranslation(u"Mo");
    EXPECT_EQ(describe(project.get()), before);
    entryById(project.get(), u"msg.saved")->setTranslation(u"Gespeichert");
    EXPECT_EQ(utf8(entryById(copy.get(), u"msg.saved")->getTranslation()), "");

    // The saved project must hold its own "Öffnen", not the copy's "Aufmachen".
    project->saveToFile(folder.uriOf("original.orvlang"));
    EXPECT_EQ(utf8(entryById(open("original.orvlang").get(), u"menu.open")->getTranslation()), "Öffnen");
}

TEST_F(OrvLangProjectTest, AnEntrysWorkingCopyReachesTheFileOnlyWhenAssignedBack) {
    P<core::IProject> project = open("de-DE.orvlang");
    P<core::ITranslation> entry = entryById(project.get(), u"menu.open");
    // The clone is a detached working copy, so the edits below must stay invisible on the entry
    // and in a save.
    P<core::ITranslation> working = entry->clone();
    working->setTranslation(u"Öffnen …");
    working->setRevisit(true);
    EXPECT_EQ(utf8(entry->getTranslation()), "Öffnen");
    EXPECT_FALSE(entry->isRevisit());
    project->saveToFile(folder.uriOf("cancelled.orvlang"));
    EXPECT_EQ(utf8(entryById(open("cancelled.orvlang").get(), u"menu.open")->getTranslation()), "Öffnen");

    // assign brings both the text and the revisit flag back into the entry, and the next save
    // writes them.
    entry->assign(working);
    project->saveToFile(folder.uriOf("accepted.orvlang"));
    P<core::ITranslation> saved = entryById(open("accepted.orvlang").get(), u"menu.open");
    EXPECT_EQ(utf8(saved->getTranslation()), "Öffnen …");
    EXPECT_TRUE(saved->isRevisit());
}

TEST_F(OrvLangProjectTest, LanguagesWithoutAMapStartEmpty) {
    P<core::IProject> project = open("de-DE.orvlang");
    // fr-FR has no map in the file, so all eight source entries remain but none is translated. The
    // author reads empty, showing that the properties follow the target language.
    project->setTargetLanguage(language("fr-FR"));
    EXPECT_EQ(project->getTargetLanguage().toString().toUTF8(), "fr-FR");
    EXPECT_EQ(project->getTranslationCount(), 8);
    EXPECT_TRUE(project->isUntranslated());
    EXPECT_EQ(project->getAuthor().toUTF8(), "");
    // Default texts still come from the en-US source map.
    EXPECT_EQ(utf8(project->getTranslationAt(0)->getDefaultText()), "Open");

    // Back to a language the file holds: its texts again.
    project->setTargetLanguage(language("de-DE"));
    EXPECT_EQ(utf8(entryById(project.get(), u"menu.open")->getTranslation()), "Öffnen");

    // The file has no fr-FR source either, so the default texts become empty while the language
    // itself is accepted.
    project->setSourceLanguage(language("fr-FR"));
    EXPECT_EQ(utf8(project->getTranslationAt(0)->getDefaultText()), "");
    EXPECT_EQ(project->getSourceLanguage().toString().toUTF8(), "fr-FR");
}

TEST_F(OrvLangProjectTest, LanguagesTheFileCannotNameAreRefused) {
    P<core::IProject> project = open("de-DE.orvlang");
    Lines before = describe(project.get());
    for (const orv_lang::CLanguageID& bad :
         {orv_lang::CLanguageID(), orv_lang::CLanguageID(String("DE"), orv_lang::ByISO3166)}) {
        EXPECT_THROW(project->setTargetLanguage(bad), core::CProjectException);
        EXPECT_THROW(project->setSourceLanguage(bad), core::CProjectException);
    }
    // A refused language must leave every property and entry as before.
    EXPECT_EQ(describe(project.get()), before);

    // A project exported from a format without languages cannot be saved
    // until it has a target language, and nothing is written.
    P<core::IProject> exported = core::getFileFormatFactory()->getFormatByGuid(COrvLangProject::formatGuid.get())
                                     ->createProject();
    // A project created without languages refuses to save, and no file may appear at the path.
    EXPECT_THROW(exported->saveToFile(folder.uriOf("nowhere.orvlang")), core::CProjectException);
    EXPECT_FALSE(std::filesystem::exists(folder.at("nowhere.orvlang")));
}

TEST_F(OrvLangProjectTest, AFailedSaveLeavesTheFileWhole) {
    P<core::IProject> project = open("de-DE.orvlang");
    auto* orvLang = dynamic_cast<COrvLangProject*>(project.get());
    ASSERT_TRUE(orvLang);
    // A target entry of another kind than its source cannot be written.
    P<parlavo::resource::CResourceMap> german = orvLang->getDocument()->getResources()->getTargetMap();
    // A string-array resource under the key menu.open, which is a plain string in the source,
    // makes the save fail partway.
    german->add(vexa::makeObject<parlavo::resource::CStringArrayResource>(String("menu.open"), nullptr, String()).get());
    EXPECT_THROW(project->saveToFile(folder.uriOf("de-DE.orvlang")), vexa::CException);
    // The save targeted the opened file itself, and the file must still equal the golden bytes
    // byte for byte.
    EXPECT_EQ(folder.contentOf("de-DE.orvlang"), golden("de-DE.orvlang"));
}

TEST_F(OrvLangProjectTest, DamagedFilesLeaveTheProjectAsItWas) {
    P<core::IProject> project = open("de-DE.orvlang");
    Lines before = describe(project.get());
    std::string bytes = golden("de-DE.orvlang");
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"short.orvlang", bytes.substr(0, 10)},
        {"truncated.orvlang", bytes.substr(0, bytes.size() - 40)},
        {"text.orvlang", "[section]\r\nkey=value\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.put(c.file, c.content);
        // Both loading into an existing project and opening anew must throw. Neither may change
        // the project or the damaged file.
        EXPECT_THROW(project->loadFromFile(folder.uriOf(c.file)), vexa::CException);
        EXPECT_THROW(open(c.file), vexa::CException);
        EXPECT_EQ(describe(project.get()), before);
        EXPECT_EQ(folder.contentOf(c.file), c.content);
    }
}

TEST_F(OrvLangProjectTest, ExportTakesTextsButNotFlags) {
    P<core::IProject> source = open("de-DE.orvlang");
    source->setAuthor(String("Exporter"));
    P<core::IProject> exported = newOrvLangProject();
    // assign copies texts and properties but not flags: menu.quit was hidden and msg.saved marked
    // revisit in the source, yet every copied entry is visible and not marked revisit.
    exported->assign(source);
    EXPECT_EQ(exported->getTranslationCount(), 8);
    for (int32_t i = 0; i < exported->getTranslationCount(); ++i) {
        P<core::ITranslation> entry = exported->getTranslationAt(i);
        SCOPED_TRACE(utf8(entry->getId()));
        EXPECT_TRUE(entry->isVisible());
        EXPECT_FALSE(entry->isRevisit());
        // Entries match by index, so the export keeps the source's order.
        EXPECT_EQ(entry->getTranslation(), source->getTranslationAt(i)->getTranslation());
        EXPECT_EQ(entry->getDefaultText(), source->getTranslationAt(i)->getDefaultText());
    }
    exported->saveToFile(folder.uriOf("exported.orvlang"));
    P<core::IProject> reopened = open("exported.orvlang");
    // The edited author travels through the export and its save.
    EXPECT_EQ(reopened->getAuthor().toUTF8(), "Exporter");
    EXPECT_EQ(utf8(entryById(reopened.get(), u"day.1")->getTranslation()), "Dienstag");

    // One language for both texts would lose one of them.
    P<core::IProject> english = open("en-US.orvlang");
    P<core::IProject> refused = newOrvLangProject();
    // The assign throws and leaves the project with no entries at all.
    EXPECT_THROW(refused->assign(english), core::CProjectException);
    EXPECT_EQ(refused->getTranslationCount(), 0);
}

TEST_F(OrvLangProjectTest, NamesFiltersAndStreams) {
    P<core::IProject> project = open("de-DE.orvlang");
    project->setName(String("MyApp"));
    // The name is lowercased and joined to the target tag, so "MyApp" with de-DE gives
    // "myapp-de-DE".
    EXPECT_EQ(project->getDefaultFileName().toUTF8(), "myapp-de-DE");
    std::vector<P<core::ITranslationFilter>> filters = project->getFilters();
    ASSERT_EQ(filters.size(), 3u);
    // A new, empty project offers the same number of filters as an opened one.
    EXPECT_EQ(newOrvLangProject()->getFilters().size(), 3u);

    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { project->loadFromStream(nullptr); }, "The 'COrvLangProject::loadFromStream' is not supported."},
        {[&] { project->saveToStream(nullptr); }, "The 'COrvLangProject::saveToStream' is not supported."},
    };
    for (const Case& c : cases) {
        // Only CExceptionMethodNotSupported is caught, so any other exception fails the test. The
        // message must match exactly.
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const core::CExceptionMethodNotSupported& error) {
            EXPECT_EQ(error.getMessage().toUTF8(), c.message);
        }
    }
}

TEST_F(OrvLangProjectTest, PlaceholdersAndVerification) {
    P<core::IProject> project = open("de-DE.orvlang");
    P<core::ITranslation> saved = entryById(project.get(), u"msg.saved");
    saved->setDefaultText(u"Saved %COUNT% files in %s");
    // Both %COUNT% and %s count as placeholders, giving two.
    ASSERT_EQ(saved->getPlaceholders().size(), 2u);
    saved->setTranslation(u"Dateien gespeichert");
    saved->verify();
    // A translation missing both placeholders leaves at least one info after verify.
    EXPECT_GT(saved->getInfoCount(), 0);
    saved->setTranslation(u"%COUNT% Dateien in %s gespeichert");
    saved->verify();
    // Once both placeholders are present, verify leaves no info for the format's guid.
    EXPECT_FALSE(saved->hasInfo(nullptr, COrvLangProject::formatGuid.get()));
}
