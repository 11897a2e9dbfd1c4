#include "app/DialogTitle.h"

#include "framework/core/GlobalObjFactory.h"
#include "ui/components/TitlePanel.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

wxString localized(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

void insertTitlePanel(wxWindow* dialog, wxSizer* sizer, const wxString& caption, const wxString& text,
                      const wxString& bitmapFile) {
    const wxBitmap* picture = vexa::get<wxutil::CSkinManager>()->getBitmap(bitmapFile);
    auto* title = new components::CTitlePanel(dialog, wxID_ANY, caption, text, picture ? *picture : wxNullBitmap);
    // The band is made at a generous initial size; in a dialog it takes only
    // the height its texts need.
    if (wxSizer* content = title->GetSizer()) title->SetMinSize(wxSize(-1, content->CalcMin().y));
    sizer->Insert(0, title, 0, wxEXPAND, 0);
}

}  // namespace plv
