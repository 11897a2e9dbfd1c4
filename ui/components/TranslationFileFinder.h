// Finds the language files in a folder and groups them by the language that
// each file name carries ("de-DE" in "setup_de-DE.orvlang").
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>

#include "framework/core/Object.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::components {

class CTranslationFileFinder : public vexa::CObject {
public:
    // An empty mask stands for the extensions of the language-file formats.
    CTranslationFileFinder(const wxString& folder, const wxString& mask, int maxDepth);
    explicit CTranslationFileFinder(const wxString& folder);

    void setMaxDepth(int depth) { maxDepth = depth; }

    // False only when there is no mask to search with. Files whose names carry
    // no language with a country are left out.
    bool execute();

    int getLanguageCount() const { return static_cast<int>(filesByLanguage.size()); }
    // The largest number of files found for one language.
    int getMaxFileCount() const { return largestCount; }
    // In the order of the language texts; the neutral language out of range.
    orv_lang::CLanguageID getLanguageAt(int index) const;
    wxArrayString getFilesAt(int index) const;
    int getFileCount(int index) const;
    wxArrayString getFilesForLanguage(const orv_lang::CLanguageID& language) const;

private:
    const wxArrayString* entryAt(int index) const;
    wxString defaultMask() const;

    wxString folder;
    int maxDepth;
    wxString mask;
    int largestCount = 0;
    std::map<wxString, wxArrayString> filesByLanguage;
};

}  // namespace plv::components
