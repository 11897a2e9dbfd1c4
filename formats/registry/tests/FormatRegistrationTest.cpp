/*
 * Checks the format table that registerFormats builds, through the file format registry and the
 * project factory. It covers three things: the order of the lists under each flag filter, a round
 * trip of an edited file, and the refusal of damaged files. Each test gets a fresh fixture with a
 * test registry folder, a private object factory scope, a temporary folder holding two sample
 * language files, and a factory with a creation tool set. Entries are compared as plain Entry
 * values, and PrintTo prints them readably when a comparison fails.
 */
#include "formats/registry/FormatRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectFactory.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/tests/TempFolder.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::formats {
namespace {

// Names in the order the registry returns them, so the comparisons below also check the table
// order.
std::vector<std::string> namesOf(const std::vector<vexa::P<core::IFileFormat>>& formats) {
    std::vector<std::string> names;
    for (const auto& format : formats) names.push_back(format->getName().toUTF8());
    return names;
}

// What a round trip must keep of every entry.
struct Entry {
    std::u16string id, defaultText, translation, comment;
    bool visible, revisit;
    // The defaulted operator compares all six fields member by member, texts and both flags.
    bool operator==(const Entry&) const = default;
};

// gtest finds this by argument-dependent lookup and uses it to print Entry vectors in failure
// messages.
void PrintTo(const Entry& e, std::ostream* out) {
    *out << vexa::String::fromU16(e.id).toUTF8() << " = " << vexa::String::fromU16(e.translation).toUTF8() << " ["
         << vexa::String::fromU16(e.defaultText).toUTF8() << "] " << vexa::String::fromU16(e.comment).toUTF8()
         << (e.visible ? "" : " hidden") << (e.revisit ? " revisit" : "");
}

// Takes a snapshot of every entry, index 0 to count - 1, so a project can be compared with itself
// after saving and reopening.
std::vector<Entry> entriesOf(core::IProject* project) {
    std::vector<Entry> entries;
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<core::ITranslation> t = project->getTranslationAt(i);
        entries.push_back({t->getId(), t->getDefaultText(), t->getTranslation(), t->getComment(), t->isVisible(),
                           t->isRevisit()});
    }
    return entries;
}

class FormatRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        // Registering here fills the table before every test; the first test calls it again to
        // show that a second call adds no duplicates.
        registerFormats();
        // Every project the factory opens in these tests must report this creation tool.
        factory->setCreationTool(vexa::String("Parlavo"), vexa::String("1.0"));
        // copy_file fails if the target already exists; the temporary folder is a fixture member,
        // so each test starts with an empty one.
        for (const char* name : {"de-DE.orvlang", "en-US.orvlang"})
            std::filesystem::copy_file(std::string(PLV_TEST_DATA) + "/" + name, folder.at(name));
    }

    wxutil::test::RegistryTestFolder registry;
    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder folder{"format-registration"};
    // Members are initialised in declaration order, so this vexa::get runs after the private scope
    // has been set up.
    vexa::P<core::CProjectFactory> factory = vexa::get<core::CProjectFactory>();
};

// Flag 0 lists every format. Each filter keeps the table order and returns only the formats that
// have the requested flags.
TEST_F(FormatRegistration, RegistersTheFormatsOnceInTableOrder) {
    registerFormats();
    vexa::P<core::CFileFormatFactory> registry = core::getFileFormatFactory();
    EXPECT_EQ(namesOf(registry->getFormatsByFlags(0)),
              (std::vector<std::string>{"Parlavo Project", "Orvantis OrvLang Format", "Orvantis Marbolt Format",
                                        "Orvantis Kivra Format 3", "Orvantis Kivra Format 2", "Orvantis Kivra Format",
                                        "INI file", "GLO file", "Translation Memory eXchange", "XML File",
                                        "ResJson file", "CSV file"}));
    EXPECT_EQ(namesOf(registry->getFormatsByFlags(core::FF_TRANSLATION_FILE)),
              (std::vector<std::string>{"Orvantis OrvLang Format", "Orvantis Marbolt Format", "Orvantis Kivra Format 3",
                                        "Orvantis Kivra Format 2", "Orvantis Kivra Format"}));
    EXPECT_EQ(namesOf(registry->getFormatsByFlags(core::FF_PROJECT_FILE | core::FF_SAVE)),
              std::vector<std::string>{"Parlavo Project"});
    EXPECT_EQ(namesOf(registry->getFormatsByFlags(core::FF_EXPORT)),
              (std::vector<std::string>{"INI file", "ResJson file"}));
}

// Each file is opened through the project factory, edited, saved over itself
// and opened again: every kept field comes back as edited.
TEST_F(FormatRegistration, FilesComeBackAsTheyWereEdited) {
    // The project names the temporary folder as its working folder and names the two copied
    // language files. A second component holds two entries of its own, one of them with a blank
    // target and a comment.
    folder.put("two.pvproj",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<project pvversion=\"7\" name=\"Two\" source_language=\"en-US\" target_language=\"de-DE\">"
               "<component working_dir=\"" + folder.at("").string() + "\" "
               "include_source_language_filename=\"en-US.orvlang\" include_target_language_filename=\"de-DE.orvlang\"/>"
               "<component pluginguid=\"{DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4}\">"
               "<translation id=\"own.one\" flags=\"revisit\"><source>One</source><target>Eins</target></translation>"
               "<translation id=\"own.two\"><source>Two</source><target>  </target><comment>blank</comment></translation>"
               "</component></project>");
    struct Case {
        const char* file;
        int32_t minimumEntries;
    } cases[] = {{"de-DE.orvlang", 1}, {"two.pvproj", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vexa::P<core::IProject> project = factory->openProject(folder.uriOf(c.file));
        ASSERT_GE(project->getTranslationCount(), c.minimumEntries);
        EXPECT_EQ(project->getCreationTool(), vexa::String("Parlavo"));

        vexa::P<core::ITranslation> first = project->getTranslationAt(0);
        // The new text holds a non-ASCII character from the basic plane and one outside it (a
        // surrogate pair in UTF-16), so saving must keep both.
        first->setTranslation(u"Ge\u00e4ndert \U0001D11E");
        first->setRevisit(true);
        first->setVisible(false);
        first->setModified(true);
        // The expected entries are taken after the edits and before saving, so the reopened file
        // must match the edited state exactly.
        const std::vector<Entry> expected = entriesOf(project.get());
        project->saveToFile(folder.uriOf(c.file));

        vexa::P<core::IProject> reopened = factory->openProject(folder.uriOf(c.file));
        EXPECT_EQ(entriesOf(reopened.get()), expected);
        EXPECT_TRUE(reopened->getTargetLanguage().equals(project->getTargetLanguage()));
        // A freshly opened project is unmodified, even though the saved entry had been marked
        // modified.
        EXPECT_FALSE(reopened->isModified());
    }
}

// The damaged cases are a language file cut in half, a short text that is not a valid language
// file, truncated XML, and a project whose target file lies in a folder outside the test folder.
// Each must make openProject throw the framework exception.
TEST_F(FormatRegistration, DamagedFilesEndWithAnErrorAndStayAsTheyWere) {
    const std::string orvlang = folder.contentOf("de-DE.orvlang");
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"cut.orvlang", orvlang.substr(0, orvlang.size() / 2)},
        {"bad.orvlang", "URESFILE but nothing that follows fits"},
        {"cut.pvproj", "<?xml version=\"1.0\"?><project pvversion=\"7\"><component"},
        {"outside.pvproj", "<project pvversion=\"7\"><component working_dir=\"/etc\" "
                           "include_target_language_filename=\"passwd\"/></project>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        folder.put(c.file, c.content);
        EXPECT_THROW(factory->openProject(folder.uriOf(c.file)), vexa::CException);
        // A failed open must leave the file byte for byte as it was put there.
        EXPECT_EQ(folder.contentOf(c.file), c.content);
    }
}

}  // namespace
}  // namespace plv::formats
