/*
 * Loads a Marbolt language file, an INI file whose entry values hold several texts separated by
 * "|", into groups of entries of translations, and writes it back as UTF-16 little-endian INI.
 * When the target is not en-US, the English file of the same set supplies the group and key
 * structure and the default texts, while the target file supplies only the translations. Loading
 * first builds everything in a separate Reading and only then replaces the project's groups. After
 * any change to groups, rebuildTranslations must run, because the flat translations list that
 * getTranslationAt indexes is derived from the groups. Projects of other formats are taken over by
 * cutting their ids into group, key and text number.
 */
#include "formats/marbolt/MarboltProject.h"

#include <string>
#include <unordered_set>

#include "core/TranslationFilterID.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/marbolt/LanguageTextFiles.h"
#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/core/Errors.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::marbolt {

namespace {

using components::CIniFile;
using components::CIniFileGroup;

// read skips this group and reads only five of its keys, and write always puts it first.
const wxString headerGroup = wxT("Header");
// Appended to a key for the line holding its default texts; such lines are written only for a
// non-English target and are never read as entries.
const wxString defaultsSuffix = wxT("__D");
// A line break inside a value: the four characters backslash, r, backslash, n.
const wxString lineBreakEscape = wxT("\\r\\n");

// The header keys in the order they are written.
const char* const headerKeys[] = {"LanguageNameLocal", "Application", "Author", "Email", "Comment", "LanguageName"};

// Built once and compared against the target language to decide whether a separate English file
// and the default-text lines exist.
const orv_lang::CLanguageID& englishUS() {
    static const orv_lang::CLanguageID language(vexa::String("en-US"), orv_lang::ByLanguageTag);
    return language;
}

wxString wx(const std::u16string& text) {
    return wxOfU16(text);
}

wxString wx(const vexa::String& text) {
    return vexa::toWxString(text);
}

std::u16string u16(const wxString& text) {
    return u16OfWx(text);
}

wxString unescape(const wxString& value) {
    wxString text = value;
    text.Replace(lineBreakEscape, wxT("\n"));
    return text;
}

// A CR LF pair is the line break the editor may hold; it is stored as one.
wxString escape(const wxString& text) {
    // CR LF must be collapsed before LF is escaped; otherwise "a\r\nb" would keep a raw CR before
    // the escape instead of becoming "a\\r\\nb".
    wxString value = text;
    value.Replace(wxT("\r\n"), wxT("\n"));
    value.Replace(wxT("\n"), lineBreakEscape);
    return value;
}

// The parts between the "|" of a value, empty ones included; none for an
// empty value.
std::vector<wxString> partsOf(const wxString& value) {
    // Example: "a||b" gives "a", "" and "b", and "a|" gives "a" and "".
    std::vector<wxString> parts;
    if (value.empty()) return parts;
    size_t start = 0;
    for (;;) {
        size_t bar = value.find('|', start);
        if (bar == wxString::npos) {
            parts.push_back(value.substr(start));
            return parts;
        }
        parts.push_back(value.substr(start, bar - start));
        start = bar + 1;
    }
}

// The number of a text in an id, with leading zeros to the width.
std::u16string paddedNumber(size_t number, size_t width) {
    // Example: number 3 with width 2 gives "03", so ids sort in text order as plain strings.
    std::string digits = std::to_string(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return std::u16string(digits.begin(), digits.end());
}

// The length is checked before EndsWith so that a key shorter than the suffix never matches.
bool endsWithDefaultsSuffix(const wxString& key) {
    return key.length() >= defaultsSuffix.length() && key.EndsWith(defaultsSuffix);
}

// A file with no group at all is accepted only when it is blank; any real content that yields no
// group means the file is not in this format.
vexa::P<CIniFile> parseMarbolt(vexa::IURI* uri, const std::string& bytes) {
    vexa::P<CIniFile> ini = parseLanguageFile(uri, bytes);
    if (ini->getGroupCount() == 0 && holdsText(bytes))
        raiseLoadError(uri, vexa::String("It holds no group of a Marbolt language file."));
    return ini;
}

// What loading builds, kept apart until the whole file has been read.
struct Reading {
    // Passed to every translation created while splitting.
    CMarboltProject* project;
    // Default texts and visibility are set only when a separate English file was read; otherwise
    // the file's own values serve only to split it into texts.
    bool englishPresent;
    // These groups are moved into the project only at the end of read, so an exception raised
    // earlier leaves the project's groups as they were.
    std::vector<vexa::P<CMarboltGroup>> groups;

    // The entry gets one text per part of the default value, or exactly one text when the default
    // value is empty, because the break after each text fires once i + 1 reaches the number of
    // parts. When the translated value has a different number of parts, every translation stays
    // unset rather than being paired by position. Example: default "a|b|c" with translated "x|y"
    // gives ids G.K.0 to G.K.2 with no translations; a translated " " also means no translation,
    // since write stores empty texts as one blank.
    void split(CMarboltEntry& entry, const wxString& group, const wxString& key, const wxString& defaultValue,
               const wxString& translatedValue) {
        const std::vector<wxString> defaults = partsOf(defaultValue);
        const std::vector<wxString> translated = partsOf(translatedValue);
        const bool mismatch = !defaults.empty() && translated.size() != defaults.size();
        // Width is the number of digits of the part count; for example, 12 parts give ids ending
        // in 00 through 11.
        const size_t width = std::to_string(defaults.size()).size();
        const wxString prefix = group + wxT(".") + key + wxT(".");
        for (size_t i = 0;; ++i) {
            if (!defaultValue.empty() && i >= defaults.size() && i >= translated.size()) break;
            const wxString t = i < translated.size() ? translated[i] : wxString();
            const wxString d = i < defaults.size() ? defaults[i] : wxString();
            auto translation = vexa::makeObject<CMarboltTranslation>(project);
            if (!mismatch && t != wxT(" ")) translation->setTranslation(u16(unescape(t)));
            if (englishPresent) translation->setDefaultText(u16(unescape(d)));
            // An English text of one blank marks a text nobody translates.
            if (englishPresent && d == wxT(" ")) translation->setVisible(false);
            translation->setId(u16(prefix) + paddedNumber(i, width));
            entry.addTranslation(translation);
            if (i + 1 >= defaults.size()) break;
        }
    }

    vexa::P<CMarboltEntry> makeEntry(const wxString& group, const wxString& key, const wxString& defaultValue,
                                     const wxString& translatedValue) {
        auto entry = vexa::makeObject<CMarboltEntry>(key);
        split(*entry, group, key, defaultValue, translatedValue);
        return entry;
    }
};

}  // namespace

// ---- entries and groups ------------------------------------------------------

vexa::P<CMarboltTranslation> CMarboltEntry::getTranslationAt(int32_t index) const {
    // Out-of-range indices, negative ones included, throw instead of indexing the vector.
    if (index < 0 || size_t(index) >= translations.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CMarboltEntry::getTranslationAt"), nullptr);
    return translations[size_t(index)];
}

// Each translation is cloned through the interface and cast back; the copies still refer to the
// original's project until CMarboltProject::clone resets them.
vexa::P<CMarboltEntry> CMarboltEntry::clone() const {
    auto copy = vexa::makeObject<CMarboltEntry>(name);
    for (const auto& translation : translations) {
        vexa::P<core::ITranslation> made = translation->clone();
        copy->addTranslation(vexa::P<CMarboltTranslation>(dynamic_cast<CMarboltTranslation*>(made.get())));
    }
    return copy;
}

vexa::P<CMarboltEntry> CMarboltGroup::getEntryAt(int32_t index) const {
    if (index < 0 || size_t(index) >= entries.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CMarboltGroup::getEntryAt"), nullptr);
    return entries[size_t(index)];
}

// entries owns the entry and byName holds only a raw pointer to it. emplace keeps the first entry
// under a name, so callers check findEntry before adding.
void CMarboltGroup::addEntry(const vexa::P<CMarboltEntry>& entry) {
    entries.push_back(entry);
    byName.emplace(entry->getName(), entry.get());
}

// Returns null when the group has no entry with that name.
vexa::P<CMarboltEntry> CMarboltGroup::findEntry(const wxString& entryName) const {
    auto it = byName.find(entryName);
    return it == byName.end() ? nullptr : vexa::P<CMarboltEntry>(it->second);
}

// The copy is deep: every entry and translation is cloned, so the two groups share no objects.
vexa::P<CMarboltGroup> CMarboltGroup::clone() const {
    auto copy = vexa::makeObject<CMarboltGroup>(name);
    for (const auto& entry : entries) copy->addEntry(entry->clone());
    return copy;
}

// ---- the project -------------------------------------------------------------

CMarboltProject::CMarboltProject()
    : placeholderCollector(newMarboltPlaceholderCollector()),
      placeholderVerifier(newMarboltPlaceholderVerifier(placeholderCollector.get())) {}

CMarboltProject::~CMarboltProject() = default;

// The English path is the file's own path with the language code replaced, looked up ignoring
// letter case. Both files are read as bytes before anything is parsed, and the base name and
// languages are set only after read succeeds, so a failing file leaves them unchanged.
void CMarboltProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    const orv_lang::CLanguageID language = core::detectLanguageID(uri);
    const std::u16string path = core::localPathOf(uri.get()).toU16();

    vexa::P<vexa::IURI> englishUri;
    std::string englishBytes;
    // For an en-US target the file itself holds the English texts, so no partner file is looked
    // for.
    if (!language.equals(englishUS())) {
        // A name without the language code names the file itself, which is
        // no English file.
        std::u16string englishPath = findFileIgnoringCase(core::replaceLanguageInURI(path, language, englishUS()));
        if (!englishPath.empty() && !isSameFile(englishPath, path)) {
            englishUri = uriOfLocalPath(englishPath);
            englishBytes = readLanguageFile(englishUri.get());
        }
    }
    // Read after the English file, so a missing English file is simply skipped, while an
    // unreadable one stops the load first.
    const std::string bytes = readLanguageFile(uri.get());

    // The file name without folder and extension, without the language code
    // and the dashes, in upper case: MyApp-de-DE.marbolt gives MYAPP.
    size_t nameStart = path.find_last_of(u"/\\");
    nameStart = nameStart == std::u16string::npos ? 0 : nameStart + 1;
    wxString name = wx(path.substr(nameStart));
    // The last dot is searched from the right, so only the extension is cut.
    if (int dot = name.Find('.', true); dot != wxNOT_FOUND) name.Truncate(size_t(dot));
    name.MakeLower();
    // Every occurrence of the lowercased language code is removed, not only the trailing one.
    name.Replace(wx(core::languageIDToString(language)).Lower(), wxString());
    name.Replace(wxT("-"), wxString());

    read(uri.get(), bytes, englishUri.get(), englishUri ? &englishBytes : nullptr);
    baseName = vexa::fromWxString(name.Upper());
    // The source language is cleared and the target comes from the file name, not from the
    // header's LanguageName key.
    setSourceLanguage(orv_lang::CLanguageID());
    setTargetLanguage(language);
}

// Both files are parsed before any entry is built. The groups and keys come from the English file
// when there is one, and translations are looked up by name in the loaded file, so keys that exist
// only in the loaded file are dropped. Without an English file the loaded file is both structure
// and texts, so its parts always match and no default text is set.
void CMarboltProject::read(vexa::IURI* uri, const std::string& bytes, vexa::IURI* englishUri,
                           const std::string* englishBytes) {
    vexa::P<CIniFile> english = englishBytes ? parseMarbolt(englishUri, *englishBytes) : nullptr;
    vexa::P<CIniFile> loaded = parseMarbolt(uri, bytes);

    Reading reading{this, bool(english), {}};
    CIniFile& source = english ? *english : *loaded;
    // Duplicate group names in the structure file are read once, from their first occurrence.
    std::unordered_set<wxString, wxStringHash, wxStringEqual> groupsMade;
    for (int32_t g = 0; g < source.getGroupCount(); ++g) {
        vexa::P<CIniFileGroup> sourceGroup = source.getGroup(g);
        const wxString groupName = sourceGroup->getName();
        if (groupName == headerGroup || !groupsMade.insert(groupName).second) continue;
        vexa::P<CIniFileGroup> loadedGroup = loaded->findGroup(groupName);
        auto group = vexa::makeObject<CMarboltGroup>(groupName);
        for (int32_t e = 0; e < sourceGroup->getEntryCount(); ++e) {
            auto sourceEntry = sourceGroup->getEntry(e);
            const wxString key = sourceEntry->getKey();
            // The default texts written beside the translations are never
            // entries of their own.
            if (endsWithDefaultsSuffix(key) || group->findEntry(key)) continue;
            // When the loaded file lacks the group or the key, the translated value is empty, so
            // every text of the entry is left untranslated.
            auto loadedEntry = loadedGroup ? loadedGroup->findEntry(key) : nullptr;
            group->addEntry(reading.makeEntry(groupName, key, sourceEntry->getValue(),
                                              loadedEntry ? loadedEntry->getValue() : wxString()));
        }
        reading.groups.push_back(group);
    }

    // Everything is read: from here on nothing fails.
    wxString tool;
    // The first comment that starts with "Created with" names the tool: the text after that phrase
    // and one space, without a final dot. For example, "Created with Foo." gives "Foo".
    for (int32_t i = 0; i < loaded->getCommentCount(); ++i) {
        wxString comment = loaded->getComment(i);
        if (!comment.StartsWith(wxT("Created with"))) continue;
        tool = comment.Mid(wxStrlen(wxT("Created with")) + 1);
        if (tool.EndsWith(wxT("."))) tool.RemoveLast();
        break;
    }
    setCreationTool(vexa::fromWxString(tool));
    // The version is always reset to empty.
    setCreationToolVersion(vexa::String());
    // Only keys present in the header overwrite the project's values; absent keys keep the
    // previous ones.
    if (vexa::P<CIniFileGroup> header = loaded->findGroup(headerGroup)) {
        auto take = [&](const char* key, void (CMarboltProject::*set)(const vexa::String&)) {
            if (auto entry = header->findEntry(wxString::FromAscii(key)))
                (this->*set)(vexa::fromWxString(unescape(entry->getValue())));
        };
        take("LanguageNameLocal", &CMarboltProject::setLanguageName);
        take("Application", &CMarboltProject::setName);
        take("Author", &CMarboltProject::setAuthor);
        take("Email", &CMarboltProject::setMail);
        take("Comment", &CMarboltProject::setComment);
    }
    // The flat list must be rebuilt after groups change, or getTranslationAt would still return
    // the old translations.
    groups = std::move(reading.groups);
    rebuildTranslations();
}

// Loading and saving work only through file URIs; the stream forms always throw.
void CMarboltProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CMarboltProject::loadFromStream"));
}

void CMarboltProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CMarboltProject::saveToStream"));
}

// Throws CProjectException for the first text that would not read back as written, and checks the
// header values before the translations.
void CMarboltProject::checkTexts() {
    auto refuse = [&](const wxString& what, const char* problem) {
        throw core::CProjectException(
            this, vexa::fromWxString(what + wxT(" ") + wxString::FromUTF8(problem) +
                                     wxT(", which a Marbolt file cannot hold. Please change the text.")));
    };
    auto check = [&](const wxString& what, const wxString& text, bool joined) {
        wxString breaks = text;
        breaks.Replace(wxT("\r\n"), wxT("\n"));
        // Once CR LF pairs are collapsed, any CR left is a lone one, which escape would leave raw
        // in the INI line.
        if (breaks.find('\r') != wxString::npos) refuse(what, "contains a carriage return without a line feed");
        // A literal backslash-r-backslash-n in a text would be turned into a line break by
        // unescape on the next load.
        if (text.find(lineBreakEscape) != wxString::npos)
            refuse(what, "contains the characters \\r\\n, which would read back as a line break");
        // A bar in a translation would split it into extra parts, so the next load would see a
        // different part count and drop every translation of the line.
        if (joined && text.find('|') != wxString::npos)
            refuse(what, "contains \"|\", which separates the texts of a line,");
    };
    check(wxT("The language name"), wx(getLanguageName()), false);
    check(wxT("The application name"), wx(getName()), false);
    check(wxT("The author"), wx(getAuthor()), false);
    check(wxT("The e-mail address"), wx(getMail()), false);
    check(wxT("The comment"), wx(getComment()), false);
    for (const auto& translation : translations) {
        const wxString id = wx(translation->getId());
        check(wxT("The translation of the entry \"") + id + wxT("\""), wx(translation->getTranslation()), true);
        check(wxT("The default text of the entry \"") + id + wxT("\""), wx(translation->getDefaultText()), false);
    }
}

// One line per entry is built by joining its texts with "|", and an empty text is written as a
// single blank so that the number of parts survives. Example: translations "Ja" and "" give "Ja|
// ". A blank default text reads back as a hidden text.
vexa::P<CIniFile> CMarboltProject::write() {
    auto ini = vexa::makeObject<CIniFile>();
    ini->addComment(wxString::Format(wxT("Created with %s (%s)"), wx(getCreationTool()), wx(getCreationToolVersion())));
    auto header = ini->addGroup(headerGroup);
    header->setComment(wxT(" UTF-16 little endian encoded!"));
    const orv_lang::CLanguageID target = getTargetLanguage();
    const vexa::String values[] = {getLanguageName(), getName(), getAuthor(), getMail(), getComment(),
                                   vexa::String(target.getLanguageName())};
    // headerKeys and values are paired by index, so the two lists must stay in the same order.
    for (size_t i = 0; i < std::size(headerKeys); ++i)
        header->addEntry(wxString::FromAscii(headerKeys[i]), escape(wx(values[i])));

    // Default-text lines are written only for a non-English target, matching read, which takes its
    // defaults from the separate English file.
    const bool writeDefaults = !target.equals(englishUS());
    for (const auto& group : groups) {
        auto written = ini->addGroup(group->getName());
        for (int32_t e = 0; e < group->getEntryCount(); ++e) {
            vexa::P<CMarboltEntry> entry = group->getEntryAt(e);
            wxString texts, defaults;
            for (int32_t i = 0; i < entry->getTranslationCount(); ++i) {
                vexa::P<CMarboltTranslation> translation = entry->getTranslationAt(i);
                if (i > 0) {
                    texts += wxT("|");
                    defaults += wxT("|");
                }
                wxString text = wx(translation->getTranslation());
                wxString defaultText = wx(translation->getDefaultText());
                texts += text.empty() ? wxString(wxT(" ")) : text;
                defaults += defaultText.empty() ? wxString(wxT(" ")) : defaultText;
            }
            written->addEntry(entry->getName(), escape(texts));
            if (writeDefaults) written->addEntry(entry->getName() + defaultsSuffix, escape(defaults));
        }
    }
    return ini;
}

// The texts are checked before anything is written, so a refused text leaves the file untouched.
// The encoding matches the header's comment.
void CMarboltProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    checkTexts();
    vexa::P<CIniFile> ini = write();
    vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) {
        ini->save(out, components::CTextFile::encodingUTF16LittleEndian);
    });
}

// An index follows the order of rebuildTranslations: group, then entry, then text.
vexa::P<core::ITranslation> CMarboltProject::getTranslationAt(int32_t index) {
    if (index < 0 || size_t(index) >= translations.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CMarboltProject::getTranslationAt"), this);
    return translations[size_t(index)];
}

// Example: base name MYAPP and a target whose code string is de-DE give "MYAPP-de-DE".
vexa::String CMarboltProject::getDefaultFileName() {
    return baseName + "-" + vexa::String::fromU16(core::languageIDToString(getTargetLanguage()));
}

// The ID filter adds a tree built from the translation ids split at ".", added after the base
// class filters.
std::vector<vexa::P<core::ITranslationFilter>> CMarboltProject::getFilters() {
    std::vector<vexa::P<core::ITranslationFilter>> filters = CProjectBase::getFilters();
    auto ids = vexa::makeObject<filter::CTranslationFilterID>(
        vexa::localizeWx(vexa::String("plv.formats.marbolt.filter.ID.name"), vexa::String("ID")), wxT("."),
        idFilterGuid.get());
    for (const auto& translation : translations) ids->addID(translation->getId());
    ids->sortChildren();
    filters.push_back(ids);
    return filters;
}

// A null or self assignment does nothing. The structure is taken over only when this project has
// no groups yet and the other project has translations: cloned from another Marbolt project,
// otherwise built from the other project's ids. The base class assign runs in every other case.
void CMarboltProject::assign(const vexa::P<core::IProject>& other) {
    if (!other || other.get() == static_cast<core::IProject*>(this)) return;
    if (groups.empty() && other->getTranslationCount() > 0) {
        if (auto* marbolt = dynamic_cast<CMarboltProject*>(other.get())) {
            std::vector<vexa::P<CMarboltGroup>> copies;
            for (const auto& group : marbolt->groups) copies.push_back(group->clone());
            groups = std::move(copies);
        } else {
            takeEntriesByIds(other.get());
        }
        rebuildTranslations();
    }
    CProjectBase::assign(other);
}

// The ids of another format are cut into group, key and the number of the
// text: "Dialog.Title.1" is text 1 of the key "Title" in the group "Dialog",
// "Dialog.Title" the only text of its key. Every part must be one that an
// INI line reads back as it was written.
void CMarboltProject::takeEntriesByIds(core::IProject* other) {
    // The groups are built in a local vector and replace the project's only at the end, so a
    // refused id leaves the project unchanged.
    std::vector<vexa::P<CMarboltGroup>> made;
    std::unordered_map<wxString, CMarboltGroup*, wxStringHash, wxStringEqual> groupByName;
    auto refuse = [&](const wxString& id, const char* why) {
        throw core::CProjectException(
            this, vexa::fromWxString(wxT("The entry \"") + id + wxT("\" cannot be saved in a Marbolt file: ") +
                                     wxString::FromUTF8(why)));
    };
    // Ids that share a group and key become texts of one entry, in the order they appear. A
    // trailing number only ends the key and is not used to order the texts.
    const int32_t count = other->getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<core::ITranslation> source = other->getTranslationAt(i);
        const wxString id = wx(source->getId());
        const size_t firstDot = id.find('.');
        if (firstDot == wxString::npos || firstDot == 0 || firstDot + 1 == id.length())
            refuse(id, "its id is not of the form group.key.");
        const wxString groupName = id.substr(0, firstDot);
        wxString key = id.substr(firstDot + 1);
        // Only an all-digit last part after a non-empty key is cut off: "D.T.1" gives key "T",
        // while "D.A.B" keeps "A.B" and "D.T.x1" keeps "T.x1".
        if (size_t lastDot = key.rfind('.'); lastDot != wxString::npos && lastDot > 0 && lastDot + 1 < key.length() &&
                                             key.substr(lastDot + 1).find_first_not_of(wxT("0123456789")) ==
                                                 wxString::npos)
            key = key.substr(0, lastDot);
        if (groupName.find_first_of(wxT("[]\r\n")) != wxString::npos || groupName == headerGroup)
            refuse(id, "its group name cannot be written as a group line.");
        // The checks before this point leave the key non-empty, so key[0] is always valid.
        if (key.find_first_of(wxT("=;|\r\n")) != wxString::npos || key[0] == '[' || key[0] == ' ' || key[0] == '\t' ||
            endsWithDefaultsSuffix(key))
            refuse(id, "its key cannot be written as the key of a line.");

        // The map points into the objects owned by made, so the pointers stay valid while the
        // vector grows.
        CMarboltGroup*& group = groupByName[groupName];
        if (!group) {
            made.push_back(vexa::makeObject<CMarboltGroup>(groupName));
            group = made.back().get();
        }
        vexa::P<CMarboltEntry> entry = group->findEntry(key);
        if (!entry) {
            entry = vexa::makeObject<CMarboltEntry>(key);
            group->addEntry(entry);
        }
        auto translation = vexa::makeObject<CMarboltTranslation>(this);
        translation->assign(source);
        entry->addTranslation(translation);
    }
    // The ids as a saved file gives them back.
    for (const auto& group : made)
        for (int32_t e = 0; e < group->getEntryCount(); ++e) {
            vexa::P<CMarboltEntry> entry = group->getEntryAt(e);
            // Example: ids "D.T.5" and "D.T.7" become one entry whose texts are renamed "D.T.0"
            // and "D.T.1"; twelve texts would give "D.T.00" through "D.T.11".
            const int32_t texts = entry->getTranslationCount();
            const size_t width = std::to_string(texts).size();
            for (int32_t i = 0; i < texts; ++i)
                entry->getTranslationAt(i)->setId(u16(group->getName() + wxT(".") + entry->getName() + wxT(".")) +
                                                  paddedNumber(size_t(i), width));
        }
    groups = std::move(made);
}

// The groups are deep-cloned and the flat list is rebuilt before the project pointers are reset,
// because that reset walks the copy's own rebuilt list.
vexa::P<core::IProject> CMarboltProject::clone() {
    auto copy = vexa::makeObject<CMarboltProject>();
    copy->CProjectBase::assign(this);
    for (const auto& group : groups) copy->groups.push_back(group->clone());
    copy->rebuildTranslations();
    for (const auto& translation : copy->translations) translation->setProject(copy.get());
    return copy;
}

// Both containers are emptied together so the flat list never holds translations from groups that
// are gone.
void CMarboltProject::clear() {
    groups.clear();
    translations.clear();
}

vexa::P<CMarboltGroup> CMarboltProject::getGroupAt(int32_t index) const {
    if (index < 0 || size_t(index) >= groups.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CMarboltProject::getGroupAt"), nullptr);
    return groups[size_t(index)];
}

// The flat list is rebuilt in group, entry, text order, which gives every translation index its
// meaning.
void CMarboltProject::rebuildTranslations() {
    translations.clear();
    for (const auto& group : groups)
        for (int32_t e = 0; e < group->getEntryCount(); ++e) {
            vexa::P<CMarboltEntry> entry = group->getEntryAt(e);
            for (int32_t i = 0; i < entry->getTranslationCount(); ++i) translations.push_back(entry->getTranslationAt(i));
        }
}

}  // namespace plv::formats::marbolt
