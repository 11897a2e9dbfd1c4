/*
 * Loads skin images by file name relative to the skin folder and caches them in a map keyed by
 * that name. getFlagBitmap tries several file names built from a language's codes, all through the
 * same cache.
 */
#include "ui/common/SkinManager.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "wxutil/src/wxutil/WxString.h"

namespace common::dialog::wx {

CSkinManager::CSkinManager() = default;

CSkinManager::~CSkinManager() = default;

void CSkinManager::setSkinFolder(const wxFileName& folder) {
    skinFolder = folder;
}

wxBitmap* CSkinManager::getBitmap(const wxString& name) {
    // operator[] adds an empty entry on the first request for a name.
    std::unique_ptr<wxBitmap>& entry = bitmaps[name];
    if (entry) return entry.get();
    wxString path = skinFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + name;
    // The entry stays empty, so a later request for the name checks the disk again.
    if (!wxFileExists(path)) return nullptr;
    // A damaged flag shows as a missing picture, not as an error box.
    wxLogNull quiet;
    // A file that exists but cannot be read still leaves a cached bitmap that is not valid, and
    // that bitmap is returned.
    entry = std::make_unique<wxBitmap>(path, wxBITMAP_TYPE_ANY);
    return entry.get();
}

wxBitmap* CSkinManager::getFlagBitmap(const orv_lang::CLanguageID& language) {
    wxString code2 = language.hasLanguageCode2() ? wxString(vexa::toWxString(language.getLanguageCode2())) : "";
    wxString code3 = language.hasLanguageCode() ? wxString(vexa::toWxString(language.getLanguageCode())) : "";
    wxString country = language.hasCountry() ? wxString(vexa::toWxString(language.getCountryCode())) : "";

    std::vector<wxString> stems;
    // The combined stem uses the two-letter code when there is one and the three-letter code
    // otherwise.
    if (!country.empty() && (!code2.empty() || !code3.empty()))
        stems.push_back(wxString::Format("%s-%s", code2.empty() ? code3 : code2, country));
    if (!country.empty()) stems.push_back(country);
    if (!code2.empty()) stems.push_back(code2);
    if (!code3.empty()) stems.push_back(code3);
    for (const wxString& stem : stems)
        if (wxBitmap* flag = getBitmap("flags/" + stem + ".png")) return flag;
    // Reached only when no stem has a file.
    return getBitmap("flags/unknown.png");
}

}  // namespace common::dialog::wx
