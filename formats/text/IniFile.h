// The model of an INI-style text file: file comments, the entries before the
// first group line, and the groups with their entries. Blank lines and the
// places of comments are not kept: comments are written at the top.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "framework/core/Object.h"
#include "framework/services/Stream.h"

namespace plv::components {

class CTextFile;

class CIniFileEntry : public vexa::CObject {
public:
    CIniFileEntry(const wxString& key, const wxString& value) : key(key), value(value) {}

    wxString getKey() { return key; }
    wxString getValue() { return value; }
    // Written as comment lines ahead of the entry; nothing sets it yet.
    wxString getComment() { return comment; }

private:
    const wxString key;
    const wxString value;
    wxString comment;
};

namespace detail {

// The first element of a list by name, found in constant time: lists of a
// hundred thousand entries are looked up once per entry. Duplicates keep the
// first; a removal makes the index rebuild on the next lookup.
template <class T>
class CFirstByName {
public:
    void added(const wxString& name, T* item) {
        if (valid) index.emplace(name, item);
    }
    void invalidate() {
        valid = false;
        index.clear();
    }
    template <class NameOf>
    T* find(const wxString& name, const std::vector<vexa::P<T>>& list, NameOf nameOf) {
        if (!valid) {
            for (const auto& item : list) index.emplace(nameOf(*item), item.get());
            valid = true;
        }
        auto it = index.find(name);
        return it == index.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<wxString, T*, wxStringHash, wxStringEqual> index;
    bool valid = true;
};

}  // namespace detail

class CIniFileGroup : public vexa::CObject {
public:
    explicit CIniFileGroup(const wxString& name) : name(name) {}

    wxString getName() { return name; }
    // Written as comment lines ahead of the group line.
    wxString getComment() { return comment; }
    void setComment(const wxString& text) { comment = text; }

    vexa::P<CIniFileEntry> addEntry(const wxString& key, const wxString& value);
    void addEntry(CIniFileEntry* entry);
    // Removes this very object, its first place in the list; nothing when it
    // is not in the group.
    void removeEntry(CIniFileEntry* entry);
    // The first entry of the key (exact, case-sensitive), or null.
    vexa::P<CIniFileEntry> findEntry(const wxString& key);
    // An index outside 0 to getEntryCount() - 1 raises vexa::CInvalidArgError.
    vexa::P<CIniFileEntry> getEntry(int32_t index);
    int32_t getEntryCount() { return int32_t(entries.size()); }

private:
    const wxString name;
    wxString comment;
    std::vector<vexa::P<CIniFileEntry>> entries;
    detail::CFirstByName<CIniFileEntry> byKey;
};

class CIniFile : public vexa::CObject {
public:
    void addComment(const wxString& text);
    // Indexes outside the counts raise vexa::CInvalidArgError.
    wxString getComment(int32_t index);
    int32_t getCommentCount() { return int32_t(comments.size()); }

    // The entries outside groups.
    vexa::P<CIniFileEntry> addEntry(const wxString& key, const wxString& value);
    void addEntry(CIniFileEntry* entry);
    vexa::P<CIniFileEntry> findEntry(const wxString& key);
    vexa::P<CIniFileEntry> getEntry(int32_t index);
    int32_t getEntryCount() { return int32_t(entries.size()); }

    vexa::P<CIniFileGroup> addGroup(const wxString& name);
    // The first group of the name (exact, case-sensitive), or null.
    vexa::P<CIniFileGroup> findGroup(const wxString& name);
    vexa::P<CIniFileGroup> getGroup(int32_t index);
    int32_t getGroupCount() { return int32_t(groups.size()); }

    // True when the line "key=value" reads back as this very entry. Keys
    // and values are written as they are, so an empty key, one with "=" or
    // ";", one that begins with white space, a line break anywhere, or a key
    // beginning with "[" in a line with a "]" cannot be held.
    static bool isReadableEntry(const wxString& key, const wxString& value);

    // Replaces the model with the file read in the encoding (the codes of
    // CTextFile, automatic detection as readTextFile does it); false, with an
    // empty model, when it cannot be read. Lines that are neither group,
    // entry nor comment lines are dropped.
    bool load(const wxFileName& name, int32_t encoding);
    bool load(vexa::IInStream* stream, int32_t encoding);
    // Replaces the file as CTextFile::save does, raising its errors.
    void save(const wxFileName& name, int32_t encoding);
    void save(vexa::IOutStream& stream, int32_t encoding);

private:
    void clear();
    void parse(CTextFile& text);
    vexa::P<CTextFile> write();

    // "[name]" with anything after the "]".
    static bool parseGroupHeader(const wxString& line, wxString& name);
    // "key=value": the key up to the first "=", the value verbatim after it;
    // a ";" before that "=" makes the line none.
    static bool parseEntry(const wxString& line, wxString& key, wxString& value);
    // "; text".
    static bool parseComment(const wxString& line, wxString& text);
    // One ";" line per non-empty line of the comment.
    static void writeComment(CTextFile& text, const wxString& comment);

    std::vector<vexa::P<CIniFileGroup>> groups;
    std::vector<vexa::P<CIniFileEntry>> entries;
    std::vector<wxString> comments;
    detail::CFirstByName<CIniFileEntry> entryByKey;
    detail::CFirstByName<CIniFileGroup> groupByName;
};

// The lines of a file as CTextFile reads them, or null when it cannot be
// read. With the automatic encoding a file without byte-order mark is read
// as UTF-8, which UTF-16 little-endian text without a mark also is, byte for
// byte, with NUL characters in it; text that holds NULs is therefore read
// again as UTF-16 little-endian, and kept so when it decodes.
vexa::P<CTextFile> readTextFile(const wxFileName& name, int32_t encoding);
vexa::P<CTextFile> readTextFile(vexa::IInStream* stream, int32_t encoding);

}  // namespace plv::components
