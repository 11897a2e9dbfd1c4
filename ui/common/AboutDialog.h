// The about box: header picture, product name with version, copyright and a
// list of named web links.
#pragma once

#include <cstdint>

#include "ui/common/AboutDialogBase.h"

namespace common::dialog::wx {

class CAboutDialog : public CAboutDialogBase {
public:
    // Without a header picture (null or not valid) the header is hidden and
    // the dialog 400 pixels wide.
    CAboutDialog(wxWindow* parent, const wxBitmap* header, const wxString& copyright, const wxString& productName,
                 const wxString& version);

    void addLink(const wxString& name, const wxString& address);
    // Wraps the texts to the current widths.
    virtual void rewrap();
    // Re-wraps, lays out, centres on the parent and shows modally.
    int run();

protected:
    // Ends the modal loop with OK.
    void onCloseButtonClick(wxCommandEvent& event) override;

private:
    int32_t linkAreaHeight = 0;
};

}  // namespace common::dialog::wx
