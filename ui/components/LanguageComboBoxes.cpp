/*
 * Read-only combo boxes for languages, countries and language-country pairs, plus an image list of
 * flags. Index 0 of every list is a localized "<Please Select>" entry without client data, and
 * every real entry owns a CLanguageClientData, so selectedID and selectFirst read and match that
 * data rather than labels or positions. Sorting compares names as raw UTF-16 code units, not by
 * locale. Flags come from the skin manager. CwxImageFlagList caches each flag's image-list index
 * under the language's string key.
 */
#include "ui/components/LanguageComboBoxes.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>
#include <string_view>

#include "formats/core/LanguageFileHelpers.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/common/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {
namespace {

// OR-ed into whatever style the caller passes, so every list is a read-only dropdown.
constexpr long listStyle = wxCB_READONLY | wxCB_DROPDOWN;

// Code unit by code unit, as the lists are sorted; a missing name sorts first.
std::u16string_view nameView(const char16_t* name) {
    // A null name becomes an empty view, which compares less than any non-empty name.
    return name ? std::u16string_view(name) : std::u16string_view();
}

wxString toWx(const char16_t* text) {
    return vexa::toWxString(vexa::String::fromU16(nameView(text)));
}

wxString pleaseSelect(const char* key) {
    return vexa::localizeWx(vexa::String(key), vexa::String("<Please Select>"));
}

const wxBitmap& flagOf(const orv_lang::CLanguageID& language) {
    wxBitmap* flag = vexa::get<common::dialog::wx::CSkinManager>()->getFlagBitmap(language);
    // Without a usable flag the entry gets wxNullBitmap, that is, no picture.
    return flag && flag->IsOk() ? *flag : wxNullBitmap;
}

// The ID of the selected entry, or the neutral ID for "<Please Select>" and no selection.
orv_lang::CLanguageID selectedID(const wxBitmapComboBox& list) {
    int selection = list.GetSelection();
    if (selection != wxNOT_FOUND) {
        // Entry 0 carries no client data, so the cast fails and the neutral ID is returned.
        if (auto* data = dynamic_cast<CLanguageClientData*>(list.GetClientObject(selection)))
            return data->language;
    }
    return orv_lang::CLanguageID();
}

// Selects the first entry the test accepts, otherwise "<Please Select>".
template <class Matches>
void selectFirst(wxBitmapComboBox& list, Matches matches) {
    // Starts at 1 to skip "<Please Select>". The first match in list order wins, so among equal
    // IDs the one sorted first is chosen.
    for (unsigned int i = 1; i < list.GetCount(); ++i) {
        auto* data = dynamic_cast<CLanguageClientData*>(list.GetClientObject(i));
        if (data && matches(data->language)) {
            list.SetSelection(int(i));
            return;
        }
    }
    list.SetSelection(0);
}

}  // namespace

CComboBoxLanguage::CComboBoxLanguage(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& position, const wxSize& size, const wxArrayString& choices,
                                     long style, const wxValidator& validator, const wxString& name)
    : CBitmapComboBox(parent, id, value, position, size, choices, style | listStyle, validator, name) {
    Append(pleaseSelect("plv.components.CComboBoxLanguage.please_select"));
    std::vector<orv_lang::CLanguageID> languages = orv_lang::CLanguageID::getAllLanguages();
    // stable_sort keeps the order of getAllLanguages among entries with equal names.
    std::stable_sort(languages.begin(), languages.end(), [](const auto& a, const auto& b) {
        return nameView(a.getLanguageName()) < nameView(b.getLanguageName());
    });
    for (const auto& language : languages)
        Append(toWx(language.getLanguageName()), wxNullBitmap, new CClientDataLanguage(language));
    SetSelection(0);
}

orv_lang::CLanguageID CComboBoxLanguage::getSelectedLanguage() const { return selectedID(*this); }

void CComboBoxLanguage::selectLanguage(const orv_lang::CLanguageID& language) {
    // An empty ID selects the placeholder directly instead of going through equalsLanguage.
    if (language.isEmpty()) {
        SetSelection(0);
        return;
    }
    selectFirst(*this, [&](const orv_lang::CLanguageID& entry) { return entry.equalsLanguage(language); });
}

CComboBoxCountry::CComboBoxCountry(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& position, const wxSize& size, const wxArrayString& choices,
                                   long style, const wxValidator& validator, const wxString& name)
    : CBitmapComboBox(parent, id, value, position, size, choices, style | listStyle, validator, name) {
    Append(pleaseSelect("plv.components.CComboBoxCountry.please_select"));
    SetSelection(0);
}

void CComboBoxCountry::fillCountries() {
    // The overriding Clear empties countries and puts the placeholder back at index 0 before the
    // new entries follow it.
    Clear();
    for (const auto& country : orv_lang::CLanguageID::getAllCountries())
        countries.push_back(new CClientDataCountry(country));
    std::stable_sort(countries.begin(), countries.end(), [](const auto* a, const auto* b) {
        return nameView(a->language.getCountryName()) < nameView(b->language.getCountryName());
    });
    for (CClientDataCountry* country : countries) {
        orv_lang::CLanguageID flagID;
        // The flag is looked up through a fresh ID built from the country code as ISO 3166, not
        // through the country's own ID.
        flagID.constructFromString(vexa::String::fromU16(nameView(country->language.getCountryCode())),
                                   orv_lang::ByISO3166);
        Append(toWx(country->language.getCountryName()), flagOf(flagID), country);
    }
}

void CComboBoxCountry::Clear() {
    countries.clear();
    CBitmapComboBox::Clear();
    Append(pleaseSelect("plv.components.CComboBoxCountry.please_select"));
    SetSelection(0);
}

orv_lang::CLanguageID CComboBoxCountry::getSelectedCountry() const { return selectedID(*this); }

void CComboBoxCountry::selectCountry(const orv_lang::CLanguageID& country) {
    selectFirst(*this, [&](const orv_lang::CLanguageID& entry) { return entry.equalsCountry(country); });
}

CComboBoxLanguageCountry::CComboBoxLanguageCountry(wxWindow* parent, wxWindowID id, const wxString& value,
                                                   const wxPoint& position, const wxSize& size,
                                                   const wxArrayString& choices, long style,
                                                   const wxValidator& validator, const wxString& name)
    : CBitmapComboBox(parent, id, value, position, size, choices, style | listStyle, validator, name) {
    // Removes any choices given to the base constructor, so the placeholder ends up at index 0.
    CBitmapComboBox::Clear();
    pairs.clear();
    Append(pleaseSelect("plv.components.CComboBoxLanguageCountry.please_select"));
    SetSelection(0);
}

void CComboBoxLanguageCountry::appendPair(const orv_lang::CLanguageID& language) {
    // For example "German - Austria", language first.
    wxString label = wxString::Format(wxS("%s - %s"), toWx(language.getLanguageName()),
                                      toWx(language.getCountryName()));
    Append(label, flagOf(language), new CClientDataLanguage(language));
}

void CComboBoxLanguageCountry::addLanguage(const orv_lang::CLanguageID& language) {
    pairs.push_back(language);
    // Appended at once in call order; only fill sorts the entries.
    appendPair(language);
}

void CComboBoxLanguageCountry::fill() {
    CBitmapComboBox::Clear();
    Append(pleaseSelect("plv.components.CComboBoxLanguageCountry.please_select"));
    SetSelection(0);
    // Sorts a copy, so pairs keeps its insertion order for later fills.
    std::vector<orv_lang::CLanguageID> sorted = pairs;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        auto aLanguage = nameView(a.getLanguageName()), bLanguage = nameView(b.getLanguageName());
        // Language name first, then country name as tie-break: two "English" entries are ordered
        // by their country names.
        if (aLanguage != bLanguage) return aLanguage < bLanguage;
        return nameView(a.getCountryName()) < nameView(b.getCountryName());
    });
    for (const auto& language : sorted) appendPair(language);
    SetSelection(0);
}

orv_lang::CLanguageID CComboBoxLanguageCountry::getSelectedLanguage() const { return selectedID(*this); }

void CComboBoxLanguageCountry::selectLanguage(const orv_lang::CLanguageID& language) {
    selectFirst(*this, [&](const orv_lang::CLanguageID& entry) { return entry.equals(language); });
}

int CwxImageFlagList::getFlagIndex(const orv_lang::CLanguageID& language) {
    std::u16string key = core::languageIDToString(language);
    // A cached index is returned without asking the skin again.
    if (auto found = indexes.find(key); found != indexes.end()) return found->second;
    wxBitmap* flag = vexa::get<common::dialog::wx::CSkinManager>()->getFlagBitmap(language);
    if (!flag || !flag->IsOk()) return -1;
    // The image list takes only pictures of its own size; skins may carry larger flags.
    wxSize size = GetSize();
    wxBitmap fitted = *flag;
    // A 32x22 flag in a 16x11 image list is scaled to 16x11; a flag of the exact size is added
    // unchanged.
    if (fitted.GetWidth() != size.x || fitted.GetHeight() != size.y)
        fitted = wxBitmap(flag->ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    int index = Add(fitted);
    // A failed Add is not cached and reports -1.
    if (index < 0) return -1;
    indexes.emplace(std::move(key), index);
    return index;
}

}  // namespace plv::components
