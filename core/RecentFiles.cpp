#include "core/RecentFiles.h"

#include <wx/confbase.h>
#include <wx/menu.h>

#include <algorithm>

#include "framework/services/Log.h"
#include "wxutil/src/wxutil/RegistryConfig.h"

namespace plv::core {

namespace {

wxString keyOf(int number) {
    return wxString::Format("%s%s%d", "/recentfiles/", "file", number);
}

bool samePath(const wxFileName& a, const wxFileName& b) {
    return a.GetFullPath() == b.GetFullPath();
}

}  // namespace

CRecentFiles::CRecentFiles() = default;

CRecentFiles::~CRecentFiles() {
    delete config;
}

void CRecentFiles::load(const wxConfigBase& applicationConfig, int maxCount, int firstMenuId) {
    this->firstMenuId = firstMenuId;
    this->maxCount = maxCount;
    delete config;
    config = new wxutil::CRegistryConfig(applicationConfig.GetAppName(), applicationConfig.GetVendorName(),
                                         wxEmptyString, wxEmptyString, wxCONFIG_USE_GLOBAL_FILE);
    for (int number = 1; number <= maxCount; ++number) {
        wxString path = config->Read(keyOf(number), wxString());
        if (path.empty()) continue;
        wxFileName file(path);
        // A path stored twice would stay in the menu twice for good.
        if (std::none_of(entries.begin(), entries.end(), [&](const wxFileName& e) { return samePath(e, file); }))
            entries.push_back(file);
    }
}

int CRecentFiles::getCount() const {
    return int(entries.size());
}

wxFileName CRecentFiles::getFile(int index) const {
    if (index < 0 || size_t(index) >= entries.size()) return wxFileName();
    return entries[size_t(index)];
}

void CRecentFiles::addFile(const wxFileName& file) {
    // The file is taken out before the list is trimmed, so that re-adding a
    // listed file moves it to the front without losing the oldest entry.
    removeFile(file);
    if (maxCount > 0 && int(entries.size()) >= maxCount) entries.resize(size_t(maxCount - 1));
    entries.insert(entries.begin(), file);
}

void CRecentFiles::removeFile(const wxFileName& file) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const wxFileName& e) { return samePath(e, file); });
    if (found != entries.end()) entries.erase(found);
}

bool CRecentFiles::save() {
    if (!config) return true;
    bool written = true;
    for (int number = 1; number <= maxCount; ++number) {
        if (size_t(number) <= entries.size())
            written = config->Write(keyOf(number), entries[size_t(number - 1)].GetFullPath()) && written;
        else
            // Deleting a value that is not there is no failure.
            written = (config->DeleteEntry(keyOf(number), true) || !config->HasEntry(keyOf(number))) && written;
    }
    written = config->Flush() && written;
    if (!written) vexa::logError(vexa::String("plv"), vexa::String("CRecentFiles::save failed"));
    return written;
}

void CRecentFiles::fillMenu(wxMenu* menu) {
    if (!menu) return;
    wxMenuItemList items = menu->GetMenuItems();
    for (wxMenuItem* item : items) menu->Destroy(item);
    for (size_t i = 0; i < entries.size(); ++i) {
        // An "&" in a path would otherwise mark a mnemonic and vanish.
        wxString path = entries[i].GetFullPath();
        path.Replace("&", "&&");
        menu->Append(firstMenuId + int(i), wxString::Format("%s\tCtrl+%d", path, int(i) + 1), wxEmptyString,
                     wxITEM_NORMAL);
    }
}

}  // namespace plv::core
