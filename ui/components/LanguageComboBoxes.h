// Read-only lists of languages, countries and language-country pairs, and the
// image list of language flags. Every list starts with "<Please Select>",
// which stands for no choice; real entries carry their language ID, and
// getting and selecting go by that ID, never by position or label.
#pragma once

#include <wx/clntdata.h>
#include <wx/imaglist.h>

#include <map>
#include <string>
#include <vector>

#include "orv_lang/src/orv_lang_manager/LanguageID.h"
#include "ui/common/BitmapComboBox.h"

namespace plv::components {

// One language ID as the client data of a list entry; the list owns it.
class CLanguageClientData : public wxClientData {
public:
    explicit CLanguageClientData(const orv_lang::CLanguageID& language) : language(language) {}
    orv_lang::CLanguageID language;
};

class CComboBoxLanguage : public common::components::wx::CBitmapComboBox {
public:
    using CClientDataLanguage = CLanguageClientData;

    CComboBoxLanguage(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      const wxArrayString& choices = wxArrayString(), long style = 0,
                      const wxValidator& validator = wxDefaultValidator,
                      const wxString& name = wxASCII_STR(wxBitmapComboBoxNameStr));

    // The neutral ID while "<Please Select>" or nothing is selected.
    orv_lang::CLanguageID getSelectedLanguage() const;
    // Matches on the language alone; "<Please Select>" when none matches.
    void selectLanguage(const orv_lang::CLanguageID& language);
};

class CComboBoxCountry : public common::components::wx::CBitmapComboBox {
public:
    using CClientDataCountry = CLanguageClientData;

    CComboBoxCountry(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     const wxArrayString& choices = wxArrayString(), long style = 0,
                     const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxBitmapComboBoxNameStr));

    // Every country of the table with its flag, by English name. Starts from an
    // empty list, so a second call does not add the countries twice.
    void fillCountries();
    // Leaves "<Please Select>" alone, selected.
    void Clear() override;

    orv_lang::CLanguageID getSelectedCountry() const;
    // Matches on the country alone, even for an ID that also names a language.
    void selectCountry(const orv_lang::CLanguageID& country);

private:
    // Not owned: the list's items own them.
    std::vector<CClientDataCountry*> countries;
};

class CComboBoxLanguageCountry : public common::components::wx::CBitmapComboBox {
public:
    using CClientDataLanguage = CLanguageClientData;

    CComboBoxLanguageCountry(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             const wxArrayString& choices = wxArrayString(), long style = 0,
                             const wxValidator& validator = wxDefaultValidator,
                             const wxString& name = wxASCII_STR(wxBitmapComboBoxNameStr));

    // Keeps the pair and appends its entry at the end; fill sorts the list.
    void addLanguage(const orv_lang::CLanguageID& language);
    // Rebuilds the entries from the kept pairs, by language and then country
    // name, and selects "<Please Select>".
    void fill();

    orv_lang::CLanguageID getSelectedLanguage() const;
    // Language and country must both match.
    void selectLanguage(const orv_lang::CLanguageID& language);

private:
    void appendPair(const orv_lang::CLanguageID& language);

    std::vector<orv_lang::CLanguageID> pairs;
};

// Flags of languages for list controls, added on first request.
class CwxImageFlagList : public wxImageList {
public:
    CwxImageFlagList(int width, int height, bool mask = true, int initialCount = 1)
        : wxImageList(width, height, mask, initialCount) {}

    // -1 when the skin has no flag; nothing is kept then, so the next request
    // asks the skin again.
    int getFlagIndex(const orv_lang::CLanguageID& language);

private:
    std::map<std::u16string, int> indexes;
};

}  // namespace plv::components
