/*
 * Keeps the registered language packs in a map keyed by the lower-cased name and hands file
 * queries to the pack found there. A language change records the new ID, loads it into every pack,
 * and then tells the listeners from a snapshot of the list. detectSystemLanguage turns the user's
 * locale tag into an ID and falls back to English (United States) whenever that fails.
 * getLoadedKeys merges the keys of all packs through a set, so a key loaded by several packs
 * appears once and the result comes out sorted.
 */
#include "orv_lang/src/orv_lang_manager/LanguageManager.h"

#include <exception>
#include <set>

#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"
#include "framework/core/System.h"
#include "framework/services/Log.h"
#include "orv_lang/src/orv_lang_manager/Trace.h"

namespace orv_lang {

namespace {

const vexa::String component("orv_lang::manager");

// Fills the single "%s" of the format with the value, as in "Setting Language: %s".
vexa::String formatted(const char* format, const vexa::String& value) {
    return vexa::CStringFormat(vexa::String(format)).doString(value).getResult();
}

// The user's locale as a tag such as "de-DE"; empty when the user has none,
// which the facade reports by raising.
vexa::String userLocaleName() {
    // The facade raises instead of returning an empty tag, so the exception is turned back into
    // the empty string here.
    try {
        return vexa::get<vexa::ISystem>()->getUserLanguage();
    } catch (const vexa::CException&) {
        return vexa::String();
    }
}

}  // namespace

void CLanguageManager::addLanguagePack(vexa::IURI* folder, const vexa::String& name) {
    // Lower-casing the key makes "Common" and "common" one entry, so a later registration in other
    // case creates no second pack.
    vexa::String key = name.toLowerCase();
    if (packs.count(key)) return;
    packs.emplace(key, PackEntry{name, createLanguagePack(folder, name)});
}

CLanguagePack* CLanguageManager::findPack(const vexa::String& name) const {
    auto found = packs.find(name.toLowerCase());
    return found == packs.end() ? nullptr : found->second.pack.get();
}

int32_t CLanguageManager::getLanguageFileCount(const vexa::String& name) {
    CLanguagePack* pack = findPack(name);
    return pack ? pack->getLanguageFileCount() : 0;
}

vexa::P<CLanguageFile> CLanguageManager::getLanguageFile(const vexa::String& name, int32_t index) {
    CLanguagePack* pack = findPack(name);
    // The count query lists the pack's files if none are known yet, so this check also triggers
    // the listing.
    if (!pack || index < 0 || index >= pack->getLanguageFileCount()) return nullptr;
    return pack->getLanguageFile(index);
}

CLanguageID CLanguageManager::detectSystemLanguage() {
    try {
        vexa::logInfo(component, vexa::String("--------------------------"));
        vexa::logInfo(component, vexa::String("Getting system language ID"));
        vexa::logInfo(component, vexa::String("--------------------------"));
        // An unknown or empty tag gives an invalid ID, which falls through to the log line and the
        // default below.
        CLanguageID language(userLocaleName(), ByLanguageTag);
        if (language.isValid()) {
            vexa::logInfo(component, formatted("System Language ID: %s", language.toString()));
            return language;
        }
        vexa::logInfo(component, vexa::String("could not detect systemm language"));
    } catch (const vexa::CException& error) {
        vexa::logException(component, error);
    } catch (const std::exception& error) {
        vexa::logException(component, vexa::CError(vexa::String::fromCPText(error.what()), vexa::String(vexa::null)));
    } catch (...) {
        vexa::logError(component, vexa::String("An unknown an error occurred while detecting the system language"));
    }
    // Reached both for an invalid ID and after any caught exception, so the caller always receives
    // a usable ID.
    return kLanguageEnUS();
}

bool CLanguageManager::setCurrentLanguage(const CLanguageID& language) {
    vexa::logInfo(component, formatted("Setting Language: %s", language.toString()));
    // Stored before the packs load, so the current language changes even when no pack has a file
    // for it.
    currentLanguage = language;
    // The result of each load is ignored; a pack without a file for this language keeps its
    // earlier texts in the localiser.
    for (auto& [key, entry] : packs) entry.pack->loadLanguage(language);
    if (isTraceEnabled()) orv_trace(__LINE__, __FILE__, vexa::String());
    // A listener may register another one while it is told.
    std::vector<vexa::P<ILanguageManagerListener>> toTell = listeners;
    // Listeners added during this loop are not in the snapshot, so they are first told at the next
    // change.
    for (const vexa::P<ILanguageManagerListener>& listener : toTell) listener->languageChanged(language);
    return true;
}

void CLanguageManager::addListener(ILanguageManagerListener* listener) {
    // Duplicates are not checked, so a listener added twice is told twice.
    if (listener) listeners.emplace_back(listener);
}

std::vector<vexa::String> CLanguageManager::getLoadedKeys(const vexa::String& prefix) const {
    // The set removes keys that several packs supply and keeps them in ascending order.
    std::set<vexa::String> keys;
    for (const auto& [key, entry] : packs)
        for (const vexa::String& loaded : entry.pack->getLoadedKeys())
            if (loaded->startsWith(prefix)) keys.insert(loaded);
    return std::vector<vexa::String>(keys.begin(), keys.end());
}

}  // namespace orv_lang
