// The skin engine with a colour-coded test skin: every colour index is its
// own colour and every image a small picture in a colour of its own, so a
// pixel tells which index or image a painter used.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <map>
#include <set>

#include "framework/core/Create.h"
#include "framework/core/Exception.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/TimeManager.h"
#include "ui/common/GlobalBitmapCache.h"
#include "ui/common/ImageManager.h"
#include "ui/common/LanguageDialog.h"
#include "ui/common/Skin.h"
#include "ui/common/SkinMessageOverride.h"
#include "ui/common/SkinTraverser.h"
#include "ui/common/SkinnedButtonPainters.h"
#include "ui/common/SkinnedControlPainters.h"
#include "ui/common/SkinnedListPainters.h"
#include "ui/common/tests/MemoryImage.h"
#include "ui/common/tests/UiTest.h"
#include "wxutil/src/wxutil/WxString.h"

using namespace common::skin;
namespace fs = std::filesystem;

namespace {

// Colour n is (n * 5, 255 - n * 5, 100 + n); image n is filled with
// (n * 5, 0, 255 - n * 5).
SkinColour colourCode(int n) { return SkinColour(n * 5) | SkinColour(255 - n * 5) << 8 | SkinColour(100 + n) << 16; }
// Turns the coded colour into a toolkit colour, so expected pixels compare directly with painted
// ones.
wxColour colourOf(int n) { return toColour(colourCode(n)); }
wxColour imageColour(int n) { return wxColour(n * 5, 0, 255 - n * 5); }

// Skin whose answers tests can check: colours come from `palette` when set and otherwise from
// colourCode. Every image id maps to image-<id>.png in `folder` with 3-pixel margins on all sides.
// Metric index 1 is 2 and every other metric is 1, and each font is DejaVu Sans at 9 points.
class CTestSkin : public vexa::CObject, public virtual ISkin {
public:
    explicit CTestSkin(fs::path folder) : folder(std::move(folder)) {}
    SkinColour getColour(int32_t index) override {
        auto found = palette.find(index);
        return found != palette.end() ? found->second : colourCode(index);
    }
    CSkinImageInfo getImage(int32_t id) override {
        CSkinImageInfo info;
        vexa::pathToUri(info.uri, vexa::String::fromUTF8((folder / ("image-" + std::to_string(id) + ".png")).string()));
        info.left = info.top = info.right = info.bottom = 3;
        return info;
    }
    int32_t getMetric(int32_t index) override { return index == 1 ? 2 : 1; }
    CSkinFontInfo getFont(int32_t) override {
        CSkinFontInfo font;
        font.faceName = vexa::String("DejaVu Sans");
        font.pointSize = 9;
        return font;
    }
    fs::path folder;
    // Colours that replace the coded ones, for pictures a person looks at.
    std::map<int, SkinColour> palette;
};

// Reads the test skin's pictures with the toolkit, at the size asked for.
class CPngLoader : public vexa::CObject, public virtual vexa::gui::IImageLoader {
public:
    vexa::P<vexa::IBase> tryLoad(vexa::IInStream*, vexa::IValueList*, bool) override { return nullptr; }
    // Converts the URI to a path and loads the PNG. Returns null when that fails, and rescales to
    // the width and height options, which default to the file's own size. Each pixel is packed as
    // alpha, red, green, blue from the high byte down and stored through CMemoryImage::set, lowest
    // byte first.
    vexa::P<vexa::IBase> tryLoad(vexa::IURI* uri, vexa::IValueList* options, bool) override {
        vexa::String path;
        vexa::uriToPath(path, uri, false);
        wxImage image;
        if (!image.LoadFile(vexa::toWxString(path), wxBITMAP_TYPE_PNG)) return nullptr;
        const int w = options->getInt(vexa::String("width"), image.GetWidth());
        const int h = options->getInt(vexa::String("height"), image.GetHeight());
        image.Rescale(w, h);
        // InitAlpha gives opaque alpha to pictures without it, so GetAlpha below has a channel to
        // read.
        if (!image.HasAlpha()) image.InitAlpha();
        auto result = vexa::makeObject<vexa::gui::test::CMemoryImage>(w, h, vexa::gui::bmpPixelFormat());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                result->set(x, y,
                            uint32_t(image.GetAlpha(x, y)) << 24 | uint32_t(image.GetRed(x, y)) << 16 |
                                uint32_t(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y));
        return vexa::P<vexa::IBase>(result.get());
    }
    vexa::P<vexa::IBase> load(vexa::IInStream* s, vexa::IValueList* o, bool f) override { return tryLoad(s, o, f); }
    // Unlike tryLoad, load throws when the picture cannot be read instead of returning null.
    vexa::P<vexa::IBase> load(vexa::IURI* u, vexa::IValueList* o, bool f) override {
        vexa::P<vexa::IBase> loaded = tryLoad(u, o, f);
        if (!loaded) throw vexa::CError(vexa::String("no picture"), vexa::String());
        return loaded;
    }
    vexa::P<vexa::IConstEnum> getExtensions() override {
        vexa::P<vexa::IArray> none;
        vexa::createObjectAs<vexa::CArray>(none);
        return vexa::arrayToConstEnum(none);
    }
};

// Clock frozen at `now`, starting at 1000 ms; tests move it forward by hand to drive fades and
// animations.
class CFakeClock : public vexa::win32::CTimeManager {
public:
    int64_t getCurrentTimeMillis() override { return now; }
    int64_t now = 1000;
};

// Timers that tick only when the test says so.
class CFakeTimers : public ISkinTimers {
public:
    // Keeps one id per window: a second setTimer on the same window replaces the first. Handles
    // count up from 1.
    UINT_PTR setTimer(wxWindow* window, UINT_PTR id, UINT) override {
        running[window] = id;
        return ++lastHandle;
    }
    // Removes the window's timer whatever id is passed; true only if one was running.
    bool killTimer(wxWindow* window, UINT_PTR) override { return running.erase(window) != 0; }
    // Sends the window a timer message carrying the id the painter registered, as a real timer
    // would. Nothing happens if the window has no timer.
    void tick(wxWindow* window) {
        auto found = running.find(window);
        if (found != running.end()) sendMessage(window, msg::Timer, found->second, 0);
    }
    std::map<wxWindow*, UINT_PTR> running;
    UINT_PTR lastHandle = 0;
};

class SkinTest : public common::test::UiTest {
protected:
    // Writes images 0 to 46 as 12 by 12 pictures in imageColour(id) with an alpha channel,
    // registers the PNG loader, and swaps in the fake clock and timers. setSkinTimers returns the
    // previous timers, which TearDown puts back.
    void SetUp() override {
        UiTest::SetUp();
        folder = fs::path(testing::TempDir()) / ("skin-" + std::to_string(getpid()));
        fs::create_directories(folder);
        for (int id = 0; id <= 46; ++id) {
            wxImage image(12, 12);
            image.SetRGB(wxRect(0, 0, 12, 12), imageColour(id).Red(), imageColour(id).Green(), imageColour(id).Blue());
            image.InitAlpha();
            image.SaveFile((folder / ("image-" + std::to_string(id) + ".png")).string(), wxBITMAP_TYPE_PNG);
        }
        skin = vexa::makeObject<CTestSkin>(folder);
        loader = vexa::makeObject<CPngLoader>();
        vexa::get<vexa::gui::IImageManager>()->addLoader(loader.get());
        vexa::P<vexa::ITimeManager> fixed;
        vexa::createObjectAs<CFakeClock>(fixed);
        clock = dynamic_cast<CFakeClock*>(fixed.get());
        // Assigning through the reference that vexa::get returns replaces the time manager for
        // everything that asks for it afterwards; `clock` keeps a typed pointer to it for moving
        // time.
        vexa::get<vexa::ITimeManager>() = fixed;
        timers = std::make_shared<CFakeTimers>();
        previousTimers = setSkinTimers(timers);
        override = std::make_shared<CBaseSkinMessageOverride>();
        // The traverser gets the shared override, so painters it attaches are the same objects the
        // tests fetch with override->getPainter.
        traverser = std::make_shared<CBaseSkinTraverser>(override, skin.get());
        dialog = new wxDialog(nullptr, wxID_ANY, "Skinned", wxDefaultPosition, wxSize(640, 480));
    }
    // Destroy on a top-level window defers deletion until idle time, so ProcessIdle runs before
    // the loader, timers and mouse override the painters use are taken away.
    void TearDown() override {
        dialog->Destroy();
        wxTheApp->ProcessIdle();
        vexa::get<vexa::gui::IImageManager>()->removeLoader(loader.get());
        setSkinTimers(previousTimers);
        setMousePositionForTests(nullptr);
        fs::remove_all(folder);
        UiTest::TearDown();
    }

    // The window painted through its painter, as a paint message paints it.
    wxImage painted(wxWindow* window) {
        const wxSize size = window->GetSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            EXPECT_TRUE(paintWindowTo(window, dc));
        }
        return bitmap.ConvertToImage();
    }

    static wxColour pixel(const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    // Nothing under the mouse.
    void mouseAway() {
        static const wxPoint away(-5000, -5000);
        setMousePositionForTests(&away);
    }

    fs::path folder;
    vexa::P<CTestSkin> skin;
    vexa::P<CPngLoader> loader;
    CFakeClock* clock = nullptr;
    std::shared_ptr<CFakeTimers> timers;
    std::shared_ptr<ISkinTimers> previousTimers;
    std::shared_ptr<CBaseSkinMessageOverride> override;
    std::shared_ptr<CBaseSkinTraverser> traverser;
    wxDialog* dialog = nullptr;
};

// toColour reads the low byte as red: 0x00332211 gives red 0x11, green 0x22, blue 0x33. Image 2
// keeps its file width of 12 and its 3-pixel margins. Image 5 loaded at 6 by 6 is scaled down and
// keeps its colour at the centre.
TEST_F(SkinTest, SkinAnswersBecomeToolkitObjects) {
    EXPECT_EQ(toColour(0x00332211), wxColour(0x11, 0x22, 0x33));
    const wxFont font = createSkinFont(skin.get(), 0);
    EXPECT_EQ(font.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(font.GetPointSize(), 9);
    CSkinImage image = loadSkinImage(skin.get(), 2);
    ASSERT_TRUE(image.bitmap->IsOk());
    EXPECT_EQ(image.bitmap->GetWidth(), 12);
    EXPECT_EQ(image.margins.left, 3);
    auto bitmap = loadSkinBitmap(skin->getImage(5).uri.get(), 6, 6);
    EXPECT_EQ(bitmap->GetWidth(), 6);
    EXPECT_EQ(pixel(bitmap->ConvertToImage(), 3, 3), imageColour(5));

    // Fading by 0.5 turns full alpha 255 into 127.5, stored as 127. A null or invalid bitmap gives
    // an empty result.
    auto faded = createFadedBitmap(bitmap.get(), 0.5);
    ASSERT_TRUE(faded);
    EXPECT_EQ(faded->ConvertToImage().GetAlpha(1, 1), 127);
    EXPECT_FALSE(createFadedBitmap(nullptr, 0.5));
    wxBitmap invalid;
    EXPECT_FALSE(createFadedBitmap(&invalid, 0.5));
}

// Painters are cached per painter type and skin. The same pair returns the same object and another
// skin a new one. Check box and radio button get separate objects of one class, and list view,
// tree and list box get three separate list view painters.
TEST_F(SkinTest, OnePainterPerTypeAndSkin) {
    auto one = override->getPainter(EPainterType::Button, skin.get());
    EXPECT_EQ(override->getPainter(EPainterType::Button, skin.get()), one);
    auto other = vexa::makeObject<CTestSkin>(folder);
    EXPECT_NE(override->getPainter(EPainterType::Button, other.get()), one);
    auto check = override->getPainter(painterTypeOf(EKind::CheckBox), skin.get());
    auto radio = override->getPainter(painterTypeOf(EKind::RadioButton), skin.get());
    EXPECT_NE(check, radio);
    EXPECT_NE(dynamic_cast<CSkinnedRadioCheckButtonPainter*>(check.get()), nullptr);
    EXPECT_NE(dynamic_cast<CSkinnedRadioCheckButtonPainter*>(radio.get()), nullptr);
    std::set<CSkinnedPainterBase*> lists;
    for (EKind kind : {EKind::ListView, EKind::Tree, EKind::ListBox}) {
        auto painter = override->getPainter(painterTypeOf(kind), skin.get());
        EXPECT_NE(dynamic_cast<CSkinnedListViewPainter*>(painter.get()), nullptr);
        lists.insert(painter.get());
    }
    EXPECT_EQ(lists.size(), 3u);
}

TEST_F(SkinTest, TraversalAttachesEachControlToItsKind) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* button = new wxButton(dialog, wxID_ANY, "Button");
    auto* toggle = new wxToggleButton(dialog, wxID_ANY, "Toggle");
    auto* check = new wxCheckBox(dialog, wxID_ANY, "Check");
    auto* radio = new wxRadioButton(dialog, wxID_ANY, "Radio");
    auto* label = new wxStaticText(dialog, wxID_ANY, "Label");
    auto* report = new wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 80), wxLC_REPORT);
    auto* virtualReport = new wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 80),
                                         wxLC_REPORT | wxLC_VIRTUAL);
    auto* box = new wxListBox(dialog, wxID_ANY);
    auto* tree = new wxTreeCtrl(dialog, wxID_ANY);
    auto* gauge = new wxGauge(dialog, wxID_ANY, 100);
    wxString choices[] = {"one", "two"};
    auto* choice = new wxChoice(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, choices);
    auto* notebook = new wxNotebook(dialog, wxID_ANY);
    auto* page = new wxPanel(notebook);
    auto* pageList = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(100, 50), wxLC_REPORT | wxBORDER_SUNKEN);
    notebook->AddPage(page, "Page");
    auto* outsideList = new wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(100, 50), wxLC_REPORT | wxBORDER_SUNKEN);
    auto* line = new wxStaticLine(dialog, wxID_ANY);
    auto* slider = new wxSlider(dialog, wxID_ANY, 5, 0, 10);
    auto* edit = new wxTextCtrl(dialog, wxID_ANY, "text");
    auto* group = new wxStaticBox(dialog, wxID_ANY, "Group");
    auto* radioBox = new wxRadioBox(dialog, wxID_ANY, "Radio box", wxDefaultPosition, wxDefaultSize, 2, choices);
    auto* picture = new wxStaticBitmap(dialog, wxID_ANY, wxBitmap(8, 8));
    auto* bitmapButton = new wxBitmapButton(dialog, wxID_ANY, wxBitmap(8, 8));
    // Every control goes into a sizer so each has a size before the walk.
    for (wxWindow* w : std::initializer_list<wxWindow*>{button, toggle, check, radio, label, report, virtualReport, box,
                                                       tree, gauge, choice, notebook, outsideList, line, slider, edit,
                                                       group, radioBox, picture, bitmapButton})
        sizer->Add(w);
    dialog->SetSizer(sizer);

    traverser->traverse(dialog);

    // Toggle buttons count as buttons and radio boxes as group boxes. The dialog and a notebook
    // page are attached as Dummy.
    const std::vector<std::pair<wxWindow*, EKind>> kinds = {
        {dialog, EKind::Dummy},      {button, EKind::Button},   {toggle, EKind::Button},
        {check, EKind::CheckBox},    {radio, EKind::RadioButton}, {label, EKind::Label},
        {report, EKind::ListView},   {box, EKind::ListBox},     {tree, EKind::Tree},
        {gauge, EKind::ProgressBar}, {choice, EKind::Choice},   {notebook, EKind::Notebook},
        {page, EKind::Dummy},        {line, EKind::StaticLine}, {slider, EKind::TrackBar},
        {edit, EKind::Edit},         {group, EKind::GroupBox},  {radioBox, EKind::GroupBox},
    };
    for (const auto& [window, kind] : kinds) {
        SCOPED_TRACE(window->GetClassInfo()->GetClassName());
        auto mapping = findProcMapping(window);
        ASSERT_TRUE(mapping);
        EXPECT_EQ(mapping->kind, kind);
    }
    // Static bitmaps and bitmap buttons stay unattached; the bitmap button still takes colour 0 as
    // its foreground.
    EXPECT_FALSE(findProcMapping(picture));
    EXPECT_FALSE(picture->UseBackgroundColour());
    EXPECT_FALSE(findProcMapping(bitmapButton));
    EXPECT_EQ(bitmapButton->GetForegroundColour(), colourOf(0));
    // The dialog gets colour 2 as its background, but a page inside a notebook gets colour 6.
    EXPECT_EQ(dialog->GetBackgroundColour(), colourOf(2));
    EXPECT_EQ(page->GetBackgroundColour(), colourOf(6));
    EXPECT_EQ(button->GetFont().GetFaceName(), "DejaVu Sans");

    EXPECT_TRUE(getWindowLong(report, GWL_STYLE) & 0x400);
    EXPECT_FALSE(getWindowLong(virtualReport, GWL_STYLE) & 0x400);
    EXPECT_EQ(getWindowLong(choice, GWL_STYLE) & 0x8100, 0x8100);
    // A list on a notebook page loses its client edge, while the same kind of list directly on the
    // dialog keeps it.
    EXPECT_FALSE(getWindowLong(pageList, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(getWindowLong(outsideList, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    // A second walk attaches nothing twice; a record goes with its window.
    const size_t records = procMappingCount();
    const auto buttonRecord = findProcMapping(button);
    traverser->traverse(dialog);
    EXPECT_EQ(procMappingCount(), records);
    EXPECT_EQ(findProcMapping(button), buttonRecord);
    // Destroying a control drops its record, and the count goes down by exactly one.
    button->Destroy();
    EXPECT_FALSE(findProcMapping(button));
    EXPECT_EQ(procMappingCount(), records - 1);
}

TEST_F(SkinTest, ExcludedWindowsKeepTheirLookButTheirChildrenAreSkinned) {
    auto* panel = new wxPanel(dialog);
    auto* inner = new wxButton(panel, wxID_ANY, "Inner");
    // The excluded panel gets no record, yet the walk still reaches and attaches the button inside
    // it.
    traverser->addExclusion(panel);
    traverser->traverse(dialog);
    EXPECT_FALSE(findProcMapping(panel));
    EXPECT_TRUE(findProcMapping(inner));
}

TEST_F(SkinTest, LabelsReflowTheirLineBreaks) {
    // A single line break becomes a space, with the spaces around it squeezed to one, and "\r\n"
    // counts as one break. A break after ".", "?" or ")" stays, as does a blank line, and a
    // leading break becomes a space.
    const std::vector<std::pair<wxString, wxString>> cases = {
        {"one\ntwo", "one two"},
        {"Done.\nNext", "Done.\nNext"},
        {"why?\nthis", "why?\nthis"},
        {"para\n\nnext", "para\n\nnext"},
        {"a  \n  b", "a b"},
        {"\nstart", " start"},
        {"x\r\ny", "x y"},
        {"(note)\nrest", "(note)\nrest"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(reflowLabelText(in), out) << in;
}

TEST_F(SkinTest, AnimationsStepOnTheirOwnTimers) {
    auto* first = new wxPanel(dialog);
    auto* second = new wxPanel(dialog);
    traverser->traverse(dialog);
    auto painter = override->getPainter(EPainterType::Dummy, skin.get());
    std::vector<double> steps;
    bool finished = false;
    std::vector<std::string> order;
    // Both animations last 200 ms. Each window gets its own timer id, so ticks for one never step
    // the other.
    painter->startAnimation(first, 200, [&](double t) { steps.push_back(t), order.push_back("step"); },
                            [&] { finished = true, order.push_back("finish"); });
    painter->startAnimation(second, 200, [](double) {}, [] {});
    EXPECT_EQ(timers->running.size(), 2u);
    EXPECT_NE(timers->running[first], timers->running[second]);

    // A timer that is not the animation's goes on to the toolkit.
    bool handled = false;
    // A timer id the painter did not register is left unhandled so the toolkit sees it.
    EXPECT_EQ(painter->filterMessage(first, msg::Timer, timers->running[first] + 1, 0, handled), 1);
    EXPECT_FALSE(handled);

    // At 100 ms of 200 the step is 0.5. At 250 ms the time is past the end, the step is clamped to
    // 1.0 and the animation finishes. The expected order has finish run before that last step.
    clock->now += 100;
    timers->tick(first);
    clock->now += 150;
    timers->tick(first);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_DOUBLE_EQ(steps[0], 0.5);
    EXPECT_DOUBLE_EQ(steps[1], 1.0);
    EXPECT_TRUE(finished);
    EXPECT_EQ(order, (std::vector<std::string>{"step", "finish", "step"}));
    // Only the finished animation stops; the second window still animates.
    EXPECT_FALSE(painter->isAnimating(first));
    EXPECT_TRUE(painter->isAnimating(second));
}

TEST_F(SkinTest, TextLosesItsMnemonicsAndBackgroundsFollowTheNotebook) {
    auto* label = new wxStaticText(dialog, wxID_ANY, "Save && &close");
    auto* notebook = new wxNotebook(dialog, wxID_ANY);
    auto* page = new wxPanel(notebook);
    notebook->AddPage(page, "Page");
    traverser->traverse(dialog);
    // The label is set again after the walk, so the painter reads the text as the window holds it.
    label->SetLabel("Save && &close");
    auto painter = override->getPainter(EPainterType::Label, skin.get());
    // Every ampersand is dropped: "Save && &close" becomes "Save  close", with both spaces kept.
    EXPECT_EQ(painter->getWindowText(label), "Save  close");
    // Skin colour 2 is answered with colour 6 on a notebook page but stays colour 2 on a label on
    // the dialog.
    EXPECT_EQ(painter->getSkinColour(page, 2), colourOf(6));
    EXPECT_EQ(painter->getSkinColour(label, 2), colourOf(2));
    bool handled = false;
    auto* child = new wxStaticText(page, wxID_ANY, "child");
    // A static child created on the page after the walk still gets colour 2 through the colour
    // message and has it marked handled.
    painter->onCtlColor(msg::CtlColorStatic, child, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(child->GetBackgroundColour(), colourOf(2));
}

TEST_F(SkinTest, ButtonsFadeTheirOverlayAndAlignTheirText) {
    mouseAway();
    auto* button = new wxButton(dialog, wxID_ANY, "", wxPoint(0, 0), wxSize(80, 30));
    traverser->traverse(dialog);
    auto* painter = dynamic_cast<CSkinnedButtonPainter*>(override->getPainter(EPainterType::Button, skin.get()).get());
    ASSERT_TRUE(painter);
    // Away from the mouse, the button shows image 0 and its hover alpha is 0.
    wxImage image = painted(button);
    EXPECT_EQ(pixel(image, 40, 15), imageColour(0));
    EXPECT_EQ(painter->getAlpha(button), 0);

    // The mouse rests on it: the hover overlay fades in over 200 ms.
    const wxPoint over = button->GetScreenRect().GetPosition() + wxPoint(5, 5);
    setMousePositionForTests(&over);
    // This paint, with the mouse over the button, is what starts the hover fade. After 300 ms,
    // more than its 200, one tick gives full alpha and image 1 at the centre.
    painted(button);
    clock->now += 300;
    timers->tick(button);
    EXPECT_EQ(painter->getAlpha(button), 255);
    image = painted(button);
    EXPECT_EQ(pixel(image, 40, 15), imageColour(1));
}

TEST_F(SkinTest, CheckBoxesFadeOnlyOnARealChange) {
    mouseAway();
    auto* check = new wxCheckBox(dialog, wxID_ANY, "Check", wxPoint(0, 0), wxSize(40, 20));
    traverser->traverse(dialog);
    auto* painter = dynamic_cast<CSkinnedRadioCheckButtonPainter*>(
        override->getPainter(EPainterType::CheckBox, skin.get()).get());
    wxImage image = painted(check);
    // The box size equals the 12-pixel width of the test images; unchecked, image 9 is drawn at
    // (6, 10).
    EXPECT_EQ(painter->getBoxSize(), 12);
    EXPECT_EQ(pixel(image, 6, 10), imageColour(9));

    // Unchecking an unchecked box changes nothing, so no timer starts. Checking it starts a fade
    // from alpha 0, which reaches 255 after 300 ms and shows image 12.
    sendMessage(check, msg::ButtonSetCheck, BST_UNCHECKED, 0);
    EXPECT_TRUE(timers->running.empty());
    sendMessage(check, msg::ButtonSetCheck, BST_CHECKED, 0);
    EXPECT_TRUE(check->GetValue());
    EXPECT_EQ(painter->getCheckAlpha(check), 0);
    clock->now += 300;
    timers->tick(check);
    EXPECT_EQ(painter->getCheckAlpha(check), 255);
    image = painted(check);
    EXPECT_EQ(pixel(image, 6, 10), imageColour(12));

    // A checked box that is disabled is drawn with image 14.
    check->Disable();
    image = painted(check);
    EXPECT_EQ(pixel(image, 6, 10), imageColour(14));
}

TEST_F(SkinTest, LabelsAndGroupBoxesKeepTheirText) {
    auto* label = new wxStaticText(dialog, wxID_ANY, "Same");
    auto* group = new wxStaticBox(dialog, wxID_ANY, "Seven77");
    traverser->traverse(dialog);
    const std::u16string same = u"Same";
    // Setting a label to the text it already has returns 1.
    EXPECT_EQ(sendMessage(label, msg::SetText, 0, reinterpret_cast<LPARAM>(same.c_str())), 1);

    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    // A 4-character buffer takes three characters plus a terminator, so "Sev" is copied and 3
    // returned; a zero-length buffer copies nothing and returns 0.
    EXPECT_EQ(sendMessage(group, msg::GetText, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"Sev");
    EXPECT_EQ(sendMessage(group, msg::GetText, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    const std::u16string next = u"Other";
    // After "Other" is set through a message, its length of 5 is reported, while the toolkit label
    // stays "Seven77".
    sendMessage(group, msg::SetText, 0, reinterpret_cast<LPARAM>(next.c_str()));
    EXPECT_EQ(sendMessage(group, msg::GetTextLength, 0, 0), 5);
    EXPECT_EQ(group->GetLabel(), "Seven77");
}

TEST_F(SkinTest, ShapesAreDrawnInTheirSkinColours) {
    auto* vertical = new wxStaticLine(dialog, wxID_ANY, wxPoint(0, 0), wxSize(2, 40), wxLI_VERTICAL);
    auto* horizontal = new wxStaticLine(dialog, wxID_ANY, wxPoint(0, 50), wxSize(40, 2));
    auto* gauge = new wxGauge(dialog, wxID_ANY, 100, wxPoint(0, 60), wxSize(200, 20));
    auto* slider = new wxSlider(dialog, wxID_ANY, 0, 0, 10, wxPoint(0, 90), wxSize(100, 30));
    traverser->traverse(dialog);
    // Sizes are set again after the walk so each painter draws at the intended size.
    vertical->SetSize(2, 40);
    horizontal->SetSize(40, 2);
    gauge->SetSize(200, 20);
    slider->SetSize(100, 30);

    // Both orientations draw colour 27 on the first pixel row or column of the line and colour 28
    // on the second.
    wxImage image = painted(vertical);
    EXPECT_EQ(pixel(image, 0, 20), colourOf(27));
    EXPECT_EQ(pixel(image, 1, 20), colourOf(28));
    image = painted(horizontal);
    EXPECT_EQ(pixel(image, 20, 0), colourOf(27));
    EXPECT_EQ(pixel(image, 20, 1), colourOf(28));

    // At 50 of 100 the bar ends at x = 100 of 200. Just left of it the overlay shows image 37, and
    // just right of it the track shows image 35.
    gauge->SetValue(50);
    image = painted(gauge);
    // Half the bar: the bar with the overlay tiled over it, then the track.
    EXPECT_EQ(pixel(image, 98, 10), imageColour(37));
    EXPECT_EQ(pixel(image, 102, 10), imageColour(35));

    // The slider corner shows background colour 2, and the centre shows image 39.
    image = painted(slider);
    EXPECT_EQ(pixel(image, 1, 1), colourOf(2));
    EXPECT_EQ(pixel(image, 50, 15), imageColour(39));
}

TEST_F(SkinTest, EditFieldsGetATwoPixelFrame) {
    CSkinnedEditPainter painter(skin.get());
    wxRect client(0, 0, 100, 20);
    bool handled = false;
    // The frame takes 2 pixels from each side, so a 100 by 20 client area becomes 96 by 16.
    painter.onPreMessage(nullptr, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(client.GetSize(), wxSize(96, 16));
    wxBitmap bitmap(100, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        painter.drawBorder(dc, wxSize(100, 20));
    }
    const wxImage image = bitmap.ConvertToImage();
    // The frame is in colour 37 both at x = 1 and at y = 18, and the middle keeps the black
    // background.
    EXPECT_EQ(pixel(image, 1, 10), colourOf(37));
    EXPECT_EQ(pixel(image, 50, 18), colourOf(37));
    EXPECT_EQ(pixel(image, 50, 10), *wxBLACK);
}

TEST_F(SkinTest, MenuItemsMeasureTheirAcceleratorAndScrollingStaysInRange) {
    CSkinnedMenuPainter painter(skin.get());
    wxMenu menu;
    wxMenuItem* plain = menu.Append(1, "&Open");
    wxMenuItem* withKey = menu.Append(2, "&Open\tCtrl+O");
    CMeasureItemInfo a, b;
    a.item = plain;
    b.item = withKey;
    bool handled = false;
    painter.onPreMessage(dialog, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&a), handled);
    painter.onPreMessage(dialog, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&b), handled);
    EXPECT_TRUE(handled);
    // An accelerator after the tab makes the item at least 8 pixels wider than the same label
    // without one.
    EXPECT_GE(b.width, a.width + 8);

    CScrollInfo info;
    info.maximum = 100;
    info.page = 10;
    info.position = 20;
    // With maximum 100, page 10 and position 20: a thumb position of 500 in the high word is
    // clamped to 91 (100 - 10 + 1), line up gives 19, page down 30, and top 0.
    EXPECT_EQ(scrolledPosition(info, SB_THUMBTRACK | (500 << 16)), 91);
    EXPECT_EQ(scrolledPosition(info, SB_LINEUP), 19);
    EXPECT_EQ(scrolledPosition(info, SB_PAGEDOWN), 30);
    EXPECT_EQ(scrolledPosition(info, SB_TOP), 0);
}

TEST_F(SkinTest, ListItemsFillInTheirStateAndOneRefreshIsPending) {
    auto* list = new wxListCtrl(dialog, wxID_ANY, wxPoint(0, 0), wxSize(200, 100), wxLC_REPORT);
    list->InsertColumn(0, "Key", wxLIST_FORMAT_LEFT, 100);
    list->InsertColumn(1, "Text", wxLIST_FORMAT_RIGHT, 100);
    for (int i = 0; i < 10; ++i) list->InsertItem(i, wxString::Format("item %d", i));
    traverser->traverse(dialog);
    auto* painter =
        dynamic_cast<CSkinnedListViewPainter*>(override->getPainter(EPainterType::ListView, skin.get()).get());
    ASSERT_TRUE(painter);

    // A selected row with two 100-pixel columns; only the second has text, and it is right-aligned
    // by format 1.
    CListItem item;
    item.rect = wxRect(0, 0, 200, 20);
    item.selected = true;
    item.columns = {wxRect(0, 0, 100, 20), wxRect(100, 0, 100, 20)};
    item.texts = {"", "WWWW"};
    item.formats = {0, 1};
    wxBitmap bitmap(200, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        painter->drawListItem(dc, item);
    }
    wxImage image = bitmap.ConvertToImage();
    // Selection fills the row with colour 20, seen in the empty first column.
    EXPECT_EQ(pixel(image, 50, 10), colourOf(20));
    // The right-aligned text ends at its column's right edge.
    bool textNearRight = false;
    for (int x = 190; x < 200; ++x)
        for (int y = 0; y < 20; ++y) textNearRight |= pixel(image, x, y) != colourOf(20);
    EXPECT_TRUE(textNearRight);

    // Deleting ten items in a row posts one refresh.
    for (int i = 0; i < 10; ++i) sendMessage(list, LVM_DELETEITEM, 0, 0);
    EXPECT_TRUE(painter->isRefreshPosted());
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(painter->isRefreshPosted());
}

TEST_F(SkinTest, UpDownButtonsPressTheHalfUnderTheMouse) {
    auto* spin = new wxSpinButton(dialog, wxID_ANY, wxPoint(0, 0), wxSize(20, 40));
    CSkinnedUpDownControlPainter painter(skin.get());
    bool handled = false;
    // The high word of lParam is y. On a 40-pixel-high button, y 30 presses half 2, y 10 presses
    // half 1, and releasing the button gives 0.
    painter.onPreMessage(spin, msg::LeftButtonDown, 1, LPARAM(5 | (30 << 16)), handled);
    EXPECT_EQ(painter.getPressedHalf(), 2);
    painter.onPreMessage(spin, msg::LeftButtonUp, 0, 0, handled);
    EXPECT_EQ(painter.getPressedHalf(), 0);
    painter.onPreMessage(spin, msg::LeftButtonDown, 1, LPARAM(5 | (10 << 16)), handled);
    EXPECT_EQ(painter.getPressedHalf(), 1);
}

TEST_F(SkinTest, AnEmptyNotebookIsOneFramedRectangle) {
    auto* notebook = new wxNotebook(dialog, wxID_ANY, wxPoint(0, 0), wxSize(120, 80));
    traverser->traverse(dialog);
    // Re-sized after the walk. With no pages, the notebook has colour 12 on its edge and colour 6
    // inside.
    notebook->SetSize(120, 80);
    const wxImage image = painted(notebook);
    EXPECT_EQ(pixel(image, 0, 40), colourOf(12));
    EXPECT_EQ(pixel(image, 60, 40), colourOf(6));
}

TEST_F(SkinTest, TheLanguageChooserIsSkinnedOnlyWhenGivenASkin) {
    // Only a dialog given a skin attaches itself, as Dummy, and its controls. The first button
    // found depth first is checked as a Button.
    common::dialog::wx::CLanguageDialog plain(nullptr, nullptr, false);
    EXPECT_FALSE(findProcMapping(&plain));
    common::dialog::wx::CLanguageDialog skinned(nullptr, nullptr, false, skin.get());
    ASSERT_TRUE(findProcMapping(&skinned));
    EXPECT_EQ(findProcMapping(&skinned)->kind, EKind::Dummy);
    wxButton* ok = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child); button && !ok) ok = button;
            find(child);
        }
    };
    find(&skinned);
    ASSERT_TRUE(ok);
    EXPECT_EQ(findProcMapping(ok)->kind, EKind::Button);
}

TEST_F(SkinTest, AScreenshotOfASkinnedDialog) {
    mouseAway();
    // Dark text on a light background, so that the picture can be read.
    for (int text : {0, 3, 10, 11, 13, 21, 26, 44}) skin->palette[text] = 0x202020;
    for (int light : {2, 6, 7, 15, 25}) skin->palette[light] = 0xE8E8E8;
    skin->palette[8] = 0xFFFFFF;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxString choices[] = {"Deutsch", "English"};
    sizer->Add(new wxStaticText(dialog, wxID_ANY, "A skinned dialog:\nevery control through its painter."), 0,
               wxALL, 4);
    sizer->Add(new wxButton(dialog, wxID_ANY, "Button"), 0, wxALL, 4);
    sizer->Add(new wxCheckBox(dialog, wxID_ANY, "Check box"), 0, wxALL, 4);
    sizer->Add(new wxRadioButton(dialog, wxID_ANY, "Radio button"), 0, wxALL, 4);
    sizer->Add(new wxChoice(dialog, wxID_ANY, wxDefaultPosition, wxSize(160, 28), 2, choices), 0, wxALL, 4);
    auto* gauge = new wxGauge(dialog, wxID_ANY, 100, wxDefaultPosition, wxSize(200, 16));
    gauge->SetValue(60);
    sizer->Add(gauge, 0, wxALL, 4);
    sizer->Add(new wxSlider(dialog, wxID_ANY, 3, 0, 10, wxDefaultPosition, wxSize(200, 24)), 0, wxALL, 4);
    sizer->Add(new wxStaticLine(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 2)), 0, wxALL, 4);
    sizer->Add(new wxStaticBox(dialog, wxID_ANY, "Group", wxDefaultPosition, wxSize(200, 50)), 0, wxALL, 4);
    auto* notebook = new wxNotebook(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 60));
    notebook->AddPage(new wxPanel(notebook), "First");
    notebook->AddPage(new wxPanel(notebook), "Second");
    sizer->Add(notebook, 0, wxALL, 4);
    sizer->Add(new wxSpinButton(dialog, wxID_ANY, wxDefaultPosition, wxSize(20, 30)), 0, wxALL, 4);
    dialog->SetSizerAndFit(sizer);
    traverser->traverse(dialog);

    const wxSize size = dialog->GetClientSize();
    wxBitmap shot(size.x, size.y, 24);
    {
        wxMemoryDC dc(shot);
        dc.SetBackground(wxBrush(toColour(skin->getColour(2))));
        dc.Clear();
        // Only attached children are drawn, each painted into its own bitmap and copied to its
        // place in the dialog.
        for (wxWindow* child : dialog->GetChildren()) {
            if (!findProcMapping(child)) continue;
            wxBitmap part(child->GetSize().x, child->GetSize().y, 24);
            {
                // What a window does not paint shows its parent's background.
                wxMemoryDC partDc(part);
                partDc.SetBackground(wxBrush(toColour(skin->getColour(2))));
                partDc.Clear();
                paintWindowTo(child, partDc);
            }
            dc.DrawBitmap(part, child->GetPosition());
        }
    }
    const fs::path file = programFolder() / "skinned-dialog.png";
    ASSERT_TRUE(shot.SaveFile(file.string(), wxBITMAP_TYPE_PNG));
    // A file over 1000 bytes shows the picture holds more than a blank fill.
    EXPECT_GT(fs::file_size(file), 1000u);
}

}  // namespace
