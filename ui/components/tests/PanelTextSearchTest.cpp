/*
 * Tests the text search panel. Its six option boxes are loaded from and saved to configuration
 * under the search type the panel is given. The panel builds a translation filter from its search
 * field and those options, and activate and close show and hide it. CPanelProbe opens up the
 * protected boxes and sends the events a real click would. The fixture's frame bindings record the
 * ids of the text and checkbox events that reach the panel's owner.
 */
#include "ui/components/PanelTextSearch.h"

#include <wx/sizer.h>

#include "core/ConfigManager.h"
#include "formats/core/tests/TestProject.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

// The array order fixes the index used by click, box and options: 0 translation, 1 default text, 2
// ID, 3 comment, 4 match case, 5 whole word.
class CPanelProbe : public CPanelTextSearch {
public:
    using CPanelTextSearch::CPanelTextSearch;
    wxCheckBox* box(int index) {
        wxCheckBox* boxes[] = {translationOption, defaultTextOption, idOption,
                               commentOption,     matchCaseOption,   wholeWordOption};
        return boxes[index];
    }
    // The value is flipped before the event is sent, so the handler reads the new state and the
    // event's int carries it too. SetValue alone sends no wxEVT_CHECKBOX.
    void click(int index) {
        box(index)->SetValue(!box(index)->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box(index)->GetId());
        event.SetEventObject(box(index));
        event.SetInt(box(index)->GetValue());
        box(index)->GetEventHandler()->ProcessEvent(event);
    }
    // A button event is processed directly on the close button, so the panel's own handler runs
    // without any real mouse input.
    void clickClose() {
        wxCommandEvent event(wxEVT_BUTTON, closeButton->GetId());
        event.SetEventObject(closeButton);
        closeButton->GetEventHandler()->ProcessEvent(event);
    }
};

class PanelTextSearchTest : public test::ComponentTest {
protected:
    // Command events bubble from the panel up to the frame, so these bindings see exactly what the
    // owner would hear, identified by the panel's id.
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        sizer = new wxBoxSizer(wxVERTICAL);
        frame->SetSizer(sizer);
        frame->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { textEvents.push_back(event.GetId()); });
        frame->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { optionEvents.push_back(event.GetId()); });
    }

    // The type string selects which settings group the panel reads and writes. The default id 6004
    // is the id the event checks expect.
    CPanelProbe* makePanel(const char* type, int id = 6004) {
        auto* panel = new CPanelProbe(frame, wxString::FromUTF8(type), id);
        sizer->Add(panel, 0, wxEXPAND);
        return panel;
    }

    static std::vector<bool> options(CPanelProbe* panel) {
        std::vector<bool> states;
        for (int i = 0; i < 6; ++i) states.push_back(panel->box(i)->GetValue());
        return states;
    }

    wxBoxSizer* sizer = nullptr;
    std::vector<int> textEvents, optionEvents;
};

// For "main" the defaults are translation, default text and ID on. Clicking box 3 and then box 0
// turns comment on and translation off, and both changes are written under
// /textsearch/main_option.*.
TEST_F(PanelTextSearchTest, OptionsComeFromAndGoToTheSettingsOfTheirSearchType) {
    CPanelProbe* main = makePanel("main");
    EXPECT_EQ(options(main), (std::vector<bool>{true, true, true, false, false, false}));
    main->click(3);
    main->click(0);
    EXPECT_EQ(optionEvents, (std::vector<int>{6004, 6004})) << "the owner hears the click under the panel's id";
    auto& config = vexa::get<core::CConfigManager>();
    EXPECT_TRUE(config->readBool(wxS("/textsearch/main_option.comment"), false));
    EXPECT_FALSE(config->readBool(wxS("/textsearch/main_option.translation"), true));

    // A second "main" panel reads the saved choices, giving false, true, true, true. A
    // "translation_search" panel still starts from the defaults, so each type keeps its own
    // settings.
    EXPECT_EQ(options(makePanel("main", 7000)), (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(options(makePanel("translation_search", 7001)),
              (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(PanelTextSearchTest, BuildsTheTextFilterFromFieldAndOptions) {
    CPanelProbe* panel = makePanel("main");
    EXPECT_FALSE(panel->createFilter()) << "no filter without text";

    auto project = vexa::makeObject<core::test::CTestProject>();
    auto byTranslation = project->add("id1", "Haus", "house");
    auto byId = project->add("haus.title", "Titel", "title");
    auto byComment = project->add("id3", "x", "y");
    byComment->setComment(u"Haus comment");
    // SetValue, unlike ChangeValue, sends wxEVT_TEXT, which arrives once under the panel's id.
    panel->getSearchField()->SetValue(wxS("Haus"));
    EXPECT_EQ(textEvents, (std::vector<int>{6004}));

    // The byComment entry matches only through its comment, and byId only through its ID, and only
    // when case is ignored.
    struct Case {
        std::vector<int> clicks;  // option boxes toggled from the defaults
        bool translation, id, comment;
    } cases[] = {
        {{}, true, true, false},           // defaults: translation, default text, ID; any case
        {{4}, true, false, false},         // match case: "haus.title" no longer matches
        {{3}, true, true, true},           // comment too
        {{0, 1, 2}, false, false, false},  // no field chosen: nothing matches
    };
    for (const auto& c : cases) {
        for (int i : c.clicks) panel->click(i);
        vexa::P<core::ITranslationFilter> filter = panel->createFilter();
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->matches(byTranslation), c.translation);
        EXPECT_EQ(filter->matches(byId), c.id);
        EXPECT_EQ(filter->matches(byComment), c.comment);
        // Toggling the same boxes again restores the defaults, so each case starts from the same
        // state.
        for (int i : c.clicks) panel->click(i);
    }
}

TEST_F(PanelTextSearchTest, ActivateCloseAndTheCloseButton) {
    CPanelProbe* panel = makePanel("main");
    panel->Hide();
    // ChangeValue sends no text event, so textEvents stays empty until close empties the field.
    panel->getSearchField()->ChangeValue(wxS("kept"));
    panel->close();
    EXPECT_EQ(panel->getSearchField()->GetValue(), wxS("kept")) << "closing a hidden panel does nothing";

    // activate shows the panel and selects the whole field. "kept" has 4 characters, so the
    // selection spans 4.
    panel->activate();
    EXPECT_TRUE(panel->IsShown());
    long from = 0, to = 0;
    panel->getSearchField()->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 4);

    panel->close();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->getSearchField()->GetValue().empty());
    EXPECT_EQ(textEvents.size(), 1u) << "emptying tells the owner";

    panel->getSearchField()->ChangeValue(wxS("again"));
    // The panel is already hidden here, yet the button still empties the field, unlike close() on
    // a hidden panel.
    panel->clickClose();
    EXPECT_TRUE(panel->getSearchField()->GetValue().empty()) << "the close button always empties";
    EXPECT_FALSE(panel->IsShown());
}

}  // namespace
}  // namespace plv::components
