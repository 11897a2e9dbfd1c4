// The payloads of the chunks of a language file, each reading and writing
// exactly its fields. Texts are counted UTF-16 strings: the number of units
// plus one for the terminator (0 for the empty text), then the units and a
// 0 unit, least significant byte first.
#pragma once

#include <cstdint>

#include "formats/resource/ResourceMap.h"
#include "framework/services/DataStream.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/Variant.h"
#include "orv_lang/src/orv_lang_manager/PayloadReader.h"

namespace parlavo::format::orvlang {

// An absent text reads as the empty one.
vexa::String readChunkString(orv_lang::CPayloadReader& in);
// The text up to its first U+0000, if it has one.
void writeChunkString(vexa::IDataOutStream& out, const vexa::String& text);

// Reading takes the whole payload in one piece and decodes it from memory:
// a table of many thousand texts costs one transfer, and every count is
// checked against what is left before anything is taken on its word.
class CChunkPayload : public vexa::CObject, public virtual vexa::ISerializable {
public:
    // Raises the framework's end-of-stream error when a field runs past the
    // payload; what was decoded before stays.
    bool deserialize(vexa::IDataInStream& in) final;

protected:
    virtual void read(orv_lang::CPayloadReader& payload) = 0;
};

// "lang": the target locale's text, the language name, the country name.
class CLanguageChunk : public CChunkPayload {
public:
    CLanguageChunk() = default;
    CLanguageChunk(const vexa::String& locale, const vexa::String& languageName, const vexa::String& countryName)
        : locale(locale), languageName(languageName), countryName(countryName) {}
    void serialize(vexa::IDataOutStream& out) override;

    vexa::String locale;
    vexa::String languageName;
    vexa::String countryName;

protected:
    void read(orv_lang::CPayloadReader& payload) override;
};

// "apid": the application's name and version.
class CApplicationIdChunk : public CChunkPayload {
public:
    CApplicationIdChunk() = default;
    CApplicationIdChunk(const vexa::String& name, const vexa::String& version) : name(name), version(version) {}
    void serialize(vexa::IDataOutStream& out) override;

    vexa::String name;
    vexa::String version;

protected:
    void read(orv_lang::CPayloadReader& payload) override;
};

// "cmnt": one text.
class CStringChunk : public CChunkPayload {
public:
    CStringChunk() = default;
    explicit CStringChunk(const vexa::String& text) : text(text) {}
    void serialize(vexa::IDataOutStream& out) override;

    vexa::String text;

protected:
    void read(orv_lang::CPayloadReader& payload) override;
};

// "vers": one number.
class CUInt32Chunk : public CChunkPayload {
public:
    CUInt32Chunk() = default;
    explicit CUInt32Chunk(uint32_t value) : value(value) {}
    void serialize(vexa::IDataOutStream& out) override;

    uint32_t value = 0;

protected:
    void read(orv_lang::CPayloadReader& payload) override;
};

// "xdid": key and value pairs of the map given. Reading adds every pair as
// text; writing takes only the keys that begin with "ORV_LANG_", in key
// order, each value as text.
class CXDataChunk : public CChunkPayload {
public:
    explicit CXDataChunk(vexa::CVariantMap* properties) : properties(properties) {}
    void serialize(vexa::IDataOutStream& out) override;

protected:
    void read(orv_lang::CPayloadReader& payload) override;

private:
    vexa::P<vexa::CVariantMap> properties;
};

// "data" in "STMP": the string entries, default texts in the source map and
// translations in the target map. When both are one map (a file in the
// source language) reading drops the translations.
class CStringMapChunk : public CChunkPayload {
public:
    CStringMapChunk(resource::CResourceMap* source, resource::CResourceMap* target) : source(source), target(target) {}
    // The string resources of the source map in its order, each with the
    // target map's text of the same id (empty when it has none).
    void serialize(vexa::IDataOutStream& out) override;

protected:
    void read(orv_lang::CPayloadReader& payload) override;

private:
    vexa::P<resource::CResourceMap> source;
    vexa::P<resource::CResourceMap> target;
};

// "data" in "SAMP": the string-array entries, split like the strings.
class CStringArrayMapChunk : public CChunkPayload {
public:
    CStringArrayMapChunk(resource::CResourceMap* source, resource::CResourceMap* target)
        : source(source), target(target) {}
    void serialize(vexa::IDataOutStream& out) override;

protected:
    void read(orv_lang::CPayloadReader& payload) override;

private:
    vexa::P<resource::CResourceMap> source;
    vexa::P<resource::CResourceMap> target;
};

}  // namespace parlavo::format::orvlang
