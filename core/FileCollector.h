// A walk through a folder that collects the files whose names match a
// wildcard mask, down to a given folder depth.
#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <memory>

namespace regex {
class IRegEx;
}

namespace plv::components {

class CFileCollector : public wxDirTraverser {
public:
    CFileCollector();
    ~CFileCollector() override;
    CFileCollector(const CFileCollector&) = delete;
    CFileCollector& operator=(const CFileCollector&) = delete;

    // Masks are separated by ";"; "*" stands for any run of characters and
    // every other character stands for itself, in any letter case. A mask
    // must match the whole file name (name and extension), so a name taken
    // from a file, brackets and dots included, matches only that name.
    void setFileMask(const wxString& mask);

    // Walks the folder, entering sub-folders down to `maxDepth` levels (0: the
    // folder itself only). -1 when the folder cannot be walked, else the
    // number of files collected so far.
    int execute(const wxString& folder, int maxDepth);

    wxArrayString getFiles() const { return files; }

    wxDirTraverseResult OnFile(const wxString& filename) override;
    wxDirTraverseResult OnDir(const wxString& dirname) override;
    // A sub-folder that cannot be opened is skipped, once.
    wxDirTraverseResult OnOpenError(const wxString& dirname) override;

    // The pattern a mask becomes; exposed for its tests.
    static std::u16string patternOfMask(const wxString& mask);

private:
    struct RegExRelease {
        void operator()(regex::IRegEx* expression) const;
    };

    wxFileName root;
    int maxDepth = 4;
    std::unique_ptr<regex::IRegEx, RegExRelease> namePattern;
    wxArrayString files;
};

}  // namespace plv::components
