/*
 * Provides language-file helpers. One set detects a language ID from a URI, first from its file
 * name and then from each segment of its path. Another rewrites a language code inside file names:
 * as a lowercase mask, inside one path, or over a list through a regular expression. Further
 * helpers build an extension wildcard and a translated percentage. The merge helpers,
 * copyMatchingTranslations and buildMergedProject, fill one project's entries from matching
 * entries of another, using CTranslationFinder to pair them.
 */
#include "formats/core/LanguageFileHelpers.h"

#include <regex>

#include "core/ExceptionBase.h"
#include "formats/core/ProjectFactory.h"
#include "framework/core/Array.h"
#include "framework/core/System.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "formats/core/TranslationFinder.h"

namespace plv::core {

namespace {

bool hasLanguageAndCountry(const orv_lang::CLanguageID& language) {
    // Both parts must be present; an ID with a language but no country does not count as
    // recognised.
    return language.getLanguageName() && language.getCountryName();
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

std::u16string asciiLower(std::u16string text) {
    for (char16_t& c : text) c = asciiLower(c);
    return text;
}

// Where the file name of a path starts: after its last separator, Windows or
// POSIX.
size_t fileNameStart(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"/\\");
    return separator == std::u16string::npos ? 0 : separator + 1;
}

// Replaces every occurrence of the code that stands on its own in the name,
// comparing ASCII letters ignoring case. A code inside a longer run of
// letters is part of another word ("de-de" in "made-denmark-de-DE"), which
// is also how the language of a name is detected, token by token.
std::u16string replaceCode(const std::u16string& name, const std::u16string& code, const std::u16string& by) {
    // An empty code would match at every position and a code longer than the name cannot match, so
    // the name comes back unchanged in both cases.
    if (code.empty() || code.size() > name.size()) return name;
    const std::u16string lowerCode = asciiLower(code);
    std::u16string result;
    size_t i = 0;
    while (i < name.size()) {
        const bool fits = i + code.size() <= name.size();
        // The code must start the name or follow a non-letter, and it must end the name or be
        // followed by a non-letter. Example: in app_de-de.xml the code de-de at index 4 has _
        // before it and . after it, so it becomes by, giving app_*.xml for by = "*".
        bool found = fits && (i == 0 || !isAsciiLetter(name[i - 1])) &&
                     (i + code.size() == name.size() || !isAsciiLetter(name[i + code.size()]));
        for (size_t k = 0; found && k < code.size(); ++k) found = asciiLower(name[i + k]) == lowerCode[k];
        if (found) {
            result += by;
            i += code.size();
        } else {
            // On a miss only one unit is copied, so a match that begins at the next index is still
            // found.
            result += name[i++];
        }
    }
    return result;
}

std::string toUTF8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

std::u16string fromUTF8(const std::string& text) {
    return vexa::String::fromUTF8(text).toU16();
}

}  // namespace

std::u16string languageIDToString(const orv_lang::CLanguageID& language) {
    return language.toString().toU16();
}

orv_lang::CLanguageID detectLanguageID(const vexa::P<vexa::IURI>& uri) {
    if (!uri) throw CExceptionLanguageIDNotRecognized(nullptr);
    // When the file name alone yields language and country, the path is not examined.
    orv_lang::CLanguageID result = orv_lang::CLanguageID::fromFileName(uri->getFileName());
    if (hasLanguageAndCountry(result)) return result;

    const std::u16string path = uri->getPath().toU16();
    size_t start = 0;
    // Splits the path at each '/'. Empty segments from leading or doubled slashes are skipped
    // because end > start. The <= test lets the last segment run; start = size + 1 then ends the
    // loop. When several segments yield an ID, the last one, nearest the file, wins.
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos) end = path.size();
        if (end > start) {
            orv_lang::CLanguageID segment = orv_lang::CLanguageID::fromFileName(
                vexa::String::fromU16(std::u16string_view(path).substr(start, end - start)));
            if (hasLanguageAndCountry(segment)) result = segment;
        }
        start = end + 1;
    }
    // A partial ID from the file name, with no segment giving a full one, still raises here.
    if (!hasLanguageAndCountry(result)) throw CExceptionLanguageIDNotRecognized(uri.get());
    return result;
}

std::u16string makeLanguageFileMask(const std::u16string& path, const orv_lang::CLanguageID& language) {
    // Drops the folder and lowercases the whole name, so the mask is lowercase even where the
    // file's name is not.
    const std::u16string name =
        vexa::String::fromU16(std::u16string_view(path).substr(fileNameStart(path))).toLowerCase().toU16();
    return replaceCode(name, asciiLower(languageIDToString(language)), u"*");
}

std::u16string replaceLanguageInURI(const std::u16string& path, const orv_lang::CLanguageID& from,
                                    const orv_lang::CLanguageID& to) {
    const size_t nameStart = fileNameStart(path);
    // Only the file-name part is rewritten; folders keep their codes. The match ignores case, but
    // `to` is inserted as toString gives it.
    return path.substr(0, nameStart) +
           replaceCode(path.substr(nameStart), asciiLower(languageIDToString(from)), languageIDToString(to));
}

std::vector<std::u16string> replaceLanguageInFileNames(const std::vector<std::u16string>& names,
                                                       const orv_lang::CLanguageID& from,
                                                       const orv_lang::CLanguageID& to) {
    // std::regex works on char here, so the code and every name pass through UTF-8 and back.
    std::string code = toUTF8(asciiLower(languageIDToString(from)));
    std::string escaped;
    for (char c : code) {
        if (c == '-') escaped += '\\';
        escaped += c;
    }
    // Group 3 needs a non-letter right after the code, so a code that ends a name is not replaced.
    // Because .* is greedy, the last qualifying occurrence is the one rewritten, once per name.
    // Example: app_de-de.xml becomes app_ + to + .xml; a name with no match passes unchanged.
    const std::regex pattern("(.*[^a-zA-Z]?)(" + escaped + ")([^a-zA-Z].*)",
                             std::regex::ECMAScript | std::regex::icase);
    const std::string replacement = "$1" + toUTF8(languageIDToString(to)) + "$3";
    std::vector<std::u16string> result;
    result.reserve(names.size());
    for (const auto& name : names) result.push_back(fromUTF8(std::regex_replace(toUTF8(name), pattern, replacement)));
    return result;
}

std::u16string makeWildcardFromExtensions(const vexa::P<vexa::IArray>& extensions) {
    std::u16string wildcard;
    const int32_t count = extensions ? extensions->getCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        vexa::IString* extension = vexa::interfaceCast<vexa::IString>(extensions->get(i));
        // Example: [".xml", ".lng"] gives "*.xml,*.lng". An entry that is not a string still adds
        // a bare "*", and a null or empty array gives an empty text.
        if (!wildcard.empty()) wildcard += u',';
        wildcard += u'*';
        if (extension) wildcard += vexa::String(extension).toU16();
    }
    return wildcard;
}

// Only visible entries count. The 64-bit counters keep 100 * translated from overflowing. Integer
// division truncates, so 2 of 3 gives 66, and no visible entries give 0.
int32_t computeTranslatedPercent(IProject* project) {
    if (!project) return 0;
    int64_t visible = 0;
    int64_t translated = 0;
    const int32_t count = project->getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<ITranslation> translation = project->getTranslationAt(i);
        if (!translation || !translation->isVisible()) continue;
        ++visible;
        if (translation->isTranslated()) ++translated;
    }
    return visible == 0 ? 0 : int32_t(100 * translated / visible);
}

void copyMatchingTranslations(IProject* project, IProject* other) {
    if (!project || !other) return;
    // A format that keeps its default texts per language starts the new
    // source language without texts: the entries the other project lacks get
    // their former default texts back.
    std::vector<std::u16string> former(size_t(std::max(project->getTranslationCount(), 0)));
    // Null entries leave an empty former text at their index.
    for (size_t i = 0; i < former.size(); ++i)
        if (vexa::P<ITranslation> translation = project->getTranslationAt(int32_t(i)))
            former[i] = translation->getDefaultText();
    project->setSourceLanguage(other->getTargetLanguage());
    auto finder = vexa::makeObject<components::CTranslationFinder>(other);
    const int32_t count = project->getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<ITranslation> translation = project->getTranslationAt(i);
        if (!translation) continue;
        if (vexa::P<ITranslation> match = finder->find(translation))
            translation->setDefaultText(match->getTranslation());
        else if (size_t(count) == former.size() && translation->getDefaultText() != former[size_t(i)])
            translation->setDefaultText(former[size_t(i)]);
    }
}

vexa::P<IProject> openMergedTranslation(const vexa::String& sourcePath, const orv_lang::CLanguageID& sourceLanguage,
                                        const vexa::String& existingPath, const orv_lang::CLanguageID& targetLanguage) {
    // The source file must open; errors from openProject pass through.
    vexa::P<CProjectFactory> factory = vexa::get<CProjectFactory>();
    vexa::P<vexa::IURI> sourceUri;
    vexa::pathToUri(sourceUri, sourcePath);
    vexa::P<IProject> source = factory->openProject(sourceUri);

    vexa::P<vexa::IURI> existingUri;
    vexa::pathToUri(existingUri, existingPath);
    vexa::P<IProject> existing;
    if (vexa::get<vexa::ISystem>()->fileExists(existingUri.get())) existing = factory->openProject(existingUri);
    // Reached when no file exists or when openProject returns null. The new project takes its
    // layout from the source, without its entries and with the translator's personal properties
    // blank.
    if (!existing) {
        existing = source->clone();
        existing->clear();
        existing->setAuthor(vexa::String());
        existing->setComment(vexa::String());
        existing->setCountryName(vexa::String());
        existing->setLanguageName(vexa::String());
        existing->setMail(vexa::String());
    }
    return buildMergedProject(source, sourceLanguage, existing, targetLanguage);
}

vexa::P<IProject> buildMergedProject(const vexa::P<IProject>& source, const orv_lang::CLanguageID& sourceLanguage,
                                     const vexa::P<IProject>& existing, const orv_lang::CLanguageID& targetLanguage) {
    // The translations are captured before resetTranslations clears them, and sourceTexts is
    // indexed like result because both are read from the same clone.
    vexa::P<IProject> result = source->clone();
    const int32_t count = result->getTranslationCount();

    // The source file's translations become the default texts. They are kept
    // per entry: identifiers that differ only in case are different entries
    // with different texts.
    std::vector<std::u16string> sourceTexts(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) {
        if (vexa::P<ITranslation> translation = result->getTranslationAt(i))
            sourceTexts[size_t(i)] = translation->getTranslation();
    }

    result->resetTranslations();
    result->setSourceLanguage(sourceLanguage);
    result->setTargetLanguage(targetLanguage);

    if (existing) {
        // Author, mail and comment are taken from the existing project only when it has them;
        // otherwise the source's values stay. The language and country names and the creation tool
        // are always taken, even when empty.
        if (!existing->getAuthor()->isEmpty()) result->setAuthor(existing->getAuthor());
        if (!existing->getMail()->isEmpty()) result->setMail(existing->getMail());
        if (!existing->getComment()->isEmpty()) result->setComment(existing->getComment());
        result->setLanguageName(existing->getLanguageName());
        result->setCountryName(existing->getCountryName());
        result->setCreationTool(existing->getCreationTool());
        result->setCreationToolVersion(existing->getCreationToolVersion());
    }
    // Name and version always come from the source file.
    result->setName(source->getName());
    result->setVersion(source->getVersion());

    auto finder = vexa::makeObject<components::CTranslationFinder>(existing.get());
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<ITranslation> translation = result->getTranslationAt(i);
        if (!translation) continue;
        if (vexa::P<ITranslation> match = finder->find(translation)) translation->assign(match);
        // Set after assign, so a matched entry's own default text never survives; the source
        // translation always becomes the new default text.
        translation->setDefaultText(sourceTexts[size_t(i)]);
    }
    return result;
}

}  // namespace plv::core
