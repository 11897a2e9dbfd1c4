// Reading the text language files of the vendor's text formats (Marbolt,
// Kivra, CSV exports): the whole file at once, in the encoding its bytes
// show, with a load error that says why; and a file found by a name the
// program builds, as the Windows file system would find it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "formats/core/ProjectExceptions.h"
#include "framework/core/String.h"
#include "framework/services/URI.h"

namespace plv::components {
class CIniFile;
class CTextFile;
}

namespace plv::formats {

// The bytes of the file. Raises CExceptionErrorLoadingFile naming the file,
// its message followed by the reason.
std::string readLanguageFile(vexa::IURI* uri);

// How the bytes are read: the text-file encoding code and the number of
// bytes of a byte-order mark to skip first. A mark decides, and a file with
// one that does not decode in its encoding is damaged (never read in
// another); a file without one that holds zero bytes is UTF-16 without its
// mark, in the byte order the zero bytes show; any other is read
// automatically (UTF-8, else ISO-8859-1).
struct LanguageFileEncoding {
    int32_t code;
    size_t skip;
};
LanguageFileEncoding encodingOfLanguageFile(const std::string& bytes);

// The lines of the bytes, read as encodingOfLanguageFile says. Raises
// CExceptionErrorLoadingFile for the URI when they do not decode.
vexa::P<components::CTextFile> decodeLanguageFile(vexa::IURI* uri, const std::string& bytes);

// The INI model of the bytes in the encoding their content shows. Raises
// CExceptionErrorLoadingFile for the URI when they do not decode.
vexa::P<components::CIniFile> parseLanguageFile(vexa::IURI* uri, const std::string& bytes);

// Whether the bytes hold anything but blanks, line breaks, zero bytes and
// byte-order marks: a file that does, yet yields nothing a format reads, is
// no file of that format.
bool holdsText(const std::string& bytes);

// The load error of a file, its message followed by the reason.
class CLanguageFileLoadError : public core::CExceptionErrorLoadingFile {
public:
    CLanguageFileLoadError(vexa::IURI* uri, const vexa::String& reason);
    CLanguageFileLoadError(const CLanguageFileLoadError& other);
    VEXA_EXCEPTION_CLONE(CLanguageFileLoadError)
};

// Throws CLanguageFileLoadError.
[[noreturn]] void raiseLoadError(vexa::IURI* uri, const vexa::String& reason);

// The path itself when a file exists there, else the one file of the same
// folder whose name equals the path's name ignoring letter case (the first
// in name order when there are several); empty when there is none. Files
// whose names the program builds (the English file of a set, "index.txt")
// are found so whatever case their writer gave them.
std::u16string findFileIgnoringCase(const std::u16string& path);

// Whether two paths name one file (the same file reached by two names
// included); false when either does not exist.
bool isSameFile(const std::u16string& a, const std::u16string& b);

// UTF-16 text as the toolkit's string and back, directly: the readers and
// writers convert every text of a file, and the way through the framework's
// strings costs several copies each. Surrogate pairs become one character
// and back; a lone surrogate is carried over as it is.
wxString wxOfU16(std::u16string_view text);
std::u16string u16OfWx(const wxString& text);

// A "file" URI of a local path.
vexa::P<vexa::IURI> uriOfLocalPath(const std::u16string& path);

}  // namespace plv::formats
