/*
 * Shows an image, a caption and a text on a panel built from CTitlePanelBase, hiding a label whose
 * string is empty. On every resize, each label gets its full string back and is wrapped to the
 * width that remains to the right of its position.
 */
#include "ui/components/TitlePanel.h"

namespace plv::components {

CTitlePanel::CTitlePanel(wxWindow* parent, wxWindowID, const wxString& caption, const wxString& text,
                         const wxBitmap& bitmap)
    : CTitlePanelBase(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL),
      caption(caption),
      text(text) {
    picture->SetBitmap(bitmap);
    if (caption.empty())
        captionLabel->Hide();
    else
        captionLabel->SetLabel(caption);
    if (text.empty())
        textLabel->Hide();
    else
        textLabel->SetLabel(text);
    layoutAll();
}

void CTitlePanel::layoutAll() {
    captionLabel->Layout();
    textLabel->Layout();
    columnSizer->Layout();
    rowSizer->Layout();
    mainSizer->Layout();
    Layout();
}

void CTitlePanel::onSize(wxSizeEvent& event) {
    int width = event.GetSize().GetWidth();
    for (auto [label, full] : {std::pair{captionLabel, &caption}, std::pair{textLabel, &text}}) {
        // Wrap inserts line breaks into the label, so the full string is restored first; otherwise
        // the old breaks would stay.
        label->SetLabel(*full);
        // For example, a width of 500 with the label at x=60 wraps at 440; the width never drops
        // below 1.
        label->Wrap(std::max(width - label->GetPosition().x, 1));
    }
    layoutAll();
}

}  // namespace plv::components
