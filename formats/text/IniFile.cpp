/*
 * Reads and writes the INI model declared in the header. Loading clears the model, reads the lines
 * through readTextFile, and parse sorts each trimmed line into a group header, an entry or a
 * comment. Entries go to the latest group or, before any group, to the file. write builds a
 * CTextFile in a fixed order (file comments, ungrouped entries, then each group), and both save
 * overloads hand it to CTextFile. Name lookups go through CFirstByName indexes that are fed on
 * each add and emptied on removal or clear.
 */
#include "formats/text/IniFile.h"

#include "formats/text/TextFile.h"
#include "framework/core/Create.h"
#include "framework/core/Errors.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/TextFile.h"

namespace plv::components {

namespace {

// Shared bounds check for the index getters: the negative case is rejected before the size_t cast,
// so -1 cannot wrap into a large index that passes the comparison.
template <class T>
vexa::P<T> itemAt(const std::vector<vexa::P<T>>& list, int32_t index, const char* method) {
    if (index < 0 || size_t(index) >= list.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String(method));
    return list[size_t(index)];
}

// keyOf and nameOf are the name extractors that CFirstByName::find uses when it rebuilds an index
// from the list.
wxString keyOf(CIniFileEntry& entry) {
    return entry.getKey();
}

wxString nameOf(CIniFileGroup& group) {
    return group.getName();
}

bool isLeadingSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Text that is all white space yields an empty string, which parse then skips as a blank line.
wxString withoutLeadingSpace(const wxString& text) {
    size_t start = 0;
    while (start < text.length() && isLeadingSpace(text[start])) ++start;
    return text.Mid(start);
}

}  // namespace

// ---- group -----------------------------------------------------------------------

vexa::P<CIniFileEntry> CIniFileGroup::addEntry(const wxString& key, const wxString& value) {
    // Delegates to the pointer overload so the list and the key index are updated in one place.
    auto entry = vexa::makeObject<CIniFileEntry>(key, value);
    addEntry(entry.get());
    return entry;
}

void CIniFileGroup::addEntry(CIniFileEntry* entry) {
    // Null is rejected before anything changes, so entries and byKey never hold null.
    if (!entry) throw vexa::CInvalidArgError(vexa::String("entry"), vexa::String("CIniFileGroup::addEntry"), this);
    entries.emplace_back(entry);
    // added uses emplace, which keeps an earlier entry with the same key, so findEntry answers the
    // first of duplicates.
    byKey.added(entry->getKey(), entry);
}

void CIniFileGroup::removeEntry(CIniFileEntry* entry) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->get() == entry) {
            entries.erase(it);
            // The index is invalidated rather than edited: another entry with the same key may
            // remain and must become the answer, which only a rebuild from entries finds.
            byKey.invalidate();
            return;
        }
    }
}

vexa::P<CIniFileEntry> CIniFileGroup::findEntry(const wxString& key) {
    return byKey.find(key, entries, keyOf);
}

vexa::P<CIniFileEntry> CIniFileGroup::getEntry(int32_t index) {
    return itemAt(entries, index, "CIniFileGroup::getEntry");
}

// ---- file ------------------------------------------------------------------------

void CIniFile::addComment(const wxString& text) {
    // Stored without the comment prefix; write adds "; " back in front of each one.
    comments.push_back(text);
}

wxString CIniFile::getComment(int32_t index) {
    if (index < 0 || size_t(index) >= comments.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CIniFile::getComment"), this);
    return comments[size_t(index)];
}

vexa::P<CIniFileEntry> CIniFile::addEntry(const wxString& key, const wxString& value) {
    auto entry = vexa::makeObject<CIniFileEntry>(key, value);
    addEntry(entry.get());
    return entry;
}

void CIniFile::addEntry(CIniFileEntry* entry) {
    if (!entry) throw vexa::CInvalidArgError(vexa::String("entry"), vexa::String("CIniFile::addEntry"), this);
    entries.emplace_back(entry);
    entryByKey.added(entry->getKey(), entry);
}

vexa::P<CIniFileEntry> CIniFile::findEntry(const wxString& key) {
    return entryByKey.find(key, entries, keyOf);
}

vexa::P<CIniFileEntry> CIniFile::getEntry(int32_t index) {
    return itemAt(entries, index, "CIniFile::getEntry");
}

// Duplicate names are not refused: a second "[a]" adds another group, but findGroup keeps
// returning the first.
vexa::P<CIniFileGroup> CIniFile::addGroup(const wxString& name) {
    auto group = vexa::makeObject<CIniFileGroup>(name);
    groups.push_back(group);
    groupByName.added(name, group.get());
    return group;
}

vexa::P<CIniFileGroup> CIniFile::findGroup(const wxString& name) {
    return groupByName.find(name, groups, nameOf);
}

vexa::P<CIniFileGroup> CIniFile::getGroup(int32_t index) {
    return itemAt(groups, index, "CIniFile::getGroup");
}

// Group entries go with their groups; the emptied indexes refill on the next lookup.
void CIniFile::clear() {
    groups.clear();
    entries.clear();
    comments.clear();
    entryByKey.invalidate();
    groupByName.invalidate();
}

bool CIniFile::load(const wxFileName& name, int32_t encoding) {
    // Clearing comes first so a failed read leaves the empty model that load promises.
    clear();
    auto text = readTextFile(name, encoding);
    if (!text) return false;
    parse(*text);
    return true;
}

bool CIniFile::load(vexa::IInStream* stream, int32_t encoding) {
    clear();
    auto text = readTextFile(stream, encoding);
    if (!text) return false;
    parse(*text);
    return true;
}

// Round-trip test: builds the line write would produce and requires parsing to give back the same
// key and value. Example: key "a;b" fails, because parseEntry meets ";" before "=".
bool CIniFile::isReadableEntry(const wxString& key, const wxString& value) {
    const wxString line = key + wxT("=") + value;
    if (line.find_first_of(wxT("\r\n")) != wxString::npos) return false;
    // Comparing lengths detects leading white space, which parse would strip from the line.
    if (withoutLeadingSpace(line).length() != line.length()) return false;
    wxString name, readKey, readValue;
    // Checked before parseEntry because parse tries headers first: "[x]=1" would load as the group
    // "x".
    if (parseGroupHeader(line, name)) return false;
    return parseEntry(line, readKey, readValue) && readKey == key && readValue == value;
}

// Every line is trimmed at its start before being classified, so indentation is ignored for all
// three kinds. current points into groups and starts null, which sends entries before the first
// header to the file.
void CIniFile::parse(CTextFile& text) {
    CIniFileGroup* current = nullptr;
    wxString name, key, value;
    for (int32_t i = 0, n = text.getLineCount(); i < n; ++i) {
        wxString line = withoutLeadingSpace(text.getLine(i));
        if (line.empty()) continue;
        if (parseGroupHeader(line, name)) {
            // Entries after a header go to this group until the next header.
            current = addGroup(name).get();
        } else if (parseEntry(line, key, value)) {
            if (current)
                current->addEntry(key, value);
            else
                addEntry(key, value);
        } else if (parseComment(line, value)) {
            // A comment inside a group also lands among the file comments, so its place is lost on
            // saving.
            addComment(value);
        }
    }
}

void CIniFile::save(const wxFileName& name, int32_t encoding) {
    write()->save(name, encoding);
}

void CIniFile::save(vexa::IOutStream& stream, int32_t encoding) {
    write()->save(stream, encoding);
}

// Output order: "; " file comments, a blank line if any, ungrouped entries, a blank line if any,
// then each group (its comment, a blank line, the header and its entries) followed by a blank
// line.
vexa::P<CTextFile> CIniFile::write() {
    auto text = vexa::makeObject<CTextFile>();
    for (const wxString& comment : comments) text->addLine(wxT("; ") + comment);
    if (!comments.empty()) text->addLine(wxString());
    for (const auto& entry : entries) {
        writeComment(*text, entry->getComment());
        text->addLine(entry->getKey() + wxT("=") + entry->getValue());
    }
    if (!entries.empty()) text->addLine(wxString());
    for (const auto& group : groups) {
        wxString comment = group->getComment();
        writeComment(*text, comment);
        if (!comment.empty()) text->addLine(wxString());
        text->addLine(wxT("[") + group->getName() + wxT("]"));
        for (int32_t i = 0, n = group->getEntryCount(); i < n; ++i) {
            auto entry = group->getEntry(i);
            writeComment(*text, entry->getComment());
            text->addLine(entry->getKey() + wxT("=") + entry->getValue());
        }
        text->addLine(wxString());
    }
    return text;
}

bool CIniFile::parseGroupHeader(const wxString& line, wxString& name) {
    if (line.empty() || line[0] != '[') return false;
    // The search starts after "[", so "[]" gives an empty name; text after "]" is ignored, so
    // "[a]b" is the group "a".
    size_t close = line.find(']', 1);
    if (close == wxString::npos) return false;
    name = line.substr(1, close - 1);
    return true;
}

bool CIniFile::parseEntry(const wxString& line, wxString& key, wxString& value) {
    // Only spaces are skipped here, not tabs; lines from parse arrive already trimmed.
    size_t start = 0;
    while (start < line.length() && line[start] == ' ') ++start;
    if (start == line.length() || line[start] == ';') return false;
    // The first character belongs to the key even when it is "=", so "==x"
    // is the key "=" with the value "x".
    for (size_t i = start + 1; i < line.length(); ++i) {
        wxUniChar c = line[i];
        if (c == ';') return false;
        if (c == '=') {
            // Spaces around "=" are kept: "k = v" gives the key "k " and the value " v".
            key = line.substr(start, i - start);
            value = line.substr(i + 1);
            return true;
        }
    }
    // A line without "=", such as "name", is not an entry.
    return false;
}

bool CIniFile::parseComment(const wxString& line, wxString& text) {
    if (line.empty() || line[0] != ';') return false;
    // "; text" and ";text" both give "text", so a comment that starts with spaces does not
    // round-trip exactly.
    text = withoutLeadingSpace(line.substr(1));
    return true;
}

// Writes ";" with no space, unlike the file comments. "a\n\nb" gives ";a" and ";b"; an empty
// comment gives no lines.
void CIniFile::writeComment(CTextFile& text, const wxString& comment) {
    size_t start = 0;
    // The loop runs while start is at most the length, so the piece after the last line break is
    // also written.
    while (start <= comment.length()) {
        size_t end = comment.find('\n', start);
        if (end == wxString::npos) end = comment.length();
        if (end > start) text.addLine(wxT(";") + comment.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

bool holdsNul(CTextFile& text) {
    for (int32_t i = 0, n = text.getLineCount(); i < n; ++i)
        if (text.getLine(i).find(wxUniChar(0)) != wxString::npos) return true;
    return false;
}

// source is called once with the requested encoding, and a failure gives null. A second, UTF-16
// little-endian read happens only in automatic mode when NULs were found, and if it fails the
// first result is kept.
template <class Source>
vexa::P<CTextFile> readText(Source&& source, int32_t encoding) {
    auto text = vexa::makeObject<CTextFile>();
    if (!source(*text, encoding)) return nullptr;
    if (encoding == CTextFile::encodingAuto && holdsNul(*text)) {
        auto wide = vexa::makeObject<CTextFile>();
        if (source(*wide, CTextFile::encodingUTF16LittleEndian)) return wide;
    }
    return text;
}

}  // namespace

vexa::P<CTextFile> readTextFile(const wxFileName& name, int32_t encoding) {
    return readText([&](CTextFile& text, int32_t code) { return text.load(name, code); }, encoding);
}

// The bytes are read once, and each attempt gets its own memory stream over them, so the second
// read starts from the first byte again. A CException while reading becomes null, which load
// reports as false.
vexa::P<CTextFile> readTextFile(vexa::IInStream* stream, int32_t encoding) {
    if (!stream) return nullptr;
    std::string bytes;
    try {
        bytes = vexa::readAllBytes(stream);
    } catch (const vexa::CException&) {
        return nullptr;
    }
    return readText(
        [&](CTextFile& text, int32_t code) {
            auto copy = vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(bytes.size()), bytes.data()).get());
            return text.load(copy.get(), code);
        },
        encoding);
}

}  // namespace plv::components
