// The language of the program's own user interface: which packs there are,
// which language is loaded into the string localiser, and who is told when
// it changes. One per process, reached with vexa::get<CLanguageManager>().
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"
#include "orv_lang/src/orv_lang_manager/LanguagePack.h"

namespace vexa {
class IURI;
}

namespace orv_lang {

class ILanguageManagerListener : public virtual vexa::IBase {
public:
    // The texts of the new language are loaded when this is called.
    virtual void languageChanged(const CLanguageID& language) = 0;
};

// Used on the GUI thread only: at start-up, in the options and in the
// language chooser. It takes no lock.
class CLanguageManager : public vexa::CObject {
public:
    CLanguageManager() = default;

    // The component's packs are the files "<name>-<tag>.orvlang" in the
    // folder. Names are compared ignoring case; the first registration of a
    // name stays, with the name as it was given.
    void addLanguagePack(vexa::IURI* folder, const vexa::String& name);
    // 0 for a name that was never registered.
    int32_t getLanguageFileCount(const vexa::String& name);
    // Null for a name that was never registered or an index out of range.
    vexa::P<CLanguageFile> getLanguageFile(const vexa::String& name, int32_t index);

    CLanguageID getCurrentLanguage() const { return currentLanguage; }
    // The user's language, English (United States) when it cannot be told.
    CLanguageID detectSystemLanguage();
    // Loads the language's texts from every pack, then tells the listeners.
    // Keys that the new packs do not supply keep their earlier texts.
    bool setCurrentLanguage(const CLanguageID& language);
    // Held with a reference until the manager goes.
    void addListener(ILanguageManagerListener* listener);

    // Every key that the packs have given a text so far and that begins with
    // the prefix, in ascending order. The toolkit bridge builds the catalogue
    // of the toolkit's own texts ("id:" keys) from it.
    std::vector<vexa::String> getLoadedKeys(const vexa::String& prefix) const;

private:
    struct PackEntry {
        vexa::String name;
        vexa::P<CLanguagePack> pack;
    };

    CLanguagePack* findPack(const vexa::String& name) const;

    // By the name in lower case.
    std::map<vexa::String, PackEntry> packs;
    CLanguageID currentLanguage;
    std::vector<vexa::P<ILanguageManagerListener>> listeners;
};

}  // namespace orv_lang
