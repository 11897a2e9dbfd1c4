/*
 * Answers file-type questions from the system's shell associations and keeps every answer.
 * getFileTypeByExtension first builds a type from the association texts (friendly name, program,
 * program name, default icon). When the association has no friendly name, it falls back to
 * SHGetFileInfoW for a type name and a system icon index. getFileType sends folders and names
 * whose extension starts with ".exe" or ".lnk" to a per-path shell query and every other URI to
 * the extension look-up; both store their results, misses included, in the one cache map.
 * forEachFileType builds the full list once, appending one group per perceived kind after the
 * extensions, and later walks replay that list.
 */
#include "framework/win32/FileTypes.h"

#include <algorithm>
#include <string>

#include "framework/core/Errors.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/Icons.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

namespace {

// A null String, passed where a text or URI component is absent; it differs from the empty
// String().
const String absent{null};

// One query of the association's texts; null when it has none.
String associationText(ASSOCF flags, ASSOCSTR what, const String& extension) {
    std::u16string association = extension.toU16();
    // 1024 UTF-16 units; the size goes in as the buffer's capacity and comes back from the query.
    std::u16string buffer(1024, u'\0');
    DWORD size = DWORD(buffer.size());
    // Any result other than S_OK gives null, which callers use to tell "no association" from an
    // empty text.
    if (plv::winapi::queryAssociationString(flags, what, association.c_str(), buffer.data(), &size) != S_OK)
        return absent;
    // Read up to the first NUL, so the unused zeros of the buffer are dropped.
    return String::fromWCharText(buffer.c_str());
}

String typeName(const SHFILEINFOW& info) {
    return String::fromWCharText(info.szTypeName);
}

// Only these six perceived kinds have a label; any other gives an empty String.
String groupLabel(int32_t perceivedType) {
    switch (perceivedType) {
        case PERCEIVED_TYPE_TEXT:
            return localize(String("vexa.CFileTypesManager.TextFiles"), String("Text Files"));
        case PERCEIVED_TYPE_IMAGE:
            return localize(String("vexa.CFileTypesManager.ImageFiles"), String("Image Files"));
        case PERCEIVED_TYPE_AUDIO:
            return localize(String("vexa.CFileTypesManager.AudioFiles"), String("Audio Files"));
        case PERCEIVED_TYPE_VIDEO:
            return localize(String("vexa.CFileTypesManager.VideoFiles"), String("Video Files"));
        case PERCEIVED_TYPE_COMPRESSED:
            return localize(String("vexa.CFileTypesManager.CompressedFiles"), String("Compressed Files"));
        case PERCEIVED_TYPE_SYSTEM:
            return localize(String("vexa.CFileTypesManager.SystemFiles"), String("System Files"));
        default:
            return String();
    }
}

// SHGFI_USEFILEATTRIBUTES lets the shell answer from the name and the given attributes without
// touching a file; SHGFI_SYSICONINDEX asks for the index into the system image list.
constexpr UINT typeQuery = SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON;

}  // namespace

// ---- file types ------------------------------------------------------------------------

CFileType::CFileType() : extensions(makeObject<CArray>(10)) {}

CFileType::CFileType(const SHFILEINFOW& info) : CFileType() {
    name = typeName(info);
    iconIndex = info.iIcon;
}

// An image index, when one is set, wins over any icon URI.
P<IURI> CFileType::getIconURI() {
    if (iconIndex >= 0) return createSystemIconURI(iconIndex);
    return iconURI;
}

P<IEnum> CFileType::getExtensions() {
    return arrayToEnum(extensions);
}

void CFileType::setIconURI(IURI* uri) {
    iconURI = uri ? uri->clone() : nullptr;
}

void CFileType::setName(const String& text) {
    name = text;
}

void CFileType::setPerceivedType(int32_t type) {
    perceivedType = type;
}

void CFileType::addExtension(const String& extension) {
    extensions->add(extension.get());
}

void CFileType::setApplicationURI(IURI* uri) {
    applicationURI = uri ? uri->clone() : nullptr;
}

// ---- the manager -----------------------------------------------------------------------

P<IFileType> CFileTypesManager::getFileTypeByExtension(const String& extension) {
    // The lower-cased key lets ".TXT" and ".txt" share one entry.
    const std::u16string key = extension.toLowerCase().toU16();
    // A cached null is returned as well, so an extension that was not found is never asked again.
    if (auto cached = cache.find(key); cached != cache.end()) return P<IFileType>(cached->second);

    // ASSOCF_INIT_DEFAULTTOSTAR lets the query fall back to the "*" key when the extension has no
    // association of its own.
    String name = associationText(ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_FRIENDLYDOCNAME, extension);
    // A null name means the association query failed, and the shell query below takes over.
    if (!name->isNull()) {
        P<IURI> applicationURI;
        String program = associationText(0, ASSOCSTR_EXECUTABLE, extension);
        // A program path that pathToUri rejects leaves the type without an application URI instead
        // of failing the look-up.
        if (!program->isNull()) try {
                pathToUri(applicationURI, program);
            } catch (const CException&) {
                applicationURI = nullptr;
            }
        String applicationName = associationText(0, ASSOCSTR_FRIENDLYAPPNAME, extension);
        String location;
        // Programs take their icon path from the icon factory's stock icon 2 rather than from the
        // association.
        if (extension.toLowerCase() == String(u".exe")) {
            location = get<IIconFactory>()->getStockIconURI(2)->getPath();
        } else {
            location = associationText(ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_DEFAULTICON,
                                       extension);
            // Default-icon texts often quote the path.
            if (!location->isNull()) location = location.replaceAll(u"\"", u"").replaceAll(u"'", u"");
        }
        // A name or icon location that is present but empty is cached as a miss; the shell query
        // is not tried.
        if (name->isEmpty() || location->isEmpty()) {
            cache[key] = nullptr;
            return nullptr;
        }

        P<CFileType> type = makeObject<CFileType>();
        type->addExtension(extension);
        type->setName(name);
        // A null program name is stored as the empty String.
        type->setApplicationName(applicationName->isNull() ? String() : applicationName);
        if (applicationURI) type->setApplicationURI(applicationURI.get());
        P<IURI> file;
        pathToUri(file, location);
        // Only the icon file's path goes into the "winresicon" URI; every other component is null.
        P<IURI> icon = createURIFromComponents(String(u"winresicon"), file->getPath(), absent, absent, absent, absent,
                                               absent);
        type->setIconURI(icon.get());
        cache[key] = type;
        return P<IFileType>(type);
    }

    std::u16string pattern = key;
    // ".txt" becomes the pattern "*.txt"; a key that already starts with "*" is kept, and an empty
    // key becomes "*".
    if (pattern.empty() || pattern[0] != u'*') pattern.insert(0, 1, u'*');
    SHFILEINFOW info{};
    // An icon index of 0 or below counts as an unknown type, just as a failed query does.
    if (SHGetFileInfoW(pattern.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, typeQuery) == 0 || info.iIcon <= 0) {
        // A file list asks for every file: an unknown extension is asked once.
        cache[key] = nullptr;
        return nullptr;
    }
    P<CFileType> type = makeObject<CFileType>(info);
    type->addExtension(extension);
    cache[key] = type;
    return P<IFileType>(type);
}

P<IFileType> CFileTypesManager::getFileType(IURI* uri) {
    if (!uri) return nullptr;
    String extension = uri->getExtension();
    // A URI without an extension is treated as having the empty extension, so the tests below need
    // no null check.
    extension = extension->isNull() ? String() : extension.toLowerCase();
    const bool folder = uri->isFolder();
    // The tests use startsWith, so an extension such as ".exe1" also takes the per-file route.
    if (!folder && !extension->startsWith(u".exe") && !extension->startsWith(u".lnk"))
        return getFileTypeByExtension(extension);

    // Folders, programs and shortcuts each have a type of their own.
    String path;
    uriToPath(path, uri, false);
    // Per-file entries share the cache with extension entries, keyed by the lower-cased path.
    const std::u16string key = path.toLowerCase().toU16();
    if (auto cached = cache.find(key); cached != cache.end()) return P<IFileType>(cached->second);
    SHFILEINFOW info{};
    // With SHGFI_USEFILEATTRIBUTES, the attribute passed here decides whether the shell answers as
    // for a folder or as for a file.
    if (SHGetFileInfoW(path.toU16().c_str(), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, &info,
                       sizeof info, typeQuery) == 0) {
        // An empty path is never cached, so it is queried again on every call.
        if (!key.empty()) cache[key] = nullptr;
        return nullptr;
    }
    P<CFileType> type = makeObject<CFileType>();
    // For a folder the extension added may be the empty String.
    type->addExtension(extension);
    type->setName(typeName(info));
    type->setIconIndex(info.iIcon);
    if (!key.empty()) cache[key] = type;
    return P<IFileType>(type);
}

bool CFileTypesManager::forEachFileType(IFileTypeVisitor* visitor, int32_t value) {
    // Until one walk has run to its end, each walk reloads the list from scratch.
    if (!loaded) return load(visitor, value);
    if (!visitor) return true;
    for (const P<CFileType>& type : all)
        if (!visitor->visit(type.get(), value)) return false;
    return true;
}

bool CFileTypesManager::load(IFileTypeVisitor* visitor, int32_t value) {
    // Cleared so that a reload after an early stop does not duplicate types.
    all.clear();
    perceivedIndex.clear();
    // The system keeps its extensions as keys of HKEY_CLASSES_ROOT; where
    // that has none, the desktop's MIME database names them.
    WCHAR name[512];
    DWORD length = 512;
    // Probing index 0 decides the source once for the whole walk.
    const bool fromRegistry =
        RegEnumKeyExW(HKEY_CLASSES_ROOT, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    for (DWORD index = 0;; ++index) {
        length = 512;
        LSTATUS status = fromRegistry
                             ? RegEnumKeyExW(HKEY_CLASSES_ROOT, index, name, &length, nullptr, nullptr, nullptr, nullptr)
                             : plv::winapi::enumFileTypeExtensions(index, name, &length);
        if (status != ERROR_SUCCESS) break;
        // Names shorter than two characters cannot be an extension such as ".a" and are skipped.
        if (length < 2) continue;
        // Extension keys come first in the registry's order.
        if (name[0] != u'.') break;
        SHFILEINFOW info{};
        // The result is not checked: a failed query leaves a zeroed record, which gives an empty
        // name and icon index 0.
        SHGetFileInfoW(name, FILE_ATTRIBUTE_NORMAL, &info, sizeof info, typeQuery);
        P<CFileType> type = makeObject<CFileType>(info);
        type->addExtension(String::fromWCharText(name));
        PERCEIVED perceived = 0;
        PERCEIVEDFLAG flags = 0;
        if (AssocGetPerceivedType(name, &perceived, &flags, nullptr) == S_OK) {
            type->setPerceivedType(perceived);
            // Recorded before the push_back below, so all.size() is the position this type is
            // about to take.
            perceivedIndex[perceived].push_back(all.size());
        }
        all.push_back(type);
        // A visitor that stops the walk returns false before any group is made and leaves loaded
        // false.
        if (visitor && !visitor->visit(type.get(), value)) return false;
    }
    for (int32_t perceived : {PERCEIVED_TYPE_IMAGE, PERCEIVED_TYPE_AUDIO, PERCEIVED_TYPE_VIDEO, PERCEIVED_TYPE_TEXT,
                              PERCEIVED_TYPE_COMPRESSED, PERCEIVED_TYPE_SYSTEM})
        addGroup(perceived, visitor, value);
    loaded = true;
    return true;
}

void CFileTypesManager::addGroup(int32_t perceivedType, IFileTypeVisitor* visitor, int32_t value) {
    // A group carries the extensions of every member of its perceived kind, in the order they were
    // listed.
    P<CFileType> group = makeObject<CFileType>();
    group->setName(groupLabel(perceivedType));
    group->setPerceivedType(perceivedType);
    group->setGroup(true);
    for (size_t position : perceivedIndex[perceivedType]) {
        CFileType* member = all[position].get();
        // The first member with a positive icon index gives the group its icon; the default of -1
        // counts as none.
        if (group->getIconIndex() <= 0) group->setIconIndex(member->getIconIndex());
        P<IEnum> extensions = member->getExtensions();
        while (extensions->hasMoreElements()) group->addExtension(String(nextString(extensions.get())));
    }
    // A perceived kind with no members adds no group to the list.
    if (group->getExtensionCount() == 0) return;
    all.push_back(group);
    // A group's answer does not end the walk: every group is made.
    if (visitor) visitor->visit(group.get(), value);
}

}  // namespace vexa::win32

namespace vexa {

// Registers this class as the platform's file-types manager.
P<IFileTypesManager>& Creator<IFileTypesManager>::create(P<IFileTypesManager>& out) {
    return createObjectAs<win32::CFileTypesManager>(out);
}

}  // namespace vexa
