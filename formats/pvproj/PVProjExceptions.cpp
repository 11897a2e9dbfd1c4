/*
 * Builds the errors of the project-file reader. Each constructor looks up its message by a key,
 * with English text as the fallback, and passes it to the project-exception base. It then sets the
 * error's name to that same key. The refused-file error picks its text by reason and puts the
 * location in place of "%s". The loading error takes both its message and its name from the error
 * that caused it.
 */
#include "formats/pvproj/PVProjExceptions.h"

#include "framework/services/StringLocalizer.h"

namespace plv::formats::pvproj {

namespace {

struct LocalizedText {
    const char* key;
    const char* english;
};

constexpr LocalizedText versionText{
    "plv.formats.pvproj.exception.file_version_not_supported",
    "The version of this project file is not supported. Please update your program to a newer version."};
constexpr LocalizedText oldProjectText{
    "plv.formats.pvproj.exception.old_project",
    "The version of this project file is not supported anymore. Please remove the product and add the product "
    "again to work with the new format."};
// Indexed by the EReason value, so the rows must stay in enum order: notLocal is 0, outsideFolder
// is 1 and notLanguageFile is 2. For example, outsideFolder picks the second row.
constexpr LocalizedText refusedTexts[] = {
    {"plv.formats.pvproj.exception.file_not_local",
     "The project file refers to '%s', which is not a file on this computer."},
    {"plv.formats.pvproj.exception.file_outside_folder",
     "The project file refers to '%s', which lies outside the folder of its language files."},
    {"plv.formats.pvproj.exception.file_not_language_file",
     "The project file refers to '%s', which is not a language file."},
};

vexa::String localized(const LocalizedText& text) {
    return vexa::localize(vexa::String(text.key), vexa::String(text.english));
}

}  // namespace

CPVProjExceptionVersionNotSupported::CPVProjExceptionVersionNotSupported(core::IProject* project)
    : CProjectException(project, localized(versionText)) {
    // The name is the key rather than the localized text, so it stays the same in every user
    // language.
    setName(vexa::String(versionText.key));
}

CPVProjExceptionVersionNotSupported::CPVProjExceptionVersionNotSupported(
    const CPVProjExceptionVersionNotSupported& other) = default;

CPVProjExceptionOldProject::CPVProjExceptionOldProject(core::IProject* project)
    : CProjectException(project, localized(oldProjectText)) {
    setName(vexa::String(oldProjectText.key));
}

CPVProjExceptionOldProject::CPVProjExceptionOldProject(const CPVProjExceptionOldProject& other) = default;

CPVProjExceptionFileRefused::CPVProjExceptionFileRefused(core::IProject* project, EReason reason,
                                                         const vexa::String& location)
    : CProjectException(project, localized(refusedTexts[reason]).replace(vexa::String("%s"), location)) {
    setName(vexa::String(refusedTexts[reason].key));
}

CPVProjExceptionFileRefused::CPVProjExceptionFileRefused(const CPVProjExceptionFileRefused& other) = default;

CPVProjExceptionErrorLoading::CPVProjExceptionErrorLoading(core::IProject* project, const vexa::CException& cause)
    : CProjectExceptionErrorLoadingFromStream(project) {
    // These calls replace the message and name that the loading-from-stream base set, so the
    // cause's own text is what the user sees.
    setMessage(cause.getMessage());
    setName(cause.getName());
}

CPVProjExceptionErrorLoading::CPVProjExceptionErrorLoading(const CPVProjExceptionErrorLoading& other) = default;

}  // namespace plv::formats::pvproj
