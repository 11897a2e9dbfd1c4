// The program's settings: typed reads through caches in front of the
// registry configuration, written back in one go when the program exits.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <map>
#include <set>

#include "framework/core/Object.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

class wxConfigBase;
class wxTopLevelWindow;

namespace plv::core {

class CConfigManager : public vexa::CObject {
public:
    // Opens the registry configuration of the application object's vendor and
    // name and registers the geometry defaults of the program's windows.
    CConfigManager();
    CConfigManager(const CConfigManager&) = delete;
    CConfigManager& operator=(const CConfigManager&) = delete;
    // Does not save: that is the application's job at exit.
    ~CConfigManager() override;

    // A value found in the registry is cached for the rest of the run; a
    // missing one yields the default and leaves no trace.
    bool readBool(const wxString& key, bool defaultValue);
    int readInt(const wxString& key, int defaultValue);
    wxString readString(const wxString& key, wxString defaultValue);
    wxColour readColour(const wxString& key, wxColour defaultValue);

    // Change the cache only; the registry is written by save().
    void writeBool(const wxString& key, bool value);
    void writeInt(const wxString& key, int value);
    void writeString(const wxString& key, const wxString& value);

    // Writes every cached setting to the registry and saves it to its file.
    // May be called whenever settings should last (after the Options dialog,
    // at exit). False, with the failed keys logged, when something could not
    // be written; the caller tells the user.
    bool save();

    // The geometry keys of a window are "<name>.width", "<name>.height" and
    // "<name>.maximized".
    void registerWindowDefaults(const wxString& name, int width, int height, bool maximized);
    void restoreWindow(const wxString& name, wxTopLevelWindow* window);
    void storeWindow(const wxString& name, wxTopLevelWindow* window);

    // The user-interface language ("langid"), the system language by default.
    orv_lang::CLanguageID getLanguageID();

private:
    wxConfigBase* config = nullptr;
    std::map<wxString, wxColour> colourCache;
    std::map<wxString, bool> boolCache;
    std::map<wxString, wxString> stringCache;
    std::map<wxString, int> intCache;
    // Registered window geometry that was neither stored nor changed.
    std::set<wxString> unsavedDefaults;
};

}  // namespace plv::core
