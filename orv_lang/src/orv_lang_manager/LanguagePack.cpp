/*
 * Reads one component's language pack files. CLanguageFile reads only a file's header.
 * CLanguagePack builds the name "<prefix>-<tag>.orvlang" in its folder and falls back to a search
 * that ignores case. It loads the file's strings into the global string localiser and records
 * every key it sets. It also lists the pack files on demand. Errors while reading a file are
 * logged with only its path, so a damaged file neither stops a listing nor leaves an exception in
 * the caller of loadLanguage.
 */
#include "orv_lang/src/orv_lang_manager/LanguagePack.h"

#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"
#include "framework/core/System.h"
#include "framework/services/FileSystemManager.h"
#include "framework/services/Log.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "orv_lang/src/orv_lang_manager/ResourceFileReader.h"

namespace orv_lang {

namespace {

const vexa::String component("orv_lang::manager");

// Used only for log messages: the local path where the URI converts, otherwise the URI's own text.
vexa::String pathOf(vexa::IURI* uri) {
    vexa::String path;
    try {
        vexa::uriToPath(path, uri, true);
    } catch (const vexa::CException&) {
        uri->toString(path);
    }
    return path;
}

// Only the file's path is logged: the reader's own message may quote bytes
// of a damaged file.
void logLoadError(vexa::IURI* uri) {
    vexa::String message =
        vexa::CStringFormat(vexa::String("error while loading '%s'")).doString(pathOf(uri)).getResult();
    vexa::logException(component, vexa::CError(message, vexa::String(vexa::null)));
}

vexa::P<vexa::IURI> folderOf(vexa::IURI* folder) {
    // A null folder raises an invalid-argument error that names the pack constructor.
    if (!folder) throw vexa::CInvalidArgError(vexa::String("folder"), vexa::String("CLanguagePack::CLanguagePack"));
    vexa::P<vexa::IURI> copy = folder->clone();
    // The files are named relative to the folder: without its final "/" the
    // folder's own name would be replaced by theirs.
    if (!copy->isFolder() && copy->hasPath() && !copy->getPath()->isEmpty())
        copy = vexa::createURIFromComponents(copy->getScheme(), copy->getPath() + u"/", copy->getHost(),
                                             copy->getPortText(), copy->getUserInfo(), vexa::String(vexa::null),
                                             vexa::String(vexa::null));
    // For example "C:/packs" becomes "C:/packs/", so "common-de-DE.orvlang" resolves to
    // "C:/packs/common-de-DE.orvlang" rather than "C:/common-de-DE.orvlang".
    return copy;
}

}  // namespace

// ---- pack files ---------------------------------------------------------------------

CLanguageFile::CLanguageFile(vexa::IURI* uri) : uri(uri ? uri->clone() : nullptr) {
    // The member was already initialised with null, but the object is never completed because this
    // throws.
    if (!uri) throw vexa::CInvalidArgError(vexa::String("uri"), vexa::String("CLanguageFile::CLanguageFile"));
    vexa::String path;
    vexa::uriToPath(path, uri, false);
    CResourceFileReader reader;
    // Header errors propagate; findLanguageFiles catches them and leaves the file out of its list.
    reader.loadHeader(path);
    author = reader.getAuthor();
    applicationName = reader.getApplicationName();
    applicationVersion = reader.getApplicationVersion();
    language = CLanguageID(reader.getLanguageTag(), ByLanguageTag);
    // The English names are copied only when the table text is non-empty; otherwise the fields
    // stay empty strings.
    if (language.hasLanguageName()) languageName = vexa::String::fromWCharText(language.getLanguageName());
    if (language.hasCountryNameText()) countryName = vexa::String::fromWCharText(language.getCountryName());
    packLanguageName = reader.getLanguageName();
    packCountryName = reader.getCountryName();
    comment = reader.getComment();
}

vexa::P<CLanguageFile> createLanguageFile(vexa::IURI* uri) {
    return vexa::makeObject<CLanguageFile>(uri);
}

// ---- packs ------------------------------------------------------------------------

CLanguagePack::CLanguagePack(vexa::IURI* folder, const vexa::String& prefix)
    : folder(folderOf(folder)), prefix(prefix) {}

vexa::P<CLanguagePack> createLanguagePack(vexa::IURI* folder, const vexa::String& prefix) {
    return vexa::makeObject<CLanguagePack>(folder, prefix);
}

vexa::P<vexa::IURI> CLanguagePack::getLanguageFileURI(const CLanguageID& language) const {
    // The neutral language has no tag: "common-.orvlang".
    vexa::String name = vexa::CStringFormat(vexa::String("%s-%s.orvlang"))
                            .doString(prefix)
                            .doString(language.toString())
                            .getResult()
                            .replace("--", "-");
    // The name alone, without a scheme, is resolved against the folder, which folderOf ends with
    // "/".
    vexa::P<vexa::IURI> uri = vexa::createURIFromSchemePath(vexa::String(vexa::null), name);
    uri->resolve(folder.get());
    return uri;
}

vexa::P<vexa::IURI> CLanguagePack::findLanguageFile(const CLanguageID& language) const {
    vexa::P<vexa::IURI> uri = getLanguageFileURI(language);
    // The exact name is tried first, so the folder is listed only when that file is missing.
    if (vexa::get<vexa::ISystem>()->fileExists(uri.get())) return uri;
    try {
        // A pattern without wildcards matches the one name, ignoring case.
        vexa::P<vexa::IFileObjectCursor> cursor =
            vexa::get<vexa::IFileSystemManager>()->getFolderCursor(folder.get(), uri->getName());
        while (cursor->moveNext())
            if (!cursor->isFolder()) return cursor->getURI();
    } catch (const vexa::CException&) {
        // A folder that cannot be listed holds no pack for us.
    }
    // Null both when no file matches and when the listing failed.
    return nullptr;
}

bool CLanguagePack::loadLanguage(const CLanguageID& language) {
    vexa::P<vexa::IURI> uri = findLanguageFile(language);
    // The localiser is left untouched, so the texts of the previous language stay in force.
    if (!uri) return false;
    try {
        vexa::String path;
        vexa::uriToPath(path, uri.get(), false);
        CResourceFileReader reader;
        reader.load(path);
        // For English (United States), entry "title" with default "Open" and translation "Öffnen"
        // sets "Open"; for any other language it sets "Öffnen".
        const bool takeDefaults = language.equals(kLanguageEnUS());
        vexa::P<vexa::IStringLocalizer> localizer = vexa::get<vexa::IStringLocalizer>();
        for (const CStringTable::Entry& entry : reader.getStrings()) {
            vexa::String text = takeDefaults ? entry.defaultText : entry.text;
            // The localiser answers an empty text as it is and only a null one
            // with the caller's default; an untranslated entry must not blank
            // out the text, nor leave the previous language's one in place.
            localizer->set(entry.key, text->isEmpty() ? vexa::String(vexa::null) : text);
            // The key is recorded even when a null text was set. The set only grows across loads
            // of any language.
            loadedKeys.insert(entry.key);
        }
        return true;
    } catch (const std::exception&) {
        logLoadError(uri.get());
        return false;
    }
}

void CLanguagePack::findLanguageFiles() {
    // With the prefix "common" the pattern is "common*.orvlang", which covers every language file
    // of the pack, including "common-.orvlang".
    vexa::String pattern = vexa::CStringFormat(vexa::String("%s*.orvlang")).doString(prefix).getResult();
    // Errors from getFolderCursor are not caught here and reach the caller of the count or index
    // query.
    vexa::P<vexa::IFileObjectCursor> cursor =
        vexa::get<vexa::IFileSystemManager>()->getFolderCursor(folder.get(), pattern);
    while (cursor->moveNext()) {
        if (cursor->isFolder()) continue;
        vexa::P<vexa::IURI> uri = cursor->getURI();
        try {
            // A file whose header cannot be read is logged and skipped, so the indices count only
            // readable files.
            files.push_back(createLanguageFile(uri.get()));
        } catch (const std::exception&) {
            logLoadError(uri.get());
        }
    }
}

int32_t CLanguagePack::getLanguageFileCount() {
    // A folder with no readable pack file leaves the list empty, so every call lists the folder
    // again.
    if (files.empty()) findLanguageFiles();
    return int32_t(files.size());
}

vexa::P<CLanguageFile> CLanguagePack::getLanguageFile(int32_t index) {
    if (files.empty()) findLanguageFiles();
    // Checked before the cast, so a negative index never becomes a huge size_t.
    if (index < 0 || size_t(index) >= files.size()) return nullptr;
    return files[size_t(index)];
}

}  // namespace orv_lang
