/*
 * Reads and writes Kivra language files: flat key=text lines whose message keys and order come
 * from an index.txt found beside the file regardless of case, or from the language file itself
 * when there is none. loadFromFile locates and reads the bytes, and read parses them into local
 * lists that replace the project's state only after every parse succeeded. saveToFile runs
 * checkTexts to refuse anything the format cannot hold, then write builds the lines: author, mail,
 * translated messages and unlisted kept lines. Every translation shares its project's placeholder
 * collector and verifier.
 */
#include "formats/kivra/KivraProject.h"

#include <cstdlib>
#include <unordered_set>

#include "core/TranslationFilterID.h"
#include "core/VerifierPlaceholders.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/core/Errors.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::kivra {

namespace {

using components::CIniFile;

// These two keys carry the project's author and mail: read never makes them messages, and write
// always puts them first, even when empty.
const wxString authorKey = wxT("MESSAGES.MESSAGE_TRANSLATOR_NAME");
const wxString mailKey = wxT("MESSAGES.MESSAGE_TRANSLATOR_EMAIL");
// A line break inside a text.
const wxString lineBreakEscape = wxT("%CRLF");

wxString wx(const std::u16string& text) {
    return wxOfU16(text);
}

std::u16string u16(const wxString& text) {
    return u16OfWx(text);
}

// Turns each "%CRLF" back into one "\n": "Zeile 1%CRLFZeile 2" becomes "Zeile 1\nZeile 2". A text
// that really contains "%CRLF" therefore cannot survive a round trip, which checkTexts refuses.
wxString unescape(const wxString& value) {
    wxString text = value;
    text.Replace(lineBreakEscape, wxT("\n"));
    return text;
}

// The two-character breaks are replaced before the lone "\n" so a pair becomes one escape:
// "a\r\nb" gives "a%CRLFb", whereas replacing "\n" first would leave "a\r%CRLFb" with a stray CR.
// A lone "\r" is left as it is, and checkTexts looks for it in this result.
wxString escape(const wxString& text) {
    wxString value = text;
    value.Replace(wxT("\r\n"), lineBreakEscape);
    value.Replace(wxT("\n\r"), lineBreakEscape);
    value.Replace(wxT("\n"), lineBreakEscape);
    return value;
}

// An empty parse is an error only when holdsText says the bytes hold text, so words without any
// key=text line fail with a load error for this uri.
vexa::P<CIniFile> parseKivra(vexa::IURI* uri, const std::string& bytes) {
    vexa::P<CIniFile> ini = parseLanguageFile(uri, bytes);
    if (ini->getEntryCount() == 0 && holdsText(bytes))
        raiseLoadError(uri, vexa::String("It holds no line of the form key=text."));
    return ini;
}

// Why a key cannot be written as the key of a line that reads back as it
// was written; null when it can.
const char* keyProblem(const wxString& key) {
    // The first matching check gives the reason, which checkTexts puts into the error for the
    // entry.
    if (key.empty()) return "it has no id";
    if (key[0] == ' ' || key[0] == '\t') return "its id begins with a blank";
    if (key[0] == '[') return "its id begins with \"[\"";
    if (key.find_first_of(wxT("=;\r\n")) != wxString::npos) return "its id contains \"=\", \";\" or a line break";
    return nullptr;
}

}  // namespace

// ---- placeholders and translations ---------------------------------------------

const placeholders::CPlaceholderPattern& CKivraPlaceholderCollector::pattern() {
    // A function-local static, built once on first use and shared by every collector: a percent
    // sign followed by word characters or a digit, so "%NAME", "%user_name" and "%1" each match.
    static const placeholders::CPlaceholderPattern shared(u"%\\w+|%\\d");
    return shared;
}

CKivraPlaceholderCollector::CKivraPlaceholderCollector() : placeholders::CPlaceholderCollectorRegEx(pattern(), kind) {}

CKivraTranslation::CKivraTranslation(CKivraProjectBase* owner) : CTranslationBase(owner) {
    if (owner) {
        collector = owner->getPlaceholderCollector();
        verifier = owner->getPlaceholderVerifier();
    } else {
        collector = vexa::makeObject<CKivraPlaceholderCollector>();
        verifier = vexa::makeObject<verifier::CVerifierPlaceholders>(collector, CKivraProjectBase::verifierGuid.get());
    }
}

CKivraTranslation::~CKivraTranslation() = default;

core::PlaceholderList CKivraTranslation::getPlaceholders() {
    return collector->collect(vexa::String::fromU16(getDefaultText()));
}

vexa::P<core::ITranslation> CKivraTranslation::clone() {
    // The owner is null when the project is not a Kivra project; the copy then builds its own
    // collector and verifier, while setProject still attaches it to the same project.
    auto* owner = dynamic_cast<CKivraProjectBase*>(getProject().get());
    auto copy = vexa::makeObject<CKivraTranslation>(owner);
    copy->setProject(getProject().get());
    copy->assign(this);
    return copy;
}

void CKivraTranslation::verify() {
    CTranslationBase::verify();
    verifier->verify(this);
}

// ---- index entries -------------------------------------------------------------

CKivraIndexEntry::CKivraIndexEntry(const wxString& name, const wxString& value) : name(name) {
    std::vector<wxString> parts;
    size_t start = 0;
    // Collects at most three non-empty parts: empty ones are skipped because comma must lie past
    // start, and letting start reach the length allows one last pass for the text after the final
    // comma. "TEXT,10,window title" gives TEXT, 10, window title; "TEXT,,10" gives TEXT and 10; in
    // "a,1,b,c" the note is just "b".
    while (parts.size() < 3 && start <= value.length()) {
        size_t comma = value.find(',', start);
        if (comma == wxString::npos) comma = value.length();
        if (comma > start) parts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    // A lone type such as "TEXT" keeps typeNotGiven and number 0.
    if (parts.size() < 2) return;
    contentType = parts[0] == wxT("TEXT") ? typeText : parts[0] == wxT("HTML") ? typeHtml : typeOther;
    number = int32_t(std::strtol(parts[1].utf8_str(), nullptr, 10));
    if (parts.size() > 2) note = parts[2];
}

// ---- the project ---------------------------------------------------------------

CKivraProjectBase::CKivraProjectBase()
    : placeholderCollector(vexa::makeObject<CKivraPlaceholderCollector>()),
      placeholderVerifier(vexa::makeObject<verifier::CVerifierPlaceholders>(placeholderCollector, verifierGuid.get())) {}

CKivraProjectBase::~CKivraProjectBase() = default;

// The language is detected from the path before any file is read, so a name without one fails
// first. folder keeps its trailing separator and is empty for a bare file name.
void CKivraProjectBase::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    const orv_lang::CLanguageID language = core::detectLanguageID(uri);
    const std::u16string path = core::localPathOf(uri.get()).toU16();
    const size_t slash = path.find_last_of(u"/\\");
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);

    vexa::P<vexa::IURI> indexUri;
    std::string indexBytes;
    std::u16string indexPath = findFileIgnoringCase(folder + u"index.txt");
    // When the language file is itself named index.txt, it is not read a second time and serves as
    // its own index.
    if (!indexPath.empty() && !isSameFile(indexPath, path)) {
        indexUri = uriOfLocalPath(indexPath);
        indexBytes = readLanguageFile(indexUri.get());
    }
    const std::string bytes = readLanguageFile(uri.get());
    read(uri.get(), bytes, indexUri.get(), indexUri ? &indexBytes : nullptr);
    setSourceLanguage(orv_lang::CLanguageID());
    setTargetLanguage(language);
}

void CKivraProjectBase::read(vexa::IURI* uri, const std::string& bytes, vexa::IURI* indexUri,
                             const std::string* indexBytes) {
    // Both files are parsed before anything changes, so a parse error leaves the project
    // untouched.
    vexa::P<CIniFile> language = parseKivra(uri, bytes);
    vexa::P<CIniFile> index = indexBytes ? parseKivra(indexUri, *indexBytes) : language;

    std::vector<vexa::P<CKivraIndexEntry>> readIndex;
    std::unordered_set<wxString, wxStringHash, wxStringEqual> listed;
    for (int32_t i = 0; i < index->getEntryCount(); ++i) {
        auto line = index->getEntry(i);
        readIndex.push_back(vexa::makeObject<CKivraIndexEntry>(line->getKey(), line->getValue()));
        listed.insert(line->getKey());
    }

    std::vector<vexa::P<core::ITranslation>> readTranslations;
    for (const auto& entry : readIndex) {
        const wxString key = entry->getName();
        if (key == authorKey || key == mailKey) continue;
        // A key the index lists but the language file lacks still becomes an entry, with an empty
        // translation.
        auto line = language->findEntry(key);
        auto translation = vexa::makeObject<CKivraTranslation>(this);
        translation->setTranslation(u16(unescape(line ? line->getValue() : wxString())));
        translation->setId(u16(key));
        readTranslations.push_back(translation);
    }
    // Lines the index does not list are kept in file order with their raw, still escaped value,
    // and write puts them back unchanged.
    std::vector<std::pair<wxString, wxString>> kept;
    for (int32_t i = 0; i < language->getEntryCount(); ++i) {
        auto line = language->getEntry(i);
        const wxString key = line->getKey();
        if (key != authorKey && key != mailKey && !listed.count(key)) kept.emplace_back(key, line->getValue());
    }

    // Everything is read: from here on nothing fails.
    if (auto line = language->findEntry(authorKey)) setAuthor(vexa::fromWxString(line->getValue()));
    // Author and mail are set only when their line exists; otherwise the earlier values stay.
    if (auto line = language->findEntry(mailKey)) setMail(vexa::fromWxString(line->getValue()));
    // The moves replace the project's lists only after every step that could throw.
    indexEntries = std::move(readIndex);
    translations = std::move(readTranslations);
    keptLines = std::move(kept);
}

void CKivraProjectBase::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CKivraProject3::loadFromStream"));
}

void CKivraProjectBase::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CKivraProject3::saveToStream"));
}

// All checks run before write and before the file is opened, so a refused project leaves the file
// on disk as it was; the first problem found throws.
void CKivraProjectBase::checkTexts() {
    auto refuse = [&](const wxString& what, const char* problem) {
        throw core::CProjectException(this, vexa::fromWxString(what + wxT(" ") + wxString::FromUTF8(problem) +
                                                               wxT(", which a Kivra file cannot hold.")));
    };
    auto checkLine = [&](const wxString& what, const wxString& text) {
        if (text.find_first_of(wxT("\r\n")) != wxString::npos) refuse(what, "contains a line break");
    };
    checkLine(wxT("The author"), vexa::toWxString(getAuthor()));
    checkLine(wxT("The e-mail address"), vexa::toWxString(getMail()));
    for (const auto& translation : translations) {
        if (!translation->isTranslated()) continue;
        const wxString id = wx(translation->getId());
        if (const char* problem = keyProblem(id))
            throw core::CProjectException(this, vexa::fromWxString(wxT("The entry \"") + id +
                                                                   wxT("\" cannot be saved in a Kivra file: ") +
                                                                   wxString::FromUTF8(problem) + wxT(".")));
        const wxString text = wx(translation->getTranslation());
        const wxString what = wxT("The translation of the entry \"") + id + wxT("\"");
        // Checking after escape finds only carriage returns not paired with a line feed: "x\r\ny"
        // becomes "x%CRLFy" and passes, while "x\ry" keeps its CR and is refused.
        if (escape(text).find('\r') != wxString::npos) refuse(what, "contains a carriage return without a line feed");
        // A literal "%CRLF" would turn into a line break through unescape: "50%CRLF" would read
        // back as "50\n".
        if (text.find(lineBreakEscape) != wxString::npos)
            refuse(what, "contains the characters %CRLF, which would read back as a line break");
    }
}

// An untranslated message is left out, so on reopening it is missing, or empty when the index
// lists it.
vexa::P<CIniFile> CKivraProjectBase::write() {
    auto ini = vexa::makeObject<CIniFile>();
    ini->addEntry(authorKey, vexa::toWxString(getAuthor()));
    ini->addEntry(mailKey, vexa::toWxString(getMail()));
    for (const auto& translation : translations)
        if (translation->isTranslated()) ini->addEntry(wx(translation->getId()), escape(wx(translation->getTranslation())));
    for (const auto& [key, value] : keptLines) ini->addEntry(key, value);
    return ini;
}

void CKivraProjectBase::saveToFile(const vexa::P<vexa::IURI>& uri) {
    checkTexts();
    vexa::P<CIniFile> ini = write();
    vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) {
        // The output is always UTF-16 little endian, whatever encoding the file was read in.
        ini->save(out, components::CTextFile::encodingUTF16LittleEndian);
    });
}

vexa::P<core::ITranslation> CKivraProjectBase::getTranslationAt(int32_t index) {
    if (index < 0 || size_t(index) >= translations.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CKivraProjectBase::getTranslationAt"), this);
    return translations[size_t(index)];
}

vexa::P<CKivraIndexEntry> CKivraProjectBase::getIndexEntryAt(int32_t index) const {
    if (index < 0 || size_t(index) >= indexEntries.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CKivraProjectBase::getIndexEntryAt"),
                                     nullptr);
    return indexEntries[size_t(index)];
}

std::vector<vexa::P<core::ITranslationFilter>> CKivraProjectBase::getFilters() {
    // The ID filter is rebuilt on each call from the current ids, sorted, and appended after the
    // base filters.
    std::vector<vexa::P<core::ITranslationFilter>> filters = CProjectBase::getFilters();
    auto ids = vexa::makeObject<filter::CTranslationFilterID>(
        vexa::localizeWx(vexa::String("plv.formats.kivra.filter.ID.name"), vexa::String("ID")), wxT("."),
        idFilterGuid.get());
    for (const auto& translation : translations) ids->addID(translation->getId());
    ids->sortChildren();
    filters.push_back(ids);
    return filters;
}

void CKivraProjectBase::assign(const vexa::P<core::IProject>& other) {
    if (!other || other.get() == static_cast<core::IProject*>(this)) return;
    CProjectBase::assign(other);
    std::vector<vexa::P<core::ITranslation>> copies;
    const int32_t count = other->getTranslationCount();
    copies.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Every copy is a CKivraTranslation owned by this project, so it shares this project's
        // collector and verifier whatever type the other project's entries have.
        auto translation = vexa::makeObject<CKivraTranslation>(this);
        translation->assign(other->getTranslationAt(i));
        copies.push_back(translation);
    }
    // Only the translations are replaced; index entries and kept lines stay, which is why copyInto
    // copies kept lines itself.
    translations = std::move(copies);
}

void CKivraProjectBase::clear() {
    translations.clear();
}

void CKivraProjectBase::copyInto(CKivraProjectBase& copy) {
    copy.assign(this);
    copy.keptLines = keptLines;
}

namespace {

vexa::String defaultFileName(core::IProject& project, const char16_t* extension) {
    // The target language's string plus the extension: de-DE with ".kivra2" gives "de-DE.kivra2".
    return vexa::String::fromU16(core::languageIDToString(project.getTargetLanguage()) + extension);
}

}  // namespace

vexa::String CKivraProject::getDefaultFileName() {
    return defaultFileName(*this, u".kivra");
}

vexa::String CKivraProject2::getDefaultFileName() {
    return defaultFileName(*this, u".kivra2");
}

vexa::String CKivraProject3::getDefaultFileName() {
    return defaultFileName(*this, u".kivra3");
}

vexa::P<core::IProject> CKivraProject::clone() {
    auto copy = vexa::makeObject<CKivraProject>();
    copyInto(*copy);
    return copy;
}

vexa::P<core::IProject> CKivraProject2::clone() {
    auto copy = vexa::makeObject<CKivraProject2>();
    copyInto(*copy);
    return copy;
}

vexa::P<core::IProject> CKivraProject3::clone() {
    auto copy = vexa::makeObject<CKivraProject3>();
    copyInto(*copy);
    return copy;
}

}  // namespace plv::formats::kivra
