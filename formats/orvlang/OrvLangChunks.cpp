#include "formats/orvlang/OrvLangChunks.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "formats/resource/ResourceFactory.h"
#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/URI.h"

namespace parlavo::format::orvlang {

namespace {

using resource::IResource;
using resource::IStringArrayResource;
using resource::IStringResource;

constexpr uint32_t hiddenFlag = 1;
constexpr uint32_t revisitFlag = 2;
constexpr char16_t xdataPrefix[] = u"ORV_LANG_";

// The keys are made once: a language file has a hundred thousand entries.
const vexa::String& key(const char* text) {
    static const vexa::String visible(resource::visibleProperty), revisit(resource::revisitProperty),
        arrayVisible(resource::arrayVisibleProperty), arrayRevisit(resource::arrayRevisitProperty);
    if (text == resource::visibleProperty) return visible;
    if (text == resource::revisitProperty) return revisit;
    if (text == resource::arrayVisibleProperty) return arrayVisible;
    return arrayRevisit;
}

uint32_t flagsOf(vexa::CVariantMap* properties, const char* visibleKey, const char* revisitKey) {
    uint32_t flags = 0;
    if (!properties->getBoolean(key(visibleKey), true)) flags |= hiddenFlag;
    if (properties->getBoolean(key(revisitKey), false)) flags |= revisitFlag;
    return flags;
}

// Only flags that differ from their defaults are stored: most entries carry
// none, and an empty property map costs nothing to copy or to ask.
void setStringFlags(vexa::CVariantMap* properties, uint32_t flags) {
    if (flags & hiddenFlag) properties->setBoolean(key(resource::visibleProperty), false);
    if (flags & revisitFlag) properties->setBoolean(key(resource::revisitProperty), true);
}

// The ids of the source map's resources of one kind, in the map's order.
std::vector<std::pair<vexa::String, vexa::P<IResource>>> entriesOfKind(resource::CResourceMap* map, int32_t kind) {
    std::vector<std::pair<vexa::String, vexa::P<IResource>>> entries;
    vexa::P<vexa::IEnum> ids = map->getIds();
    while (ids->hasMoreElements()) {
        vexa::String id(vexa::nextString(ids.get()));
        vexa::P<IResource> found = map->get(id);
        if (found && found->getKind() == kind) entries.emplace_back(id, std::move(found));
    }
    return entries;
}

}  // namespace

vexa::String readChunkString(orv_lang::CPayloadReader& in) {
    vexa::String text = in.readString();
    return text->isNull() ? vexa::String() : text;
}

void writeChunkString(vexa::IDataOutStream& out, const vexa::String& text) {
    // Texts read from a file are UTF-16 already: written from where they
    // are, without a copy.
    vexa::String wide = vexa::toWCharString(text);
    const auto* units = static_cast<const char16_t*>(wide->getData());
    size_t total = units ? size_t(wide->getByteLength() / 2) : 0;
    // Readers take a NUL for the end of the text, so nothing after one
    // could ever be read back.
    size_t length = size_t(std::find(units, units + total, u'\0') - units);
    if (length == 0) {
        out.writeUInt32(0);
        return;
    }
    if (length >= size_t(INT32_MAX / 2))
        throw vexa::CInvalidArgError(vexa::String("text"), vexa::String("parlavo::format::orvlang::writeChunkString"));
    out.writeUInt32(uint32_t(length + 1));
    if constexpr (std::endian::native == std::endian::little) {
        out.write(units, int32_t(length * 2));
        out.writeUInt16(0);
    } else {
        std::string bytes((length + 1) * 2, '\0');
        for (size_t i = 0; i < length; ++i) {
            bytes[2 * i] = char(units[i] & 0xFF);
            bytes[2 * i + 1] = char(units[i] >> 8);
        }
        out.write(bytes.data(), int32_t(bytes.size()));
    }
}

bool CChunkPayload::deserialize(vexa::IDataInStream& in) {
    vexa::P<vexa::IURI> uri = in.uri();
    orv_lang::CPayloadReader payload(&in, uri.get());
    read(payload);
    return true;
}

void CLanguageChunk::serialize(vexa::IDataOutStream& out) {
    writeChunkString(out, locale);
    writeChunkString(out, languageName);
    writeChunkString(out, countryName);
}

void CLanguageChunk::read(orv_lang::CPayloadReader& payload) {
    locale = readChunkString(payload);
    languageName = readChunkString(payload);
    countryName = readChunkString(payload);
}

void CApplicationIdChunk::serialize(vexa::IDataOutStream& out) {
    writeChunkString(out, name);
    writeChunkString(out, version);
}

void CApplicationIdChunk::read(orv_lang::CPayloadReader& payload) {
    name = readChunkString(payload);
    version = readChunkString(payload);
}

void CStringChunk::serialize(vexa::IDataOutStream& out) {
    writeChunkString(out, text);
}

void CStringChunk::read(orv_lang::CPayloadReader& payload) {
    text = readChunkString(payload);
}

void CUInt32Chunk::serialize(vexa::IDataOutStream& out) {
    out.writeUInt32(value);
}

void CUInt32Chunk::read(orv_lang::CPayloadReader& payload) {
    value = payload.readUInt32();
}

void CXDataChunk::serialize(vexa::IDataOutStream& out) {
    std::vector<vexa::String> keys;
    vexa::P<vexa::IArray> all = properties->getKeys();
    for (int32_t i = 0, n = all->getCount(); i < n; ++i) {
        vexa::String key(vexa::interfaceCast<vexa::IString>(all->get(i)));
        if (key->startsWith(xdataPrefix)) keys.push_back(key);
    }
    out.writeUInt32(uint32_t(keys.size()));
    for (const vexa::String& key : keys) {
        writeChunkString(out, key);
        writeChunkString(out, properties->getString(key, vexa::String()));
    }
}

void CXDataChunk::read(orv_lang::CPayloadReader& payload) {
    for (uint32_t n = payload.readUInt32(); n > 0; --n) {
        vexa::String key = readChunkString(payload);
        vexa::String value = readChunkString(payload);
        properties->setString(key, value);
    }
}

void CStringMapChunk::serialize(vexa::IDataOutStream& out) {
    auto entries = entriesOfKind(source.get(), resource::ResourceKindString);
    out.writeUInt32(uint32_t(entries.size()));
    for (const auto& [id, resource] : entries) {
        auto* defaultText = vexa::interfaceCastOrThrow<IStringResource>(resource.get());
        vexa::P<IResource> translated = target->get(id);
        auto* translation = vexa::interfaceCastOrThrow<IStringResource>(translated.get());
        out.writeUInt32(
            flagsOf(defaultText->getProperties().get(), resource::visibleProperty, resource::revisitProperty));
        writeChunkString(out, id);
        writeChunkString(out, translation ? translation->getString() : vexa::String());
        writeChunkString(out, defaultText->getString());
        writeChunkString(out, defaultText->getComment());
    }
}

void CStringMapChunk::read(orv_lang::CPayloadReader& payload) {
    vexa::P<resource::CResourceFactory>& factory = vexa::get<resource::CResourceFactory>();
    // No room is made ahead on the count's word: a damaged count ends at the
    // first entry that is not there.
    for (uint32_t n = payload.readUInt32(); n > 0; --n) {
        uint32_t flags = payload.readUInt32();
        vexa::String id = readChunkString(payload);
        vexa::String translation = readChunkString(payload);
        vexa::String defaultText = readChunkString(payload);
        vexa::String comment = readChunkString(payload);

        vexa::P<IStringResource> original = factory->createStringResource(id, defaultText, comment);
        setStringFlags(original->getProperties().get(), flags);
        source->add(original.get());
        if (target != source) {
            vexa::P<IStringResource> translated = factory->createStringResource(id, translation, comment);
            setStringFlags(translated->getProperties().get(), flags);
            target->add(translated.get());
        }
    }
}

void CStringArrayMapChunk::serialize(vexa::IDataOutStream& out) {
    auto entries = entriesOfKind(source.get(), resource::ResourceKindStringArray);
    out.writeUInt32(uint32_t(entries.size()));
    for (const auto& [id, resource] : entries) {
        auto* originals = vexa::interfaceCastOrThrow<IStringArrayResource>(resource.get());
        vexa::P<IResource> translated = target->get(id);
        auto* translations = vexa::interfaceCastOrThrow<IStringArrayResource>(translated.get());
        int32_t count = originals->getCount();
        out.writeUInt32(
            flagsOf(originals->getProperties().get(), resource::arrayVisibleProperty, resource::arrayRevisitProperty));
        writeChunkString(out, id);
        writeChunkString(out, originals->getComment());
        out.writeUInt32(uint32_t(count));
        for (int32_t i = 0; i < count; ++i) {
            IStringResource* original = originals->getAt(i);
            // A target array shorter than its source has no translation for
            // the elements it lacks.
            IStringResource* translation = translations ? translations->getAt(i) : nullptr;
            writeChunkString(out, original ? original->getId() : vexa::String());
            writeChunkString(out, translation ? translation->getString() : vexa::String());
            writeChunkString(out, original ? original->getString() : vexa::String());
            writeChunkString(out, original ? original->getComment() : vexa::String());
        }
    }
}

void CStringArrayMapChunk::read(orv_lang::CPayloadReader& payload) {
    vexa::P<resource::CResourceFactory>& factory = vexa::get<resource::CResourceFactory>();
    for (uint32_t n = payload.readUInt32(); n > 0; --n) {
        uint32_t flags = payload.readUInt32();
        vexa::String id = readChunkString(payload);
        vexa::String comment = readChunkString(payload);
        auto originals = vexa::makeObject<vexa::CArray>(10);
        auto translations = vexa::makeObject<vexa::CArray>(10);
        for (uint32_t elements = payload.readUInt32(); elements > 0; --elements) {
            vexa::String elementId = readChunkString(payload);
            vexa::String translation = readChunkString(payload);
            vexa::String defaultText = readChunkString(payload);
            vexa::String elementComment = readChunkString(payload);
            originals->add(factory->createStringResource(elementId, defaultText, elementComment).get());
            translations->add(factory->createStringResource(elementId, translation, elementComment).get());
        }

        vexa::P<IStringArrayResource> array = factory->createStringArrayResource(id, originals.get(), comment);
        // Only flags that are set are kept, so that the array is written back
        // as it came and arrays without flags carry no properties.
        vexa::P<vexa::CVariantMap> properties = array->getProperties();
        if (flags & hiddenFlag) properties->setBoolean(key(resource::arrayVisibleProperty), false);
        if (flags & revisitFlag) properties->setBoolean(key(resource::arrayRevisitProperty), true);
        source->add(array.get());
        if (target != source) target->add(factory->createStringArrayResource(id, translations.get(), comment).get());
    }
}

}  // namespace parlavo::format::orvlang
