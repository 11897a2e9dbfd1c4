/*
 * Loads and saves a TAB-separated export as a project. The first line holds a tag, the source and
 * target languages as "primary sub" numbers, and further fields; each later line holds an id,
 * default text, translation and further fields. read keeps the header fields and each entry's
 * further fields verbatim, so saveToFile can write them back. Saving checks every text, rebuilds
 * the header, reuses a read language field while it still names the project's language, and writes
 * UTF-16 little endian. assign and clone rebuild entries as CSV translations and carry the header
 * state only between CSV projects.
 */
#include "formats/csv/CsvProject.h"

#include <cstdlib>

#include "core/TranslationFilterID.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "formats/text/TextFile.h"
#include "framework/core/Errors.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::csvfile {

namespace {

// The tag that the format's probe looks for at the start of a file.
constexpr char16_t probeTag[] = u"PSLCODE 223";

std::u16string u16(const wxString& text) {
    return u16OfWx(text);
}

wxString wx(const std::u16string& text) {
    return wxOfU16(text);
}

// The fields between TABs, empty ones included, except an empty one after a
// final TAB.
std::vector<std::u16string> fieldsOf(const std::u16string& line) {
    // For example, "a\t\tb\t" gives "a", "", "b"; "\tx" gives "", "x"; and an empty line gives no
    // fields at all.
    std::vector<std::u16string> fields;
    if (line.empty()) return fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find(u'\t', start);
        if (tab == std::u16string::npos) {
            if (start < line.size()) fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Fields from the given one to the last, with TABs between them.
std::u16string fieldsFrom(const std::vector<std::u16string>& fields, size_t first) {
    // A start at or past the end gives an empty string; fields "x" and "y" from index 3 on rejoin
    // as "x\ty".
    std::u16string joined;
    for (size_t i = first; i < fields.size(); ++i) {
        if (i > first) joined += u'\t';
        joined += fields[i];
    }
    return joined;
}

// Like strtol: leading blanks, a sign, the digits up to the first other
// character; 0 without digits.
int32_t numberOf(const std::u16string& text) {
    // Goes through UTF-8 because strtol takes narrow text; "12x" gives 12 and "x" gives 0.
    return int32_t(std::strtol(vexa::String::fromU16(text).toUTF8().c_str(), nullptr, 10));
}

// The primary and sub language numbers of a field, separated by blanks.
orv_lang::CLanguageID languageOf(const std::u16string& field) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    // Runs of blanks produce no empty parts, so "7  1" gives "7" and "1"; missing parts count as
    // 0.
    while (start < field.size()) {
        size_t blank = field.find(u' ', start);
        if (blank == std::u16string::npos) blank = field.size();
        if (blank > start) parts.push_back(field.substr(start, blank - start));
        start = blank + 1;
    }
    const int32_t primary = parts.size() > 0 ? numberOf(parts[0]) : 0;
    const int32_t sub = parts.size() > 1 ? numberOf(parts[1]) : 0;
    return orv_lang::CLanguageID(primary, sub, orv_lang::ByLangID);
}

}  // namespace

CCsvPassoloFileTranslation::CCsvPassoloFileTranslation(CCsvPassoloFileProject* owner) : CTranslationBase(owner) {}

vexa::P<core::ITranslation> CCsvPassoloFileTranslation::clone() {
    // Keeps the copy in the same project; the further fields are copied alongside the assigned
    // state.
    auto copy = vexa::makeObject<CCsvPassoloFileTranslation>(dynamic_cast<CCsvPassoloFileProject*>(getProject().get()));
    copy->assign(this);
    copy->furtherFields = furtherFields;
    return copy;
}

void CCsvPassoloFileProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    read(uri.get(), readLanguageFile(uri.get()));
}

void CCsvPassoloFileProject::read(vexa::IURI* uri, const std::string& bytes) {
    read(*decodeLanguageFile(uri, bytes));
}

void CCsvPassoloFileProject::read(components::CTextFile& text) {
    // Replaces any earlier entries; a file of fewer than two lines yields none.
    entries.clear();
    const int32_t lineCount = text.getLineCount();
    if (lineCount < 2) return;

    const std::vector<std::u16string> header = fieldsOf(u16(text.getLine(0)));
    // Header fields are kept as read, so saving can write them back unchanged.
    headerTag = header.empty() ? std::u16string() : header[0];
    sourceField = header.size() > 1 ? header[1] : std::u16string();
    targetField = header.size() > 2 ? header[2] : std::u16string();
    furtherHeaderFields = fieldsFrom(header, 3);
    // A missing language field leaves that project language as it was.
    if (header.size() > 1) setSourceLanguage(languageOf(sourceField));
    if (header.size() > 2) setTargetLanguage(languageOf(targetField));

    // One entry per line after the header, empty lines included.
    entries.reserve(size_t(lineCount - 1));
    for (int32_t i = 1; i < lineCount; ++i) {
        const std::vector<std::u16string> fields = fieldsOf(u16(text.getLine(i)));
        auto entry = vexa::makeObject<CCsvPassoloFileTranslation>(this);
        // A short line leaves the missing texts unset.
        if (fields.size() > 0) entry->setId(fields[0]);
        if (fields.size() > 1) entry->setDefaultText(fields[1]);
        if (fields.size() > 2) entry->setTranslation(fields[2]);
        // Fields past the translation rejoin with TABs, so "id\tdef\ttr\tx\ty" keeps "x\ty".
        entry->setFurtherFields(fieldsFrom(fields, 3));
        entries.push_back(entry);
    }
}

void CCsvPassoloFileProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CCsvPassoloFileProject::loadFromStream"));
}

void CCsvPassoloFileProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CCsvPassoloFileProject::saveToStream"));
}

std::u16string CCsvPassoloFileProject::languageField(const orv_lang::CLanguageID& language, const wchar_t* which,
                                                     const std::u16string& readField) {
    // Reuses the read field while it parses to the same language, keeping its exact spelling;
    // otherwise the field is rebuilt from the LCID.
    if (!readField.empty() && languageOf(readField).equals(language)) return readField;
    const int32_t lcid = language.getLCID();
    // A negative LCID gives no number to write, so saving stops with a message naming the
    // language.
    if (lcid < 0)
        throw core::CProjectException(
            this, vexa::fromWxString(wxString::Format(wxT("The %s language \"%s\" has no Windows language number, which "
                                                          "a CSV file needs to name it."),
                                                      which, wx(language.toString().toU16()))));
    // Splits the LCID into the primary language (low 10 bits) and the rest as the sub language:
    // 1031 gives "7 1".
    return u16(wxString::Format(wxT("%i %i"), lcid & 0x3FF, lcid >> 10));
}

void CCsvPassoloFileProject::checkTexts() {
    // Entries are checked in order, and the first TAB, CR or LF found throws. Entry i sits on file
    // line i + 2, after the header. Comments are not written, so they are not checked.
    for (size_t i = 0; i < entries.size(); ++i) {
        core::ITranslation& entry = *entries[i];
        const std::u16string id = entry.getId();
        const struct {
            const wchar_t* what;
            std::u16string text;
        } fields[] = {{L"id", id}, {L"default text", entry.getDefaultText()}, {L"translation", entry.getTranslation()}};
        for (const auto& field : fields)
            if (field.text.find_first_of(u"\t\r\n") != std::u16string::npos)
                throw core::CProjectException(
                    this, vexa::fromWxString(wxString::Format(
                              wxT("The %s of the entry \"%s\" (line %zu) contains a tab or a line break, which a CSV "
                                  "file cannot hold."),
                              field.what, wx(id), i + 2)));
    }
}

void CCsvPassoloFileProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    // Every check and both language fields are worked out before saveFile is called, so a failure
    // stops this call before it writes anything.
    checkTexts();
    // A project that read no tag, such as a new one, gets the tag the probe looks for.
    std::u16string header = headerTag.empty() ? std::u16string(probeTag) : headerTag;
    header += u'\t';
    header += languageField(getSourceLanguage(), L"source", sourceField);
    header += u'\t';
    header += languageField(getTargetLanguage(), L"target", targetField);
    if (!furtherHeaderFields.empty()) header += u'\t' + furtherHeaderFields;

    auto text = vexa::makeObject<components::CTextFile>();
    text->addLine(wx(header));
    for (const auto& entry : entries) {
        std::u16string line = entry->getId() + u'\t' + entry->getDefaultText() + u'\t' + entry->getTranslation();
        // Only CSV entries carry further fields; other entries write three fields.
        if (auto* own = dynamic_cast<CCsvPassoloFileTranslation*>(entry.get()); own && !own->getFurtherFields().empty())
            line += u'\t' + own->getFurtherFields();
        text->addLine(wx(line));
    }
    vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) {
        text->save(out, components::CTextFile::encodingUTF16LittleEndian);
    });
}

vexa::P<core::ITranslation> CCsvPassoloFileProject::getTranslationAt(int32_t index) {
    // Negative or past-the-end indexes throw CInvalidArgError.
    if (index < 0 || size_t(index) >= entries.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CCsvPassoloFileProject::getTranslationAt"),
                                     this);
    return entries[size_t(index)];
}

std::vector<vexa::P<core::ITranslationFilter>> CCsvPassoloFileProject::getFilters() {
    std::vector<vexa::P<core::ITranslationFilter>> filters = CProjectBase::getFilters();
    // An ID filter built from every entry's id, sorted once all ids are added, appended after the
    // base's filters.
    auto ids = vexa::makeObject<filter::CTranslationFilterID>(
        vexa::localizeWx(vexa::String("plv.formats.csv.passolo.filter.ID.name"), vexa::String("ID")), wxT("/"),
        idFilterGuid.get());
    for (const auto& entry : entries) ids->addID(entry->getId());
    ids->sortChildren();
    filters.push_back(ids);
    return filters;
}

void CCsvPassoloFileProject::assign(const vexa::P<core::IProject>& other) {
    // A null project or this project itself leaves everything as it is.
    if (!other || other.get() == static_cast<core::IProject*>(this)) return;
    CProjectBase::assign(other);
    // Builds the new entries aside and swaps them in at the end.
    std::vector<vexa::P<core::ITranslation>> copies;
    const int32_t count = other->getTranslationCount();
    copies.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<core::ITranslation> source = other->getTranslationAt(i);
        auto entry = vexa::makeObject<CCsvPassoloFileTranslation>(this);
        // Any project's translations become CSV translations owned by this project; further fields
        // come only from CSV sources.
        entry->assign(source);
        if (auto* own = dynamic_cast<CCsvPassoloFileTranslation*>(source.get()))
            entry->setFurtherFields(own->getFurtherFields());
        copies.push_back(entry);
    }
    entries = std::move(copies);
    // Header state comes only from another CSV project; otherwise the fields read earlier stay.
    if (auto* csv = dynamic_cast<CCsvPassoloFileProject*>(other.get())) {
        headerTag = csv->headerTag;
        sourceField = csv->sourceField;
        targetField = csv->targetField;
        furtherHeaderFields = csv->furtherHeaderFields;
    }
}

vexa::P<core::IProject> CCsvPassoloFileProject::clone() {
    // Goes through assign, so the copy owns fresh CSV translations and the same header state.
    auto copy = vexa::makeObject<CCsvPassoloFileProject>();
    copy->assign(this);
    return copy;
}

}  // namespace plv::formats::csvfile
