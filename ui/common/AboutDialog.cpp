#include "ui/common/AboutDialog.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>

#include "ui/common/DialogHelpers.h"
#include "wxutil/src/wxutil/WxString.h"

namespace common::dialog::wx {

namespace {

const wxString makerSite = wxS("https://www.orvantis.com");
const wxString toolkitSite = wxS("https://www.wxwidgets.org");

}  // namespace

CAboutDialog::CAboutDialog(wxWindow* parent, const wxBitmap* header, const wxString& copyright,
                           const wxString& productName, const wxString& version)
    : CAboutDialogBase(parent, wxID_ANY, layoutText("About"), wxDefaultPosition, wxSize(499, 347),
                       wxDEFAULT_DIALOG_STYLE) {
    // A null pointer or a bitmap that fails IsOk counts as no header, and the width then falls
    // back to 400 pixels.
    const bool hasHeader = header && header->IsOk();
    if (hasHeader) {
        headerBitmap->SetBitmap(*header);
        // Setting the minimum and maximum to the bitmap's size keeps the sizer from stretching or
        // squeezing the picture.
        headerBitmap->SetSize(header->GetSize());
        headerBitmap->SetMinSize(header->GetSize());
        headerBitmap->SetMaxSize(header->GetSize());
    } else {
        // Hidden windows take no room in a sizer, so the rest of the layout moves up.
        headerBitmap->Disable();
        headerBitmap->Hide();
    }
    // The dialog takes the header's width and keeps its height, so a 520-pixel header gives a
    // 520-pixel-wide dialog.
    SetSize(hasHeader ? header->GetWidth() : 400, GetSize().y);

    logoBitmap->Hide();
    copyrightText->SetLabel(copyright);
    // For example, "Viewer" and "2.1" give "Viewer, v2.1".
    titleText->SetLabel(wxString::Format(wxS("%s, v%s"), productName, version));
    headerPanel->Layout();

    SetTitle(vexa::localizeWx(vexa::String("common.dialog.wx.about.title"), vexa::String("About")));
    closeButton->SetLabel(vexa::localizeWx(vexa::String("common.dialog.wx.close"), vexa::String("Close")));

    addLink(wxS("Orvantis"), makerSite);
    addLink(wxS("wxWidgets"), toolkitSite);
}

void CAboutDialog::addLink(const wxString& name, const wxString& address) {
    auto* row = new wxBoxSizer(wxVERTICAL);
    row->Add(new wxStaticText(linkArea, wxID_ANY, name), 0, wxEXPAND, 0);
    auto* link = new wxHyperlinkCtrl(linkArea, wxID_ANY, address, address, wxDefaultPosition, wxDefaultSize,
                                     wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU);
    // Only web addresses leave the program.
    link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) { openWebLink(event.GetURL()); });
    row->Add(link, 0, 0, 0);
    linkArea->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 5);
    linkArea->Layout();
    // Rows are only appended, so the new link is the lowest child, and its position is relative to
    // the link area.
    linkAreaHeight = link->GetPosition().y + link->GetSize().y;
    linkArea->SetVirtualSize(linkArea->GetVirtualSize().x - 25, linkAreaHeight);
}

// Only wxStaticText children are wrapped, so hyperlinks stay on one line. The last child is the
// latest hyperlink, because each addLink creates its label first. With no links, the previous
// height is kept.
void CAboutDialog::rewrap() {
    const int headerWidth = headerPanel->GetSize().x;
    titleText->Wrap(headerWidth);
    copyrightText->Wrap(headerWidth);
    headerPanel->Layout();
    for (wxWindow* child : linkArea->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) text->Wrap(linkArea->GetSize().x - 25);
    linkArea->FitInside();
    linkArea->Layout();
    if (!linkArea->GetChildren().empty()) {
        const wxWindow* last = linkArea->GetChildren().back();
        linkAreaHeight = last->GetPosition().y + last->GetSize().y;
    }
    linkArea->SetVirtualSize(linkArea->GetVirtualSize().x - 25, linkAreaHeight);
}

int CAboutDialog::run() {
    rewrap();
    Layout();
    CentreOnParent(wxBOTH);
    return ShowModal();
}

// This replaces the base handler's Skip. endDialog ends the modal loop with wxID_OK, or hides the
// dialog when it is not modal.
void CAboutDialog::onCloseButtonClick(wxCommandEvent&) {
    endDialog(*this, wxID_OK);
}

}  // namespace common::dialog::wx
