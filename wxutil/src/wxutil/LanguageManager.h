// The bridge between the program's UI language and the toolkit: the toolkit's
// own texts are looked up in the string localiser under "id:" followed by
// their English wording, and the toolkit's locale follows the UI language.
#pragma once

#include <map>
#include <set>
#include <string>

#include <wx/intl.h>
#include <wx/thread.h>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"

namespace wxutil {

class CLocale;

// One per process (vexa::get<CLanguageManager>()), a listener of the UI
// language manager once IniWXLanguageManager::_init has run. Texts may be
// asked for from any thread; the language changes on the GUI thread.
class CLanguageManager : public vexa::CObject, public virtual orv_lang::ILanguageManagerListener {
public:
    CLanguageManager();
    ~CLanguageManager() override;

    // The text of the key "id:" + text, the text itself when the packs have
    // none; looked up once per language. The pointer stays valid for the rest
    // of the process, also across language changes, so that a caller on
    // another thread never holds a freed text.
    const char16_t* getString(const vexa::String& text);
    // Forgets the looked-up texts and gives the toolkit a new locale and a
    // new catalogue of its own texts in the language.
    void setCurrentlanguageID(const orv_lang::CLanguageID& language);
    void languageChanged(const orv_lang::CLanguageID& language) override;

private:
    vexa::P<CLocale> locale;
    // Key to text; the texts live in `texts`.
    std::map<vexa::String, const char16_t*> cache;
    wxCriticalSection lock;
    orv_lang::CLanguageID currentLanguage;
    // Every text handed out so far, each once; never shrinks.
    std::set<std::u16string> texts;
};

// The toolkit's locale object while the UI language is in force.
class CLocale : public wxLocale, public vexa::CObject {
public:
    CLocale() = default;
    // The bridge's text for the toolkit text; the domain plays no part.
    const char16_t* GetString(const wxString& text, const wxString& domain = wxString()) const;
};

class IniWXLanguageManager {
public:
    // Connects the bridge to the UI language manager; true for the call that
    // did it, false for every later one. Code that builds localised texts at
    // start-up calls it first.
    static bool _init();
};

// The toolkit-bridge text of an English text given in the system code page;
// valid for the rest of the process.
const char16_t* translate(const char* englishText);

// The toolkit's name of the language's locale: "de_DE" for de-DE.
wxString toolkitLocaleName(const orv_lang::CLanguageID& language);

}  // namespace wxutil
