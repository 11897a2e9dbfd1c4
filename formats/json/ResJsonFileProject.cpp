/*
 * Loads and saves resource JSON files of one language. loadFromFile takes the target language from
 * the file name, reads the English sibling (if there is one) and the file through readResJsonFile,
 * and builds one CResJsonFileTranslation per key. It keeps the file's parsed map in read.
 * saveToFile writes the entries' texts first, then every member of read that no entry accounts
 * for, as UTF-8 with a mark. assign and clone copy entries but start read empty, so only a loaded
 * project carries unknown members into its save.
 */
#include "formats/json/ResJsonFileProject.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "framework/core/Exception.h"
#include "framework/services/JsonParser.h"
#include "framework/services/JsonPrinter.h"
#include "framework/services/StreamManager.h"
#include "framework/services/TextFile.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"

namespace plv::formats::resjson {

namespace {

const vexa::String commentSuffix(".comment");

// Key "a" gives "_a.comment", the member that holds the comment of a.
vexa::String commentKey(const vexa::String& key) {
    return vexa::String("_") + key + commentSuffix;
}

// A missing key gives an empty text; the tests show the same for a value that is not a string,
// such as 7.
std::u16string textOf(vexa::CVariantMap& map, const vexa::String& key) {
    return map.getString(key, vexa::String("")).toU16();
}

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// The file named by the path, or the one file of its folder whose name
// equals it ignoring letter case (the first in name order): the English file
// of a set is looked for by a name the program builds, whatever case its
// writer gave it.
std::u16string findIgnoringCase(const std::u16string& path) {
    namespace fs = std::filesystem;
    const fs::path wanted(utf8(path));
    std::error_code error;
    // An exact match skips the folder scan. Errors of the check land in error and are not raised;
    // a scan error ends the loop with whatever matched so far.
    if (fs::is_regular_file(wanted, error)) return path;
    const vexa::String name = vexa::String::fromUTF8(wanted.filename().string());
    // The set orders full paths, so among several case variants the byte-wise smallest wins,
    // whatever order the folder lists them in.
    std::set<std::string> matches;
    for (fs::directory_iterator it(wanted.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (name->compareIgnoreCase(vexa::String::fromUTF8(candidate), 0, -1) == 0 && it->is_regular_file(error))
            matches.insert(it->path().string());
    }
    // An empty result means no such file, and the caller then reads no English file.
    return matches.empty() ? std::u16string() : vexa::String::fromUTF8(*matches.begin()).toU16();
}

// A JSON string's content: the short escapes, \u00XX for the other control
// characters, everything else as it is.
void appendEscaped(std::u16string& out, const std::u16string& value) {
    static const char16_t hex[] = u"0123456789abcdef";
    for (char16_t c : value) {
        switch (c) {
            case u'"': out += u"\\\""; continue;
            case u'\\': out += u"\\\\"; continue;
            case u'\b': out += u"\\b"; continue;
            case u'\f': out += u"\\f"; continue;
            case u'\n': out += u"\\n"; continue;
            case u'\r': out += u"\\r"; continue;
            case u'\t': out += u"\\t"; continue;
            default: break;
        }
        if (c < 0x20) {
            out += u"\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
}

std::u16string jsonString(const std::u16string& value) {
    std::u16string out = u"\"";
    appendEscaped(out, value);
    out += u'"';
    return out;
}

vexa::P<vexa::CVariantMap> mapOf(const vexa::P<vexa::IVariant>& document) {
    // A null document becomes an empty map, which is how an empty file ends up with zero entries.
    if (!document) return vexa::makeObject<vexa::CVariantMap>();
    auto* map = dynamic_cast<vexa::CVariantMap*>(document.get());
    // Any other kind of document, such as an array, raises here, before the caller changes any
    // state.
    if (!map) throw vexa::CCastError(document.get(), typeid(vexa::CVariantMap));
    return map;
}

// UTF-16 without its mark: JSON text starts with ASCII, whose high bytes are NUL.
int32_t encodingOf(const uint8_t* data, size_t size) {
    // Any NUL byte counts, at any offset. A file with a mark, of either kind, goes on as
    // textEncodingUTF8OrCodePage.
    bool nul = std::find(data, data + size, uint8_t(0)) != data + size;
    return vexa::detectBOMType(data, size) == vexa::bomNone && nul ? vexa::textEncodingUTF16
                                                                    : vexa::textEncodingUTF8OrCodePage;
}

}  // namespace

vexa::P<vexa::CVariantMap> parseResJson(const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    vexa::CJsonParser parser;
    // The whole text is decoded first and only then parsed.
    return mapOf(parser.parseText(vexa::decodeText(data, bytes.size(), encodingOf(data, bytes.size()))));
}

// Parsed from the stream, so that a large file is never held whole; its kind
// is told by the first block.
vexa::P<vexa::CVariantMap> readResJsonFile(vexa::IURI* uri) {
    vexa::P<vexa::IInStream> in = vexa::openInStream(uri, 1);
    vexa::P<vexa::ISeekableInStream> seekable(vexa::interfaceCast<vexa::ISeekableInStream>(in.get()));
    int64_t size = in->size();
    // A stream that cannot seek and a file above vexa::maxTextFileBytes are read whole and go
    // through parseResJson. A negative size, meaning unknown, takes the streaming path when the
    // stream can seek.
    if (!seekable || (size >= 0 && size > vexa::maxTextFileBytes)) return parseResJson(vexa::readAllBytes(in.get()));
    std::vector<uint8_t> head(64 * 1024);
    int32_t headSize = 0;
    // Fills the head until it holds 64 KiB, the stream ends, or a read returns nothing; a shorter
    // file lands whole in the head.
    while (size_t(headSize) < head.size() && !in->isEnd()) {
        int32_t n = in->read(head.data() + headSize, int32_t(head.size()) - headSize);
        if (n <= 0) break;
        headSize += n;
    }
    // Rewinds so that the parser starts at the first byte; the head only told the encoding.
    seekable->seek(0);
    vexa::CJsonParser parser;
    return mapOf(parser.parseBytes(in.get(), encodingOf(head.data(), size_t(headSize))));
}

// read starts as an empty map, so saving a project that was never loaded writes only its entries.
CResJsonFileProject::CResJsonFileProject() : read(vexa::makeObject<vexa::CVariantMap>()) {}
CResJsonFileProject::~CResJsonFileProject() = default;

vexa::P<core::ITranslation> CResJsonFileProject::getTranslationAt(int32_t index) {
    // at() throws std::out_of_range past the end; a negative index wraps to a huge size_t and
    // throws too.
    return entries.at(size_t(index));
}

void CResJsonFileProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    // English is the fixed source language, and a target equal to it has no source file.
    const orv_lang::CLanguageID english(vexa::String("en-us"), orv_lang::ByLanguageTag);
    const orv_lang::CLanguageID target = core::detectLanguageID(uri);
    if (target.isEmpty()) throw core::CExceptionLanguageIDNotRecognized(uri.get());
    const std::u16string targetCode = core::languageIDToString(target);

    // App de-de.resjson gives App; App de-DE.resjson keeps "de-DE", as only
    // the lower-case code is taken out.
    std::u16string name = uri->getFileName().toU16();
    // The guard matters because find of an empty part matches at every position and the loop would
    // never end.
    auto removeAll = [&](const std::u16string& part) {
        if (part.empty()) return;
        for (size_t at = name.find(part); at != std::u16string::npos; at = name.find(part, at)) name.erase(at, part.size());
    };
    removeAll(u".resjson");
    // Every occurrence goes, so a name holding the code twice loses both.
    removeAll(vexa::String::fromU16(targetCode).toLowerCase().toU16());
    while (!name.empty() && std::u16string_view(u" \t\r\n\v\f").find(name.back()) != std::u16string_view::npos)
        name.pop_back();

    const std::u16string path = core::localPathOf(uri.get()).toU16();
    orv_lang::CLanguageID source;
    vexa::P<vexa::CVariantMap> sourceMap = vexa::makeObject<vexa::CVariantMap>();
    if (!english.equals(target)) {
        std::u16string englishPath = findIgnoringCase(core::replaceLanguageInURI(path, target, english));
        // Comparing with path keeps the opened file from also being read as its own English
        // source.
        if (!englishPath.empty() && englishPath != path) {
            vexa::P<vexa::IURI> englishUri;
            vexa::pathToUri(englishUri, vexa::String::fromU16(englishPath));
            // The English file is read before the file itself, and an error in either leaves
            // before any member is set.
            sourceMap = readResJsonFile(englishUri.get());
            source = english;
        }
    }
    vexa::P<vexa::CVariantMap> targetMap = readResJsonFile(uri.get());

    vexa::P<vexa::IArray> keys = sourceMap->getKeys();
    // With no English file, or an English file without members, the keys come from the file
    // itself, and the default texts stay empty.
    if (keys->getCount() == 0) keys = targetMap->getKeys();
    std::vector<vexa::P<core::ITranslation>> loaded;
    loaded.reserve(size_t(keys->getCount()));
    for (int32_t i = 0, n = keys->getCount(); i < n; ++i) {
        const vexa::String key(vexa::interfaceCast<vexa::IString>(keys->get(i)));
        // Any key ending in ".comment" is skipped, not only those of the "_" + key form, so such a
        // key never becomes an entry.
        if (key->endsWith(commentSuffix)) continue;
        auto entry = vexa::makeObject<CResJsonFileTranslation>(this);
        entry->setId(key.toU16());
        entry->setDefaultText(textOf(*sourceMap, key));
        // An empty or non-text value leaves the translation unset.
        if (std::u16string translation = textOf(*targetMap, key); !translation.empty()) entry->setTranslation(translation);
        std::u16string comment = textOf(*targetMap, commentKey(key));
        // The file's own comment wins, and the English comment is only the fallback.
        if (comment.empty()) comment = textOf(*sourceMap, commentKey(key));
        if (!comment.empty()) entry->setComment(comment);
        loaded.push_back(entry);
    }

    // Members change only from here on, after both files were read and every entry was built.
    entries = std::move(loaded);
    // Keeps the whole map, including members no entry uses, for saveToFile.
    read = targetMap;
    setTargetLanguage(target);
    setName(vexa::String::fromU16(name));
    // source stays empty when no English file was read.
    setSourceLanguage(source);
}

void CResJsonFileProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CResJsonFileProject::loadFromStream"));
}

void CResJsonFileProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    // Each pair is a key and its value already encoded as JSON, in output order: entries first,
    // then the kept members of read.
    std::vector<std::pair<std::u16string, std::u16string>> members;
    // written holds the keys emitted from entries. entryKeys holds every key an entry owns, its id
    // and its comment key, emitted or not.
    std::set<std::u16string> written, entryKeys;
    members.reserve(entries.size() * 2);
    for (const auto& entry : entries) {
        const std::u16string id = entry->getId();
        const std::u16string idComment = commentKey(vexa::String::fromU16(id)).toU16();
        entryKeys.insert(id);
        entryKeys.insert(idComment);
        // A translation equal to its default text is a translation too ("OK"
        // is "OK" in many languages): leaving it out would lose it.
        if (std::u16string translation = entry->getTranslation(); !translation.empty()) {
            members.emplace_back(id, jsonString(translation));
            written.insert(id);
        }
        if (std::u16string comment = entry->getComment(); !comment.empty()) {
            members.emplace_back(idComment, jsonString(comment));
            written.insert(idComment);
        }
    }

    // What the file held that no entry stands for stays: keys the English
    // file does not know and values that are not texts. A text member of an
    // entry that is empty now was cleared by the translator and goes; one that
    // was empty in the file stays, so that an untranslated key is not lost.
    vexa::P<vexa::IArray> keys = read->getKeys();
    // false gives compact output, which the tests show as {"n":[1,2.5,true,null]}.
    vexa::CJsonPrinter printer(false);
    for (int32_t i = 0, n = keys->getCount(); i < n; ++i) {
        const vexa::String key(vexa::interfaceCast<vexa::IString>(keys->get(i)));
        const std::u16string key16 = key.toU16();
        if (written.count(key16)) continue;
        vexa::P<vexa::IVariant> value = read->find(key);
        auto* textValue = dynamic_cast<vexa::CVariantString*>(value.get());
        // Trace: b is 7 in the file and its entry has no translation, so b is not in written and,
        // not being text, is printed back as 7. Had the entry a translation, the 7 would be
        // skipped as written. A text "A" under an entry key whose translation is now empty is
        // dropped; an empty text there stays.
        if (textValue && entryKeys.count(key16) && !textValue->getValue()->isEmpty()) continue;
        // Text members are re-escaped with the same rules as entries, so all strings in the file
        // share one escaping.
        members.emplace_back(key16, textValue ? jsonString(textValue->getValue().toU16())
                                              : printer.print(value.get()).toU16());
    }

    // Each member sits on its own line after a tab, with key and value separated by a tab and a
    // colon, and a comma after all but the last. No members give "{\r\n}\r\n".
    std::u16string out = u"{\r\n";
    for (size_t i = 0; i < members.size(); ++i) {
        out += u"\t\"";
        appendEscaped(out, members[i].first);
        out += u"\"\t: ";
        out += members[i].second;
        out += i + 1 < members.size() ? u",\r\n" : u"\r\n";
    }
    out += u"}\r\n";
    // Always UTF-8 with a byte-order mark, whatever encoding the file was read in.
    const std::string bytes = "\xEF\xBB\xBF" + vexa::String::fromU16(out).toUTF8();
    vexa::win32::saveFile(uri.get(),
                          [&](vexa::IOutStream& stream) { stream.write(bytes.data(), int32_t(bytes.size())); });
}

void CResJsonFileProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CResJsonFileProject::saveToStream"));
}

vexa::String CResJsonFileProject::getDefaultFileName() {
    // The code is lower-case, the form loadFromFile strips, so reopening a file saved under this
    // name gives back the name, lower-cased, without the code.
    return (getName() + vexa::String(" ") + vexa::String::fromU16(core::languageIDToString(getTargetLanguage())))
        .toLowerCase();
}

void CResJsonFileProject::assign(const vexa::P<core::IProject>& other) {
    CProjectBase::assign(other);
    entries.clear();
    // Reset so that members of a file loaded earlier are not written out beside the other
    // project's entries.
    read = vexa::makeObject<vexa::CVariantMap>();
    if (!other) return;
    for (int32_t i = 0, n = other->getTranslationCount(); i < n; ++i) {
        auto entry = vexa::makeObject<CResJsonFileTranslation>(this);
        // Each entry is copied into a new translation owned by this project.
        entry->assign(other->getTranslationAt(i));
        entries.push_back(entry);
    }
}

vexa::P<core::IProject> CResJsonFileProject::clone() {
    auto copy = newResJsonFileProject();
    // The copy's read starts empty through assign, so saving the clone writes only its entries.
    copy->assign(this);
    return copy;
}

vexa::P<core::ITranslation> CResJsonFileTranslation::clone() {
    // The copy belongs to the same project as this entry.
    auto copy = vexa::makeObject<CResJsonFileTranslation>(getProject().get());
    copy->assign(this);
    return copy;
}

vexa::P<CResJsonFileProject> newResJsonFileProject() {
    return vexa::makeObject<CResJsonFileProject>();
}

}  // namespace plv::formats::resjson
