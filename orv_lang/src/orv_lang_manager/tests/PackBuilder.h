// Language packs made for the tests with the framework's chunk writer, in the
// layout of the chunked language files: "URESFILE", the body size, chunks.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/services/ChunkWriter.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/URI.h"

namespace orv_lang::test {

using Field = std::function<void(vexa::IDataOutStream&)>;

// A counted string with its terminator; null is the absent string (count 0).
inline std::string chunkString(const char16_t* text) {
    // A null text gives no units, so the count is 0 and there is no terminator. Otherwise the
    // terminator is counted: u"ab" gives a count of 3 and 4 + 2 × 3 = 10 bytes.
    std::u16string units = text ? std::u16string(text) + u'\0' : std::u16string();
    std::string bytes(4 + 2 * units.size(), '\0');
    // The count is written little-endian in four bytes.
    for (uint32_t count = uint32_t(units.size()), i = 0; i < 4; ++i) bytes[i] = char(count >> (8 * i));
    for (size_t i = 0; i < units.size(); ++i) {
        // Each UTF-16 unit is written with its low byte first.
        bytes[4 + 2 * i] = char(units[i] & 0xFF);
        bytes[5 + 2 * i] = char(units[i] >> 8);
    }
    return bytes;
}

inline Field blob(std::string bytes) {
    // The bytes are moved into the closure, so the Field owns them and can be run after the
    // caller's string is gone.
    return [bytes = std::move(bytes)](vexa::IDataOutStream& out) { out.write(bytes.data(), int32_t(bytes.size())); };
}

inline Field str(const char16_t* text) {
    return blob(chunkString(text));
}

inline Field u32(uint32_t value) {
    return [value](vexa::IDataOutStream& out) { out.writeUInt32(value); };
}

// A null key or text is written as the absent string, unlike u"", which has a terminator. The
// comment defaults to empty and the flags default to 0.
struct Entry {
    const char16_t* key;
    const char16_t* text;
    const char16_t* defaultText;
    const char16_t* comment = u"";
    uint32_t flags = 0;
};

// Lets a list of Fields be handed to the chunk writer as one chunk body, written in list order. It
// serves only for writing, so deserialize always fails.
class CFields : public vexa::CObject, public virtual vexa::ISerializable {
public:
    explicit CFields(std::vector<Field> fields) : fields(std::move(fields)) {}
    void serialize(vexa::IDataOutStream& out) override {
        for (const Field& field : fields) field(out);
    }
    bool deserialize(vexa::IDataInStream&) override { return false; }

private:
    std::vector<Field> fields;
};

class PackBuilder {
public:
    PackBuilder() {
        // The eight-byte type is followed by eight zero bytes, which bytes() later fills with the
        // body size.
        stream->write("URESFILE\0\0\0\0\0\0\0\0", 16);
        writer = vexa::makeObject<vexa::CChunkWriter>(stream.get(), false);
    }

    PackBuilder& chunk(const char* id, std::vector<Field> fields) {
        writer->writeChunk(vexa::createChunkId(vexa::String(id)).get(),
                           vexa::makeObject<CFields>(std::move(fields)).get());
        return *this;
    }

    PackBuilder& lang(const char16_t* tag, const char16_t* name = u"", const char16_t* country = u"") {
        return chunk("lang", {str(tag), str(name), str(country)});
    }

    static std::vector<Field> tableOf(const std::vector<Entry>& entries) {
        // The same layout strings() writes as one blob: a count, then flags, key, text, default
        // and comment for each entry. Kept as separate Fields so a test can replace one, such as
        // fields[0], the count.
        std::vector<Field> fields{u32(uint32_t(entries.size()))};
        for (const Entry& e : entries)
            for (Field field : {u32(e.flags), str(e.key), str(e.text), str(e.defaultText), str(e.comment)})
                fields.push_back(field);
        return fields;
    }

    // A "STMP" chunk with the given nested chunks; "data" holds the table.
    PackBuilder& stringMap(std::vector<std::pair<const char*, std::vector<Field>>> nested) {
        vexa::P<vexa::CChunkWriter> sub = writer->openSubChunkWriter(vexa::createChunkId(vexa::String("STMP")).get());
        for (auto& [id, fields] : nested)
            sub->writeChunk(vexa::createChunkId(vexa::String(id)).get(),
                            vexa::makeObject<CFields>(std::move(fields)).get());
        // Closing the sub-writer ends the STMP chunk and its nested chunks.
        sub->close();
        return *this;
    }

    // The same table as one piece, for tables of many entries.
    PackBuilder& strings(const std::vector<Entry>& entries) {
        std::string table;
        for (uint32_t count = uint32_t(entries.size()), i = 0; i < 4; ++i) table += char(count >> (8 * i));
        for (const Entry& e : entries) {
            for (int i = 0; i < 4; ++i) table += char(e.flags >> (8 * i));
            for (const char16_t* text : {e.key, e.text, e.defaultText, e.comment}) table += chunkString(text);
        }
        // Written as a single "data" Field so that large tables do not need one closure per
        // string.
        return stringMap({{"data", {blob(std::move(table))}}});
    }

    std::string bytes() {
        writer->close();
        std::string all(reinterpret_cast<const char*>(stream->getMemoryBlock()->getData()),
                        size_t(stream->getMemoryBlock()->getSize()));
        // The body is everything after the 16-byte header, stored little-endian at offset 8. An
        // empty builder gives a body of 0 only if closing the writer added nothing.
        uint64_t body = all.size() - 16;
        for (int i = 0; i < 8; ++i) all[size_t(8 + i)] = char(body >> (8 * i));
        return all;
    }

private:
    vexa::P<vexa::CMemoryIOStream> stream = vexa::createMemoryIOStream();
    vexa::P<vexa::CChunkWriter> writer;
};

// A file of the test's own, removed when the test ends.
class TempFile {
public:
    explicit TempFile(const std::string& bytes, const std::string& name = "pack.orvlang") {
        // The serial separates the folders of one process and the process id separates concurrent
        // test processes. The destructor removes the whole folder.
        static int serial = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("plv-packs-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(folder);
        path = folder / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove_all(folder); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    vexa::String pathText() const { return vexa::String::fromUTF8(path.string()); }

    std::filesystem::path folder;
    std::filesystem::path path;
};

}  // namespace orv_lang::test
