// The most recently opened language files, most recent first, kept in the
// registry and shown in the File menu.
#pragma once

#include <wx/filename.h>

#include <vector>

#include "framework/core/Object.h"

class wxConfigBase;
class wxMenu;

namespace plv::core {

class CRecentFiles : public vexa::CObject {
public:
    CRecentFiles();
    CRecentFiles(const CRecentFiles&) = delete;
    CRecentFiles& operator=(const CRecentFiles&) = delete;
    // Does not save: the main frame saves when it closes.
    ~CRecentFiles() override;

    // Opens the list's own configuration under the key of the application's
    // configuration and reads up to maxCount entries; item i of the menu gets
    // the command id firstMenuId + i.
    void load(const wxConfigBase& applicationConfig, int maxCount, int firstMenuId);

    int getCount() const;
    // Index 0 is the most recent file; an index outside the list gives an
    // empty file name.
    wxFileName getFile(int index) const;
    // Makes the file the most recent one, dropping the oldest when the list is
    // full. Paths compare exactly, letter case included.
    void addFile(const wxFileName& file);
    void removeFile(const wxFileName& file);

    // Writes the list and saves the registry to its file; false, logged, when
    // that failed.
    bool save();
    // Replaces every item of the menu by one item per entry.
    void fillMenu(wxMenu* menu);

private:
    std::vector<wxFileName> entries;
    int firstMenuId = 0;
    int maxCount = 0;
    wxConfigBase* config = nullptr;
};

}  // namespace plv::core
