/*
 * Selects the files to pack and writes the archive. selectFilesInFolder resolves the folder and
 * each file to their real paths and turns each file inside the folder into a relative entry name.
 * A file outside the folder goes to the refused list, and a missing file is dropped.
 * writeTranslationArchive then adds each selected file to a zip writer under its entry name and
 * writes everything to a new temporary file in one go.
 */
#include "app/TranslationPackage.h"

#include <system_error>

#include "core/WxText.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/System.h"
#include "framework/services/LogManager.h"
#include "framework/services/ZipWriter.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

namespace fs = std::filesystem;

void logDebug(const wxString& text) {
    vexa::get<vexa::ILogManager>()->debug(vexa::String("plv"), vexa::fromWxString(text));
}

// The entry name of a file inside the folder; empty when the file lies
// outside it or the name could escape a folder it is unpacked into.
wxString entryNameInside(const fs::path& realFolder, const fs::path& realFile) {
    // Both paths are canonical, so a file reached through a link that points outside the folder
    // comes out as a "../..." relative path and is rejected. Example: folder /p and file
    // /p/lang/de.xml give "lang/de.xml", while file /q/x gives "../q/x", which is refused.
    const fs::path relative = realFile.lexically_relative(realFolder);
    if (relative.empty() || relative.is_absolute()) return wxString();
    for (const fs::path& part : relative)
        if (part == ".." || part == "." || part.empty()) return wxString();
    const wxString name = wxString::FromUTF8(relative.generic_string());
    // A backslash in a name could act as a separator on Windows when the archive is unpacked, so
    // it is rejected too.
    if (name.StartsWith("/") || name.Contains("\\")) return wxString();
    return name;
}

}  // namespace

CPackingList selectFilesInFolder(const fs::path& folder, const std::vector<vexa::P<vexa::IURI>>& files) {
    CPackingList list;
    std::error_code error;
    // If the folder itself cannot be resolved, nothing is selected and nothing is refused.
    const fs::path realFolder = fs::canonical(folder, error);
    if (error) return list;
    for (const vexa::P<vexa::IURI>& uri : files) {
        if (!uri || uri->getScheme() != vexa::String("file")) continue;
        const fs::path path(uri->getPath().toUTF8());
        const fs::path realFile = fs::canonical(path, error);
        // Missing or unresolvable paths and anything that is not a regular file are left out
        // without being refused.
        if (error || !fs::is_regular_file(realFile)) continue;
        const wxString name = entryNameInside(realFolder, realFile);
        if (name.empty()) {
            // The refused name is the path as given, not its resolved form.
            list.refused.push_back(wxString::FromUTF8(path.string()));
            continue;
        }
        list.files.push_back({uri, name});
    }
    return list;
}

vexa::P<vexa::IURI> writeTranslationArchive(const std::vector<CPackedFile>& files) {
    vexa::P<vexa::IURI> archive = vexa::get<vexa::ISystem>()->createTemporaryFile(vexa::String("PLV"), vexa::String(".zip"));
    auto writer = vexa::makeObject<vexa::archive::zip::CZipWriter>();
    for (const CPackedFile& file : files) {
        vexa::P<vexa::IURI> entryUri = vexa::createURIFromSchemePath(vexa::String(), vexa::fromWxString(file.entryName));
        auto entry = vexa::makeObject<vexa::archive::CArchiveFileObject>(entryUri.get(), vexa::String(), -1);
        writer->addFile(entry.get(), file.source.get());
        vexa::String text;
        logDebug("adding file '" + vexa::toWxString(file.source->toString(text)) + "'");
    }
    // The files are read and the archive is written here, after every entry has been added.
    writer->writeToURI(archive.get());
    return archive;
}

}  // namespace plv
