/*
 * Finds, installs and consults spelling dictionaries kept in one folder: Hunspell word lists (.dic
 * with a matching .aff) and personal word lists (.pvdict). Registered dictionaries stay sorted by
 * folded language name and then by path, and a dictionary gets its checker only when a language
 * first asks for it. Checks go through a per-language cache that holds the checkers found for that
 * language and a memo of answers. Every change to the registered set or to a personal list drops
 * all caches. Installation accepts a loose .dic or a .oxt or .xpi package, reads both files under
 * a size limit before writing either, and then registers the result.
 */
#include "core/SpellCheckManager.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/ConfigManager.h"
#include "core/PersonalDictionary.h"
#include "core/Xcu.h"
#include "core/ZipPackage.h"
#include "core/wxHunspell.h"
#include "framework/core/CharEncoding.h"
#include "framework/core/Create.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::core {

namespace fs = std::filesystem;

namespace {

// Enough for every word of a long run; a run past it starts afresh rather
// than growing without end.
constexpr size_t maxCachedAnswers = 1u << 20;

// Filesystem paths are built from the UTF-8 form of the UTF-16 text.
fs::path toPath(const std::u16string& path) {
    return fs::path(vexa::wideToUTF8StdString(path));
}

// File names that are not UTF-8 cannot be named back; they are left alone.
bool fromPath(const fs::path& path, std::u16string& out) {
    // The native bytes are converted to UTF-16 and back again; a mismatch means they were not
    // valid UTF-8, so false tells the caller to skip the name.
    const std::string& bytes = path.native();
    out = vexa::utf8ToWideStdString(bytes);
    return vexa::wideToUTF8StdString(out) == bytes;
}

// Index of the first character of the file name, after the last slash or backslash; for example
// "dic/de.dic" gives 4, and a path with no folder part gives 0.
size_t nameStart(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"/\\");
    return separator == std::u16string::npos ? 0 : separator + 1;
}

// The extension without its dot, letter case folded; empty when none.
std::u16string extensionOf(const std::u16string& path) {
    const size_t start = nameStart(path);
    const size_t dot = path.rfind(u'.');
    // A dot before the name's start belongs to a folder, so "v1.2/words" has no extension.
    if (dot == std::u16string::npos || dot < start) return {};
    return components::foldCase(path.substr(dot + 1));
}

// Replaces the extension, or appends one when the name has none: "x/de.dic" with "aff" gives
// "x/de.aff", and "x.y/de" gives "x.y/de.aff".
std::u16string withExtension(const std::u16string& path, const std::u16string& extension) {
    const size_t start = nameStart(path);
    const size_t dot = path.rfind(u'.');
    const std::u16string stem = dot == std::u16string::npos || dot < start ? path : path.substr(0, dot);
    return stem + u"." + extension;
}

// The folded text of the whole language id, used for sorting, for the personal-list flags and to
// name a new personal list.
std::u16string languageKey(const orv_lang::CLanguageID& language) {
    return components::foldCase(language.toString().toU16());
}

// Only the language code of the id, folded; a null code gives an empty string.
std::u16string languageCode(const orv_lang::CLanguageID& language) {
    const char16_t* code = language.getLanguageCode();
    return code ? components::foldCase(code) : std::u16string();
}

// Orders by folded language key, then by path, so the files of one language sit together in a
// fixed order.
bool compareDictionaries(const vexa::P<CSpellCheckManager::CSpellCheckerData>& a,
                         const vexa::P<CSpellCheckManager::CSpellCheckerData>& b) {
    const std::u16string keyA = languageKey(a->getLanguage());
    const std::u16string keyB = languageKey(b->getLanguage());
    if (keyA != keyB) return keyA < keyB;
    return a->getFileName() < b->getFileName();
}

// The affix file beside a ".dic": the same name with the extension "aff",
// or, when that file is missing, one whose name differs only in letter case,
// as a file system that ignores case would find it.
std::u16string affixPathOf(const std::u16string& dictionaryPath) {
    // The exact name is tried first, so the folder is scanned only when that file is missing.
    const std::u16string exact = withExtension(dictionaryPath, u"aff");
    std::error_code error;
    if (fs::exists(toPath(exact), error)) return exact;
    const size_t start = nameStart(exact);
    // A path without a folder part is looked up in the working directory.
    const std::u16string folder = start ? exact.substr(0, start) : u"./";
    const std::u16string wanted = components::foldCase(exact.substr(start));
    // An error while listing ends the scan quietly, and names that are not UTF-8 are skipped.
    for (fs::directory_iterator it(toPath(folder), error), end; !error && it != end; it.increment(error)) {
        std::u16string name;
        if (fromPath(it->path().filename(), name) && components::foldCase(name) == wanted)
            return exact.substr(0, start) + name;
    }
    // When nothing matched, the exact name is returned anyway, and reading it fails later.
    return exact;
}

// Dictionaries are large word lists, but nothing that deserves more than
// this; a package entry that unpacks to more is refused (a zip bomb).
constexpr uint64_t maxDictionaryFileSize = 128u << 20;
// A package's dictionaries.xcu manifest is read under this smaller limit of 4 MiB.
constexpr uint64_t maxManifestSize = 4u << 20;

bool readFile(const std::u16string& path, std::string& out) {
    std::error_code error;
    const fs::path file = toPath(path);
    // The size is checked before reading, so a file over 128 MiB is refused without being loaded.
    const uintmax_t size = fs::file_size(file, error);
    if (error || size > maxDictionaryFileSize) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(size_t(size), '\0');
    in.read(out.data(), std::streamsize(size));
    // A short read, such as from a file that shrank after its size was taken, counts as a failure.
    return in.gcount() == std::streamsize(size);
}

// Written aside and renamed into place, so that a failure never leaves a
// truncated dictionary behind.
bool writeFile(const std::u16string& path, const std::string& data) {
    try {
        vexa::P<vexa::IURI> uri;
        vexa::pathToUri(uri, vexa::String::fromU16(path));
        vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) {
            for (size_t done = 0; done < data.size();) {
                // The stream takes an int32_t length, so the data goes out in parts of at most 1u
                // << 30 bytes.
                const size_t part = std::min<size_t>(data.size() - done, 1u << 30);
                out.write(data.data() + done, int32_t(part));
                done += part;
            }
        });
        return true;
    } catch (const std::exception&) {
        // Any exception from the path conversion or the save becomes false, which
        // writeDictionaryFiles turns into an install error.
        return false;
    }
}

}  // namespace

// The message is localized from the key with the English text given as its default, and the
// exception carries its class name as its type.
CSpellCheckManager::CSpellCheckManagerException::CSpellCheckManagerException(const char* key,
                                                                             const char* englishDefault)
    : CExceptionBase(vexa::localize(vexa::String(key), vexa::String(englishDefault)),
                     vexa::String("CSpellCheckManagerException")) {}

CSpellCheckManager::CSpellCheckManagerException::CSpellCheckManagerException(
    const CSpellCheckManagerException& other) = default;

CSpellCheckManager::CSpellCheckManager() = default;

CSpellCheckManager::~CSpellCheckManager() = default;

// Dictionaries registered before this call stay registered; the call only sets the folder and adds
// the files it finds there.
void CSpellCheckManager::loadDictionaries(const wxFileName& folder) {
    dictionaryFolder = vexa::fromWxString(folder.GetFullPath()).toU16();
    while (dictionaryFolder.size() > 1 && dictionaryFolder.back() == u'/') dictionaryFolder.pop_back();
    // Trailing slashes are trimmed so that getPathInDictionaryFolder adds exactly one. The stable
    // sort then orders both kinds by language and path.
    registerFolderFiles(u"dic");
    registerFolderFiles(u"pvdict");
}

void CSpellCheckManager::registerFolderFiles(const std::u16string& extension) {
    std::error_code error;
    // A folder that is unset or missing registers nothing and raises nothing.
    if (dictionaryFolder.empty() || !fs::is_directory(toPath(dictionaryFolder), error)) return;
    // An error while listing stops the scan, and files registered before it stay registered.
    for (fs::directory_iterator it(toPath(dictionaryFolder), error), end; !error && it != end; it.increment(error)) {
        std::u16string name;
        std::error_code typeError;
        // Hidden files, entries that are not regular files, and names without the wanted extension
        // (letter case ignored) are skipped.
        if (!fromPath(it->path().filename(), name) || name.empty() || name[0] == u'.' ||
            !it->is_regular_file(typeError) || extensionOf(name) != extension)
            continue;
        try {
            orv_lang::CLanguageID language = detectDictionaryLanguage(name);
            // An id that is not empty but is invalid is skipped without a warning; only an empty
            // one throws and is reported.
            if (language.isValid()) addDictionary(language, getPathInDictionaryFolder(name));
        } catch (const CSpellCheckManagerException&) {
            // The folder may be one the user shares with other programs, so a
            // file whose name gives no language is left where it is.
            wxString message = vexa::localizeWx(
                "plv.core.CSpellCheckManager.exception.dictionary_not_registered",
                "The dictionary '%FILENAME%' could not be registered: its file name does not name a language.");
            message.Replace("%FILENAME%", vexa::toWxString(vexa::String::fromU16(name)));
            wxLogWarning("%s", message);
        }
    }
}

orv_lang::CLanguageID CSpellCheckManager::detectDictionaryLanguage(const std::u16string& fileName) {
    // Only the file name counts, with underscores turned into hyphens, so "de_DE.dic" is parsed as
    // "de-DE.dic".
    std::u16string name = fileName.substr(nameStart(fileName));
    std::replace(name.begin(), name.end(), u'_', u'-');
    orv_lang::CLanguageID language = orv_lang::CLanguageID::fromFileName(vexa::String::fromU16(name));
    if (language.isEmpty())
        throw CSpellCheckManagerException("plv.core.CSpellCheckManager.exception.could_not_read_language_id",
                                          "The language for this dictionary could not be detected.");
    return language;
}

void CSpellCheckManager::addDictionary(const orv_lang::CLanguageID& language, const std::u16string& path) {
    dictionaries.push_back(vexa::makeObject<CSpellCheckerData>(language, path));
    // Sorting after each insert keeps the index order that getDictionaryFileName,
    // getDictionaryLanguage and uninstallDictionary rely on.
    std::stable_sort(dictionaries.begin(), dictionaries.end(), compareDictionaries);
    // A new file may serve a language that is already cached, so every cached checker list and
    // answer is dropped.
    dropAnswers();
}

std::u16string CSpellCheckManager::getDictionaryFileName(int32_t index) const {
    // An index out of range throws std::out_of_range from at().
    return dictionaries.at(size_t(index))->getFileName();
}

orv_lang::CLanguageID CSpellCheckManager::getDictionaryLanguage(int32_t index) const {
    return dictionaries.at(size_t(index))->getLanguage();
}

std::u16string CSpellCheckManager::getPathInDictionaryFolder(const std::u16string& path) const {
    // Only the file name of the given path is kept, so any source path maps to a file directly
    // inside the dictionary folder.
    return dictionaryFolder + u"/" + path.substr(nameStart(path));
}

std::vector<vexa::P<ISpellChecker>> CSpellCheckManager::getSpellCheckers(const orv_lang::CLanguageID& language) {
    std::vector<vexa::P<ISpellChecker>> result;
    // taken keeps a dictionary collected by the exact pass from being collected again by the
    // fall-back.
    std::vector<bool> taken(dictionaries.size(), false);
    bool foundDictionary = false;
    auto collect = [&](auto&& matches) {
        for (size_t i = 0; i < dictionaries.size(); ++i) {
            const vexa::P<CSpellCheckerData>& data = dictionaries[i];
            if (taken[i] || !matches(data->getLanguage())) continue;
            taken[i] = true;
            // Checkers are created on the first request and kept on the dictionary's record; a
            // file of an unknown type gives null and is left out.
            if (!data->getSpellChecker()) data->setSpellChecker(createSpellChecker(language, data->getFileName()));
            if (vexa::P<ISpellChecker> checker = data->getSpellChecker()) {
                result.push_back(checker);
                // Only a non-personal dictionary counts as found, so personal lists alone leave
                // the fall-back open.
                if (extensionOf(data->getFileName()) != u"pvdict") foundDictionary = true;
            }
        }
    };
    collect([&](const orv_lang::CLanguageID& other) { return other.equals(language); });
    // A personal word list of the exact language alone is no dictionary: the
    // words the translator added must not turn every other word into a
    // misspelling, so the same language of other countries still serves.
    if (!foundDictionary) {
        const std::u16string code = languageCode(language);
        // The fall-back takes every remaining file with the same language code, whatever its
        // country.
        collect([&](const orv_lang::CLanguageID& other) { return languageCode(other) == code; });
    }
    return result;
}

vexa::P<ISpellChecker> CSpellCheckManager::createSpellChecker(const orv_lang::CLanguageID& language,
                                                              const std::u16string& path) {
    const std::u16string key = languageKey(language);
    // The language is recorded as having no personal list unless a .pvdict sets the flag below;
    // emplace leaves an existing flag as it is.
    personalDictionaryLanguages.emplace(key, false);
    const std::u16string extension = extensionOf(path);
    // A .dic is paired with its affix file, which affixPathOf resolves with its case-insensitive
    // fall-back.
    if (extension == u"dic") return vexa::makeObject<components::CwxHunspell>(affixPathOf(path), path);
    if (extension == u"pvdict") {
        personalDictionaryLanguages[key] = true;
        return vexa::makeObject<components::CPersonalDictionary>(path);
    }
    // Any other extension gives no checker.
    return nullptr;
}

bool CSpellCheckManager::addWordToPersonalDictionary(const orv_lang::CLanguageID& language,
                                                     const std::u16string& word) {
    const std::u16string key = languageKey(language);
    personalDictionaryLanguages.emplace(key, false);

    // Decided by what is registered rather than by the flag: a personal
    // dictionary of another country, found by the fall-back, must not
    // swallow the word.
    auto isPersonalOfLanguage = [&](const vexa::P<CSpellCheckerData>& data) {
        return data->getLanguage().equals(language) && extensionOf(data->getFileName()) == u"pvdict";
    };
    // When the exact language has no personal list, one is registered as "<folded language
    // key>.pvdict" in the folder; without a folder nothing can be stored.
    if (std::none_of(dictionaries.begin(), dictionaries.end(), isPersonalOfLanguage)) {
        if (dictionaryFolder.empty()) return false;
        std::error_code error;
        // Errors while creating the folder are ignored here, and addWord's results alone decide
        // the return value.
        fs::create_directories(toPath(dictionaryFolder), error);
        addDictionary(language, getPathInDictionaryFolder(key + u".pvdict"));
    }

    bool stored = false;
    for (const vexa::P<CSpellCheckerData>& data : dictionaries) {
        if (!isPersonalOfLanguage(data)) continue;
        if (!data->getSpellChecker()) data->setSpellChecker(createSpellChecker(language, data->getFileName()));
        // Every personal list of the exact language gets the word, and the result is true if any
        // of them stored it.
        if (vexa::P<ISpellChecker> checker = data->getSpellChecker()) stored = checker->addWord(word) || stored;
    }
    // Cached answers may now be wrong for this word, so all of them are dropped.
    dropAnswers();
    return stored;
}

void CSpellCheckManager::uninstallDictionary(int32_t index) {
    // An index out of range is ignored.
    if (index < 0 || size_t(index) >= dictionaries.size()) return;
    const std::u16string path = dictionaries[size_t(index)]->getFileName();
    std::error_code error;
    // Errors from removal are ignored, so the entry is forgotten even when a file could not be
    // deleted.
    if (extensionOf(path) == u"dic") fs::remove(toPath(affixPathOf(path)), error);
    fs::remove(toPath(path), error);
    dictionaries.erase(dictionaries.begin() + index);
    dropAnswers();
}

bool CSpellCheckManager::isEnabled() {
    // Spell checking counts as enabled until the setting is written otherwise.
    return vexa::get<CConfigManager>()->readBool(wxT("/spellcheck/enabled"), true);
}

void CSpellCheckManager::setEnabled(bool enabled) {
    vexa::get<CConfigManager>()->writeBool(wxT("/spellcheck/enabled"), enabled);
}

CSpellCheckManager::LanguageCache& CSpellCheckManager::cacheOf(const orv_lang::CLanguageID& language) {
    // The last-used cache is checked first, so repeated checks of one language skip the search.
    if (lastCache && lastCache->language.equals(language)) return *lastCache;
    for (const std::unique_ptr<LanguageCache>& cache : caches) {
        if (cache->language.equals(language)) {
            lastCache = cache.get();
            return *lastCache;
        }
    }
    // A language seen for the first time has its checkers resolved once, fall-back included, and
    // keeps them until dropAnswers.
    auto cache = std::make_unique<LanguageCache>();
    cache->language = language;
    cache->checkers = getSpellCheckers(language);
    lastCache = cache.get();
    // The unique_ptr keeps each cache at a fixed address, so lastCache and any returned reference
    // stay valid while caches grows.
    caches.push_back(std::move(cache));
    return *lastCache;
}

void CSpellCheckManager::dropAnswers() {
    // lastCache points into caches, so it must be cleared together with them.
    lastCache = nullptr;
    caches.clear();
}

bool CSpellCheckManager::hasSpellCheckers(const orv_lang::CLanguageID& language) {
    return !cacheOf(language).checkers.empty();
}

bool CSpellCheckManager::isWordCorrect(const orv_lang::CLanguageID& language, const std::u16string& word) {
    LanguageCache& cache = cacheOf(language);
    // A remembered answer is returned without consulting any checker.
    if (auto found = cache.answers.find(word); found != cache.answers.end()) return found->second;
    bool correct = false;
    // A word is correct when any checker accepts it; a language with no checkers finds every word
    // wrong.
    for (const vexa::P<ISpellChecker>& checker : cache.checkers) {
        if (checker->isCorrect(word)) {
            correct = true;
            break;
        }
    }
    // At 1,048,576 answers the whole memo is emptied instead of evicting entries one by one, which
    // bounds memory per language.
    if (cache.answers.size() >= maxCachedAnswers) cache.answers.clear();
    cache.answers.emplace(word, correct);
    return correct;
}

void CSpellCheckManager::throwInstallError() {
    throw CSpellCheckManagerException("plv.core.CSpellCheckManager.exception.error_installing_dictionary",
                                      "An error occurred while installing the dictionary.");
}

// Only the same language with the same target path counts as already installed.
void CSpellCheckManager::checkNotInstalled(const orv_lang::CLanguageID& language, const std::u16string& path) const {
    for (const vexa::P<CSpellCheckerData>& data : dictionaries) {
        if (data->getLanguage().equals(language) && data->getFileName() == path)
            throw CSpellCheckManagerException(
                "plv.core.CSpellCheckManager.exception.dictionary_already_exists",
                "A dictionary with the same filename is already installed. Uninstall the other dictionary first.");
    }
}

void CSpellCheckManager::installDictionary(const std::u16string& path) {
    const std::u16string extension = extensionOf(path);
    // Without a dictionary folder there is nowhere to put the files.
    if (dictionaryFolder.empty() && (extension == u"dic" || extension == u"oxt" || extension == u"xpi"))
        throwInstallError();
    if (extension == u"dic") return installFromDic(path);
    if (extension == u"oxt") return installFromOxt(path);
    if (extension == u"xpi") return installFromXpi(path);
    // Any other extension, .pvdict included, is refused.
    throw CSpellCheckManagerException("plv.core.CSpellCheckManager.exception.unknown_file_format",
                                      "The file format is not supported.");
}

// Both files are written, or neither: a ".dic" left without its ".aff" would
// be registered at the next start and checked without its affix rules.
void CSpellCheckManager::writeDictionaryFiles(const std::u16string& dictionaryTarget,
                                              const std::string& dictionary, const std::u16string& affixTarget,
                                              const std::string& affix) {
    std::error_code error;
    // Errors while creating the folder are left for the first write to report.
    fs::create_directories(toPath(dictionaryFolder), error);
    if (!writeFile(dictionaryTarget, dictionary)) throwInstallError();
    if (!writeFile(affixTarget, affix)) {
        fs::remove(toPath(dictionaryTarget), error);
        throwInstallError();
    }
}

void CSpellCheckManager::installFromDic(const std::u16string& path) {
    const std::u16string affixSource = affixPathOf(path);
    // The target keeps the source's file name and its language is taken from that name, so a name
    // that gives no language throws before anything is read.
    const std::u16string target = getPathInDictionaryFolder(path);
    const orv_lang::CLanguageID language = detectDictionaryLanguage(target);
    checkNotInstalled(language, target);
    std::string dictionary, affix;
    // Both files are read in full, each under the 128 MiB limit, before either one is written.
    if (!readFile(path, dictionary) || !readFile(affixSource, affix)) throwInstallError();
    writeDictionaryFiles(target, dictionary, withExtension(target, u"aff"), affix);
    addDictionary(language, target);
}

void CSpellCheckManager::installFromOxt(const std::u16string& path) {
    // A file that does not open as a zip package fails the install.
    components::CZipPackage package(path);
    if (!package.isOpen()) throwInstallError();
    const std::vector<components::CZipEntry>& entries = package.getEntries();
    // The manifest is found by its file name alone, in any folder of the archive, with letter case
    // ignored.
    auto manifest = std::find_if(entries.begin(), entries.end(), [](const components::CZipEntry& entry) {
        return components::foldCase(components::entryFileName(entry.name)) == u"dictionaries.xcu";
    });
    std::string manifestText;
    if (manifest == entries.end() || !package.read(*manifest, maxManifestSize, manifestText)) throwInstallError();

    vexa::P<components::CXcu> document = vexa::makeObject<components::CXcu>();
    wxMemoryInputStream stream(manifestText.data(), manifestText.size());
    document->load(stream);
    vexa::P<components::CXcuNode> services = document->findNode(u"ServiceManager");
    vexa::P<components::CXcuNode> list = services ? services->findNode(u"Dictionaries") : nullptr;
    // The dictionary list sits under ServiceManager and then Dictionaries; if either node is
    // missing, the package is refused.
    if (!list) throwInstallError();

    std::u16string dictionaryName, affixName;
    orv_lang::CLanguageID language;
    // Entries are examined only until both a .dic name and an .aff name are known.
    for (int32_t i = 0; i < list->getNodeCount() && (dictionaryName.empty() || affixName.empty()); ++i) {
        vexa::P<components::CXcuNode> entry = list->getNode(i);
        vexa::P<components::CXcuProperty> locations, format, locales;
        for (int32_t p = 0; p < entry->getPropertyCount(); ++p) {
            vexa::P<components::CXcuProperty> property = entry->getProperty(p);
            // Property names are compared with letter case ignored.
            const std::u16string name = components::foldCase(property->getName());
            if (name == u"locations") locations = property;
            else if (name == u"format") format = property;
            else if (name == u"locales") locales = property;
        }
        // An entry that lacks any of the three properties, or whose Format is not DICT_SPELL in
        // any letter case, is passed over.
        if (!locations || !format || !locales ||
            vexa::String::fromU16(format->getValue()).toUpperCase().toU16() != u"DICT_SPELL")
            continue;
        // Calls take on each space-separated part of value until take returns true; doubled spaces
        // yield empty parts, which are passed too.
        auto eachPart = [](const std::u16string& value, auto&& take) {
            for (size_t start = 0; start <= value.size();) {
                size_t end = value.find(u' ', start);
                if (end == std::u16string::npos) end = value.size();
                if (take(value.substr(start, end - start))) return;
                start = end + 1;
            }
        };
        // Each location keeps only its file name, and the last .dic and the last .aff named win.
        eachPart(locations->getValue(), [&](const std::u16string& part) {
            const std::u16string fileName = components::entryFileName(part);
            const std::u16string extension = extensionOf(fileName);
            if (extension == u"dic") dictionaryName = fileName;
            else if (extension == u"aff") affixName = fileName;
            return false;
        });
        // The first locale that parses as a valid language tag is taken; if none does, the
        // language stays empty and extractDictionary takes it from the dictionary's file name.
        eachPart(locales->getValue(), [&](const std::u16string& part) {
            orv_lang::CLanguageID parsed(vexa::String::fromU16(part), orv_lang::ByLanguageTag);
            language = parsed.isValid() ? parsed : orv_lang::CLanguageID();
            return parsed.isValid();
        });
    }
    if (dictionaryName.empty() || affixName.empty()) throwInstallError();

    const std::u16string wantedDictionary = components::foldCase(dictionaryName);
    const std::u16string wantedAffix = components::foldCase(affixName);
    const components::CZipEntry* dictionary = nullptr;
    const components::CZipEntry* affix = nullptr;
    // Names are matched to archive entries by folded file name with folders ignored; for each
    // name, the last match before the scan stops is used.
    for (const components::CZipEntry& entry : entries) {
        const std::u16string name = components::foldCase(components::entryFileName(entry.name));
        if (name == wantedDictionary) dictionary = &entry;
        else if (name == wantedAffix) affix = &entry;
        if (dictionary && affix) break;
    }
    if (!dictionary || !affix) throwInstallError();
    extractDictionary(package, *dictionary, *affix, language);
}

void CSpellCheckManager::installFromXpi(const std::u16string& path) {
    components::CZipPackage package(path);
    if (!package.isOpen()) throwInstallError();
    const components::CZipEntry* dictionary = nullptr;
    const components::CZipEntry* affix = nullptr;
    // The scan stops once it holds both a .dic and an .aff, so a second .dic met before any .aff
    // replaces the first.
    for (const components::CZipEntry& entry : package.getEntries()) {
        const std::u16string extension = extensionOf(components::entryFileName(entry.name));
        if (extension == u"dic") dictionary = &entry;
        else if (extension == u"aff") affix = &entry;
        if (dictionary && affix) break;
    }
    if (!dictionary || !affix) throwInstallError();
    // An .xpi gives no language here, so the dictionary's file name must name one.
    extractDictionary(package, *dictionary, *affix, orv_lang::CLanguageID());
}

void CSpellCheckManager::extractDictionary(components::CZipPackage& package, const components::CZipEntry& dictionary,
                                           const components::CZipEntry& affix, orv_lang::CLanguageID language) {
    // Only the last part of an entry's name is ever used, and the files are
    // stored under the language's name, so no entry can reach outside the
    // dictionary folder.
    const std::u16string dictionaryName = components::entryFileName(dictionary.name);
    // An empty language is taken from the dictionary entry's file name, and that call throws when
    // the name gives none.
    if (language.isEmpty()) language = detectDictionaryLanguage(dictionaryName);
    const std::u16string stem = language.toString().toU16();
    if (stem.empty()) throwInstallError();
    // The files are named after the language: a language whose text is L is stored as L.dic and
    // L.aff, with the extensions folded from the entry names.
    const std::u16string dictionaryTarget = getPathInDictionaryFolder(stem + u"." + extensionOf(dictionaryName));
    const std::u16string affixTarget =
        getPathInDictionaryFolder(stem + u"." + extensionOf(components::entryFileName(affix.name)));
    checkNotInstalled(language, dictionaryTarget);

    std::string dictionaryData, affixData;
    // Both entries are unpacked under the 128 MiB limit before anything is written.
    if (!package.read(dictionary, maxDictionaryFileSize, dictionaryData) ||
        !package.read(affix, maxDictionaryFileSize, affixData))
        throwInstallError();
    writeDictionaryFiles(dictionaryTarget, dictionaryData, affixTarget, affixData);
    addDictionary(language, dictionaryTarget);
}

}  // namespace plv::core
