// File types from the shared MIME database: the globs that give a name its
// type, the types' English comments, icons, parents and aliases.

#include <dirent.h>
#include <fnmatch.h>
#include <gio/gio.h>
#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

namespace {

// Every folder gets this type whatever its name; "Directory" and "Folder" associations map to it,
// and it is the one type perceived as a folder.
constexpr const char* folderType = "inode/directory";

// Folds only A to Z, byte by byte, so UTF-8 sequences pass unchanged; the folded glob tables are
// keyed with this same function, so lookups and keys agree.
std::string lowerASCII(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Only ASCII letters are folded: "FOLDER" equals "Folder", but other letters must match exactly.
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? char16_t(a[i] - u'A' + u'a') : a[i];
        char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? char16_t(b[i] - u'A' + u'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The XDG data folders, the user's first.
std::vector<std::string> dataFolders() {
    // The order is the rank: readDatabase reads the folders in it and most tables keep the first
    // value stated. Example: XDG_DATA_HOME unset, HOME "/home/a" and XDG_DATA_DIRS unset give
    // /home/a/.local/share, /usr/local/share, /usr/share.
    std::vector<std::string> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && home[0] == '/')
        folders.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); user && user[0] == '/')
        folders.push_back(std::string(user) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && dirs[0] ? dirs : "/usr/local/share:/usr/share";
    // When no ':' is left, min clamps end to the size and at becomes size + 1, ending the loop.
    // Example: "/a::b:/c" yields "/a" and "/c", the empty entry and the relative "b" being
    // skipped.
    for (size_t at = 0; at <= list.size();) {
        size_t end = std::min(list.find(':', at), list.size());
        // Relative entries are to be ignored.
        if (end > at && list[at] == '/') folders.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return folders;
}

// weight and type come from a globs2 line; length is the length of the glob text, '*' included,
// and breaks ties between equal weights.
struct Glob {
    int weight = 0;
    std::string type;
    size_t length = 0;
};

// The database as the folders held it when it was read.
struct MimeDatabase {
    // Literal names and "*" + literal suffixes, keyed by the exact text for
    // case-sensitive globs and by the lower-case text for the others.
    std::unordered_map<std::string, std::vector<Glob>> exactNames, foldedNames, exactSuffixes, foldedSuffixes;
    // Globs with wildcards beyond one leading '*', tried one by one with fnmatch.
    struct Pattern {
        Glob glob;
        std::string pattern;
        bool caseSensitive = false;
    };
    std::vector<Pattern> patterns;
    // Alias to type, the first folder to name an alias keeping it.
    std::map<std::string, std::string> aliases;
    // A type's direct parents from every folder, without duplicates; they may be aliases, which
    // isA resolves.
    std::map<std::string, std::vector<std::string>> parents;
    std::map<std::string, std::string> icons, genericIcons, comments;
    // Lower-case one-dot suffixes such as ".txt", sorted and without duplicates once reading ends;
    // enumFileTypeExtensions counts through them in this order.
    std::vector<std::string> extensions;

    // One step only: the type an alias names is not looked up again.
    std::string canonical(const std::string& type) const {
        auto found = aliases.find(type);
        return found == aliases.end() ? type : found->second;
    }

    std::string typeOf(const std::string& name) const;
    bool isA(const std::string& type, const std::string& ancestor) const;
    PERCEIVED perceivedTypeOf(const std::string& type) const;
    // With no icons entry the name is the type with '/' turned into '-', so "text/html" gives
    // "text-html".
    std::string iconOf(const std::string& type) const {
        auto found = icons.find(type);
        if (found != icons.end()) return found->second;
        std::string icon = type;
        std::replace(icon.begin(), icon.end(), '/', '-');
        return icon;
    }
    // The default is the media part plus "-x-generic", so "audio/ogg" gives "audio-x-generic"; a
    // type without '/' keeps its whole text, since find gives npos.
    std::string genericIconOf(const std::string& type) const {
        auto found = genericIcons.find(type);
        if (found != genericIcons.end()) return found->second;
        return type.substr(0, type.find('/')) + "-x-generic";
    }
};

// Of the globs that match, the heaviest wins, then the longest; a literal
// name beats every pattern.
std::string MimeDatabase::typeOf(const std::string& name) const {
    // Case-insensitive tables are looked up with the folded name, case-sensitive ones with the
    // name as given.
    const std::string folded = lowerASCII(name);
    const Glob* best = nullptr;
    // A glob replaces best only when strictly heavier, or as heavy and strictly longer, so on a
    // full tie the first one considered stays.
    auto consider = [&](const std::unordered_map<std::string, std::vector<Glob>>& table, const std::string& key) {
        auto found = table.find(key);
        if (found == table.end()) return;
        for (const Glob& glob : found->second)
            if (!best || glob.weight > best->weight || (glob.weight == best->weight && glob.length > best->length))
                best = &glob;
    };
    consider(exactNames, name);
    consider(foldedNames, folded);
    // A literal name returns here, before any suffix or pattern is tried, whatever their weights.
    if (best) return best->type;
    // Every tail of the name is tried in both suffix tables. Example "a.tar.gz": tails "a.tar.gz",
    // ".tar.gz", ... ".gz"; "*.tar.gz" (length 8) beats "*.gz" (length 4) at the same weight.
    for (size_t at = 0; at < name.size(); ++at) {
        consider(exactSuffixes, name.substr(at));
        consider(foldedSuffixes, folded.substr(at));
    }
    for (const Pattern& pattern : patterns) {
        // A pattern that could not win by weight, then by length, is not matched at all.
        if (best && (pattern.glob.weight < best->weight ||
                     (pattern.glob.weight == best->weight && pattern.glob.length <= best->length)))
            continue;
        if (::fnmatch(pattern.pattern.c_str(), name.c_str(), pattern.caseSensitive ? 0 : FNM_CASEFOLD) == 0)
            best = &pattern.glob;
    }
    // An empty string means no glob matched; every caller here takes it as no type.
    return best ? best->type : std::string();
}

// Depth-first walk over parents with the type itself counted; seen stops cycles in the subclass
// data. The ancestor is compared as written, without alias lookup.
bool MimeDatabase::isA(const std::string& type, const std::string& ancestor) const {
    std::vector<std::string> open{canonical(type)};
    std::set<std::string> seen;
    while (!open.empty()) {
        std::string next = open.back();
        open.pop_back();
        if (next == ancestor) return true;
        if (!seen.insert(next).second) continue;
        auto found = parents.find(next);
        if (found == parents.end()) continue;
        for (const std::string& parent : found->second) open.push_back(canonical(parent));
    }
    return false;
}

// Tests run in a fixed order and the first hit wins: folder, media part, generic icon, the three
// system ancestors, the executable icon, then descent from text/plain.
PERCEIVED MimeDatabase::perceivedTypeOf(const std::string& type) const {
    if (type == folderType) return PERCEIVED_TYPE_FOLDER;
    const std::string media = type.substr(0, type.find('/'));
    if (media == "text") return PERCEIVED_TYPE_TEXT;
    if (media == "image") return PERCEIVED_TYPE_IMAGE;
    if (media == "audio") return PERCEIVED_TYPE_AUDIO;
    if (media == "video") return PERCEIVED_TYPE_VIDEO;
    const std::string generic = genericIconOf(type);
    if (generic == "package-x-generic") return PERCEIVED_TYPE_COMPRESSED;
    if (generic == "x-office-document" || generic == "x-office-spreadsheet" || generic == "x-office-presentation" ||
        generic == "x-office-drawing")
        return PERCEIVED_TYPE_DOCUMENT;
    // These ancestors are tested before the executable icon, so a type matching both counts as
    // system.
    for (const char* system : {"application/x-sharedlib", "application/x-object", "application/x-core"})
        if (isA(type, system)) return PERCEIVED_TYPE_SYSTEM;
    if (generic == "application-x-executable") return PERCEIVED_TYPE_APPLICATION;
    if (isA(type, "text/plain")) return PERCEIVED_TYPE_TEXT;
    return PERCEIVED_TYPE_UNSPECIFIED;
}

// Only '*', '?' and '[' make a glob a pattern; any other text is literal.
bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?[") != std::string::npos;
}

// "weight:type:glob[:flags]" lines. A type listed with "__NOGLOBS__" drops
// the globs that folders of lower rank give it.
void readGlobs(const std::string& folder, std::set<std::string>& noGlobs, MimeDatabase& db) {
    // A missing file leaves the stream failed, so the folder adds no globs.
    std::ifstream in(folder + "/mime/globs2");
    // Drops are merged only after the whole file, so __NOGLOBS__ removes globs of lower-ranked
    // folders but none of this folder's own, wherever they stand in the file.
    std::set<std::string> dropped;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        size_t first = line.find(':');
        // Example "50:text/plain:*.txt": first is 2, second 13, atoi stops at ':' giving weight
        // 50, type "text/plain", glob "*.txt".
        size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        Glob glob;
        glob.weight = std::atoi(line.c_str());
        glob.type = line.substr(first + 1, second - first - 1);
        std::string pattern = line.substr(second + 1);
        size_t flagsAt = pattern.find(':');
        // Flags follow a third ':'; "cs" anywhere after it makes the glob case-sensitive, as in
        // "50:text/x-c:*.C:cs".
        const bool caseSensitive =
            flagsAt != std::string::npos && pattern.find("cs", flagsAt) != std::string::npos;
        pattern = pattern.substr(0, flagsAt);
        if (pattern == "__NOGLOBS__") {
            dropped.insert(glob.type);
            continue;
        }
        // A type dropped by a higher-ranked folder takes no globs from this one.
        if (pattern.empty() || glob.type.empty() || noGlobs.count(glob.type)) continue;
        glob.length = pattern.size();
        // Literal whole names go to the name tables, folded unless case-sensitive.
        if (!hasWildcard(pattern)) {
            (caseSensitive ? db.exactNames[pattern] : db.foldedNames[lowerASCII(pattern)]).push_back(glob);
        } else if (pattern[0] == '*' && !hasWildcard(pattern.substr(1))) {
            // A '*' followed by literal text goes to the suffix tables keyed by that text.
            std::string suffix = pattern.substr(1);
            (caseSensitive ? db.exactSuffixes[suffix] : db.foldedSuffixes[lowerASCII(suffix)]).push_back(glob);
            // Only a suffix with exactly one leading dot becomes an extension: ".txt" does,
            // ".tar.gz" and "~" do not.
            if (suffix.size() > 1 && suffix[0] == '.' && suffix.find('.', 1) == std::string::npos)
                db.extensions.push_back(lowerASCII(suffix));
        } else {
            // Everything else, such as "README*" or "*.[ch]", is kept for fnmatch.
            db.patterns.push_back({glob, pattern, caseSensitive});
        }
    }
    noGlobs.insert(dropped.begin(), dropped.end());
}

// "key<separator>value" lines; a folder of higher rank has its say first.
template <class Store>
void readPairs(const std::string& file, char separator, Store store) {
    // Only the first separator splits, so "a b c" gives key "a" and value "b c"; lines with the
    // separator first or last are skipped.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find(separator);
        if (line.empty() || line[0] == '#' || at == std::string::npos || at == 0 || at + 1 >= line.size()) continue;
        store(line.substr(0, at), line.substr(at + 1));
    }
}

// The comments without a language of the packages' <mime-type> elements.
struct CommentReader {
    // Shared by every package read; emplace keeps the first comment a type gets.
    std::map<std::string, std::string>* comments;
    // The stack of open elements, so that a comment counts only as a direct child of mime-type.
    std::vector<std::string> elements;
    std::string type;
    std::string text;
    bool collecting = false;

    static void start(GMarkupParseContext*, const char* element, const char** names, const char** values,
                      void* data, GError**) {
        auto* self = static_cast<CommentReader*>(data);
        const std::string name = element;
        if (name == "mime-type") {
            self->type.clear();
            for (int i = 0; names[i]; ++i)
                if (std::string(names[i]) == "type") self->type = values[i];
        } else if (name == "comment" && !self->elements.empty() && self->elements.back() == "mime-type") {
            bool language = false;
            for (int i = 0; names[i]; ++i)
                if (std::string(names[i]) == "xml:lang") language = true;
            // Only a comment without xml:lang inside a mime-type that has a type attribute is
            // collected.
            self->collecting = !language && !self->type.empty();
            self->text.clear();
        }
        // Pushed after the checks, so back() still named the parent while checking.
        self->elements.push_back(name);
    }
    static void end(GMarkupParseContext*, const char* element, void* data, GError**) {
        auto* self = static_cast<CommentReader*>(data);
        if (self->collecting && std::string(element) == "comment") {
            self->comments->emplace(self->type, self->text);
            self->collecting = false;
        }
        if (!self->elements.empty()) self->elements.pop_back();
    }
    static void characters(GMarkupParseContext*, const char* text, gsize length, void* data, GError**) {
        auto* self = static_cast<CommentReader*>(data);
        // GMarkup may deliver one element's text in several pieces; they are appended.
        if (self->collecting) self->text.append(text, length);
    }
};

void readComments(const std::string& folder, MimeDatabase& db) {
    std::vector<std::string> files;
    // A folder without packages gives no files.
    if (DIR* dir = ::opendir((folder + "/mime/packages").c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) files.push_back(name);
        }
        ::closedir(dir);
    }
    // Sorted so that the package read first, whose comment then wins, is chosen by name and not by
    // directory order.
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
        std::ifstream in(folder + "/mime/packages/" + name, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        // A fresh reader per file, so a damaged file's open elements do not carry into the next.
        CommentReader reader{&db.comments, {}, {}, {}, false};
        GMarkupParser parser{&CommentReader::start, &CommentReader::end, &CommentReader::characters, nullptr,
                             nullptr};
        GMarkupParseContext* context = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &reader, nullptr);
        // A damaged package keeps the comments read before the damage.
        g_markup_parse_context_parse(context, content.data(), gssize(content.size()), nullptr);
        // Errors of a truncated document are ignored, like those of parse above.
        g_markup_parse_context_end_parse(context, nullptr);
        g_markup_parse_context_free(context);
    }
}

// Built once from every folder in rank order, then shared as const by all readers.
std::shared_ptr<const MimeDatabase> readDatabase() {
    auto db = std::make_shared<MimeDatabase>();
    std::set<std::string> noGlobs;
    for (const std::string& folder : dataFolders()) {
        readGlobs(folder, noGlobs, *db);
        readPairs(folder + "/mime/aliases", ' ', [&](std::string alias, std::string type) {
            db->aliases.emplace(std::move(alias), std::move(type));
        });
        readPairs(folder + "/mime/subclasses", ' ', [&](std::string type, std::string parent) {
            auto& list = db->parents[type];
            // Unlike the other tables, every folder adds its parents here.
            if (std::find(list.begin(), list.end(), parent) == list.end()) list.push_back(std::move(parent));
        });
        readPairs(folder + "/mime/icons", ':',
                  [&](std::string type, std::string icon) { db->icons.emplace(std::move(type), std::move(icon)); });
        readPairs(folder + "/mime/generic-icons", ':', [&](std::string type, std::string icon) {
            db->genericIcons.emplace(std::move(type), std::move(icon));
        });
        readComments(folder, *db);
    }
    // Several folders and globs list the same extension; sorting then unique leaves each once.
    std::sort(db->extensions.begin(), db->extensions.end());
    db->extensions.erase(std::unique(db->extensions.begin(), db->extensions.end()), db->extensions.end());
    return db;
}

// The lock guards only reading and swapping the pointer; each caller keeps its own shared_ptr, so
// a reset does not free a database still in use.
std::mutex databaseMutex;
std::shared_ptr<const MimeDatabase> loadedDatabase;

std::shared_ptr<const MimeDatabase> database() {
    std::lock_guard<std::mutex> lock(databaseMutex);
    // The first caller reads the whole database while others wait on the lock.
    if (!loadedDatabase) loadedDatabase = readDatabase();
    return loadedDatabase;
}

// The MIME type an association names: an extension with its dot, or the
// class of folders.
std::string typeOfAssociation(const MimeDatabase& db, std::u16string_view association) {
    // Example ".TXT": no literal name matches, the suffix pass tries ".TXT" exactly and ".txt"
    // folded, and "*.txt" gives its type.
    if (equalsIgnoringCase(association, u"Directory") || equalsIgnoringCase(association, u"Folder"))
        return folderType;
    // Rejects text without a leading dot, a lone ".", or any '/'.
    if (association.size() < 2 || association[0] != u'.' || association.find(u'/') != std::u16string_view::npos)
        return {};
    return db.canonical(db.typeOf(utf8Of(association)));
}

std::string defaultApplicationName(const std::string& type) {
    // GIO's default application for the type; FALSE does not require URI support.
    GAppInfo* application = g_app_info_get_default_for_type(type.c_str(), FALSE);
    if (!application) return {};
    const char* name = g_app_info_get_name(application);
    std::string text = name ? name : "";
    // The name belongs to the application object, so it is copied before the unref.
    g_object_unref(application);
    return text;
}

// *size holds the buffer's capacity on entry and the UTF-16 units needed, terminator included, on
// return. Example "Text": *size becomes 5; with a capacity of 4 the answer is E_POINTER.
HRESULT copyOut(const std::u16string& text, LPWSTR out, DWORD* size) {
    const DWORD available = *size;
    *size = DWORD(text.size() + 1);
    if (!out || available < text.size() + 1) return E_POINTER;
    text.copy(out, text.size());
    out[text.size()] = u'\0';
    return S_OK;
}

}  // namespace

namespace plv::winapi {

// A folder skips the name lookup; facts may be null to ask only whether a type exists.
bool lookupFileType(std::u16string_view fileName, bool folder, FileTypeFacts* facts) {
    std::shared_ptr<const MimeDatabase> db = database();
    std::string type = folder ? std::string(folderType) : db->canonical(db->typeOf(utf8Of(fileName)));
    if (type.empty()) return false;
    if (facts) {
        facts->mimeType = type;
        auto comment = db->comments.find(type);
        facts->name = comment == db->comments.end() ? std::u16string() : utf16Of(comment->second);
        facts->iconName = db->iconOf(type);
        // Folders get "folder" rather than the default "inode-x-generic".
        facts->genericIconName = folder ? std::string("folder") : db->genericIconOf(type);
    }
    return true;
}

HRESULT queryAssociationString(ASSOCF flags, ASSOCSTR what, LPCWSTR association, LPWSTR out, DWORD* size) {
    if (!association || !size) return E_INVALIDARG;
    if (what == ASSOCSTR_EXECUTABLE) {
        // The shell's lookup reads the association as a file name, which
        // needs something before the extension.
        std::u16string name = association[0] == u'.' ? u"file" + std::u16string(association) : association;
        // E_FAIL from the shell becomes E_NO_ASSOCIATION.
        HRESULT result = AssocQueryStringW(flags, what, name.c_str(), nullptr, out, size);
        return result == E_FAIL ? E_NO_ASSOCIATION : result;
    }
    std::shared_ptr<const MimeDatabase> db = database();
    const std::string type = typeOfAssociation(*db, association);
    // The type is looked up before what is checked, so an unknown association gives
    // E_NO_ASSOCIATION even for an unsupported what.
    if (type.empty()) return E_NO_ASSOCIATION;
    std::string text;
    switch (what) {
        case ASSOCSTR_FRIENDLYDOCNAME: {
            auto comment = db->comments.find(type);
            if (comment != db->comments.end()) text = comment->second;
            break;
        }
        case ASSOCSTR_DEFAULTICON:
            text = findThemeIconFile(db->iconOf(type).c_str(), 32);
            // The type's own icon file first, then its generic icon's, both at 32 pixels.
            if (text.empty())
                text = findThemeIconFile((type == folderType ? "folder" : db->genericIconOf(type)).c_str(), 32);
            break;
        case ASSOCSTR_FRIENDLYAPPNAME:
            text = defaultApplicationName(type);
            break;
        default:
            return E_INVALIDARG;
    }
    // A missing comment, icon file or application all give E_NO_ASSOCIATION.
    if (text.empty()) return E_NO_ASSOCIATION;
    return copyOut(utf16Of(text), out, size);
}

// *length holds the capacity, terminator included, on entry and the characters written, terminator
// excluded, on success. Example ".txt" needs 5 and returns 4; an index stays stable until a reset.
LSTATUS enumFileTypeExtensions(DWORD index, LPWSTR name, LPDWORD length) {
    if (!length) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const MimeDatabase> db = database();
    if (index >= db->extensions.size()) return ERROR_NO_MORE_ITEMS;
    std::u16string text = utf16Of(db->extensions[index]);
    if (!name || *length < text.size() + 1) return ERROR_MORE_DATA;
    text.copy(name, text.size());
    name[text.size()] = u'\0';
    *length = DWORD(text.size());
    return ERROR_SUCCESS;
}

// The next call of database() reads the folders again; holders of the old one keep it.
void mimeDatabaseResetForTesting() {
    std::lock_guard<std::mutex> lock(databaseMutex);
    loadedDatabase.reset();
}

}  // namespace plv::winapi

// The hint is always cleared and never set; flags, when asked, always report native support.
HRESULT AssocGetPerceivedType(LPCWSTR extension, PERCEIVED* type, PERCEIVEDFLAG* flags, LPWSTR* hint) {
    if (hint) *hint = nullptr;
    if (!extension || !type) return E_INVALIDARG;
    std::shared_ptr<const MimeDatabase> db = database();
    const std::string mimeType = typeOfAssociation(*db, extension);
    if (mimeType.empty()) return E_NO_ASSOCIATION;
    *type = db->perceivedTypeOf(mimeType);
    if (flags) *flags = PERCEIVEDFLAG_NATIVESUPPORT;
    return S_OK;
}
