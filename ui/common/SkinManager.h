// The images of the common dialogs, above all the flags of languages, read
// from their skin folder on first request and kept until the process ends.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <map>
#include <memory>

#include "framework/core/Object.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

class wxBitmap;

namespace common::dialog::wx {

class CSkinManager : public vexa::CObject {
public:
    CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;
    ~CSkinManager() override;

    // The folder part of the file name is the skin folder.
    void setSkinFolder(const wxFileName& folder);

    // The bitmap of a file below the folder ("/" between sub-folders), or null
    // when it is missing. The manager keeps the bitmap.
    wxBitmap* getBitmap(const wxString& name);
    // The flag of a language, from the most to the least specific file:
    // "flags/de-DE.png", "flags/DE.png", "flags/de.png", "flags/deu.png", then
    // "flags/unknown.png"; null only when that one is missing too.
    wxBitmap* getFlagBitmap(const orv_lang::CLanguageID& language);

private:
    wxFileName skinFolder;
    // A name asked for while its file was missing has an entry without bitmap.
    std::map<wxString, std::unique_ptr<wxBitmap>> bitmaps;
};

}  // namespace common::dialog::wx
