// A text file as an ordered list of lines, read in one of five encodings and
// written as UTF-16 little-endian by every writer of the program.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "framework/core/Object.h"
#include "framework/services/Stream.h"

namespace plv::components {

class CTextFile : public vexa::CObject {
public:
    // The encoding codes callers pass to load and save.
    enum : int32_t {
        // Reading: a byte-order mark (UTF-8, UTF-16 or UTF-32, either byte
        // order) decides, else UTF-8; a file that does not decode so is read
        // as ISO-8859-1. Writing: UTF-8 with its mark.
        encodingAuto = 0,
        encodingLatin1 = 1,
        encodingUTF8 = 2,
        encodingUTF16BigEndian = 3,
        encodingUTF16LittleEndian = 4,
    };

    // Appends the file's lines, each without its line break (CR LF, LF or a
    // lone CR). False, with nothing added, when the file cannot be opened or
    // read, is too large, or does not decode in the encoding.
    bool load(const wxString& path, int32_t encoding);
    bool load(const wxFileName& name, int32_t encoding);
    bool load(vexa::IInStream* stream, int32_t encoding);
    // How many characters the last load read as U+FFFD because the bytes
    // held none there (a UTF-16 surrogate without its partner, a last byte
    // without its partner): the text is kept whole, and a caller that opens
    // the file for editing can tell the translator what was replaced. 0
    // after a load that failed.
    int32_t getReplacedCount() const { return int32_t(replaced); }

    // Replaces the file with the lines, each followed by CR LF; the Unicode
    // encodings begin with their byte-order mark. The file is replaced only
    // once everything is written; any failure leaves it as it was and raises
    // the framework's error, and so does text that ISO-8859-1 cannot hold.
    void save(const wxString& path, int32_t encoding);
    void save(const wxFileName& name, int32_t encoding);
    void save(vexa::IOutStream& stream, int32_t encoding);

    void addLine(const wxString& line);
    int32_t getLineCount();
    // An index outside 0 to getLineCount() - 1 raises vexa::CInvalidArgError.
    wxString getLine(int32_t index);
    // Ascending by UTF-16 code units: case-sensitive, independent of the locale.
    void sortLines();

private:
    std::vector<wxString> lines;
    size_t replaced = 0;
};

}  // namespace plv::components
