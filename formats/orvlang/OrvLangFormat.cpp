#include "formats/orvlang/OrvLangFormat.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "formats/orvlang/FormatException.h"
#include "formats/orvlang/OrvLangChunks.h"
#include "framework/core/CharEncoding.h"
#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/ChunkReader.h"
#include "framework/services/ChunkWriter.h"
#include "framework/services/DataInStream.h"
#include "framework/services/DataOutStream.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/PartStream.h"
#include "framework/services/StreamManager.h"
#include "framework/services/URI.h"
#include "framework/win32/SafeSave.h"

namespace parlavo::format::orvlang {

namespace {

using resource::CLocale;
using resource::CResourceMap;

constexpr char fileMagic[] = "URESFILE";
constexpr int64_t headerSize = 16;
constexpr uint32_t writtenVersion = 2;

vexa::P<CLocale> englishUS() {
    return vexa::makeObject<CLocale>(vexa::String("en"), vexa::String("US"));
}

vexa::P<vexa::CChunkId> idOf(const char* text) {
    return vexa::createChunkId(vexa::String(text));
}

// The first chunk with the id in the reader's range, read into the payload
// object; false when there is none.
bool readChunk(vexa::CChunkReader& reader, const char* id, vexa::ISerializable& into, vexa::IURI* uri) {
    if (!reader.nextChunk(idOf(id).get())) return false;
    vexa::P<vexa::IDataInStream> payload = reader.getChunkStream();
    // No chunk of this format is empty: every field would run past the end.
    if (!payload) throw vexa::CEndOfStreamError(uri);
    into.deserialize(*payload);
    return true;
}

// The first "data" chunk inside the first chunk with the id.
bool readNestedData(vexa::CChunkReader& reader, const char* id, vexa::ISerializable& into, vexa::IURI* uri) {
    if (!reader.nextChunk(idOf(id).get())) return false;
    vexa::P<vexa::CChunkReader> nested = reader.openSubReader();
    if (!nested) return false;
    bool found = readChunk(*nested, "data", into, uri);
    nested->close();
    return found;
}

void writeNestedData(vexa::CChunkWriter& writer, const char* id, vexa::ISerializable& data) {
    vexa::P<vexa::CChunkWriter> nested = writer.openSubChunkWriter(idOf(id).get());
    nested->writeChunk(idOf("data").get(), &data);
    nested->close();
}

vexa::String textOf(vexa::CVariantMap* properties, const char* key) {
    return properties->getString(vexa::String(key), vexa::String());
}

// A locale that the tables gave no language cannot be written in a form
// that reads back.
bool namesALanguage(CLocale* locale) {
    return locale && !locale->getLanguageCode()->isEmpty();
}

// The bytes a text takes at most in the file: its count, its UTF-16 units
// and the terminator.
size_t textBytes(const vexa::String& text) {
    size_t units = text->isType(vexa::CUTF16CharEncoding::typeCode) ? size_t(text->getByteLength() / 2)
                                                                      : size_t(text->length()) * 2;
    return 4 + 2 * (units + 1);
}

// An entry: its flags, id, default text, comment and translation.
size_t stringBytes(resource::IStringResource* text, resource::IStringResource* translation) {
    return 4 + textBytes(text->getId()) + textBytes(text->getString()) + textBytes(text->getComment()) +
           textBytes((translation ? translation : text)->getString());
}

// About the size of the file of the two maps, so that it is made in one
// buffer of that size instead of one that doubles as it grows (and holds
// two copies while it does). Translations are found where the maps of a
// file that was read keep them, at the same place; others are taken as
// long as their default texts, and the buffer still grows where needed.
size_t fileSizeGuess(CResourceMap* source, CResourceMap* target) {
    size_t bytes = 4096;
    for (int32_t i = 0, count = source->getCount(); i < count; ++i) {
        vexa::P<resource::IResource> entry = source->getAt(i);
        vexa::P<resource::IResource> translated = target ? target->getAt(i) : nullptr;
        if (translated && translated->getId().get() != entry->getId().get()) translated = nullptr;
        if (auto* text = vexa::interfaceCast<resource::IStringResource>(entry.get())) {
            bytes += stringBytes(text, vexa::interfaceCast<resource::IStringResource>(translated.get()));
        } else if (auto* array = vexa::interfaceCast<resource::IStringArrayResource>(entry.get())) {
            auto* translations = vexa::interfaceCast<resource::IStringArrayResource>(translated.get());
            bytes += 12 + textBytes(array->getId()) + textBytes(array->getComment());
            for (int32_t k = 0, n = array->getCount(); k < n; ++k)
                if (resource::IStringResource* element = array->getAt(k))
                    bytes += stringBytes(element, translations ? translations->getAt(k) : nullptr);
        }
    }
    return bytes;
}

vexa::String locationText(vexa::IURI* location) {
    vexa::String text;
    if (location) location->toString(text);
    return text;
}

}  // namespace

COrvLangFormat::COrvLangFormat()
    : properties(vexa::createVariantMap()), resources(vexa::makeObject<resource::CResourceCollection>()) {
    resources->setSourceLocale(englishUS().get());
}

COrvLangFormat::COrvLangFormat(vexa::CVariantMap* otherProperties, resource::CResourceCollection* otherResources)
    : properties(otherProperties ? vexa::createVariantMapFrom(otherProperties) : vexa::createVariantMap()),
      resources(otherResources ? otherResources->clone() : vexa::makeObject<resource::CResourceCollection>()) {}

void COrvLangFormat::readFromStream(vexa::IResetableInStream* stream) {
    if (!stream) throw vexa::CInvalidArgError(vexa::String("stream"), vexa::String("COrvLangFormat::readFromStream"));
    if (stream->size() - stream->position() < headerSize)
        throw CFormatNotSupportedException(vexa::String("File to small"), vexa::String());
    char magic[8];
    stream->readExact(magic, 8);
    if (std::memcmp(magic, fileMagic, 8) != 0)
        throw CFormatNotSupportedException(vexa::String(vexa::null), vexa::String());
    uint64_t declared = vexa::createDataInStream(stream)->readUInt64();

    // Bytes after the body are ignored. A body claimed longer than the file
    // ends with the file, so that no size inside it is believed beyond the
    // bytes that are there.
    int64_t available = std::max<int64_t>(stream->size() - stream->position(), 0);
    int64_t length = declared < uint64_t(available) ? int64_t(declared) : available;
    vexa::P<vexa::IResetableInStream> body = vexa::createResetablePartInStream(stream, stream->position(), length);
    vexa::P<vexa::IURI> uri = stream->uri();
    readBody(body.get(), uri.get());
}

void COrvLangFormat::readBody(vexa::IResetableInStream* body, vexa::IURI* uri) {
    vexa::P<vexa::CChunkReader> reader = vexa::createChunkReader(body, false);

    vexa::P<CLocale> targetLocale;
    vexa::P<vexa::CVariantMap> fileProperties = vexa::createVariantMap();
    CLanguageChunk language;
    if (readChunk(*reader, "lang", language, uri)) {
        targetLocale = CLocale::fromStringLenient(language.locale);
        // Going on without the target language would file the translations
        // under no language, and a save would write a file nobody can read.
        if (!namesALanguage(targetLocale.get()))
            throw CFormatNotSupportedException(vexa::String("Unknown language '") + language.locale + "'",
                                               vexa::String());
        fileProperties->setString(vexa::String(languageNameProperty), language.languageName);
        fileProperties->setString(vexa::String(countryNameProperty), language.countryName);
    } else {
        targetLocale = englishUS();
    }
    resources->setTargetLocale(targetLocale.get());

    CApplicationIdChunk application;
    if (readChunk(*reader, "apid", application, uri)) {
        fileProperties->setString(vexa::String(applicationNameProperty), application.name);
        fileProperties->setString(vexa::String(applicationVersionProperty), application.version);
    }
    CStringChunk comment;
    if (readChunk(*reader, "cmnt", comment, uri))
        fileProperties->setString(vexa::String(commentProperty), comment.text);
    CXDataChunk extraData(fileProperties.get());
    readChunk(*reader, "xdid", extraData, uri);
    CUInt32Chunk version;
    // The number is widened with its sign, as the file's producers did.
    if (readChunk(*reader, "vers", version, uri))
        properties->setUInt64(vexa::String(versionProperty), uint64_t(int64_t(int32_t(version.value))));

    auto target = vexa::makeObject<CResourceMap>(targetLocale.get());
    vexa::P<CLocale> english = englishUS();
    vexa::P<CResourceMap> source = target;
    if (!targetLocale->equals(english.get())) {
        source = vexa::makeObject<CResourceMap>(english.get());
        resources->addMap(source.get());
    }
    vexa::P<vexa::CVariantMap> targetProperties = target->getProperties();
    vexa::P<vexa::IArray> keys = fileProperties->getKeys();
    for (int32_t i = 0, n = keys->getCount(); i < n; ++i) {
        vexa::String key(vexa::interfaceCast<vexa::IString>(keys->get(i)));
        targetProperties->set(key, fileProperties->find(key).get());
    }
    resources->addMap(target.get());

    CStringMapChunk strings(source.get(), target.get());
    readNestedData(*reader, "STMP", strings, uri);
    CStringArrayMapChunk arrays(source.get(), target.get());
    readNestedData(*reader, "SAMP", arrays, uri);
}

void COrvLangFormat::writeToStream(vexa::IResetableOutStream* stream) {
    if (!stream) throw vexa::CInvalidArgError(vexa::String("stream"), vexa::String("COrvLangFormat::writeToStream"));
    vexa::P<CLocale> targetLocale = resources->getTargetLocale();
    if (!namesALanguage(targetLocale.get()))
        throw CFormatException(vexa::String("The language file has no target language to be written with."),
                               vexa::String());

    vexa::P<CResourceMap> source = resources->getMap(CLocale::fromString(vexa::String("en-US")).get());
    if (!source) source = resources->getSourceMap();
    vexa::P<CResourceMap> target = resources->getTargetMap();
    // A missing map is written as one without entries.
    if (!source) source = vexa::makeObject<CResourceMap>(englishUS().get());
    if (!target) target = vexa::makeObject<CResourceMap>(targetLocale.get());
    // A file in the source language: its file properties are the source
    // map's, its translations empty.
    if (target == source) {
        target = source->clone();
        target->clear();
    }
    vexa::P<vexa::CVariantMap> fileProperties = target->getProperties();

    int64_t start = stream->position();
    vexa::P<vexa::IDataOutStream> out = vexa::createDataOutStream(stream);
    out->write(fileMagic, 8);
    vexa::P<vexa::IStreamMarker> sizeField = stream->createMarker();
    out->writeUInt64(0);

    auto writer = vexa::makeObject<vexa::CChunkWriter>(stream, false);
    CLanguageChunk language(targetLocale->toString(), textOf(fileProperties.get(), languageNameProperty),
                            textOf(fileProperties.get(), countryNameProperty));
    writer->writeChunk(idOf("lang").get(), &language);
    CApplicationIdChunk application(textOf(fileProperties.get(), applicationNameProperty),
                                    textOf(fileProperties.get(), applicationVersionProperty));
    writer->writeChunk(idOf("apid").get(), &application);
    CStringChunk comment(textOf(fileProperties.get(), commentProperty));
    writer->writeChunk(idOf("cmnt").get(), &comment);
    CXDataChunk extraData(fileProperties.get());
    writer->writeChunk(idOf("xdid").get(), &extraData);
    // Only a version set by a caller is written; one read from a file is
    // held unsigned and so gives way to the version this writer produces.
    CUInt32Chunk version(uint32_t(properties->getInt64(vexa::String(versionProperty), writtenVersion)));
    writer->writeChunk(idOf("vers").get(), &version);
    CStringMapChunk strings(source.get(), target.get());
    writeNestedData(*writer, "STMP", strings);
    CStringArrayMapChunk arrays(source.get(), target.get());
    writeNestedData(*writer, "SAMP", arrays);
    writer->close();

    int64_t end = out->position();
    vexa::P<vexa::IStreamMarker> endMark = stream->createMarker();
    stream->reset(sizeField.get());
    out->writeUInt64(uint64_t(end - start - headerSize));
    stream->reset(endMark.get());
}

void COrvLangFormat::load(vexa::IURI* location) {
    try {
        vexa::P<vexa::ISeekableInStream> stream =
            vexa::get<vexa::IStreamManager>()->createSeekableInStream(location, vexa::streamShareRead);
        readFromStream(stream.get());
        stream->close();
    } catch (const CFormatNotSupportedException& error) {
        vexa::String reason = error.getReason();
        vexa::String where = locationText(location);
        throw CFormatNotSupportedException(reason->isEmpty() ? where : reason + " - " + where, vexa::String());
    }
}

vexa::P<vexa::IMemoryBlock> COrvLangFormat::wholeFile() {
    vexa::P<vexa::IMemoryBlock> room = vexa::createMemoryBlock(0);
    vexa::P<CResourceMap> source = resources->getMap(CLocale::fromString(vexa::String("en-US")).get());
    if (!source) source = resources->getSourceMap();
    vexa::P<CResourceMap> target = resources->getTargetMap();
    if (source) {
        size_t guess = fileSizeGuess(source.get(), target == source ? nullptr : target.get());
        room->reserve(int32_t(std::min<size_t>(guess, size_t(INT32_MAX / 2))));
    }
    vexa::P<vexa::CMemoryIOStream> buffer = vexa::createMemoryIOStream(room.get());
    writeToStream(buffer.get());
    return buffer->getMemoryBlock();
}

void COrvLangFormat::save(vexa::IURI* location) {
    const bool file = location && location->isScheme(vexa::String("file"));
    // Other places than files get the file in one piece, made first: a
    // document that cannot be written leaves them untouched.
    vexa::P<vexa::IMemoryBlock> bytes = file ? nullptr : wholeFile();
    bool opened = false;
    try {
        if (file) {
            // Written straight into the new file beside the target, which
            // replaces the target only once it is whole: the file is never
            // held in memory beside the document.
            vexa::win32::saveFileResetable(location, [&](vexa::IResetableOutStream& out) {
                opened = true;
                writeToStream(&out);
                out.close();
            });
        } else {
            vexa::P<vexa::ISeekableOutStream> out = vexa::get<vexa::IStreamManager>()->createSeekableOutStream(
                location, vexa::streamShareNone, vexa::streamCreateAlways, false);
            opened = true;
            out->write(bytes->getData(), bytes->getSize());
            out->close();
        }
    } catch (const vexa::CException& error) {
        if (opened) throw;
        vexa::String where = location ? location->toASCIIString() : vexa::String();
        throw CFormatException(
            vexa::String("Failed to create OutStream for '") + where + "' (" + error.getMessage() + ")",
            vexa::String());
    }
}

vexa::P<IFormat> COrvLangFormat::clone() {
    return vexa::makeObject<COrvLangFormat>(properties.get(), resources.get());
}

vexa::P<IFormat> newOrvLangFormat() {
    return vexa::makeObject<COrvLangFormat>();
}

}  // namespace parlavo::format::orvlang
