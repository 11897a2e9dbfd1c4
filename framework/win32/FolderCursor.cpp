/*
 * Lists a local folder once, when the cursor is made. The names are read through a duplicate of a
 * descriptor opened on the folder, filtered with Windows-style wildcards and sorted. moveNext then
 * reads each name's facts relative to the kept descriptor and skips names whose facts cannot be
 * read. getURI resolves the current name against the folder URI. The setters act on the folder
 * path joined with the current name and first check that the cursor stands on an item. The
 * destructor closes the descriptor.
 */
#include "framework/win32/FolderCursor.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "framework/core/Errors.h"
#include "framework/core/UnicodeTables.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

namespace {

const String absent{null};

// Builds one element per character that length() counts, so the matcher compares whole characters,
// not UTF-16 units.
std::u32string codePoints(const String& value) {
    std::u32string out;
    IString::Position cursor = IString::begin;
    for (int32_t i = 0, n = value->length(); i < n; ++i) out.push_back(char32_t(value->nextChar(cursor)));
    return out;
}

}  // namespace

// Greedy matching with one backtrack point: star keeps the last "*" and resume the name position
// it began at; on a mismatch that "*" swallows one more character. For "*.txt" against "a.TXT",
// "." fails against "a", so the star takes "a", and the rest matches with case ignored. For "a?"
// against "a", the name runs out with "?" left, so the result is false.
bool CFileSystemFolderCursor::matchesPattern(const String& patternText, const String& nameText) {
    std::u32string pattern = codePoints(patternText), name = codePoints(nameText);
    size_t p = 0, n = 0, star = std::u32string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == U'?' || toLowerChar(int32_t(pattern[p])) == toLowerChar(int32_t(name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

CFileSystemFolderCursor::CFileSystemFolderCursor(IURI* folderURI, const String& pattern) {
    if (!folderURI) throw CInvalidArgError(String("folderURI"), String("CFileSystemFolderCursor"));
    // A URI without the final "/" gets one, so that item names resolve inside the folder and not
    // beside it.
    if (folderURI->isFolder())
        folder = folderURI->clone();
    else
        folder = createURIFromComponents(folderURI->getScheme(), folderURI->getPath() + u"/", folderURI->getHost(),
                                         folderURI->getPortText(), folderURI->getUserInfo(), absent, absent);
    String path;
    uriToPath(path, folderURI, false);
    base = path.toUTF8();
    // An empty path leaves no items and no descriptor, so moveNext returns false at once.
    if (base.empty()) return;
    if (base.back() != '/') base += "/";
    bool everything = pattern->isEmpty() || pattern == String(u"*") || pattern == String(u"*.*");
    // The items are listed and described through one descriptor of the
    // folder, so that the facts are those of the items listed.
    descriptor = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    // fdopendir takes ownership of the descriptor it is given and closedir closes it, so a
    // duplicate is listed and the original is kept for readAt.
    int listing = ::dup(descriptor);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0) ::close(listing);
        return;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!everything && !matchesPattern(pattern, String::fromUTF8(name))) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // A byte-wise sort of the UTF-8 names, so "B" comes before "a".
    std::sort(names.begin(), names.end());
}

CFileSystemFolderCursor::~CFileSystemFolderCursor() {
    if (descriptor >= 0) ::close(descriptor);
}

bool CFileSystemFolderCursor::moveNext() {
    // A name whose facts cannot be read is passed over, and the walk goes on to the next one.
    while (next < names.size()) {
        current = names[next++];
        DWORD error = 0;
        FileFacts found;
        // A link is an item of its own: it is never taken for the folder or
        // the file it points at.
        if (FileFacts::readAt(descriptor, current, found, error)) {
            facts = found;
            return true;
        }
    }
    // Clearing the name after the last item makes requireItem raise from here on.
    current.clear();
    facts = FileFacts();
    return false;
}

P<IFileObjectCursor> CFileSystemFolderCursor::getFolderCursor() {
    if (current.empty() || !facts.folder)
        throw CError(localize(String("vexa.win32.CFileSystemFolderCursor.notAFolder"),
                              String("The file object is not a folder.")),
                     absent);
    P<IURI> uri = getURI();
    P<IFileObjectCursor> cursor;
    // The new cursor has an empty pattern and so lists every item of the subfolder.
    return createObjectAs<CFileSystemFolderCursor>(cursor, uri.get(), String());
}

P<IURI> CFileSystemFolderCursor::getURI() {
    // A folder's name gets a final "/", so the resolved URI is itself a folder URI.
    std::string name = facts.folder && !current.empty() ? current + "/" : current;
    P<IURI> item = createURIFromSchemePath(absent, String::fromUTF8(name));
    item->resolve(folder.get());
    return item;
}

void CFileSystemFolderCursor::setCreationTime(int64_t) {
    requireItem();
    FileFacts::setCreationTime(base + current, getURI().get());
}

void CFileSystemFolderCursor::setAttributes(int32_t attributes) {
    requireItem();
    FileFacts::setAttributes(base + current, attributes, facts, getURI().get());
}

// Before the first item and after the last there is nothing to change; the
// folder itself must not be taken for an item.
void CFileSystemFolderCursor::requireItem() {
    if (current.empty()) throw CInvalidObjectStateError(String("the cursor is on no item"), this);
}

String CFileSystemFolderCursor::getTypeName() {
    return absent;
}

}  // namespace vexa::win32
