/*
 * Collects the files that match a mask under a folder down to a given depth, reads a language id
 * from each file name and groups the paths by that id's text in a sorted map. execute must run
 * before the getters, which index the map in key order. The constructor that takes only a folder
 * searches four levels with the default mask.
 */
#include "ui/components/TranslationFileFinder.h"

#include <wx/filename.h>

#include "core/FileCollector.h"
#include "formats/core/FileFormatFactory.h"
#include "framework/core/Array.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/StringFormat.h"
#include "framework/services/LogManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

const vexa::String component("plv");

// Both parts must be present, so a name carrying a bare language does not pass.
bool hasLanguageAndCountry(const orv_lang::CLanguageID& language) {
    return language.getLanguageName() && language.getCountryName();
}

}  // namespace

CTranslationFileFinder::CTranslationFileFinder(const wxString& folder, const wxString& mask, int maxDepth)
    : folder(folder), maxDepth(maxDepth), mask(mask) {}

CTranslationFileFinder::CTranslationFileFinder(const wxString& folder) : CTranslationFileFinder(folder, wxString(), 4) {}

// Joins the extensions of every language-file format into patterns: extensions "a" and "b" give
// "*a;*b". Items that are not strings are skipped.
wxString CTranslationFileFinder::defaultMask() const {
    wxString result;
    for (const auto& format : core::getFileFormatFactory()->getFormatsByFlags(core::FF_TRANSLATION_FILE)) {
        vexa::P<vexa::IArray> extensions = format->getExtensions();
        const int32_t count = extensions ? extensions->getCount() : 0;
        for (int32_t i = 0; i < count; ++i) {
            auto* extension = vexa::interfaceCast<vexa::IString>(extensions->get(i));
            if (!extension) continue;
            if (!result.empty()) result += ";";
            result += "*" + vexa::toWxString(vexa::String(extension));
        }
    }
    return result;
}

bool CTranslationFileFinder::execute() {
    auto& log = vexa::get<vexa::ILogManager>();
    log->info(component, vexa::String("CTranslationFileFinder::execute"));
    // The derived mask is stored, so later calls reuse it.
    if (mask.empty()) mask = defaultMask();
    log->debug(component, vexa::fromWxString("filemask: '" + mask + "'"));
    if (mask.empty()) return false;

    wxArrayString files;
    {
        CFileCollector collector;
        collector.setFileMask(mask);
        // A failed collection leaves the list empty, and execute still returns true.
        if (collector.execute(folder, maxDepth) != -1) files = collector.getFiles();
    }

    log->debug(component, vexa::String("mapping files..."));
    // Results are added to those of earlier calls; nothing is cleared first.
    for (const wxString& path : files) {
        orv_lang::CLanguageID language =
            orv_lang::CLanguageID::fromFileName(vexa::fromWxString(wxFileName(path).GetName()));
        if (!hasLanguageAndCountry(language)) continue;
        // The key is the id's text, so files of one language share a list and the map orders
        // languages by that text.
        wxArrayString& list = filesByLanguage[vexa::toWxString(language.toString())];
        list.push_back(path);
        largestCount = std::max(largestCount, static_cast<int>(list.size()));
    }

    log->info(component, vexa::String("counting files..."));
    // File paths are logged only when the level is exactly debug.
    const bool debug = log->getLevel() == vexa::ELogLevel::debug;
    for (const auto& [key, list] : filesByLanguage) {
        vexa::CStringFormat line(vexa::String("LangID: %s (%d)"));
        line.doString(vexa::fromWxString(key)).doInt(static_cast<int64_t>(list.size()), true);
        log->info(component, line.getResult());
        if (debug)
            for (const wxString& path : list) log->debug(component, vexa::fromWxString("File: " + path));
    }
    return true;
}

const wxArrayString* CTranslationFileFinder::entryAt(int index) const {
    if (index < 0 || index >= getLanguageCount()) return nullptr;
    // std::next walks the map, so the cost grows linearly with the index.
    return &std::next(filesByLanguage.begin(), index)->second;
}

orv_lang::CLanguageID CTranslationFileFinder::getLanguageAt(int index) const {
    if (index < 0 || index >= getLanguageCount()) return orv_lang::CLanguageID();
    const wxString& key = std::next(filesByLanguage.begin(), index)->first;
    // The key text is parsed back as a language tag.
    return orv_lang::CLanguageID(vexa::fromWxString(key), orv_lang::ByLanguageTag);
}

wxArrayString CTranslationFileFinder::getFilesAt(int index) const {
    const wxArrayString* files = entryAt(index);
    return files ? *files : wxArrayString();
}

int CTranslationFileFinder::getFileCount(int index) const {
    const wxArrayString* files = entryAt(index);
    return files ? static_cast<int>(files->size()) : 0;
}

wxArrayString CTranslationFileFinder::getFilesForLanguage(const orv_lang::CLanguageID& language) const {
    auto found = filesByLanguage.find(vexa::toWxString(language.toString()));
    return found == filesByLanguage.end() ? wxArrayString() : found->second;
}

}  // namespace plv::components
