// Working with the language of a language file: the language-country text of
// a language, the language a file's name or folders carry, the same file in
// another language, file masks and wildcards, merging an earlier translation
// into a new version of a file, and how much of a project is translated.
//
// Language files of one set differ in their names only by the language code
// (such as de-DE), and these functions rely on that convention.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/core/IProject.h"

namespace vexa {
class IArray;
class IURI;
}  // namespace vexa

namespace plv::core {

// "de-DE", "de" or "DE" (the two-letter language code when there is one,
// else the three-letter one); empty for the neutral language.
std::u16string languageIDToString(const orv_lang::CLanguageID& language);

// The language with country that the file name carries, else the one of the
// last folder that carries one. Raises CExceptionLanguageIDNotRecognized when
// neither the name nor any folder yields a language with a country.
orv_lang::CLanguageID detectLanguageID(const vexa::P<vexa::IURI>& uri);

// The lower-case file name of the path with the language's code replaced by
// "*": C:\Files\Setup-de-DE.orvlang and de-DE give setup-*.orvlang.
std::u16string makeLanguageFileMask(const std::u16string& path, const orv_lang::CLanguageID& language);

// The path of the same file in another language: in the file name (never in
// the folders) the code of `from`, found ignoring case, becomes the code of
// `to`. The path comes back unchanged when the name does not carry the code.
std::u16string replaceLanguageInURI(const std::u16string& path, const orv_lang::CLanguageID& from,
                                    const orv_lang::CLanguageID& to);

// Each name with the last code of `from` that a non-letter follows replaced
// by the code of `to`; names without such an occurrence are kept.
std::vector<std::u16string> replaceLanguageInFileNames(const std::vector<std::u16string>& names,
                                                       const orv_lang::CLanguageID& from,
                                                       const orv_lang::CLanguageID& to);

// "*.xml,*.tmx" for the extensions ".xml" and ".tmx".
std::u16string makeWildcardFromExtensions(const vexa::P<vexa::IArray>& extensions);

// The translated share of the visible entries, 0 to 100 (truncated); 0 when
// no entry is visible.
int32_t computeTranslatedPercent(IProject* project);

// Takes the project's default texts from the translations of the entries of
// `other` with the same identifiers, and other's target language as the
// project's source language.
void copyMatchingTranslations(IProject* project, IProject* other);

// The project for translating a new version of a language file: the entries
// of the source file, with its texts as default texts, and the translations
// of the existing translation file where that file exists. Both files are
// opened through the project factory; its errors pass.
vexa::P<IProject> openMergedTranslation(const vexa::String& sourcePath, const orv_lang::CLanguageID& sourceLanguage,
                                        const vexa::String& existingPath, const orv_lang::CLanguageID& targetLanguage);
vexa::P<IProject> buildMergedProject(const vexa::P<IProject>& source, const orv_lang::CLanguageID& sourceLanguage,
                                     const vexa::P<IProject>& existing, const orv_lang::CLanguageID& targetLanguage);

}  // namespace plv::core
