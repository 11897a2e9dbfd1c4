// Shared set-up of the UI kit's window tests: the toolkit's application, a
// fixed font, toolkit assertions as test failures, a DPI of the test's
// choosing and a folder for screenshots next to the test program.
#pragma once

#include <unistd.h>

#include <wx/font.h>
#include <wx/image.h>

#include <filesystem>

#include "framework/core/GlobalObjFactory.h"
#include "framework/win32/SystemInformation.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

namespace common::test {

class CFixedDpi : public vexa::win32::CSystemInformation {
public:
    explicit CFixedDpi(int32_t dpi) : dpi(dpi) {}
    int32_t getPrimaryMonitorDpi() override { return dpi; }
    int32_t dpi;
};

class UiTest : public wxutil::test::GuiTest {
protected:
    static void SetUpTestSuite() {
        GuiTest::SetUpTestSuite();
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str(), line) << func << ": " << cond << " " << msg;
        });
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    }
    void SetUp() override {
        GuiTest::SetUp();
        font = wxFont(wxFontInfo(10).FaceName("DejaVu Sans"));
    }

    // The singletons of one test stay with it; the DPI is the test's.
    void useDpi(int32_t dpi) {
        vexa::P<vexa::ISystemInformation> fixed;
        vexa::createObjectAs<CFixedDpi>(fixed, dpi);
        vexa::get<vexa::ISystemInformation>() = fixed;
    }

    // The folder of the test program: the test runs in its source folder.
    static std::filesystem::path programFolder() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path();
    }

    vexa::CPrivateObjFactoryScope scope;
    wxFont font;
};

}  // namespace common::test
