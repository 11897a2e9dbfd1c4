/*
 * These are tests of the project-file format: project XML is written into the fixture's scratch
 * folder, opened, edited, saved, reopened and compared field by field. Most tests run a table of
 * cases in a loop, with SCOPED_TRACE naming the failing case. The two-component project yields
 * seven entries in a fixed order: three from component a, two from component b, then the two own
 * translations. Index 5 is therefore the first own entry. Saves of language files are observed
 * through TestLangLog, and "nothing changed on disk" is checked with fixture snapshots.
 */
#include "formats/pvproj/PVProject.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/core/LanguageFileHelpers.h"
#include "formats/pvproj/PVFilters.h"
#include "formats/pvproj/PVProjExceptions.h"
#include "formats/pvproj/tests/PVProjTestSupport.h"
#include "framework/services/MemoryStream.h"

namespace plv::formats::pvproj::test {
namespace {

CPVProject& fileOf(core::IProject& project) {
    // Unlike asProjectFile this does no check. It is used only on projects opened from files this
    // test wrote as project files.
    return *vexa::interfaceCast<CPVProject>(&project);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains from is not
    // rescanned. For example, "{F}/{F}" with to "/t" becomes "/t//t" in two steps.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class PVProject : public PVProjTest {
protected:
    // A project file in the scratch folder; "{F}" stands for the folder.
    fs::path writeProject(const std::string& body, const std::string& attributes = "pvversion=\"7\"") {
        // Every call writes the same product.pvproj, so a later call replaces the previous
        // project. The default attributes give version 7 and nothing else.
        const fs::path path = folder / "product.pvproj";
        write(path, replaced("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project " + attributes + ">\n" + body +
                                 "</project>\n",
                             "{F}", folder.string()));
        return path;
    }
    // Two included components (one with a Windows-style path, one with URIs)
    // and two own translations.
    fs::path writeTwoComponentProject() {
        // Component a uses a plain folder and backslash-separated relative names. Component b uses
        // file URIs with a trailing slash and a mixed relative target. The flags value
        // "hidden|revisit|", with a trailing bar, must make own.2 hidden and marked for revisit.
        writeLanguageFiles();
        return writeProject(
            "<properties><property name=\"origin\">wizard</property></properties>\n"
            "<component working_dir=\"{F}\" include_source_language_filename=\"lang\\a-en-US.tlang\" "
            "include_target_language_filename=\"lang\\a-de-DE.tlang\"/>\n"
            "<component working_dir=\"file://{F}/\" include_source_language_filename=\"file://{F}/lang/b-en-US.tlang\" "
            "include_target_language_filename=\"lang/b-de-DE.tlang\"/>\n"
            "<translation id=\"own.1\" flags=\"\"><source>Source one</source><target>Ziel eins</target></translation>\n"
            "<translation id=\"own.2\" flags=\"hidden|revisit|\"><comment>later</comment></translation>\n",
            "pvversion=\"7\" name=\"Photo Tool\" author=\"Ann\" source_language=\"en-US\" target_language=\"de-DE\" "
            "product_id=\"PT-1\"");
    }
    static CPVProject& asProjectFile(const vexa::P<core::IProject>& project) {
        auto* projectFile = vexa::interfaceCast<CPVProject>(project.get());
        // Throwing turns a wrong project type into a failed test instead of a null dereference.
        if (!projectFile) throw std::runtime_error("not a project file");
        return *projectFile;
    }
};

// Every field the project file and the test language files keep.
void expectSameContent(core::IProject& expected, core::IProject& actual, int32_t firstOwnEntry) {
    // All seven getters share one signature, so a list of member pointers covers them. Entries
    // before firstOwnEntry come from language files, which keep only id, default text and
    // translation. Comments, visibility and revisit are compared only from that index on.
    for (auto get : {&core::IProject::getAuthor, &core::IProject::getMail, &core::IProject::getName,
                     &core::IProject::getComment, &core::IProject::getVersion, &core::IProject::getLanguageName,
                     &core::IProject::getCountryName})
        EXPECT_EQ((expected.*get)(), (actual.*get)());
    EXPECT_TRUE(expected.getSourceLanguage().equals(actual.getSourceLanguage()));
    EXPECT_TRUE(expected.getTargetLanguage().equals(actual.getTargetLanguage()));
    EXPECT_EQ(fileOf(expected).getProductId(), fileOf(actual).getProductId());
    ASSERT_EQ(expected.getTranslationCount(), actual.getTranslationCount());
    for (int32_t i = 0; i < expected.getTranslationCount(); ++i) {
        SCOPED_TRACE(i);
        vexa::P<core::ITranslation> a = expected.getTranslationAt(i);
        vexa::P<core::ITranslation> b = actual.getTranslationAt(i);
        EXPECT_EQ(a->getId(), b->getId());
        EXPECT_EQ(a->getDefaultText(), b->getDefaultText());
        EXPECT_EQ(a->getTranslation(), b->getTranslation());
        if (i < firstOwnEntry) continue;
        EXPECT_EQ(a->getComment(), b->getComment());
        EXPECT_EQ(a->isVisible(), b->isVisible());
        EXPECT_EQ(a->isRevisit(), b->isRevisit());
    }
}

TEST_F(PVProject, TwoComponentsOpenThroughTheFactoryInOneList) {
    vexa::P<core::IProject> project = open(writeTwoComponentProject());
    CPVProject& file = asProjectFile(project);
    ASSERT_EQ(file.getComponentCount(), 2);
    // Component entries come first, in component order, and the own translations follow.
    ASSERT_EQ(project->getTranslationCount(), 3 + 2 + 2);
    struct Row {
        int32_t index;
        const char* id;
        const char* defaultText;
        const char* translation;
    } rows[] = {{0, "a.1", "One", "Eins"},  {1, "a.2", "Two", ""},     {2, "a.3", "Three", "Drei"},
                {3, "b.1", "Open", "Öffnen"}, {4, "b.2", "Close", ""}, {5, "own.1", "Source one", "Ziel eins"},
                {6, "own.2", "", ""}};
    for (const Row& row : rows) {
        vexa::P<core::ITranslation> entry = project->getTranslationAt(row.index);
        EXPECT_EQ(utf8(entry->getId()), row.id);
        EXPECT_EQ(utf8(entry->getDefaultText()), row.defaultText);
        EXPECT_EQ(utf8(entry->getTranslation()), row.translation);
    }
    // Comparing project pointers proves the list holds the component projects' own entries.
    EXPECT_TRUE(project->getTranslationAt(3)->getProject().get() == file.getComponentAt(1)->getProject().get())
        << "the components' own entries are shown, not copies";
    EXPECT_FALSE(project->getTranslationAt(6)->isVisible());
    EXPECT_TRUE(project->getTranslationAt(6)->isRevisit());
    EXPECT_EQ(file.getProductId(), vexa::String("PT-1"));
    // Loading, including the merged language files, must not mark the project as modified.
    EXPECT_FALSE(project->isModified());

    auto included = vexa::interfaceCast<CPVIncludedComponent>(file.getComponentAt(0).get());
    ASSERT_TRUE(included);
    // The backslash name "lang\a-de-DE.tlang" must resolve below the working folder to a local
    // path.
    EXPECT_EQ(core::localPathOf(included->getTargetFileURI().get()).toUTF8(),
              (folder / "lang" / "a-de-DE.tlang").string());
}

TEST_F(PVProject, EditedProjectsSaveAndReopenWithEveryKeptField) {
    struct Case {
        const char* name;
        std::function<void(core::IProject&)> edit;
        std::vector<std::string> savedLanguageFiles;
    } cases[] = {
        {"unchanged", [](core::IProject&) {}, {}},
        {"translation in the second component",
         [](core::IProject& p) {
             // A non-BMP character tests the UTF-16 round trip through the language file.
             // setModified marks which component must be saved.
             p.getTranslationAt(4)->setTranslation(u"Schließen \U0001F512");
             p.getTranslationAt(4)->setModified(true);
         },
         {"b-de-DE.tlang"}},
        {"translations in both components",
         [](core::IProject& p) {
             p.getTranslationAt(1)->setTranslation(u"Zwei");
             p.getTranslationAt(1)->setModified(true);
             p.getTranslationAt(3)->setTranslation(u"Auf");
             p.getTranslationAt(3)->setModified(true);
         },
         {"a-de-DE.tlang", "b-de-DE.tlang"}},
        {"own entries: blank, multi-line and non-BMP texts, flags",
         [](core::IProject& p) {
             vexa::P<core::ITranslation> own = p.getTranslationAt(5);
             // These cover whitespace-only text, mixed line ends, XML-special characters and
             // leading or trailing blanks. Each must survive the project file's own translation
             // element.
             own->setTranslation(u"  \n\t ");
             own->setComment(u"line 1\nline 2\r\U0001F600 <&>\"'\tend");
             own->setDefaultText(u" leading and trailing ");
             own->setVisible(false);
             p.getTranslationAt(6)->setRevisit(false);
             p.getTranslationAt(6)->setVisible(true);
             p.getTranslationAt(6)->setTranslation(u"\n");
         },
         {}},
        {"project properties",
         [](core::IProject& p) {
             p.setAuthor(vexa::String("Bea"));
             p.setMail(vexa::String("bea@example.org"));
             p.setName(vexa::String("Photo Tool 2"));
             p.setComment(vexa::String("two\nlines"));
             p.setVersion(vexa::String("2.0"));
             p.setLanguageName(vexa::String("Deutsch"));
             p.setCountryName(vexa::String("Deutschland"));
             fileOf(p).setProductId(vexa::String("PT-2"));
         },
         {}},
        {"an added own translation",
         [](core::IProject& p) {
             CPVProject& file = fileOf(p);
             auto added = vexa::makeObject<CPVTranslation>(&file);
             added->setId(u"own.3");
             added->setTranslation(u"drei");
             file.addTranslation(added);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly written project and cleared save counts, so edits from
        // an earlier case never carry over.
        const fs::path path = writeTwoComponentProject();
        TestLangLog::saves.clear();
        vexa::P<core::IProject> project = open(path);
        c.edit(*project);
        project->saveToFile(uriOf(path));
        project->setModified(false);
        EXPECT_FALSE(project->isModified());

        std::vector<std::string> saved;
        for (const auto& [file, count] : TestLangLog::saves) saved.push_back(fs::path(file).filename().string());
        EXPECT_EQ(saved, c.savedLanguageFiles);

        vexa::P<core::IProject> reopened = open(path);
        // 5 is the first own entry, where comments and flags are also compared.
        expectSameContent(*project, *reopened, 5);
        // The single property is not edited and must come back unchanged after any save.
        EXPECT_EQ(asProjectFile(reopened).getPropertyCount(), 1);
        EXPECT_EQ(asProjectFile(reopened).getPropertyAt(0)->getValue(), vexa::String("wizard"));
        const std::string text = read(path);
        // Saving rewrites the working folder as a file URI with a trailing slash. It also writes
        // relative names with forward slashes, even though component a was read with a plain path
        // and backslashes.
        EXPECT_NE(text.find("working_dir=\"file://" + folder.string() + "/\""), std::string::npos);
        EXPECT_NE(text.find("include_source_language_filename=\"lang/a-en-US.tlang\""), std::string::npos) << text;
    }
}

TEST_F(PVProject, ProjectBuiltFromComponentsSavesTheirLocationsRelativeToTheWorkingFolder) {
    writeLanguageFiles();
    vexa::P<CPVProject> project = newPVProject();
    project->setTargetLanguage(orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag));
    const fs::path source = folder / "lang" / "a-en-US.tlang";
    const fs::path target = folder / "lang" / "a-de-DE.tlang";
    vexa::P<core::IProject> merged = core::openMergedTranslation(
        vexa::String::fromUTF8(source.string()), project->getSourceLanguage(),
        vexa::String::fromUTF8(target.string()), project->getTargetLanguage());
    struct Case {
        vexa::P<vexa::IURI> targetUri;
        vexa::P<vexa::IURI> workingDir;
        std::string written;
    } cases[] = {
        {uriOf(target), uriOf(folder.string() + "/"), "lang/a-de-DE.tlang"},
        {vexa::createURIFromString(vexa::String("http://example.org/a-de-DE.tlang")), uriOf(folder.string() + "/"),
         "http://example.org/a-de-DE.tlang"},
        {uriOf(target), nullptr, "file://" + target.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        auto component = newPVIncludedComponent(project.get(), merged, uriOf(source), c.targetUri, c.workingDir);
        vexa::P<vexa::CXmlNode> element = vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String("component"));
        component->writeToXml(element);
        EXPECT_EQ(element->getPropertyString(vexa::String("include_target_language_filename"), vexa::String()).toUTF8(),
                  c.written);
        EXPECT_EQ(element->getPropertyString(vexa::String("working_dir"), vexa::String("none")).toUTF8(),
                  c.workingDir ? "file://" + folder.string() + "/" : "none");
    }
    // Writing a component's XML alone must not save its unchanged language file.
    EXPECT_TRUE(TestLangLog::saves.empty()) << "an unchanged language file is not written";

    project->addComponent(newPVIncludedComponent(project.get(), merged, uriOf(source), uriOf(target),
                                                 uriOf(folder.string() + "/")));
    // addComponent does not merge the component's entries. Only saving and reopening yields the
    // three entries of a, with a.3 read as "Drei".
    EXPECT_EQ(project->getTranslationCount(), 0) << "the entry list is built by reading";
    const fs::path path = folder / "wizard.pvproj";
    project->saveToFile(uriOf(path));
    vexa::P<core::IProject> reopened = open(path);
    ASSERT_EQ(reopened->getTranslationCount(), 3);
    EXPECT_EQ(reopened->getTranslationAt(2)->getTranslation(), u"Drei");
}

TEST_F(PVProject, RootAttributesReadWithTheirDefaults) {
    struct Case {
        const char* attributes;
        int32_t fileVersion;
        const char* sourceLanguage;
        const char* targetLanguage;
    } cases[] = {
        {"pvversion=\"7\" source_language=\"de-DE\" target_language=\"fr-FR\"", 7, "de-DE", "fr-FR"},
        {"pvversion=\"6\"", 6, "en-US", ""},
        {"pvversion=\"0\" source_language=\"no code\"", 0, "en-US", ""},
        {"pvversion=\"seven\" target_language=\"\" languageid=\"fr-FR\"", 0, "en-US", "fr-FR"},
        {"", 0, "en-US", ""},
        {"pvversion=\"-3\" target_language=\"it-IT\" languageid=\"fr-FR\"", -3, "en-US", "it-IT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        vexa::P<CPVProject> project = newPVProject();
        project->loadFromFile(uriOf(writeProject("", c.attributes)));
        EXPECT_EQ(project->getFileVersion(), c.fileVersion);
        EXPECT_EQ(utf8(core::languageIDToString(project->getSourceLanguage())), c.sourceLanguage);
        EXPECT_EQ(utf8(core::languageIDToString(project->getTargetLanguage())), c.targetLanguage);
        // Any save raises the file version to 7, whatever version was read.
        project->saveToStream(vexa::createMemoryIOStream());
        EXPECT_EQ(project->getFileVersion(), 7);
    }

    const fs::path otherRoot = folder / "other-root.pvproj";
    // The root element's name is not checked, so its attributes and translations are still read.
    write(otherRoot, "<settings pvversion=\"7\" name=\"Other root\"><translation id=\"x\"/></settings>");
    vexa::P<CPVProject> other = newPVProject();
    other->loadFromFile(uriOf(otherRoot));
    EXPECT_EQ(other->getName(), vexa::String("Other root"));
    EXPECT_EQ(other->getTranslationCount(), 1);
}

TEST_F(PVProject, DamagedFilesEndWithTheirOwnErrorAndChangeNothing) {
    writeLanguageFiles();
    struct Case {
        const char* name;
        std::string body;
        std::string attributes;
        const char* message;
    } cases[] = {
        {"not XML", "<component", "pvversion=\"7\"", ""},
        {"newer version", "", "pvversion=\"8\"", "The version of this project file is not supported. Please update"},
        {"earlier format", "<component filename=\"lang/a-de-DE.tlang\" include_source_language_filename=\"x\"/>",
         "pvversion=\"7\"", "not supported anymore"},
        {"embedded without GUID", "<component><translation id=\"x\"/></component>", "pvversion=\"7\"",
         "Missing Format GUID"},
        {"embedded with text that is no GUID", "<component pluginguid=\"not a guid\"/>", "pvversion=\"7\"", ""},
        {"missing language file",
         "<component working_dir=\"{F}\" include_source_language_filename=\"lang/c-en-US.tlang\" "
         "include_target_language_filename=\"lang/c-de-DE.tlang\"/>",
         "pvversion=\"7\"", "c-en-US.tlang"},
        {"climbing out of the working folder",
         "<component working_dir=\"{F}/lang\" include_source_language_filename=\"a-en-US.tlang\" "
         "include_target_language_filename=\"..\\..\\victim-de-DE.tlang\"/>",
         "pvversion=\"7\"", "lies outside the folder"},
        {"absolute file elsewhere",
         "<component working_dir=\"{F}/lang\" include_source_language_filename=\"a-en-US.tlang\" "
         "include_target_language_filename=\"file:///tmp/victim-de-DE.tlang\"/>",
         "pvversion=\"7\"", "lies outside the folder"},
        {"no language file",
         "<component working_dir=\"{F}\" include_source_language_filename=\"lang/a-en-US.tlang\" "
         "include_target_language_filename=\"product.pvproj\"/>",
         "pvversion=\"7\"", "is not a language file"},
        {"Windows drive folder",
         "<component working_dir=\"C:\\Products\\Tool\" include_source_language_filename=\"lang\\a-en-US.tlang\" "
         "include_target_language_filename=\"lang\\a-de-DE.tlang\"/>",
         "pvversion=\"7\"", "is not a file on this computer"},
        {"folder on another computer",
         "<component working_dir=\"file://server/share/\" include_source_language_filename=\"a-en-US.tlang\" "
         "include_target_language_filename=\"a-de-DE.tlang\"/>",
         "pvversion=\"7\"", "is not a file on this computer"},
        {"folder on another scheme",
         "<component working_dir=\"http://example.org/\" include_source_language_filename=\"a-en-US.tlang\" "
         "include_target_language_filename=\"a-de-DE.tlang\"/>",
         "pvversion=\"7\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeProject(c.body, c.attributes);
        const auto before = snapshot();
        try {
            open(path);
            ADD_FAILURE() << "opened";
        } catch (const core::CProjectExceptionErrorLoadingFromStream& error) {
            const std::string message = error.getMessage().toUTF8();
            EXPECT_NE(message, "Error loading from stream.") << "the cause is kept";
            EXPECT_FALSE(message.empty());
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        // A load that fails must not create, change or delete any file below the scratch folder.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(PVProject, FailedLoadLeavesTheOpenProjectAsItWas) {
    const fs::path good = writeTwoComponentProject();
    vexa::P<CPVProject> project = newPVProject();
    project->loadFromFile(uriOf(good));
    const fs::path bad = folder / "bad.pvproj";
    // The embedded component has an empty pluginguid, so loading fails after the root's name
    // attribute "Other" is available.
    write(bad, "<project pvversion=\"7\" name=\"Other\"><component pluginguid=\"\"/></project>");
    EXPECT_THROW(project->loadFromFile(uriOf(bad)), core::CProjectExceptionErrorLoadingFromStream);
    // The failed load must keep the earlier name, entries and components rather than leave a
    // half-read project.
    EXPECT_EQ(project->getName(), vexa::String("Photo Tool"));
    EXPECT_EQ(project->getTranslationCount(), 7);
    EXPECT_EQ(project->getComponentCount(), 2);

    project->loadFromFile(uriOf(good));
    // A later successful load replaces the properties, entries and components instead of adding to
    // them.
    EXPECT_EQ(project->getPropertyCount(), 1) << "a second load does not double the properties";
    EXPECT_EQ(project->getTranslationCount(), 7);
}

TEST_F(PVProject, FailedLanguageFileSaveLeavesEveryFileWhole) {
    const fs::path path = writeTwoComponentProject();
    vexa::P<core::IProject> project = open(path);
    project->setName(vexa::String("Renamed"));
    // This modifies component b, so a save would write b-de-DE.tlang as well as the renamed
    // project file.
    project->getTranslationAt(4)->setTranslation(u"Schließen");
    project->getTranslationAt(4)->setModified(true);
    const auto before = snapshot();
    TestLangLog::failingSaves = true;
    // The snapshot is taken before the failure is switched on. Even though b-de-DE.tlang is the
    // only file the forced failure stops, the project file must not be written either.
    EXPECT_THROW(project->saveToFile(uriOf(path)), vexa::CException);
    EXPECT_EQ(snapshot(), before);
    // The project stays modified, so the unsaved edits are not lost.
    EXPECT_TRUE(project->isModified());
}

TEST_F(PVProject, OwnAndEmbeddedEntriesKeepTheirOrder) {
    // A version 4 file names the embedded format in format_guid. The non-translation note element
    // among the embedded entries must be skipped.
    const fs::path path = writeProject(
        "<component format_guid=\"ddefce2a-c9e8-4c6e-b604-9b6468bdcfc4\">"
        "<translation id=\"e.A\"/><note/><translation id=\"e.B\"/><translation id=\"e.C\"/></component>\n"
        "<translation id=\"A\"/><translation id=\"B\"/><translation id=\"C\"/>\n",
        "pvversion=\"4\"");
    vexa::P<core::IProject> project = open(path);
    auto ids = [](core::IProject& p) {
        std::string text;
        for (int32_t i = 0; i < p.getTranslationCount(); ++i) text += utf8(p.getTranslationAt(i)->getId()) + " ";
        return text;
    };
    // Embedded entries come first in document order, then the own translations.
    EXPECT_EQ(ids(*project), "e.A e.B e.C A B C ");
    project->saveToFile(uriOf(path));
    const std::string text = read(path);
    // Saving writes the same GUID as pluginguid, in braces and upper case, and drops format_guid.
    EXPECT_NE(text.find("pluginguid=\"{DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4}\""), std::string::npos) << text;
    EXPECT_EQ(text.find("format_guid"), std::string::npos);
    EXPECT_EQ(ids(*open(path)), "e.A e.B e.C A B C ");
}

TEST_F(PVProject, StructureOnlyResolvesLocationsAndOpensNothing) {
    const fs::path path = writeProject(
        "<component include_source_language_filename=\"lang/x-en-US.tlang\" "
        "include_target_language_filename=\"lang/x-de-DE.tlang\"/>\n<translation id=\"own\"/>\n");
    // Passing true builds a project that, as this test checks, only resolves the components'
    // locations. The x language files do not exist, yet loading succeeds.
    vexa::P<CPVProject> project = newPVProjectWithFlag(true);
    project->loadFromFile(uriOf(path));
    ASSERT_EQ(project->getComponentCount(), 1);
    auto included = vexa::interfaceCast<CPVIncludedComponent>(project->getComponentAt(0).get());
    ASSERT_TRUE(included);
    // No component project is opened and no working folder is set.
    EXPECT_FALSE(included->getProject());
    EXPECT_FALSE(included->getWorkingDirURI());
    EXPECT_EQ(core::localPathOf(included->getTargetFileURI().get()).toUTF8(),
              (folder / "lang" / "x-de-DE.tlang").string())
        << "without a working folder, locations are taken below the project file";
    // The own translation is still read.
    EXPECT_EQ(project->getTranslationCount(), 1);

    EXPECT_THROW(newPVProject()->loadFromFile(uriOf(path)), core::CProjectExceptionErrorLoadingFromStream)
        << "opened for real, the missing source file is an error";
}

TEST_F(PVProject, AssignEmbedsAnotherFormatAndSharesProjectFileComponents) {
    auto language = vexa::makeObject<CTestLangProject>();
    language->setName(vexa::String("Lang"));
    for (const char* id : {"z", "y", "x"}) {
        auto entry = vexa::makeObject<CTestLangTranslation>(language.get());
        entry->setId(u16(id));
        entry->setTranslation(u16(std::string("text ") + id));
        language->entries.push_back(entry);
    }
    vexa::P<CPVProject> exported = newPVProject();
    // Assigning a project of another format embeds it as one component and copies its name.
    exported->assign(language);
    EXPECT_EQ(exported->getName(), vexa::String("Lang"));
    ASSERT_EQ(exported->getComponentCount(), 1);
    const fs::path path = folder / "export.pvproj";
    exported->saveToFile(uriOf(path));
    // The embedded component is saved with the test format's GUID as pluginguid.
    EXPECT_NE(read(path).find("pluginguid=\"{5A0C1E7E-0000-4000-8000-0000000000A1}\""), std::string::npos);
    vexa::P<core::IProject> reopened = open(path);
    // Reopening keeps the insertion order z, y, x instead of sorting by id.
    ASSERT_EQ(reopened->getTranslationCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reopened->getTranslationAt(i)->getId(), language->entries[size_t(i)]->getId());
        EXPECT_EQ(reopened->getTranslationAt(i)->getTranslation(), language->entries[size_t(i)]->getTranslation());
    }

    vexa::P<core::IProject> original = open(writeTwoComponentProject());
    vexa::P<CPVProject> copy = newPVProject();
    copy->assign(original);
    ASSERT_EQ(copy->getComponentCount(), 2);
    // Assigning a project file shares the component projects by pointer rather than copying them.
    EXPECT_EQ(copy->getComponentAt(1)->getProject().get(), asProjectFile(original).getComponentAt(1)->getProject().get());
    // Releasing the original must leave the copy's components usable, so the copy can still be
    // saved.
    original = nullptr;
    copy->saveToStream(vexa::createMemoryIOStream());
}

TEST_F(PVProject, CloneIsAFullCopy) {
    vexa::P<core::IProject> project = open(writeTwoComponentProject());
    vexa::P<core::IProject> copy = project->clone();
    CPVProject& file = asProjectFile(copy);
    ASSERT_EQ(file.getComponentCount(), 2);
    // A clone builds new component objects, unlike assign, which shares the component projects.
    EXPECT_NE(file.getComponentAt(0).get(), asProjectFile(project).getComponentAt(0).get());
    expectSameContent(*project, *copy, 5);
    // Editing the copy's first entry must leave the original's "Eins" unchanged, which shows the
    // entries are not shared either.
    copy->getTranslationAt(0)->setTranslation(u"changed");
    EXPECT_EQ(project->getTranslationAt(0)->getTranslation(), u"Eins");
    EXPECT_EQ(file.getPropertyCount(), 1);
}

TEST_F(PVProject, DefaultFileNameIsTheNameInLowerCaseAndTheTargetLanguage) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"Photo Tool", "photo tool-de-DE"}, {"", "-de-DE"}};
    for (const Case& c : cases) {
        vexa::P<CPVProject> project = newPVProject();
        project->setName(vexa::String::fromUTF8(c.name));
        project->setTargetLanguage(orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag));
        EXPECT_EQ(project->getDefaultFileName().toUTF8(), c.expected);
    }
}

TEST_F(PVProject, FilterTreeHasTheIdsAndOneFolderPerComponent) {
    vexa::P<core::IProject> project = open(writeTwoComponentProject());
    std::vector<vexa::P<core::ITranslationFilter>> filters = project->getFilters();
    // A project with components has four top-level filters, while an empty project has only two.
    // The third is the ID tree and the fourth holds one folder per component.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[2]->getLabel(), "ID");
    EXPECT_EQ(filters[2]->getChildCount(), 1) << "own.1 and own.2 share the prefix own";
    EXPECT_EQ(filters[3]->getLabel(), "Files");
    ASSERT_EQ(filters[3]->getChildCount(), 2);
    vexa::P<core::ITranslationFilter> first = filters[3]->getChild(0);
    vexa::P<core::ITranslationFilter> second = filters[3]->getChild(1);
    // Component a's folder is labelled "<empty>", and the component project's own filter tree lies
    // below it.
    EXPECT_EQ(first->getLabel(), "<empty>");
    EXPECT_GE(first->getChildCount(), 2) << "the component project's own tree lies below";
    // Each folder matches only entries from its own component. b's folder matches entry 3 but
    // neither a's entry 0 nor the own entry 5.
    EXPECT_TRUE(first->matches(project->getTranslationAt(0)));
    EXPECT_FALSE(second->matches(project->getTranslationAt(0)));
    EXPECT_TRUE(second->matches(project->getTranslationAt(3)));
    EXPECT_FALSE(second->matches(project->getTranslationAt(5)));

    vexa::P<CPVProject> empty = newPVProject();
    EXPECT_EQ(empty->getFilters().size(), 2u);
}

}  // namespace
}  // namespace plv::formats::pvproj::test
