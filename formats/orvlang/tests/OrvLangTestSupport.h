// Language-file documents for the tests: made in memory, written to bytes,
// read from bytes, and described as text that a test can compare.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/orvlang/OrvLangFormat.h"
#include "formats/resource/ResourceFactory.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/tests/ByteStreamSupport.h"

namespace parlavo::format::orvlang::test {

using resource::CLocale;
using resource::CResourceMap;
using resource::IResource;
using resource::IStringArrayResource;
using resource::IStringResource;

// Serializes the document into a fresh in-memory stream and returns what bytesOf reports for that
// stream, so a test can compare the bytes or feed them back to readFrom.
inline std::string written(IFormat* document) {
    vexa::P<vexa::CMemoryIOStream> stream = vexa::createMemoryIOStream();
    document->writeToStream(stream.get());
    return vexa::test::bytesOf(stream.get());
}

// Reads into a document the caller already holds, so a test can read over content it set up
// before. The stream from streamOver is a temporary that lives only until the end of this
// statement.
inline void readInto(IFormat* document, const std::string& bytes) {
    document->readFromStream(vexa::test::streamOver(bytes).get());
}

// Always a fresh document from newOrvLangFormat, filled by readInto; any error raised while
// reading passes to the caller uncaught.
inline vexa::P<IFormat> readFrom(const std::string& bytes) {
    vexa::P<IFormat> document = newOrvLangFormat();
    readInto(document.get(), bytes);
    return document;
}

// "55 52 45" and the like; anything but hexadecimal digits separates.
inline std::string hexBytes(const std::string& text) {
    // Two digits in a row make one byte and any other character is skipped. For example, "4F 1"
    // gives '4', so high is 4, then 'F', so the byte is 4*16+15 = 0x4F; the lone trailing '1' is
    // left in high and dropped.
    std::string bytes;
    int high = -1;
    for (char c : text) {
        // Only uppercase A-F count as digits; lowercase letters separate like spaces, so "ab"
        // yields no bytes.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes += char(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

// Reads the whole file unchanged in binary mode; a file that cannot be opened yields an empty
// string rather than an error.
inline std::string fileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the map for the locale parsed from the text, registers it with the document's resource
// collection and returns it, so the test can add entries to it.
inline vexa::P<CResourceMap> addMap(IFormat* document, const char* locale) {
    auto map = vexa::makeObject<CResourceMap>(CLocale::fromString(vexa::String(locale)).get());
    document->getResources()->addMap(map.get());
    return map;
}

// The entry is made by the registered resource factory and added to the map; the comment defaults
// to empty.
inline vexa::P<IStringResource> addText(CResourceMap* map, const char16_t* id, const char16_t* text,
                                        const char16_t* comment = u"") {
    vexa::P<IStringResource> resource = vexa::get<resource::CResourceFactory>()->createStringResource(
        vexa::String::fromU16(id), vexa::String::fromU16(text), vexa::String::fromU16(comment));
    map->add(resource.get());
    return resource;
}

// One element of a string array for addArray; its comment defaults to empty.
struct Element {
    const char16_t* id;
    const char16_t* text;
    const char16_t* comment = u"";
};

inline vexa::P<IStringArrayResource> addArray(CResourceMap* map, const char16_t* id, const std::vector<Element>& all,
                                              const char16_t* comment = u"") {
    auto elements = vexa::makeObject<vexa::CArray>(10);
    // Elements are added in the order given, so the array keeps the order of the list.
    for (const Element& e : all)
        elements->add(vexa::get<resource::CResourceFactory>()
                          ->createStringResource(vexa::String::fromU16(e.id), vexa::String::fromU16(e.text),
                                                 vexa::String::fromU16(e.comment))
                          .get());
    vexa::P<IStringArrayResource> resource = vexa::get<resource::CResourceFactory>()->createStringArrayResource(
        vexa::String::fromU16(id), elements.get(), vexa::String::fromU16(comment));
    map->add(resource.get());
    return resource;
}

// One line per fact: the locales, then every map (in locale-text order) with
// its properties and entries; flags as [hidden] and [revisit].
inline std::vector<std::string> describe(IFormat* document) {
    std::vector<std::string> lines;
    auto text = [](const vexa::String& s) { return s.toUTF8(); };
    vexa::P<resource::CResourceCollection> resources = document->getResources();
    // A missing locale prints as "(none)".
    auto localeText = [&](const vexa::P<CLocale>& locale) { return locale ? text(locale->toString()) : "(none)"; };
    lines.push_back("source " + localeText(resources->getSourceLocale()) + ", target " +
                    localeText(resources->getTargetLocale()));
    // Document-level properties come first, one "document key=value" line each, in the order
    // getKeys returns them.
    vexa::P<vexa::IArray> versionKeys = document->getProperties()->getKeys();
    for (int32_t i = 0; i < versionKeys->getCount(); ++i) {
        vexa::String key(vexa::interfaceCast<vexa::IString>(versionKeys->get(i)));
        lines.push_back("document " + text(key) + "=" + text(document->getProperties()->find(key)->toString()));
    }
    // Only maps for these four locales are listed, in this order; a map for any other locale
    // leaves no line.
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "de"}) {
        vexa::P<CResourceMap> map = resources->getMap(CLocale::fromString(vexa::String(locale)).get());
        if (!map) continue;
        std::string prefix = std::string(locale) + " ";
        vexa::P<vexa::IArray> keys = map->getProperties()->getKeys();
        for (int32_t i = 0; i < keys->getCount(); ++i) {
            vexa::String key(vexa::interfaceCast<vexa::IString>(keys->get(i)));
            lines.push_back(prefix + text(key) + "=" + text(map->getProperties()->find(key)->toString()));
        }
        vexa::P<vexa::IEnum> ids = map->getIds();
        while (ids->hasMoreElements()) {
            vexa::String id(vexa::nextString(ids.get()));
            vexa::P<IResource> entry = map->get(id);
            vexa::P<vexa::CVariantMap> flags = entry->getProperties();
            std::string marks;
            // An entry is hidden when either visibility flag is explicitly false, since an absent
            // flag defaults to true. It is marked for revisit when either revisit flag is true,
            // since an absent flag defaults to false.
            if (!flags->getBoolean(vexa::String(resource::visibleProperty), true) ||
                !flags->getBoolean(vexa::String(resource::arrayVisibleProperty), true))
                marks += " [hidden]";
            if (flags->getBoolean(vexa::String(resource::revisitProperty), false) ||
                flags->getBoolean(vexa::String(resource::arrayRevisitProperty), false))
                marks += " [revisit]";
            std::string line = prefix + text(id) + "=";
            // A single string prints its text. An array prints its elements, so elements a:"x" and
            // b:"y" with comment "c" give "{a:x #, b:y #c}". An entry of neither kind prints an
            // empty value.
            if (auto* single = vexa::interfaceCast<IStringResource>(entry.get())) {
                line += text(single->getString());
            } else if (auto* array = vexa::interfaceCast<IStringArrayResource>(entry.get())) {
                line += "{";
                for (int32_t i = 0; i < array->getCount(); ++i)
                    line += (i ? ", " : "") + text(array->getAt(i)->getId()) + ":" +
                            text(array->getAt(i)->getString()) + " #" + text(array->getAt(i)->getComment());
                line += "}";
            }
            // The entry's own comment follows " #", then the marks, for example "de-DE
            // greeting=Hallo # [hidden]".
            line += " #" + text(entry->getComment()) + marks;
            lines.push_back(line);
        }
    }
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace parlavo::format::orvlang::test
