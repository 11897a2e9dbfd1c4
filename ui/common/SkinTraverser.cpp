/*
 * Skins a finished window tree by walking a window and its descendants once, depth first. Each
 * window not excluded, not already attached and not skinning itself gets the skin font and is
 * matched against the toolkit classes in a fixed order. The first class that matches decides its
 * colours, its painter kind and its native style words. Style words are written only after the
 * attach, because setWindowLong keeps nothing for a window without a record. Grids are styled
 * through their own API and their children are left alone. Multi-line static texts are re-wrapped
 * when the new font changes their text size.
 */
#include "ui/common/SkinTraverser.h"

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tokenzr.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "wxutil/src/wxutil/ScaleToDPI.h"

namespace common::skin {

namespace {

constexpr LONG_PTR LVS_SHOWSELALWAYS = 0x08;
constexpr LONG_PTR LVS_OWNERDRAWFIXED = 0x400;
constexpr LONG_PTR WS_CLIPSIBLINGS = 0x04000000;
constexpr LONG_PTR WS_CLIPCHILDREN = 0x02000000;

// A toolkit class found by name, so that optional toolkit libraries need not
// be linked to recognise their controls.
bool isKindOf(wxWindow* window, const char* className) {
    // FindClass gives null for a class that is not registered, so an absent library simply means
    // no match.
    const wxClassInfo* info = wxClassInfo::FindClass(className);
    return info && window->IsKindOf(info);
}

// The generic list control's header is a window of its own, reachable only
// through the control's implementation member.
wxWindow* headerOf(wxListCtrl* list) { return reinterpret_cast<wxWindow*>(list->m_headerWin); }

// The larger of the minimal and the best width: the minimal size a static text
// got at its creation belongs to its old font.
int bestFittingWidth(wxWindow* window) { return std::max(window->GetMinSize().x, window->GetBestSize().x); }

}  // namespace

// The system option is set before any window is visited, so every static box skinned later is
// created under it.
CBaseSkinTraverser::CBaseSkinTraverser(std::shared_ptr<ISkinMessageOverride> override, ISkin* skin)
    : override(std::move(override)), skin(skin), exclusions{nullptr} {
    wxSystemOptions::SetOption("msw.staticbox.optimized-paint", 0);
}

CBaseSkinTraverser::~CBaseSkinTraverser() = default;

void CBaseSkinTraverser::addExclusion(wxWindow* window) { exclusions.push_back(window); }

void CBaseSkinTraverser::attach(wxWindow* window, EKind kind) {
    // Each attach makes a fresh record with the traverser's override and skin. Only the style
    // words of an existing record are carried over, so re-attaching as another kind keeps styles
    // set earlier.
    auto mapping = std::make_shared<CProcMapping>();
    mapping->kind = kind;
    mapping->override = override;
    mapping->skin = skin;
    if (auto previous = findProcMapping(window)) {
        mapping->style = previous->style;
        mapping->exStyle = previous->exStyle;
    }
    attachProcMapping(window, std::move(mapping));
}

void CBaseSkinTraverser::subclassButton(wxWindow* w) { attach(w, EKind::Button); }
void CBaseSkinTraverser::subclassCheckBox(wxWindow* w) { attach(w, EKind::CheckBox); }
void CBaseSkinTraverser::subclassChoice(wxWindow* w) { attach(w, EKind::Choice); }
void CBaseSkinTraverser::subclassDummy(wxWindow* w) { attach(w, EKind::Dummy); }
void CBaseSkinTraverser::subclassEdit(wxWindow* w) { attach(w, EKind::Edit); }
void CBaseSkinTraverser::subclassGroupBox(wxWindow* w) { attach(w, EKind::GroupBox); }
void CBaseSkinTraverser::subclassLabel(wxWindow* w) { attach(w, EKind::Label); }
void CBaseSkinTraverser::subclassListBox(wxWindow* w) { attach(w, EKind::ListBox); }
void CBaseSkinTraverser::subclassListHeader(wxWindow* w) { attach(w, EKind::ListHeader); }
void CBaseSkinTraverser::subclassListView(wxWindow* w) { attach(w, EKind::ListView); }
void CBaseSkinTraverser::subclassNotebook(wxWindow* w) { attach(w, EKind::Notebook); }
void CBaseSkinTraverser::subclassProgressBar(wxWindow* w) { attach(w, EKind::ProgressBar); }
void CBaseSkinTraverser::subclassRadioButton(wxWindow* w) { attach(w, EKind::RadioButton); }
void CBaseSkinTraverser::subclassStaticLine(wxWindow* w) { attach(w, EKind::StaticLine); }
void CBaseSkinTraverser::subclassStatusBar(wxWindow* w) { attach(w, EKind::StatusBar); }
void CBaseSkinTraverser::subclassTrackBar(wxWindow* w) { attach(w, EKind::TrackBar); }
void CBaseSkinTraverser::subclassTree(wxWindow* w) { attach(w, EKind::Tree); }

bool CBaseSkinTraverser::isInNotebook(wxWindow* window) {
    // The window itself counts, so a notebook is "in a notebook", and so is any page or control
    // below one.
    for (; window; window = window->GetParent())
        if (dynamic_cast<wxNotebook*>(window)) return true;
    return false;
}

void CBaseSkinTraverser::applyColours(wxWindow* window) {
    window->SetForegroundColour(getSkinColour(skin.get(), 0));
    // The background index depends on notebook ancestry, so controls on a notebook page match the
    // page rather than the dialog.
    window->SetBackgroundColour(getSkinColour(skin.get(), isInNotebook(window) ? 6 : 2));
}

void CBaseSkinTraverser::skinCheckListItems(wxCheckListBox* list) {
    // Per-item colours are drawn only by the owner-drawn list of another
    // platform; the list as a whole takes them here.
    list->SetForegroundColour(getSkinColour(skin.get(), 0));
    // Index 15 is the same list background that listBranch gives ordinary lists.
    list->SetBackgroundColour(getSkinColour(skin.get(), 15));
    list->SetFont(createSkinFont(skin.get(), 0));
}

void CBaseSkinTraverser::traverse(wxWindow* window) {
    if (!window) return;
    // An excluded window is only skipped itself; its children are still visited below.
    const bool excluded = std::find(exclusions.begin(), exclusions.end(), window) != exclusions.end();
    auto* skinnable = dynamic_cast<ISkinnableControl*>(window);
    // A window that already has a record is skipped, so traversing the same tree twice does not
    // re-attach or restyle it.
    const bool skip = excluded || findProcMapping(window) || (skinnable && skinnable->isSelfSkinning());
    bool visitChildren = true;
    if (!skip) {
        if (auto* control = dynamic_cast<wxControl*>(window)) {
            const wxFont old = control->GetFont();
            const wxFont font = createSkinFont(skin.get(), 0);
            // The font is set before reflowLabel runs, because Wrap measures with the control's
            // current font.
            control->SetFont(font);
            if (auto* text = dynamic_cast<wxStaticText*>(control); text && old.GetPixelSize() != font.GetPixelSize()) {
                const wxString label = text->GetLabel();
                int width = 0;
                // For a multi-line label the width is the widest of its lines in the new font. For
                // example, lines measuring 40 and 70 pixels give 70.
                if (label.Contains("\n")) {
                    wxBitmap scratch(1, 1);
                    wxMemoryDC dc(scratch);
                    dc.SetFont(font);
                    wxStringTokenizer lines(label, "\n");
                    while (lines.HasMoreTokens()) width = std::max(width, dc.GetTextExtent(lines.GetNextToken()).x);
                    // If every measured line gives zero, the width falls back to the larger of the
                    // minimal and best widths.
                    if (width == 0) width = bestFittingWidth(text);
                } else {
                    width = bestFittingWidth(text);
                }
                reflowLabel(text, width);
            }
        }

        // The first matching test wins. wxBitmapButton derives from wxButton, so it is tested
        // first and only coloured, never attached as a button.
        if (dynamic_cast<wxBitmapButton*>(window)) {
            applyColours(window);
        } else if (dynamic_cast<wxToggleButton*>(window) || dynamic_cast<wxButton*>(window)) {
            subclassButton(window);
        } else if (dynamic_cast<wxCheckBox*>(window)) {
            subclassCheckBox(window);
        } else if (dynamic_cast<wxRadioButton*>(window)) {
            subclassRadioButton(window);
        } else if (dynamic_cast<wxListCtrl*>(window) || dynamic_cast<wxTreeCtrl*>(window) ||
                   dynamic_cast<wxListBox*>(window)) {
            // Check-list boxes derive from wxListBox and end up here too; listBranch handles their
            // item colours first.
            listBranch(window);
        } else if (dynamic_cast<wxGauge*>(window)) {
            subclassProgressBar(window);
        } else if (dynamic_cast<wxBitmapComboBox*>(window) || dynamic_cast<wxChoice*>(window)) {
            // Left-aligned text, shortened with an ellipsis.
            subclassChoice(window);
            // subclassChoice runs first so the record exists when the style word is read and
            // written.
            setWindowLong(window, GWL_STYLE, getWindowLong(window, GWL_STYLE) | 0x8100);
        } else if (dynamic_cast<wxNotebook*>(window)) {
            subclassNotebook(window);
        } else if (dynamic_cast<wxRadioBox*>(window)) {
            radioBoxBranch(window);
        } else if (dynamic_cast<wxStatusBar*>(window)) {
            subclassStatusBar(window);
        } else if (dynamic_cast<wxStaticLine*>(window)) {
            subclassStaticLine(window);
            // Clipping flags are cleared from the record's style word, which was seeded from the
            // toolkit style at attach.
            setWindowLong(window, GWL_STYLE, getWindowLong(window, GWL_STYLE) & ~WS_CLIPSIBLINGS & ~WS_CLIPCHILDREN);
        } else if (dynamic_cast<wxSlider*>(window)) {
            // Setting minimum and maximum to the same scaled height pins the slider's height in
            // sizers, while its width stays free through the -1.
            const int height = vexa::gui::scaleToDPI(16);
            window->SetMinSize(wxSize(-1, height));
            window->SetMaxSize(wxSize(-1, height));
            window->Layout();
            subclassTrackBar(window);
            // The two bits of the 0x0C mask are cleared before 0x10 is set, so the result does not
            // depend on the toolkit's alignment.
            setWindowLong(window, GWL_STYLE, (getWindowLong(window, GWL_STYLE) & ~LONG_PTR(0x0C)) | 0x10);
        } else if (dynamic_cast<wxTextCtrl*>(window)) {
            subclassEdit(window);
        } else if (dynamic_cast<wxGrid*>(window)) {
            gridStep(window);
            // The grid's internal windows are styled through the grid API, so they are not
            // attached to painters.
            visitChildren = false;
        } else if (isKindOf(window, "wxRichTextCtrl")) {
            window->SetForegroundColour(getSkinColour(skin.get(), 35));
            window->SetBackgroundColour(getSkinColour(skin.get(), 36));
        } else if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(window)) {
            // The background follows the same notebook rule as applyColours, while the link
            // colours come from their own skin indices.
            const wxColour background = getSkinColour(skin.get(), isInNotebook(window) ? 6 : 2);
            link->SetForegroundColour(getSkinColour(skin.get(), 39));
            link->SetNormalColour(getSkinColour(skin.get(), 39));
            link->SetHoverColour(getSkinColour(skin.get(), 40));
            link->SetVisitedColour(getSkinColour(skin.get(), 41));
            link->SetBackgroundColour(background);
        } else if (dynamic_cast<wxStaticText*>(window)) {
            applyColours(window);
            subclassLabel(window);
        } else if (dynamic_cast<wxStaticBitmap*>(window)) {
            // Pictures keep their look.
        } else if (dynamic_cast<wxPanel*>(window)) {
            applyColours(window);
            subclassDummy(window);
        } else if (dynamic_cast<wxStaticBox*>(window)) {
            applyColours(window);
            subclassGroupBox(window);
        } else {
            // The fallback attaches first and colours second, the reverse of the panel and static
            // box branches.
            subclassDummy(window);
            applyColours(window);
        }
    }
    if (!visitChildren) return;
    // The children list and its size are re-read on every pass, and no iterator is held across the
    // recursive call.
    for (size_t i = 0; i < window->GetChildren().size(); ++i) {
        auto it = window->GetChildren().begin();
        std::advance(it, i);
        traverse(*it);
    }
}

void CBaseSkinTraverser::listBranch(wxWindow* window) {
    if (auto* checkList = dynamic_cast<wxCheckListBox*>(window)) skinCheckListItems(checkList);
    // Ancestry is checked from the parent, because the list itself is never a notebook.
    const bool inNotebook = isInNotebook(window->GetParent());
    auto* list = dynamic_cast<wxListCtrl*>(window);
    window->SetFont(createSkinFont(skin.get(), 0));
    const bool enabled = window->IsThisEnabled();
    window->Enable(true);
    window->SetForegroundColour(getSkinColour(skin.get(), 0));
    window->SetBackgroundColour(getSkinColour(skin.get(), 15));
    if (list) {
        subclassListView(window);
        LONG_PTR style = getWindowLong(window, GWL_STYLE) | LVS_SHOWSELALWAYS;
        const long wxStyle = list->GetWindowStyleFlag();
        // Owner drawing is added only for report-mode lists that are not virtual. Icon, small-icon
        // and virtual lists keep the style without it.
        if ((wxStyle & wxLC_REPORT) && !(wxStyle & wxLC_VIRTUAL)) style |= LVS_OWNERDRAWFIXED;
        setWindowLong(window, GWL_STYLE, style);
        // The header gets its own record and kind, so it is painted apart from the list body.
        if (wxWindow* header = headerOf(list)) subclassListHeader(header);
    } else if (dynamic_cast<wxListBox*>(window)) {
        subclassListBox(window);
    } else {
        subclassTree(window);
    }
    LONG_PTR exStyle = getWindowLong(window, GWL_EXSTYLE);
    const wxBorder border = window->GetBorder();
    if (border == wxBORDER_SUNKEN || border == wxBORDER_THEME) exStyle |= WS_EX_CLIENTEDGE;
    // Inside a notebook the client edge is removed even when the border just added it, so list
    // lines inside notebooks get no sunken edge.
    if (inNotebook) exStyle &= ~WS_EX_CLIENTEDGE;
    setWindowLong(window, GWL_EXSTYLE, exStyle);
    window->Enable(enabled);
}

void CBaseSkinTraverser::radioBoxBranch(wxWindow* window) {
    // The toolkit builds a radio box's buttons inside its own widget, out of
    // reach: the box is skinned as a whole.
    applyColours(window);
    subclassGroupBox(window);
}

void CBaseSkinTraverser::gridStep(wxWindow* window) {
    auto* grid = dynamic_cast<wxGrid*>(window);
    if (!grid) return;
    const wxColour text = getSkinColour(skin.get(), 42), background = getSkinColour(skin.get(), 43);
    const wxFont font = createSkinFont(skin.get(), 0);
    // The absolute value is taken because a font's pixel height can be reported as negative. A
    // 13-pixel font gives 21-pixel rows, column labels and minimum sizes.
    const int h = std::abs(font.GetPixelSize().y);
    grid->SetDefaultCellTextColour(text);
    grid->SetCellHighlightColour(text);
    grid->SetColLabelSize(h + 8);
    grid->SetDefaultCellFont(font);
    grid->SetDefaultRowSize(h + 8, true);
    grid->SetRowMinimalAcceptableHeight(h + 8);
    // The minimum column width also uses the font height plus 8, the same as the rows.
    grid->SetColMinimalAcceptableWidth(h + 8);
    grid->SetLabelTextColour(text);
    grid->SetLabelBackgroundColour(background);
    grid->SetLabelFont(font);
    grid->SetBackgroundColour(background);
    grid->SetForegroundColour(text);
    grid->SetGridLineColour(text);
    grid->SetDefaultCellBackgroundColour(background);
    grid->SetDefaultCellTextColour(text);
    grid->SetDefaultCellFont(font);
}

wxString reflowLabelText(const wxString& original) {
    // Carriage returns are dropped first, so CRLF breaks are handled like LF.
    std::u32string label;
    for (wxUniChar c : original)
        if (c != '\r') label.push_back(char32_t(c.GetValue()));
    for (size_t p = 0; p < label.size(); ++p) {
        if (label[p] != U'\n') continue;
        // The first break of a pair is kept because it is followed by another. The second is then
        // kept too, because the character before it is a break, so "a\n\nb" keeps its blank line.
        if (p + 1 < label.size() && label[p + 1] == U'\n') continue;
        size_t q = p;
        while (q > 0 && label[q - 1] == U' ') --q;
        const bool none = q == 0;
        const char32_t c = none ? 0 : label[q - 1];
        // A break with nothing before it but spaces, including one at the very start, always
        // becomes a space.
        if (none || std::u32string_view(U".?!:)\n").find(c) == std::u32string_view::npos) label[p] = U' ';
    }
    std::u32string collapsed;
    for (char32_t c : label)
        if (!(c == U' ' && !collapsed.empty() && collapsed.back() == U' ')) collapsed.push_back(c);
    wxString result;
    for (char32_t c : collapsed) result += wxUniChar(c);
    return result;
}

void reflowLabel(wxStaticText* text, int width) {
    // The label is replaced before wrapping, so Wrap starts from single lines and inserts its own
    // breaks at the width.
    text->SetLabel(reflowLabelText(text->GetLabel()));
    text->Wrap(width);
    text->Layout();
}

}  // namespace common::skin
