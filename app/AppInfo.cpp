/*
 * Builds the process-wide application record and sets up the services around it. The constructor
 * opens a temporary log file and registers it with the log manager, then opens the registry
 * configuration, records the creation tool and loads the recent files. After that it works out the
 * user, dictionary, program, skin and language folders and points the skin, spell-check and
 * language managers at them. The order matters: the configuration must exist before the recent
 * files read from it, the dictionary folder must be settled before dictionaries load, and language
 * packs are added before the current language is chosen. initServices later creates the services
 * manager, and shutdown releases the services manager, the log and the configuration in that
 * order.
 */
#include "app/AppInfo.h"

#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "core/ConfigManager.h"
#include "core/RecentFiles.h"
#include "core/SpellCheckManager.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectFactory.h"
#include "framework/services/TextFileLog.h"
#include "framework/win32/Pathes.h"
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"
#include "ui/common/SkinManager.h"
#include "wxutil/src/wxutil/LanguageManager.h"
#include "wxutil/src/wxutil/RegistryConfig.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// The constructor adds each name, in this order, as a language pack from the language folder.
const char* const languagePacks[] = {"parlavo", "common", "vexa", "wxwidgets"};

// Returns a copy of the folder with one more directory level. The argument is left unchanged.
wxFileName subfolder(const wxFileName& folder, const wxString& name) {
    wxFileName result(folder);
    result.AppendDir(name);
    return result;
}

// The user's own data of the application lives in the XDG data folder, as
// the other user folders of the program do.
wxFileName userLocalDataFolder() {
    // XDG_DATA_HOME counts only when it is set and absolute. For example, with it unset and a home
    // of /home/a, the result is /home/a/.local/share/ followed by the application name.
    wxString base;
    if (!wxGetEnv("XDG_DATA_HOME", &base) || !wxFileName(base).IsAbsolute())
        base = wxFileName::GetHomeDir() + "/.local/share";
    return subfolder(wxFileName::DirName(base), CAppInfo::applicationName);
}

}  // namespace

CAppInfo::CAppInfo() {
    // The system service is fetched first because the temporary log file is created through it.
    system = vexa::get<vexa::ISystem>();
    // Made exclusively and for the owner alone, in the user's temporary folder.
    logFile = system->createTemporaryFile(vexa::String("plv"), vexa::String(".log"));
    vexa::createObjectAs<vexa::CTextFileLog>(log, logFile.get(), vexa::String(), true);
    logManager = vexa::get<vexa::ILogManager>();
    // The log is registered under an empty name, and shutdown removes it under the same empty
    // name.
    logManager->addLog(vexa::String(), log.get());

    // The configuration is created before the recent files are loaded, because load reads from it.
    config = std::make_unique<wxutil::CRegistryConfig>(applicationName, vendorName, wxEmptyString, wxEmptyString,
                                                       wxCONFIG_USE_GLOBAL_FILE);

    registerApplicationVersion();

    vexa::get<core::CRecentFiles>()->load(*config, recentFilesCount, firstRecentFileId);

    wxStandardPaths& paths = wxStandardPaths::Get();
    userDataFolder = userLocalDataFolder();
    productsFolder = subfolder(userDataFolder, "products");
    boxShotsFolder = subfolder(productsFolder, "boxshots");
    // The default dictionary folder is userData/dictionary. A configured path replaces it only
    // when the path is non-empty and names an existing folder.
    dictionaryFolder = subfolder(userDataFolder, "dictionary");

    auto& configuration = vexa::get<core::CConfigManager>();
    const wxString configuredDictionaries = configuration->readString("/spellcheck/dictionary_path", wxEmptyString);
    if (!configuredDictionaries.empty() && wxFileName::DirExists(configuredDictionaries))
        dictionaryFolder = wxFileName::DirName(configuredDictionaries);
    // This writes false on every start, whatever value was stored before.
    configuration->writeBool("/spellcheck/spell_check_default_text", false);
    // Dictionaries load only after the folder is settled, so a configured folder takes precedence
    // over the default.
    vexa::get<core::CSpellCheckManager>()->loadDictionaries(dictionaryFolder);

    // The executable's directory is turned into a directory-only name so that AppendDir can add
    // the skins and lang levels.
    programFolder = wxFileName::DirName(wxFileName(paths.GetExecutablePath()).GetPath());
    defaultSkinFolder = subfolder(subfolder(programFolder, "skins"), "default");
    commonSkinFolder = subfolder(subfolder(programFolder, "skins"), "common");
    languageFolder = subfolder(programFolder, "lang");

    vexa::get<wxutil::CSkinManager>()->setSkinFolder(defaultSkinFolder.GetPath());
    vexa::get<common::dialog::wx::CSkinManager>()->setSkinFolder(commonSkinFolder);

    // The toolkit's texts follow the language manager from here on.
    wxutil::IniWXLanguageManager::_init();
    // All packs are added before setCurrentLanguage, so the language set from the configuration
    // can draw on every pack.
    auto& languages = vexa::get<orv_lang::CLanguageManager>();
    vexa::P<vexa::IURI> languageUri;
    vexa::pathToUri(languageUri, vexa::fromWxString(languageFolder.GetPath()));
    for (const char* pack : languagePacks) languages->addLanguagePack(languageUri.get(), vexa::String(pack));
    languages->setCurrentLanguage(configuration->getLanguageID());
}

// Calling shutdown here again after an explicit call does no further work, because each step
// checks for null or resets.
CAppInfo::~CAppInfo() {
    shutdown();
}

void CAppInfo::registerApplicationVersion() {
    // The build suffix " (0064)" is not part of the version that projects record.
    const std::string version(displayVersion);
    vexa::get<core::CProjectFactory>()->setCreationTool(vexa::String(applicationName),
                                                        vexa::String::fromUTF8(version.substr(0, version.size() - 7)));
}

// The language comes from the "langid" setting, and the detected system language tag is the
// default. Assigning the new manager drops any earlier one.
void CAppInfo::initServices(wxWindow* mainWindow, const plv::orvinet::OrvInetFunctions& library) {
    auto& configuration = vexa::get<core::CConfigManager>();
    const std::u16string systemLanguage =
        core::languageIDToString(vexa::get<orv_lang::CLanguageManager>()->detectSystemLanguage());
    const wxString language =
        configuration->readString("langid", vexa::toWxString(vexa::String::fromU16(systemLanguage)));
    // The library only hands the handle back to the platform; it never
    // looks inside it.
    HWND window = mainWindow ? reinterpret_cast<HWND>(mainWindow->GetHandle()) : nullptr;
    // The program folder is passed with its volume and a trailing separator.
    servicesManager = vexa::makeObject<orv_manager2::COrvInetManager>(
        window, vexa::String(applicationName), vexa::String(servicesProductNumber), vexa::String(servicesVersion),
        vexa::String(""), vexa::String(registryKey), vexa::fromWxString(language),
        vexa::fromWxString(programFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR)), library);
    servicesManager->setOption(4, false);
    for (int32_t option : {32, 1, 16, 64}) servicesManager->setOption(option, true);
}

vexa::P<vexa::IURI> CAppInfo::getLogFileURI() const {
    return logFile;
}

// The log is null after shutdown, but the log manager is kept, so the level still reaches the
// manager.
void CAppInfo::setLogLevel(int level) {
    if (log) log->setLevel(level);
    logManager->setLevel(level);
}

int CAppInfo::getLogLevel() {
    return logManager->getLevel();
}

// All three are cleared together, so the getters never report a project alongside a stale product
// or file name.
void CAppInfo::clearCurrentProject() {
    currentProject = nullptr;
    currentProduct = nullptr;
    currentFileName.clear();
}

// Each step checks for null or resets, so a second call does nothing more.
void CAppInfo::shutdown() {
    if (servicesManager) {
        // The manager lets a second request go by.
        servicesManager->shutdown(0);
        servicesManager = nullptr;
    }
    if (log) {
        // Made without the string service: when shutdown comes from the
        // destructor at process end, the object factory may be gone already.
        logManager->removeLog(vexa::String(""), log.get());
        log = nullptr;
    }
    // From here on getConfig returns null.
    config.reset();
}

}  // namespace plv
