// Packing a product's translation files for sending: only files that really
// lie inside the product's folder, under names relative to it, into a new
// private temporary archive.
#pragma once

#include <filesystem>
#include <vector>

#include <wx/string.h>

#include "framework/services/URI.h"

namespace plv {

struct CPackedFile {
    vexa::P<vexa::IURI> source;
    // Relative to the product's folder, with "/" between folders.
    wxString entryName;
};

struct CPackingList {
    std::vector<CPackedFile> files;
    // Files that exist but lie outside the folder (also through a link):
    // they are never sent.
    std::vector<wxString> refused;
};

// The existing files of the list whose real path (links resolved) lies
// inside the real path of the folder. Missing files are left out silently.
CPackingList selectFilesInFolder(const std::filesystem::path& folder, const std::vector<vexa::P<vexa::IURI>>& files);

// Writes the files into a new temporary archive "PLV????????.zip", created
// exclusively and readable by the user alone; it is deleted when the program
// ends. Errors of reading or writing are raised.
vexa::P<vexa::IURI> writeTranslationArchive(const std::vector<CPackedFile>& files);

}  // namespace plv
