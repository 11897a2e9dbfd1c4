#include "formats/orvlang/OrvLangChunks.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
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

uint32_t flagsOf(IResource* resource, const char* visibleKey, const char* revisitKey) {
    // A resource that never had a property has every flag at its default.
    if (!resource->hasProperties()) return 0;
    vexa::P<vexa::CVariantMap> properties = resource->getProperties();
    uint32_t flags = 0;
    if (!properties->getBoolean(key(visibleKey), true)) flags |= hiddenFlag;
    if (properties->getBoolean(key(revisitKey), false)) flags |= revisitFlag;
    return flags;
}

// Only flags that differ from their defaults are stored: most entries carry
// none, and an empty property map costs nothing to copy or to ask.
void setStringFlags(IResource* resource, uint32_t flags) {
    if (!flags) return;
    vexa::P<vexa::CVariantMap> properties = resource->getProperties();
    if (flags & hiddenFlag) properties->setBoolean(key(resource::visibleProperty), false);
    if (flags & revisitFlag) properties->setBoolean(key(resource::revisitProperty), true);
}

// How many of the map's resources are of the kind.
uint32_t countOfKind(resource::CResourceMap* map, int32_t kind) {
    uint32_t n = 0;
    for (int32_t i = 0, count = map->getCount(); i < count; ++i)
        if (vexa::P<IResource> found = map->getAt(i); found && found->getKind() == kind) ++n;
    return n;
}

// The target map's resource for the source resource at `index` of its map.
// The maps of a file that was read hold their ids in one order (and share
// them): the resource at the same place is taken without a lookup.
vexa::P<IResource> counterpart(resource::CResourceMap* target, int32_t index, const vexa::String& id) {
    if (vexa::P<IResource> same = target->getAt(index)) {
        vexa::String sameId = same->getId();
        if (sameId.get() == id.get() || sameId == id) return same;
    }
    return target->get(id);
}

// The least bytes an entry of a string table takes (its flags and four
// absent texts): no more entries than this allows are made room for.
constexpr size_t smallestStringEntry = 4 + 4 * 4;

}  // namespace

vexa::String readChunkString(orv_lang::CPayloadReader& in) {
    vexa::String text = in.readString();
    return text->isNull() ? vexa::String() : text;
}

namespace {

// The entries of a table gathered into blocks of about 64 KB: a table of a
// hundred thousand entries goes to the stream in a few hundred writes
// instead of a dozen per entry. The bytes are those writeChunkString and
// the stream's own writeUInt32 give.
class CTableWriter {
public:
    explicit CTableWriter(vexa::IDataOutStream& out) : out(out) {}

    void putUInt32(uint32_t value) {
        char field[4] = {char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF), char(value >> 24)};
        bytes.append(field, 4);
    }
    void putText(const vexa::String& text) {
        vexa::String wide = vexa::toWCharString(text);
        const auto* units = static_cast<const char16_t*>(wide->getData());
        size_t total = units ? size_t(wide->getByteLength() / 2) : 0;
        // Readers take a NUL for the end of the text, so nothing after one
        // could ever be read back.
        size_t length = size_t(std::find(units, units + total, u'\0') - units);
        if (length == 0) {
            putUInt32(0);
            return;
        }
        if (length >= size_t(INT32_MAX / 2))
            throw vexa::CInvalidArgError(vexa::String("text"),
                                         vexa::String("parlavo::format::orvlang::writeChunkString"));
        putUInt32(uint32_t(length + 1));
        size_t at = bytes.size();
        bytes.resize(at + (length + 1) * 2);
        char* to = bytes.data() + at;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, units, length * 2);
        } else {
            for (size_t i = 0; i < length; ++i) {
                to[2 * i] = char(units[i] & 0xFF);
                to[2 * i + 1] = char(units[i] >> 8);
            }
        }
        to[length * 2] = to[length * 2 + 1] = 0;
        if (bytes.size() >= blockSize) flush();
    }
    void flush() {
        if (!bytes.empty()) out.write(bytes.data(), int32_t(bytes.size()));
        bytes.clear();
    }

private:
    static constexpr size_t blockSize = size_t(64) << 10;
    vexa::IDataOutStream& out;
    std::string bytes;
};

}  // namespace

void writeChunkString(vexa::IDataOutStream& out, const vexa::String& text) {
    CTableWriter writer(out);
    writer.putText(text);
    writer.flush();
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

void CStringMapChunk::serialize(vexa::IDataOutStream& stream) {
    CTableWriter out(stream);
    out.putUInt32(countOfKind(source.get(), resource::ResourceKindString));
    for (int32_t i = 0, count = source->getCount(); i < count; ++i) {
        vexa::P<IResource> resource = source->getAt(i);
        if (!resource || resource->getKind() != resource::ResourceKindString) continue;
        vexa::String id = resource->getId();
        auto* defaultText = vexa::interfaceCastOrThrow<IStringResource>(resource.get());
        vexa::P<IResource> translated = counterpart(target.get(), i, id);
        auto* translation = vexa::interfaceCastOrThrow<IStringResource>(translated.get());
        out.putUInt32(flagsOf(resource.get(), resource::visibleProperty, resource::revisitProperty));
        out.putText(id);
        out.putText(translation ? translation->getString() : vexa::String());
        out.putText(defaultText->getString());
        out.putText(defaultText->getComment());
    }
    out.flush();
}

void CStringMapChunk::read(orv_lang::CPayloadReader& payload) {
    vexa::P<resource::CResourceFactory>& factory = vexa::get<resource::CResourceFactory>();
    uint32_t n = payload.readUInt32();
    // Room is made only for as many entries as the bytes left can hold: a
    // damaged count ends at the first entry that is not there.
    size_t room = std::min<size_t>(n, payload.remaining() / smallestStringEntry);
    source->reserve(room);
    if (target != source) target->reserve(room);
    for (; n > 0; --n) {
        uint32_t flags = payload.readUInt32();
        vexa::String id = readChunkString(payload);
        vexa::String translation = readChunkString(payload);
        vexa::String defaultText = readChunkString(payload);
        vexa::String comment = readChunkString(payload);

        vexa::P<IStringResource> original = factory->createStringResource(id, defaultText, comment);
        setStringFlags(original.get(), flags);
        source->add(original.get());
        if (target != source) {
            vexa::P<IStringResource> translated = factory->createStringResource(id, translation, comment);
            setStringFlags(translated.get(), flags);
            target->add(translated.get());
        }
    }
}

void CStringArrayMapChunk::serialize(vexa::IDataOutStream& out) {
    out.writeUInt32(countOfKind(source.get(), resource::ResourceKindStringArray));
    for (int32_t at = 0, entries = source->getCount(); at < entries; ++at) {
        vexa::P<IResource> resource = source->getAt(at);
        if (!resource || resource->getKind() != resource::ResourceKindStringArray) continue;
        vexa::String id = resource->getId();
        auto* originals = vexa::interfaceCastOrThrow<IStringArrayResource>(resource.get());
        vexa::P<IResource> translated = counterpart(target.get(), at, id);
        auto* translations = vexa::interfaceCastOrThrow<IStringArrayResource>(translated.get());
        int32_t count = originals->getCount();
        out.writeUInt32(flagsOf(resource.get(), resource::arrayVisibleProperty, resource::arrayRevisitProperty));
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
