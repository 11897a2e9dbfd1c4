// Skins a finished window tree: walks a window and its descendants once,
// gives controls the skin font and colours, sets the native style words the
// painters read, and attaches each supported control to the painter of its
// kind.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

#include "ui/common/Skin.h"
#include "ui/common/SkinMessageOverride.h"

class wxCheckListBox;
class wxStaticText;
class wxWindow;

namespace common::skin {

class CBaseSkinTraverser : public std::enable_shared_from_this<CBaseSkinTraverser> {
public:
    CBaseSkinTraverser(std::shared_ptr<ISkinMessageOverride> override, ISkin* skin);
    virtual ~CBaseSkinTraverser();

    void traverse(wxWindow* window);
    // A window that is not skinned itself; its children still are.
    void addExclusion(wxWindow* window);

    void applyColours(wxWindow* window);
    void skinCheckListItems(wxCheckListBox* list);
    static bool isInNotebook(wxWindow* window);

    // Attach a window to the painter of a kind; a record it had is replaced.
    void subclassButton(wxWindow* window);
    void subclassCheckBox(wxWindow* window);
    void subclassChoice(wxWindow* window);
    void subclassDummy(wxWindow* window);
    void subclassEdit(wxWindow* window);
    void subclassGroupBox(wxWindow* window);
    void subclassLabel(wxWindow* window);
    void subclassListBox(wxWindow* window);
    void subclassListHeader(wxWindow* window);
    void subclassListView(wxWindow* window);
    void subclassNotebook(wxWindow* window);
    void subclassProgressBar(wxWindow* window);
    void subclassRadioButton(wxWindow* window);
    void subclassStaticLine(wxWindow* window);
    void subclassStatusBar(wxWindow* window);
    void subclassTrackBar(wxWindow* window);
    void subclassTree(wxWindow* window);

private:
    void attach(wxWindow* window, EKind kind);
    void listBranch(wxWindow* window);
    void radioBoxBranch(wxWindow* window);
    void gridStep(wxWindow* window);

    std::shared_ptr<ISkinMessageOverride> override;
    vexa::P<ISkin> skin;
    std::vector<wxWindow*> exclusions;
};

// Joins single line breaks of a label into spaces (keeping paragraph breaks
// and breaks after a sentence end) and collapses doubled spaces.
wxString reflowLabelText(const wxString& label);
// The label reflowed, set and wrapped to the width.
void reflowLabel(wxStaticText* text, int width);

}  // namespace common::skin
