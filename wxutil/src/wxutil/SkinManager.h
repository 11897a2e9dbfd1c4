// The application's skin images: bitmaps and icon bundles read from the skin
// folder on first request and kept until the process ends.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>
#include <memory>

#include "framework/core/Object.h"

class wxBitmap;
class wxIconBundle;

namespace wxutil {

class CSkinManager : public vexa::CObject {
public:
    // Registers the toolkit's image handlers so that every picture format can
    // be read.
    CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;
    // Deletes the cached images, then removes the image handlers again.
    ~CSkinManager() override;

    // Images already cached stay cached.
    void setSkinFolder(const wxString& folder);
    wxString getSkinFolder() const;

    // The bitmap of a file in the skin folder, or null when the file is
    // missing. With a positive width and height the picture is rescaled to
    // exactly that size and cached apart from its natural size. The manager
    // keeps the bitmap; it stays valid until the manager goes.
    wxBitmap* getBitmap(const wxString& fileName, const wxSize& size = wxSize(-1, -1));
    // The small and large icons of an icon file, or null when it is missing.
    wxIconBundle* getIconBundle(const wxString& fileName);

private:
    wxString skinFolder;
    std::map<wxString, std::unique_ptr<wxBitmap>> bitmaps;
    // A name asked for while its file was missing has an entry without bundle.
    std::map<wxString, std::unique_ptr<wxIconBundle>> iconBundles;
};

}  // namespace wxutil
