// The program's spelling dictionaries: the hunspell (".dic") and personal
// (".pvdict") files of the dictionary folder, each with the language its file
// name gives, the spell checkers made from them on first use, installation
// from dictionary files and packages, and the switch for spell checking.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/filename.h>

#include "core/ExceptionBase.h"
#include "core/SpellChecker.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv::components {
class CZipPackage;
struct CZipEntry;
}  // namespace plv::components

namespace plv::core {

class CSpellCheckManager : public vexa::CObject {
public:
    // One registered dictionary file.
    class CSpellCheckerData : public vexa::CObject {
    public:
        CSpellCheckerData(const orv_lang::CLanguageID& language, const std::u16string& path)
            : language(language), path(path) {}
        orv_lang::CLanguageID getLanguage() const { return language; }
        std::u16string getFileName() const { return path; }
        vexa::P<ISpellChecker> getSpellChecker() const { return checker; }
        void setSpellChecker(const vexa::P<ISpellChecker>& value) { checker = value; }

    private:
        orv_lang::CLanguageID language;
        std::u16string path;
        vexa::P<ISpellChecker> checker;
    };

    // Carries the localised text of one of the manager's message keys.
    class CSpellCheckManagerException : public CExceptionBase {
    public:
        CSpellCheckManagerException(const char* key, const char* englishDefault);
        CSpellCheckManagerException(const CSpellCheckManagerException& other);
        VEXA_EXCEPTION_CLONE(CSpellCheckManagerException)
    };

    CSpellCheckManager();
    ~CSpellCheckManager() override;

    // Registers the ".dic" and ".pvdict" files of the folder (extensions in
    // any letter case). Called once at start-up.
    void loadDictionaries(const wxFileName& folder);

    int32_t getDictionaryCount() const { return int32_t(dictionaries.size()); }
    // 0 <= index < getDictionaryCount() is the caller's duty.
    std::u16string getDictionaryFileName(int32_t index) const;
    orv_lang::CLanguageID getDictionaryLanguage(int32_t index) const;

    // The checkers of exactly the language, or, when there is none, those of
    // the same language in any other country. Creates missing checkers.
    std::vector<vexa::P<ISpellChecker>> getSpellCheckers(const orv_lang::CLanguageID& language);

    // Whether getSpellCheckers of the language gives any checker.
    bool hasSpellCheckers(const orv_lang::CLanguageID& language);
    // Whether one of the checkers of the language accepts the word. Answers
    // are kept until a dictionary is added or removed or learns a word, so a
    // verification run asks the dictionaries once per distinct word.
    bool isWordCorrect(const orv_lang::CLanguageID& language, const std::u16string& word);

    // Stores the word in the personal dictionary of exactly that language,
    // creating the dictionary when there is none. False when no personal
    // dictionary took the word (already stored, not a storable word, or the
    // file could not be written).
    bool addWordToPersonalDictionary(const orv_lang::CLanguageID& language, const std::u16string& word);

    // Installs a ".dic" (with its ".aff" beside it), ".oxt" or ".xpi" file;
    // raises CSpellCheckManagerException with the message to show. A failed
    // installation leaves the dictionary folder as it was.
    void installDictionary(const std::u16string& path);
    // Deletes the dictionary's files (a ".dic" with its ".aff") and forgets it.
    void uninstallDictionary(int32_t index);

    // The switch "/spellcheck/enabled", on unless the user turned it off.
    bool isEnabled();
    void setEnabled(bool enabled);

    // The language a dictionary file name gives ("de_DE.dic" is German
    // (Germany)); raises CSpellCheckManagerException when it gives none.
    static orv_lang::CLanguageID detectDictionaryLanguage(const std::u16string& fileName);

    // The dictionary folder joined with the file name of the path.
    std::u16string getPathInDictionaryFolder(const std::u16string& path) const;

private:
    struct LanguageCache {
        orv_lang::CLanguageID language;
        std::vector<vexa::P<ISpellChecker>> checkers;
        std::unordered_map<std::u16string, bool> answers;
    };

    void registerFolderFiles(const std::u16string& extension);
    void addDictionary(const orv_lang::CLanguageID& language, const std::u16string& path);
    vexa::P<ISpellChecker> createSpellChecker(const orv_lang::CLanguageID& language, const std::u16string& path);
    LanguageCache& cacheOf(const orv_lang::CLanguageID& language);
    void dropAnswers();

    void installFromDic(const std::u16string& path);
    void installFromOxt(const std::u16string& path);
    void installFromXpi(const std::u16string& path);
    void extractDictionary(components::CZipPackage& package, const components::CZipEntry& dictionary,
                           const components::CZipEntry& affix, orv_lang::CLanguageID language);
    void writeDictionaryFiles(const std::u16string& dictionaryTarget, const std::string& dictionary,
                              const std::u16string& affixTarget, const std::string& affix);
    void checkNotInstalled(const orv_lang::CLanguageID& language, const std::u16string& path) const;
    [[noreturn]] static void throwInstallError();

    std::vector<vexa::P<CSpellCheckerData>> dictionaries;
    std::map<std::u16string, bool> personalDictionaryLanguages;
    std::u16string dictionaryFolder;
    std::vector<std::unique_ptr<LanguageCache>> caches;
    // The cache asked last, so that a run over one project looks it up once.
    LanguageCache* lastCache = nullptr;
};

}  // namespace plv::core
