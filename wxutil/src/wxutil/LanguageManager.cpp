#include "wxutil/src/wxutil/LanguageManager.h"

#include <utility>
#include <vector>

#include <wx/log.h>
#include <wx/translation.h>

#include "framework/services/StringLocalizer.h"
#include "orv_lang/src/orv_lang_manager/Trace.h"
#include "wxutil/src/wxutil/TranslationsLoader.h"
#include "wxutil/src/wxutil/WxString.h"

namespace wxutil {

namespace {

const vexa::String keyPrefix("id:");

// The toolkit's locale is initialised from a copy of the language's
// description registered under a number of our own. The toolkit keeps every
// registered description and finds a number by its first registration, so
// each language gets a number of its own, reused when it comes back.
constexpr int firstOwnLanguageNumber = 9999999;

int ownLanguageNumber(const wxLanguageInfo& description) {
    int number = firstOwnLanguageNumber;
    for (const wxLanguageInfo* known; (known = wxLocale::GetLanguageInfo(number)) != nullptr; ++number)
        if (known->CanonicalName == description.CanonicalName && known->Description == description.Description)
            return number;
    wxLanguageInfo copy = description;
    copy.Language = number;
    wxLocale::AddLanguage(copy);
    return number;
}

// Marks that the bridge of this object factory listens to the UI language
// manager.
class CBridgeWiring : public vexa::CObject {
public:
    bool done = false;
};

}  // namespace

wxString toolkitLocaleName(const orv_lang::CLanguageID& language) {
    wxString name = wxString::From8BitData(language.toString().toUTF8().c_str());
    name.Replace("-", "_");
    int separator = name.Find('_');
    if (separator != wxNOT_FOUND) name = name.Left(size_t(separator) + 1) + name.Mid(size_t(separator) + 1).Upper();
    return name;
}

CLanguageManager::CLanguageManager() = default;

CLanguageManager::~CLanguageManager() = default;

const char16_t* CLanguageManager::getString(const vexa::String& text) {
    vexa::String key = keyPrefix + text;
    wxCriticalSectionLocker locker(lock);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const char16_t* kept = texts.insert(vexa::localize(key, text).toU16()).first->c_str();
    cache.emplace(key, kept);
    return kept;
}

void CLanguageManager::setCurrentlanguageID(const orv_lang::CLanguageID& language) {
    if (orv_lang::isTraceEnabled())
        orv_trace(__LINE__, __FILE__,
                  vexa::String("wxutil::CLanguageManager::setCurrentlanguageID to ") + language.toString());
    {
        wxCriticalSectionLocker locker(lock);
        cache.clear();
        currentLanguage = language;
    }

    const wxString name = toolkitLocaleName(language);
    const wxLanguageInfo* known = wxLocale::FindLanguageInfo(name);
    const int number = known ? known->Language : wxLANGUAGE_DEFAULT;

    // A toolkit locale puts back the one that was in force when it was made,
    // so the old one goes before the new one is made.
    locale = nullptr;

    // The catalogue of the toolkit's own texts, from the texts the packs have
    // for them.
    std::vector<std::pair<std::string, std::string>> catalog;
    for (const vexa::String& key : vexa::get<orv_lang::CLanguageManager>()->getLoadedKeys(keyPrefix)) {
        vexa::String original = key->slice(keyPrefix->length(), -1);
        catalog.emplace_back(original.toUTF8(), vexa::String::fromU16(getString(original)).toUTF8());
    }
    auto* translations = new wxTranslations;
    translations->SetLoader(new CTranslationsLoader(name, std::move(catalog)));
    // The locale's set-up fills the translations object in force with the
    // catalogue of the toolkit's texts.
    wxTranslations::Set(translations);

    locale = vexa::makeObject<CLocale>();
    int initAs = number;
    if (const wxLanguageInfo* description = wxLocale::GetLanguageInfo(number)) initAs = ownLanguageNumber(*description);
    {
        // A locale the system lacks is no error here: the texts come from the
        // packs, not from the system.
        bool wasLogging = wxLog::EnableLogging(false);
        locale->Init(initAs, wxLOCALE_LOAD_DEFAULT);
        wxLog::EnableLogging(wasLogging);
    }
    // A language the toolkit has no description for leaves the locale unset,
    // and then the catalogue was not asked for.
    if (!translations->IsLoaded("wxstd") &&
        !translations->IsLoaded(wxString::Format("wxstd-%d.%d", wxMAJOR_VERSION, wxMINOR_VERSION))) {
        translations->SetLanguage(name);
        translations->AddStdCatalog();
    }

    if (orv_lang::isTraceEnabled()) orv_trace(__LINE__, __FILE__, vexa::String());
}

void CLanguageManager::languageChanged(const orv_lang::CLanguageID& language) {
    setCurrentlanguageID(language);
}

const char16_t* CLocale::GetString(const wxString& text, const wxString&) const {
    return vexa::get<CLanguageManager>()->getString(vexa::fromWxString(text));
}

bool IniWXLanguageManager::_init() {
    vexa::P<CBridgeWiring>& wiring = vexa::get<CBridgeWiring>();
    if (wiring->done) return false;
    vexa::P<CLanguageManager> bridge = vexa::get<CLanguageManager>();
    vexa::get<orv_lang::CLanguageManager>()->addListener(bridge.get());
    wiring->done = true;
    return true;
}

const char16_t* translate(const char* englishText) {
    return vexa::get<CLanguageManager>()->getString(vexa::String::fromCPText(englishText));
}

}  // namespace wxutil
