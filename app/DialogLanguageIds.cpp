/*
 * Keeps the two combo boxes and four code fields of the converter in step. Choosing in either
 * combo box fills the matching codes, and with both chosen also the LCID. Typing a code builds a
 * CLanguageID from it and updates the other controls. All handlers share the `updating` counter:
 * each returns at once while it is non-zero and raises it with CUpdateGuard while it runs, so
 * events caused by its own updates are ignored.
 */
#include "app/DialogLanguageIds.h"

#include <algorithm>

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "ui/components/LanguageComboBoxes.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

using orv_lang::CLanguageID;

// Increments the counter on construction and decrements it on destruction, also on the handlers'
// early returns.
class CUpdateGuard {
public:
    explicit CUpdateGuard(int& depth) : depth(depth) { ++depth; }
    ~CUpdateGuard() { --depth; }

private:
    int& depth;
};

// A null code becomes an empty string, so a missing code clears the field.
wxString text(const char16_t* value) {
    return value ? vexa::toWxString(vexa::String(value)) : wxString();
}

wxString decimal(int32_t value) {
    return wxString::Format("%d", value);
}

// The leading decimal number of the field, 0 when it starts with none.
int32_t leadingNumber(const wxString& value) {
    // Stops at the first non-digit: "12a" gives 12, "x12" gives 0 and an empty field gives 0.
    int32_t number = 0;
    for (wxUniChar c : value) {
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<int32_t>(c.GetValue() - '0');
    }
    return number;
}

}  // namespace

CDialogLanguageIds::CDialogLanguageIds(wxWindow* parent)
    : CDialogLanguageIdBase(parent, wxID_ANY, layoutText("Language ID Converter"), wxDefaultPosition,
                            wxSize(557, 514), wxDEFAULT_DIALOG_STYLE) {
    // The title panel goes into mainSizer above the grids built by the base.
    insertTitlePanel(this, mainSizer, localized("plv.CDialogLanguageIds.title.caption", "Language IDs"),
                     localized("plv.CDialogLanguageIds.title.text",
                               "This allows you to determine the correct ID of a language."),
                     "32x32_language_id_tool.png");
    languageBox->Bind(wxEVT_COMBOBOX, &CDialogLanguageIds::onComboSelected, this);
    countryBox->Bind(wxEVT_COMBOBOX, &CDialogLanguageIds::onComboSelected, this);
    countryBox->fillCountries();

    // The labels sit in three separate grids; giving each the widest label's text width as its
    // minimum lines up the controls of all three grids.
    wxStaticText* labels[] = {languageLabel, countryLabel, languageCode2Label,
                              languageCode3Label, countryCodeLabel, lcidLabel};
    int width = 0;
    for (wxStaticText* label : labels) width = std::max(width, label->GetTextExtent(label->GetLabel()).GetWidth());
    for (wxStaticText* label : labels) label->SetMinSize(wxSize(width, -1));

    // Fit resizes the dialog to its contents, replacing the 557 by 514 size passed to the base.
    Layout();
    Fit();
}

CDialogLanguageIds::~CDialogLanguageIds() {
    languageBox->Unbind(wxEVT_COMBOBOX, &CDialogLanguageIds::onComboSelected, this);
    countryBox->Unbind(wxEVT_COMBOBOX, &CDialogLanguageIds::onComboSelected, this);
}

// Fields of a box left at its neutral choice stay as they are. The LCID is written only when both
// a language and a country are chosen and their combination by language tag is valid.
void CDialogLanguageIds::onComboSelected(wxCommandEvent&) {
    if (updating) return;
    CUpdateGuard guard(updating);
    const CLanguageID language = languageBox->getSelectedLanguage();
    const CLanguageID country = countryBox->getSelectedCountry();
    // The neutral choice "<Please Select>" is valid but names nothing.
    const bool haveLanguage = language.isValid() && !language.isEmpty();
    const bool haveCountry = country.isValid() && !country.isEmpty();
    if (haveLanguage) {
        languageCode2Field->ChangeValue(text(language.getLanguageCode2()));
        languageCode3Field->ChangeValue(text(language.getLanguageCode()));
    }
    if (haveCountry) countryCodeField->ChangeValue(text(country.getCountryCode()));
    if (haveLanguage && haveCountry) {
        CLanguageID both;
        both.combine(language, country, orv_lang::ByLanguageTag);
        if (both.isValid()) lcidField->ChangeValue(decimal(both.getLCID()));
    }
}

// Shared by both ISO 639 fields, with mode giving the lookup source. An invalid code, such as a
// partly typed one, leaves every other control untouched. The field being typed in is not
// rewritten, so its caret and text stay as the user left them.
void CDialogLanguageIds::onLanguageCodeChanged(wxTextCtrl* field, int mode) {
    if (updating) return;
    CUpdateGuard guard(updating);
    const CLanguageID language(vexa::fromWxString(field->GetValue()), static_cast<orv_lang::ELanguageIDSource>(mode));
    if (!language.isValid()) return;
    languageBox->selectLanguage(language);
    if (field != languageCode2Field) languageCode2Field->ChangeValue(text(language.getLanguageCode2()));
    if (field != languageCode3Field) languageCode3Field->ChangeValue(text(language.getLanguageCode()));
    lcidField->ChangeValue(decimal(language.getLCID()));
}

void CDialogLanguageIds::onLanguageCode2Changed(wxCommandEvent&) {
    onLanguageCodeChanged(languageCode2Field, orv_lang::ByISO639_1);
}

void CDialogLanguageIds::onLanguageCode3Changed(wxCommandEvent&) {
    onLanguageCodeChanged(languageCode3Field, orv_lang::ByISO639_2);
}

// Only the country box and the LCID follow a valid country code; the language fields are left
// alone.
void CDialogLanguageIds::onCountryCodeChanged(wxCommandEvent&) {
    if (updating) return;
    CUpdateGuard guard(updating);
    const CLanguageID country(vexa::fromWxString(countryCodeField->GetValue()), orv_lang::ByISO3166);
    if (!country.isValid()) return;
    countryBox->selectCountry(country);
    lcidField->ChangeValue(decimal(country.getLCID()));
}

// The number is read by leadingNumber, so trailing non-digits are ignored. A valid LCID sets the
// language box, both ISO 639 fields, the country box and the country code from the same id.
void CDialogLanguageIds::onLcidChanged(wxCommandEvent&) {
    if (updating) return;
    CUpdateGuard guard(updating);
    const CLanguageID language(leadingNumber(lcidField->GetValue()), orv_lang::ByLCID);
    if (!language.isValid()) return;
    languageBox->selectLanguage(language);
    languageCode2Field->ChangeValue(text(language.getLanguageCode2()));
    languageCode3Field->ChangeValue(text(language.getLanguageCode()));
    countryBox->selectCountry(language);
    countryCodeField->ChangeValue(text(language.getCountryCode()));
}

}  // namespace plv
