/*
 * Tests the wildcard strings built by file dialog filters and by the format file dialog. The
 * fixture registers two test formats with the format factory under different capability masks, and
 * one test adds a two-extension format. The dialog offers every format that has all the bits of
 * its mask. It puts an "All formats" entry first when FF_OPEN is in the mask, and it preselects a
 * project's format by its GUID.
 */
#include "ui/components/FileDialogFilter.h"
#include "ui/components/FormatFileDialog.h"

#include <wx/testing.h>

#include "formats/core/FileFormatFactory.h"
#include "formats/core/tests/TestProject.h"
#include "framework/core/Array.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

using core::test::CTestFileFormat;

// Three distinct ids for the test formats; the projects below are matched against them.
constinit core::CGuidConstant tmxGuid{"6A1B2C3D-0000-4000-8000-000000000001"};
constinit core::CGuidConstant xmlGuid{"6A1B2C3D-0000-4000-8000-000000000002"};
constinit core::CGuidConstant pairGuid{"6A1B2C3D-0000-4000-8000-000000000003"};

// A format of two extensions.
class CPairFormat : public CTestFileFormat {
public:
    CPairFormat() : CTestFileFormat("Pair", ".pa", core::FF_OPEN, pairGuid) {}
    // Reports two extensions although the base is built with one, so labels and patterns show how
    // several extensions are joined.
    vexa::P<vexa::IArray> getExtensions() override {
        auto extensions = vexa::makeObject<vexa::CArray>(2);
        extensions->add(vexa::String(".pa").get());
        extensions->add(vexa::String(".pb").get());
        return extensions;
    }
};

class CNamedProject : public core::test::CTestProject {
public:
    explicit CNamedProject(const core::CGuidConstant& guid) : guid(guid) {}
    vexa::P<vexa::IGUID> getFormatGuid() override { return guid.get(); }
    vexa::String getDefaultFileName() override { return vexa::String("app_de-DE.xml"); }
    // A reference is enough because the constants above live for the whole program.
    const core::CGuidConstant& guid;
};

TEST(FileDialogFilter, JoinsLabelsAndPatterns) {
    auto single = vexa::makeObject<CFileDialogFilter>(vexa::String("Text (*.txt)"));
    single->addExtension(vexa::String("*.txt"));
    auto twice = vexa::makeObject<CFileDialogFilter>(vexa::String("Both"));
    twice->addExtension(vexa::String("*.a"));
    twice->addExtension(vexa::String("*.b"));
    auto bare = vexa::makeObject<CFileDialogFilter>(vexa::String("Bare"));

    // An empty manager gives an empty string. A filter without extensions still adds "label|",
    // filters are joined by "|", and extensions within one filter by ";".
    struct Case {
        std::vector<vexa::P<CFileDialogFilter>> filters;
        const char* wildcard;
    } cases[] = {
        {{}, ""},
        {{single}, "Text (*.txt)|*.txt"},
        {{bare}, "Bare|"},
        {{single, twice, bare}, "Text (*.txt)|*.txt|Both|*.a;*.b|Bare|"},
    };
    for (const auto& c : cases) {
        auto list = vexa::makeObject<CFileDialogFilterManager>();
        for (const auto& filter : c.filters) list->addFilter(filter);
        EXPECT_EQ(list->getWildcard().toUTF8(), c.wildcard);
    }
}

class FormatFileDialogTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        auto& factory = core::getFileFormatFactory();
        factory->registerFormat(vexa::makeObject<CTestFileFormat>(
            "Translation Memory eXchange", ".tmx", core::FF_OPEN | core::FF_SAVE | core::FF_EXPORT, tmxGuid));
        factory->registerFormat(vexa::makeObject<CTestFileFormat>("XML File", ".xml",
                                                                  core::FF_OPEN | core::FF_SAVE, xmlGuid));
    }
};

// A format must have every bit of the mask: with FF_OPEN | FF_IMPORT no format qualifies, yet
// FF_OPEN alone brings the "All formats" entry, with an empty pattern. Only FF_OPEN gets that
// entry, FF_SAVE does not.
TEST_F(FormatFileDialogTest, OffersTheFormatsOfTheMask) {
    struct Case {
        uint32_t mask;
        const char* wildcard;
    } cases[] = {
        {core::FF_OPEN,
         "All formats|*.tmx;*.xml|Translation Memory eXchange (*.tmx)|*.tmx|XML File (*.xml)|*.xml"},
        {core::FF_SAVE, "Translation Memory eXchange (*.tmx)|*.tmx|XML File (*.xml)|*.xml"},
        {core::FF_EXPORT, "Translation Memory eXchange (*.tmx)|*.tmx"},
        {core::FF_IMPORT, ""},
        {core::FF_OPEN | core::FF_IMPORT, "All formats|"},
    };
    for (const auto& c : cases) {
        CFormatFileDialog dialog(frame, wxS("Open"), wxFD_OPEN, c.mask);
        EXPECT_EQ(dialog.buildWildcard(), wxString::FromUTF8(c.wildcard)) << c.mask;
    }

    core::getFileFormatFactory()->registerFormat(vexa::makeObject<CPairFormat>());
    CFormatFileDialog dialog(frame, wxS("Open"), wxFD_OPEN, core::FF_OPEN);
    // The Pair extensions follow those of the formats registered earlier.
    EXPECT_TRUE(dialog.buildWildcard().StartsWith(wxS("All formats|*.tmx;*.xml;*.pa;*.pb|")));
    // The label lists the extensions with commas, while the pattern joins them with semicolons.
    EXPECT_TRUE(dialog.buildWildcard().EndsWith(wxS("|Pair (*.pa,*.pb)|*.pa;*.pb")));
}

TEST_F(FormatFileDialogTest, PreselectsTheProjectsFormatAndName) {
    auto project = vexa::makeObject<CNamedProject>(xmlGuid);
    CFormatFileDialog dialog(frame, project.get(), wxS("Save as"), wxFD_SAVE, core::FF_SAVE);
    dialog.selectFormat(project.get());
    int result = 0;
    // The native file dialog is answered with the path, so ShowModal returns wxID_OK without
    // input.
    wxTEST_DIALOG(result = dialog.ShowModal(), wxExpectModal<wxFileDialog>(wxS("/tmp/out.xml")));
    EXPECT_EQ(result, wxID_OK);
    // Saving has no "All formats" entry, so XML, the second registered format, is at index 1.
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    ASSERT_TRUE(dialog.getSelectedFilter());
    EXPECT_EQ(dialog.getSelectedFilter()->getName().toUTF8(), "XML File");

    auto other = vexa::makeObject<CNamedProject>(pairGuid);
    CFormatFileDialog open(frame, other.get(), wxS("Open"), wxFD_OPEN, core::FF_OPEN);
    open.selectFormat(other.get());
    wxTEST_DIALOG(open.ShowModal(), wxExpectModal<wxFileDialog>(wxS("/tmp/in.xml")));
    // No format with pairGuid is registered by this test, so the dialog stays on index 0, the "All
    // formats" entry.
    EXPECT_EQ(open.GetFilterIndex(), 0) << "a format not offered preselects nothing";
    EXPECT_FALSE(open.getSelectedFilter()) << "the filter of all formats names none";
}

}  // namespace
}  // namespace plv::components
