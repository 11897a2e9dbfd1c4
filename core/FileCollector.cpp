#include "core/FileCollector.h"

#include <wx/log.h>

#include "core/WxText.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/RegExp.h"
#include "framework/services/LogManager.h"

namespace plv::components {

namespace {

bool isAsciiLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

}  // namespace

void CFileCollector::RegExRelease::operator()(regex::IRegEx* expression) const {
    if (expression) expression->release();
}

CFileCollector::CFileCollector() = default;

CFileCollector::~CFileCollector() = default;

std::u16string CFileCollector::patternOfMask(const wxString& mask) {
    // File names are full of characters that mean something in a pattern
    // ("app (2).ext", "a+b.ext"): each stands for itself, so that a mask made
    // from a file name neither matches other names nor fails to compile.
    // Anchored, because "*.ext" must not take "x.ext.bak" along.
    std::u16string pattern = u"^(?:";
    for (char16_t c : core::toU16(mask)) {
        if (c == u'*')
            pattern += u".*";
        else if (c == u';')
            pattern += u'|';
        else if (c < 0x80 && !isAsciiLetterOrDigit(c))
            pattern += {u'\\', c};
        else
            pattern += c;
    }
    pattern += u")$";
    return pattern;
}

void CFileCollector::setFileMask(const wxString& mask) {
    namePattern.reset(regex::pcre::createRegEx(patternOfMask(mask), regex::options::caseless));
}

int CFileCollector::execute(const wxString& folder, int depth) {
    vexa::get<vexa::ILogManager>()->info(vexa::String("plv"), vexa::String("CFileCollector::execute"));
    root = wxFileName(folder);
    maxDepth = depth;
    // A folder that cannot be opened is answered with -1 or skipped, never
    // with a message of the toolkit's.
    wxLogNull quiet;
    wxDir dir;
    if (!wxDir::Exists(folder) || !dir.Open(folder)) return -1;
    if (dir.Traverse(*this, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN) == static_cast<size_t>(-1))
        return -1;
    return static_cast<int>(files.size());
}

wxDirTraverseResult CFileCollector::OnFile(const wxString& filename) {
    if (!namePattern) {
        files.push_back(filename);
        return wxDIR_CONTINUE;
    }
    // A mask that did not compile matches nothing.
    if (namePattern->getError() == 0 && namePattern->match(core::toU16(wxFileName(filename).GetFullName())))
        files.push_back(filename);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult CFileCollector::OnDir(const wxString& dirname) {
    wxFileName relative = wxFileName::DirName(dirname);
    if (!relative.MakeRelativeTo(root.GetFullPath())) return wxDIR_CONTINUE;
    return static_cast<int>(relative.GetDirCount()) <= maxDepth ? wxDIR_CONTINUE : wxDIR_IGNORE;
}

wxDirTraverseResult CFileCollector::OnOpenError(const wxString&) {
    return wxDIR_IGNORE;
}

}  // namespace plv::components
