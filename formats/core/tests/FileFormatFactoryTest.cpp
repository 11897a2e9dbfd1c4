/*
 * Tests the file format registry and the project factory around it. It checks the lookup of
 * formats by flag mask and by GUID, the choice of a format for a file by its extension, and the
 * exceptions raised on a failed load or an unknown format. It also checks that the project factory
 * stamps the creation tool and that the project exceptions have the right messages and clone
 * correctly. Each fixture test starts from the four formats that SetUp registers.
 */
#include "formats/core/FileFormatFactory.h"

#include <gtest/gtest.h>

#include "formats/core/ProjectFactory.h"
#include "formats/core/tests/TestProject.h"
#include "framework/services/tests/TempFolder.h"
#include "framework/win32/Pathes.h"

namespace plv::core {
namespace {

using test::CTestFileFormat;
using test::CTestProject;

inline constinit CGuidConstant guidA{"A0000000-0000-4000-8000-00000000000A"};
inline constinit CGuidConstant guidB{"B0000000-0000-4000-8000-00000000000B"};
inline constinit CGuidConstant guidC{"C0000000-0000-4000-8000-00000000000C"};
inline constinit CGuidConstant guidD{"D0000000-0000-4000-8000-00000000000D"};
// No test ever registers this GUID, so looking it up must fail.
inline constinit CGuidConstant guidUnknown{"E0000000-0000-4000-8000-00000000000E"};

// Builds a test format; with failing set it throws on load, which ALoadErrorEndsTheSearch relies
// on.
vexa::P<IFileFormat> format(const char* name, const char* extension, uint32_t flags, const CGuidConstant& guid,
                            bool failing = false) {
    return vexa::makeObject<CTestFileFormat>(name, extension, flags, guid, failing);
}

class FileFormatFactory : public ::testing::Test {
protected:
    // The order of registration is what the listing tests expect back, so changing it changes
    // their expected name lists.
    void SetUp() override {
        registry = getFileFormatFactory();
        registry->registerFormat(format("Project", ".proj", FF_OPEN | FF_SAVE | FF_PROJECT_FILE, guidA));
        registry->registerFormat(format("Language", ".lang", FF_OPEN | FF_IMPORT | FF_TRANSLATION_FILE, guidB));
        registry->registerFormat(format("Broken", ".bad", FF_OPEN | FF_IMPORT, guidC, true));
        // This format shares the .bad extension with Broken and is registered after it, so it
        // shows that a later format is not tried once an earlier one fails.
        registry->registerFormat(format("Export", ".bad", FF_IMPORT | FF_EXPORT, guidD));
    }

    std::vector<std::string> namesOf(const std::vector<vexa::P<IFileFormat>>& formats) {
        std::vector<std::string> names;
        for (const auto& f : formats) names.push_back(f->getName().toUTF8());
        return names;
    }

    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder folder{"formatfactory"};
    vexa::P<CFileFormatFactory> registry;
};

TEST_F(FileFormatFactory, ListsFormatsWhoseFlagsHoldTheWholeMaskInRegistrationOrder) {
    struct Case {
        uint32_t mask;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"Project", "Language", "Broken", "Export"}},
        {FF_OPEN, {"Project", "Language", "Broken"}},
        {FF_OPEN | FF_IMPORT, {"Language", "Broken"}},
        {FF_EXPORT, {"Export"}},
        {FF_TRANSLATION_FILE, {"Language"}},
        {FF_HIDE_ENTRIES, {}},
    };
    // A format is listed only when its flags hold every bit of the mask: mask 0 takes all four,
    // while FF_OPEN | FF_IMPORT drops Project, which has FF_OPEN but not FF_IMPORT. No format has
    // FF_HIDE_ENTRIES, so that case gives an empty list.
    for (const auto& c : cases) EXPECT_EQ(namesOf(registry->getFormatsByFlags(c.mask)), c.names) << c.mask;
}

TEST_F(FileFormatFactory, TheFirstRegistrationOfAGuidWins) {
    // A second format with guidB is ignored: it neither joins the list nor replaces Language in
    // the lookup by GUID.
    registry->registerFormat(format("Impostor", ".lang", FF_OPEN, guidB));
    EXPECT_EQ(namesOf(registry->getFormatsByFlags(0)),
              (std::vector<std::string>{"Project", "Language", "Broken", "Export"}));
    EXPECT_EQ(registry->getFormatByGuid(guidB.get())->getName(), vexa::String("Language"));
}

TEST_F(FileFormatFactory, AnUnknownGuidRaisesFormatNotFoundNamingTheGuid) {
    try {
        registry->getFormatByGuid(guidUnknown.get());
        FAIL();
    } catch (const CExceptionFormatNotFound& e) {
        EXPECT_EQ(e.getMessage(),
                  vexa::String("A Format with the GUID {E0000000-0000-4000-8000-00000000000E} was not found."));
        // A GUID lookup failure carries the GUID and no file name; the failure in
        // AFileNoFormatAcceptsRaisesFormatNotFoundWithItsPath is the reverse.
        ASSERT_TRUE(e.getGuid());
        EXPECT_TRUE(e.getGuid()->equals(guidUnknown.get()));
        EXPECT_TRUE(e.getFileName().empty());
    }
}

TEST_F(FileFormatFactory, AcceptsAFileByItsExtensionIgnoringCase) {
    auto xml = vexa::makeObject<CTestFileFormat>("XML", ".xml", FF_OPEN, guidA);
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"notes.xml", true}, {"Notes.XML", true}, {"notes.xml.bak", false}, {"notes", false}, {"xml", false}};
    // Only the last extension counts, compared without case, and "xml" without its dot does not
    // match.
    for (const auto& c : cases) EXPECT_EQ(xml->canOpen(folder.uriOf(c.name)), c.accepted) << c.name;
    // The format itself returns null for a file it does not accept, whereas the registry throws.
    EXPECT_FALSE(xml->openFile(folder.uriOf("notes.txt")));
}

TEST_F(FileFormatFactory, OpensAFileWithTheFirstFormatThatAcceptsIt) {
    folder.put("a.LANG", "one\tEins\n");
    // The upper-case extension still matches Language's .lang, and Project's .proj does not match
    // at all.
    vexa::P<IProject> project = registry->openFile(folder.uriOf("a.LANG"));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->getTranslationCount(), 1);
    // The opened project reports test::testFormatGuid, not guidB, under which its format was
    // registered.
    EXPECT_TRUE(project->getFormatGuid()->equals(test::testFormatGuid.get()));
}

TEST_F(FileFormatFactory, ALoadErrorEndsTheSearch) {
    folder.put("a.bad", "one\tEins\n");
    EXPECT_THROW(registry->openFile(folder.uriOf("a.bad")), CExceptionErrorLoadingFile)
        << "the later format of the same extension is not asked";
}

TEST_F(FileFormatFactory, AFileNoFormatAcceptsRaisesFormatNotFoundWithItsPath) {
    folder.put("notes.txt", "");
    try {
        registry->openFile(folder.uriOf("notes.txt"));
        FAIL();
    } catch (const CExceptionFormatNotFound& e) {
        const std::string path = folder.at("notes.txt").string();
        // The message names the file by its local path, not by its URI.
        EXPECT_EQ(e.getMessage().toUTF8(), "A file format for the " + path + " was not found.");
        EXPECT_EQ(e.getFileName(), vexa::String::fromUTF8(path).toU16());
        EXPECT_FALSE(e.getGuid());
    }
}

TEST_F(FileFormatFactory, TheProjectFactoryStampsTheCreationTool) {
    folder.put("a.lang", "one\tEins\n");
    vexa::P<CProjectFactory> factory = vexa::get<CProjectFactory>();
    // openProject overwrites the file's own creation tool even while the factory's stamp is still
    // empty.
    EXPECT_EQ(factory->openProject(folder.uriOf("a.lang"))->getCreationTool(), vexa::String(""))
        << "no stamp set yet, and the file's own tool is replaced all the same";

    factory->setCreationTool(vexa::String("Parlavo"), vexa::String("4.1"));
    vexa::P<IProject> project = factory->openProject(folder.uriOf("a.lang"));
    EXPECT_EQ(project->getCreationTool(), vexa::String("Parlavo"));
    EXPECT_EQ(project->getCreationToolVersion(), vexa::String("4.1"));
    // Setting the stamp on open does not mark the project as modified.
    EXPECT_FALSE(project->isModified());

    project->setCreationTool(vexa::String("Other"));
    // applyCreationTool overwrites a tool set by hand afterwards.
    factory->applyCreationTool(project);
    EXPECT_EQ(project->getCreationTool(), vexa::String("Parlavo"));
}

TEST(ProjectExceptions, MessagesNameWhatFailed) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String("/data/lang/setup.glo"));
    struct Case {
        vexa::String message;
        const char* expected;
    } cases[] = {
        {CExceptionErrorLoadingFile(uri.get()).getMessage(), "Error while loading file '/data/lang/setup.glo'."},
        {CExceptionErrorLoadingFile(vexa::String("x.csv")).getMessage(), "Error while loading file 'x.csv'."},
        {CExceptionMethodNotSupported(vexa::String("COrvLangProject::saveToStream")).getMessage(),
         "The 'COrvLangProject::saveToStream' is not supported."},
        {CProjectExceptionErrorLoadingFromStream(nullptr).getMessage(), "Error loading from stream."},
        {CProjectException(nullptr, vexa::String("Missing Format GUID")).getMessage(), "Missing Format GUID"},
        {CExceptionMethodNotSupported(vexa::String("X::y")).getName(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message.toUTF8(), c.expected);
    // A URI is reported by its path, as the first case's message shows.
    EXPECT_EQ(CExceptionErrorLoadingFile(uri.get()).getFileName(), u"/data/lang/setup.glo");
}

TEST(ProjectExceptions, ACloneKeepsTheClassAndItsMembers) {
    CExceptionFormatNotFound original(guidA.get());
    vexa::P<vexa::CException> copy;
    original.clone(copy);
    // The clone keeps its concrete class, so a catch for CExceptionFormatNotFound still matches
    // it.
    auto* same = dynamic_cast<CExceptionFormatNotFound*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->getGuid()->equals(guidA.get()));
    EXPECT_EQ(same->getMessage(), original.getMessage());
}

}  // namespace
}  // namespace plv::core
