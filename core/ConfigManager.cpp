#include "core/ConfigManager.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "framework/services/Log.h"
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"
#include "wxutil/src/wxutil/RegistryConfig.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::core {

namespace {

wxString widthKey(const wxString& window) {
    return wxString::Format("%s.width", window);
}
wxString heightKey(const wxString& window) {
    return wxString::Format("%s.height", window);
}
wxString maximizedKey(const wxString& window) {
    return wxString::Format("%s.maximized", window);
}

}  // namespace

CConfigManager::CConfigManager() {
    // Without an application object there are no vendor and application names
    // to take the key from.
    wxString appName = wxAppConsole::GetInstance() ? wxString() : wxString("ConfigManager");
    config =
        new wxutil::CRegistryConfig(appName, wxEmptyString, wxEmptyString, wxEmptyString, wxCONFIG_USE_GLOBAL_FILE);
    registerWindowDefaults("windows/mainwindow", 800, 600, false);
    registerWindowDefaults("windows/edittranslation", 700, 500, false);
    registerWindowDefaults("windows/compare", 700, 500, false);
}

CConfigManager::~CConfigManager() {
    delete config;
}

bool CConfigManager::readBool(const wxString& key, bool defaultValue) {
    if (auto found = boolCache.find(key); found != boolCache.end()) return found->second;
    bool value = false;
    if (!config->Read(key, &value)) return defaultValue;
    boolCache[key] = value;
    return value;
}

int CConfigManager::readInt(const wxString& key, int defaultValue) {
    if (auto found = intCache.find(key); found != intCache.end()) return found->second;
    long value = 0;
    // A stored number that does not fit is no usable setting.
    if (!config->Read(key, &value) || value < INT_MIN || value > INT_MAX) return defaultValue;
    intCache[key] = int(value);
    return int(value);
}

wxString CConfigManager::readString(const wxString& key, wxString defaultValue) {
    if (auto found = stringCache.find(key); found != stringCache.end()) return found->second;
    wxString value;
    if (!config->Read(key, &value)) return defaultValue;
    stringCache[key] = value;
    return value;
}

wxColour CConfigManager::readColour(const wxString& key, wxColour defaultValue) {
    if (auto found = colourCache.find(key); found != colourCache.end()) return found->second;
    wxString text;
    if (!config->Read(key, &text)) return defaultValue;
    // A text that names no colour would have the caller paint with an
    // invalid colour: it counts as missing, and stays in the registry as the
    // user wrote it.
    wxColour value;
    if (!value.Set(text)) return defaultValue;
    colourCache[key] = value;
    return value;
}

void CConfigManager::writeBool(const wxString& key, bool value) {
    boolCache[key] = value;
    unsavedDefaults.erase(key);
}

void CConfigManager::writeInt(const wxString& key, int value) {
    intCache[key] = value;
    unsavedDefaults.erase(key);
}

void CConfigManager::writeString(const wxString& key, const wxString& value) {
    stringCache[key] = value;
}

bool CConfigManager::save() {
    std::vector<wxString> failed;
    auto check = [&failed](bool written, const wxString& key) {
        if (!written) failed.push_back(key);
    };
    for (const auto& [key, value] : stringCache) check(config->Write(key, value), key);
    for (const auto& [key, value] : boolCache)
        if (!unsavedDefaults.count(key)) check(config->Write(key, value), key);
    for (const auto& [key, value] : intCache)
        if (!unsavedDefaults.count(key)) check(config->Write(key, value), key);
    // Only colours the toolkit could read are cached, each as the registry
    // held it.
    for (const auto& [key, value] : colourCache)
        check(config->Write(key, value.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX)), key);
    bool flushed = config->Flush();
    if (failed.empty() && flushed) return true;

    wxString detail;
    for (const wxString& key : failed) detail << (detail.empty() ? "" : ", ") << key;
    if (!flushed) detail << (detail.empty() ? "" : "; ") << "the settings file could not be written";
    vexa::logError(vexa::String("plv"), vexa::fromWxString("CConfigManager::save failed: " + detail));
    return false;
}

void CConfigManager::registerWindowDefaults(const wxString& name, int width, int height, bool maximized) {
    // The defaults are cached so that every window can be restored, but one
    // that is neither stored nor changed is no setting of the user's and is
    // not written back.
    long storedWidth = 0, storedHeight = 0;
    bool storedMaximized = false;
    if (config->Read(widthKey(name), &storedWidth) && storedWidth >= INT_MIN && storedWidth <= INT_MAX) {
        intCache[widthKey(name)] = int(storedWidth);
    } else {
        intCache[widthKey(name)] = width;
        unsavedDefaults.insert(widthKey(name));
    }
    if (config->Read(heightKey(name), &storedHeight) && storedHeight >= INT_MIN && storedHeight <= INT_MAX) {
        intCache[heightKey(name)] = int(storedHeight);
    } else {
        intCache[heightKey(name)] = height;
        unsavedDefaults.insert(heightKey(name));
    }
    if (config->Read(maximizedKey(name), &storedMaximized)) {
        boolCache[maximizedKey(name)] = storedMaximized;
    } else {
        boolCache[maximizedKey(name)] = maximized;
        unsavedDefaults.insert(maximizedKey(name));
    }
}

void CConfigManager::restoreWindow(const wxString& name, wxTopLevelWindow* window) {
    if (!window) return;
    int width = readInt(widthKey(name), -1);
    int height = readInt(heightKey(name), -1);
    // A size stored on a larger screen, or a broken one, must not put the
    // window out of reach: no dimension below one pixel or beyond the screen
    // the window is on.
    if (width <= 0) width = -1;
    if (height <= 0) height = -1;
    int displayIndex = wxDisplay::GetFromWindow(window);
    wxDisplay display(displayIndex == wxNOT_FOUND ? 0u : unsigned(displayIndex));
    wxRect area = display.GetClientArea();
    if (width > 0 && area.width > 0) width = std::min(width, area.width);
    if (height > 0 && area.height > 0) height = std::min(height, area.height);
    window->SetSize(width, height);
    if (readBool(maximizedKey(name), false)) window->Maximize(true);
}

void CConfigManager::storeWindow(const wxString& name, wxTopLevelWindow* window) {
    if (!window) return;
    if (window->IsMaximized()) {
        writeBool(maximizedKey(name), true);
        return;
    }
    // A minimised window's size is that of its icon, not the one to restore.
    if (window->IsIconized()) return;
    wxSize size = window->GetSize();
    writeInt(widthKey(name), size.GetWidth());
    writeInt(heightKey(name), size.GetHeight());
    writeBool(maximizedKey(name), false);
}

orv_lang::CLanguageID CConfigManager::getLanguageID() {
    // The language id's own text form is the language text ("de-DE").
    orv_lang::CLanguageID system = vexa::get<orv_lang::CLanguageManager>()->detectSystemLanguage();
    wxString text = readString("langid", vexa::toWxString(system.toString()));
    return orv_lang::CLanguageID(vexa::fromWxString(text), orv_lang::ByLanguageTag);
}

}  // namespace plv::core
