// The kit's wizard: one page at a time with Back, Next and Cancel (and, by
// style, Help and a separate Finish), the toolkit's wizard events, hooks for
// showing, leaving and completeness, and a "*" in the title while modified.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/wizard.h>

namespace common::dialog::wx {

class CWizard;
class CWizardPageBase;

// Extra style of a separate Finish button.
inline constexpr long wizardFinishButton = 0x100;

// The page area: as large as the largest page, it places the current page.
class wxWizardSizer : public wxSizer {
public:
    explicit wxWizardSizer(CWizard* owner) : owner(owner) {}

    wxSizerItem* Insert(size_t index, wxSizerItem* item) override;
    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;

    // The largest minimum size of the pages and of the pages that follow
    // them; cached once the wizard has started.
    wxSize getMaxChildSize();
    void hidePages();

private:
    wxSize siblingSize(wxSizerItem* child);

    CWizard* owner;
    wxSize childSize{-1, -1};
};

class CWizard : public wxWizardBase {
public:
    CWizard();
    ~CWizard() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxString(),
                const wxBitmap& bitmap = wxNullBitmap, const wxPoint& position = wxDefaultPosition,
                long style = wxDEFAULT_DIALOG_STYLE);

    bool RunWizard(wxWizardPage* firstPage) override;
    wxWizardPage* GetCurrentPage() const override { return currentPage; }
    void SetPageSize(const wxSize& size) override;
    wxSize GetPageSize() const override;
    void FitToPage(const wxWizardPage* firstPage) override;
    wxSizer* GetPageAreaSizer() const override { return pageAreaSizer; }
    void SetBorder(int border) override;

    // False when the page being left vetoed the change.
    bool ShowPage(wxWizardPage* page, bool forward = true);
    void updateButtons();

    virtual void createControls();
    virtual void beginIgnoreModified();
    virtual void endIgnoreModified();
    virtual void activatePage(wxWizardPage* page, bool forward);
    virtual void leavePage(wxWizardPage* page, bool flag);
    virtual bool canLeavePage(wxWizardPage* page, bool forward);
    virtual bool confirmCancel(bool modified) { return true; }
    virtual bool confirmFinish(bool modified) { return true; }
    virtual void onModified() {}
    virtual void updateTitle();

    bool isModified() const { return modified; }
    bool isStarted() const { return started; }

protected:
    virtual void onPageChanged(wxWizardEvent& event);
    virtual void onPageChanging(wxWizardEvent& event);
    virtual void onUpdateNextButton(wxUpdateUIEvent& event);
    virtual void addBitmapRow(wxBoxSizer* mainColumn);
    virtual void addStaticLine(wxBoxSizer* mainColumn);
    virtual void addBackNextPair(wxBoxSizer* buttonRow);
    virtual void addButtonRow(wxBoxSizer* mainColumn);
    virtual void createButtons();
    virtual void onCancelButton(wxCommandEvent& event);
    virtual void onBackOrNextButton(wxCommandEvent& event);
    virtual void onFinishButton(wxCommandEvent& event);
    virtual void onHelpButton(wxCommandEvent& event);

private:
    friend class wxWizardSizer;
    friend class CWizardPageBase;

    void onWizardEvent(wxWizardEvent& event);
    void onCancelEvent(wxWizardEvent& event);
    void onFinishedEvent(wxWizardEvent& event);
    void setModified(bool flag);
    void addPage(CWizardPageBase* page) { pages.push_back(page); }
    void finish(int code);
    static bool smallScreen();

    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    wxPoint position = wxDefaultPosition;
    wxString finishLabel, nextLabel, backLabel, helpLabel, cancelLabel;
    wxWizardPage* currentPage = nullptr;
    wxBitmap bitmap;
    wxButton* backButton = nullptr;
    wxButton* nextButton = nullptr;
    wxButton* helpButton = nullptr;
    wxButton* cancelButton = nullptr;
    wxButton* finishButton = nullptr;
    wxStaticBitmap* staticBitmap = nullptr;
    int32_t border = 5;
    bool started = false;
    bool wasModal = false;
    bool usingSizer = false;
    bool modified = false;
    int32_t ignoreModified = 0;
    wxBoxSizer* bitmapPageRow = nullptr;
    wxWizardSizer* pageAreaSizer = nullptr;
    // Whether the dialog's sizers took the page area over.
    bool pageAreaPlaced = false;
    std::vector<CWizardPageBase*> pages;

    wxDECLARE_DYNAMIC_CLASS(CWizard);
};

class CWizardPageBase : public wxWizardPage {
public:
    // The page adds itself to the wizard's pages.
    explicit CWizardPageBase(CWizard* wizard, const wxBitmap& bitmap = wxNullBitmap);

    wxWizardPage* GetPrev() const override { return previousPage; }
    wxWizardPage* GetNext() const override { return nextPage; }
    virtual void SetPrev(wxWizardPage* page) { previousPage = page; }
    virtual void SetNext(wxWizardPage* page) { nextPage = page; }
    virtual void onShow(bool forward) {}
    virtual void onLeave(bool flag) {}
    virtual bool canLeave(bool forward) { return true; }
    virtual wxWindow* getFocusControl() { return focusControl; }
    virtual void setFocusControl(wxWindow* control) { focusControl = control; }
    virtual bool isComplete() { return true; }
    // Marks the wizard modified, unless it ignores changes just now.
    virtual void setModified(bool flag);

protected:
    CWizard* getWizard() const { return wizard; }

private:
    wxWizardPage* nextPage = nullptr;
    wxWizardPage* previousPage = nullptr;
    wxWindow* focusControl = nullptr;
    CWizard* wizard;
};

}  // namespace common::dialog::wx
