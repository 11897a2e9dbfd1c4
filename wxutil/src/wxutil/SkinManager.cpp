/*
 * Loads skin images from the skin folder on first request and caches them in the manager's maps,
 * bitmaps keyed by file name (plus size for rescaled ones) and icon bundles by file name. Bitmaps
 * are rescaled from the file's natural size with high quality. Icon files are reduced to one small
 * and one large icon sized by the system metrics, each rescaled when the file has no exact match.
 * Every lookup checks the cache first, so changing the folder does not reload what is already
 * cached.
 */
#include "wxutil/src/wxutil/SkinManager.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

namespace wxutil {

namespace {

// The icon of the bundle nearest to the size, rescaled to exactly that size.
wxIcon iconOfSize(const wxIconBundle& icons, const wxSize& size) {
    // Prefers the closest icon at least as large as asked, so the rescale below mostly shrinks.
    wxIcon icon = icons.GetIcon(size, wxIconBundle::FALLBACK_NEAREST_LARGER);
    if (!icon.IsOk() || icon.GetSize() == size) return icon;
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    wxIcon scaled;
    scaled.CopyFromBitmap(wxBitmap(image));
    return scaled;
}

wxString inFolder(const wxString& folder, const wxString& fileName) {
    // A separator is added only when the folder is non-empty and lacks a trailing one; an empty
    // folder leaves the bare file name.
    if (folder.empty() || wxFileName::IsPathSeparator(folder.Last())) return folder + fileName;
    return folder + wxFileName::GetPathSeparator() + fileName;
}

wxSize metricSize(wxSystemMetric x, wxSystemMetric y, int fallback) {
    int width = wxSystemSettings::GetMetric(x);
    int height = wxSystemSettings::GetMetric(y);
    // A metric of zero or below is replaced by the fallback, e.g. 16 for the small icon.
    return wxSize(width > 0 ? width : fallback, height > 0 ? height : fallback);
}

}  // namespace

CSkinManager::CSkinManager() {
    wxInitAllImageHandlers();
}

CSkinManager::~CSkinManager() {
    bitmaps.clear();
    iconBundles.clear();
    wxImage::CleanUpHandlers();
}

void CSkinManager::setSkinFolder(const wxString& folder) {
    skinFolder = folder;
}

wxString CSkinManager::getSkinFolder() const {
    return skinFolder;
}

wxBitmap* CSkinManager::getBitmap(const wxString& fileName, const wxSize& size) {
    bool sized = size.x > 0 && size.y > 0;
    // A sized request gets its own key, e.g. "a.png-32-16", so the natural-size bitmap stays
    // cached apart.
    wxString key = sized ? wxString::Format("%s-%d-%d", fileName, size.x, size.y) : fileName;
    if (auto found = bitmaps.find(key); found != bitmaps.end()) return found->second.get();

    wxString path = inFolder(skinFolder, fileName);
    // A missing file leaves no cache entry, so a later request looks for it again.
    if (!wxFileExists(path)) return nullptr;
    // A damaged skin file shows as a missing picture, not as an error box.
    wxLogNull quiet;
    auto bitmap = std::make_unique<wxBitmap>(path, wxBITMAP_TYPE_ANY);
    if (sized && bitmap->IsOk()) {
        wxImage image = bitmap->ConvertToImage();
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        bitmap = std::make_unique<wxBitmap>(image, -1);
    }
    // A bitmap that failed to load is cached as well, so the caller gets a non-null bitmap whose
    // IsOk is false.
    return (bitmaps[key] = std::move(bitmap)).get();
}

wxIconBundle* CSkinManager::getIconBundle(const wxString& fileName) {
    // operator[] inserts an empty entry for a new name; when the file is missing it stays empty
    // and the next request tries again.
    std::unique_ptr<wxIconBundle>& entry = iconBundles[fileName];
    if (entry) return entry.get();

    wxString path = inFolder(skinFolder, fileName);
    if (!wxFileExists(path)) return nullptr;
    wxLogNull quiet;
    wxIconBundle all(path, wxBITMAP_TYPE_ICO);
    wxIcon small = iconOfSize(all, metricSize(wxSYS_SMALLICON_X, wxSYS_SMALLICON_Y, 16));
    wxIcon large = iconOfSize(all, metricSize(wxSYS_ICON_X, wxSYS_ICON_Y, 32));
    entry = std::make_unique<wxIconBundle>();
    // The large icon goes in first; a bundle with neither icon stays empty but is still cached and
    // returned.
    if (large.IsOk()) entry->AddIcon(large);
    if (small.IsOk()) entry->AddIcon(small);
    return entry.get();
}

}  // namespace wxutil
