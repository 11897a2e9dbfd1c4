// The UI language packs of one component: a folder with one file per
// language, named after the component and the language tag
// ("common-de-DE.orvlang"), and the description of each such file.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/URI.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace orv_lang {

// What the header of one pack file says about it. Absent texts are empty.
class CLanguageFile : public vexa::CObject {
public:
    // Reads the file's header; its errors reach the caller.
    explicit CLanguageFile(vexa::IURI* uri);

    vexa::P<vexa::IURI> getURI() const { return uri; }
    vexa::String getAuthor() const { return author; }
    vexa::String getApplicationName() const { return applicationName; }
    vexa::String getApplicationVersion() const { return applicationVersion; }
    const CLanguageID& getLanguage() const { return language; }
    // The English names from the language tables.
    vexa::String getLanguageName() const { return languageName; }
    vexa::String getCountryName() const { return countryName; }
    // The names as the pack writes them.
    vexa::String getPackLanguageName() const { return packLanguageName; }
    vexa::String getPackCountryName() const { return packCountryName; }
    vexa::String getComment() const { return comment; }

private:
    vexa::P<vexa::IURI> uri;
    vexa::String author;
    vexa::String applicationName;
    vexa::String applicationVersion;
    CLanguageID language;
    vexa::String languageName;
    vexa::String countryName;
    vexa::String packLanguageName;
    vexa::String packCountryName;
    vexa::String comment;
};

// Used on the GUI thread only.
class CLanguagePack : public vexa::CObject {
public:
    CLanguagePack(vexa::IURI* folder, const vexa::String& prefix);

    // The file of the language in the pack folder, whether it exists or not.
    vexa::P<vexa::IURI> getLanguageFileURI(const CLanguageID& language) const;
    // Puts the texts of the language's file into the global string localiser;
    // false when there is no such file or it cannot be read (logged). For
    // English (United States) the default texts are taken. An entry without
    // text makes its key fall back to the English default of the code.
    bool loadLanguage(const CLanguageID& language);

    // The pack files in the folder, listed on the first query (again at every
    // query while there are none). Files whose header cannot be read are
    // logged and left out.
    int32_t getLanguageFileCount();
    // Null for an index out of range.
    vexa::P<CLanguageFile> getLanguageFile(int32_t index);
    void findLanguageFiles();

    // Every key that the loads of this pack have given a text so far.
    const std::set<vexa::String>& getLoadedKeys() const { return loadedKeys; }

private:
    // The file itself, or else a file of the same name in other case, as the
    // name is built and the file systems of the packs' origin ignore case;
    // null when neither is there.
    vexa::P<vexa::IURI> findLanguageFile(const CLanguageID& language) const;

    vexa::P<vexa::IURI> folder;
    vexa::String prefix;
    std::vector<vexa::P<CLanguageFile>> files;
    std::set<vexa::String> loadedKeys;
};

vexa::P<CLanguagePack> createLanguagePack(vexa::IURI* folder, const vexa::String& prefix);
vexa::P<CLanguageFile> createLanguageFile(vexa::IURI* uri);

}  // namespace orv_lang
