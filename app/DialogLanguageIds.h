// The language-id converter: six fields that always describe one language
// and country (language, ISO 639-1, ISO 639-2, country, ISO 3166-1, Windows
// locale id); changing one fills in the others that follow from it.
#pragma once

#include "app/DialogLanguageIdBase.h"

namespace plv {

class CDialogLanguageIds : public CDialogLanguageIdBase {
public:
    explicit CDialogLanguageIds(wxWindow* parent);
    ~CDialogLanguageIds() override;

protected:
    void onLanguageCode2Changed(wxCommandEvent& event) override;
    void onLanguageCode3Changed(wxCommandEvent& event) override;
    void onCountryCodeChanged(wxCommandEvent& event) override;
    void onLcidChanged(wxCommandEvent& event) override;
    void onComboSelected(wxCommandEvent& event);

private:
    void onLanguageCodeChanged(wxTextCtrl* field, int mode);

    // Non-zero while a handler writes fields, so that the change events of its
    // own writes do nothing and one change never cascades.
    int updating = 0;
};

}  // namespace plv
