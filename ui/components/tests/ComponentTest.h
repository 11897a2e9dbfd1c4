// A shown frame to host the component under test, with the UI kit's test
// set-up (fixed font, toolkit assertions as failures, own singletons).
#pragma once

#include <wx/frame.h>

#include "ui/common/tests/UiTest.h"

namespace plv::components::test {

class ComponentTest : public common::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        frame = new wxFrame(nullptr, wxID_ANY, wxS("components"), wxDefaultPosition, wxSize(600, 500));
        frame->Show();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        frame = nullptr;
        wxTheApp->ProcessIdle();
    }

    wxFrame* frame = nullptr;
};

}  // namespace plv::components::test
