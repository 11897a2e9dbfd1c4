// The document of a chunked binary language file (".orvlang"): the file's
// two languages as resource maps of a collection, and its file properties.
//
// Layout: "URESFILE", the body size as uint64, then chunks of a four-letter
// id, a uint64 payload size and the payload: "lang", "apid", "cmnt", "xdid",
// "vers", and "STMP" and "SAMP" each holding one "data" chunk. The reader
// finds every chunk by id wherever it stands and skips what it does not know.
#pragma once

#include "formats/orvlang/IFormat.h"
#include "formats/resource/ResourceCollection.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/Variant.h"

namespace parlavo::format::orvlang {

// The file properties as they are kept on the target language's map.
inline constexpr char languageNameProperty[] = "orvlang.format.language.name";
inline constexpr char countryNameProperty[] = "orvlang.format.country.name";
inline constexpr char applicationNameProperty[] = "orvlang.format.application.name";
inline constexpr char applicationVersionProperty[] = "orvlang.format.application.version";
inline constexpr char commentProperty[] = "orvlang.format.comment";
// On the document's own map: the version of the file read.
inline constexpr char versionProperty[] = "format.version";

class COrvLangFormat : public vexa::CObject, public virtual IFormat {
public:
    // Source locale en-US, no target locale, no maps.
    COrvLangFormat();
    // Over copies of another document's properties and collection.
    COrvLangFormat(vexa::CVariantMap* properties, resource::CResourceCollection* resources);

    int32_t getVersion() override { return 2; }
    // A file of another format raises CFormatNotSupportedException before
    // anything changes; a damaged one the framework's stream errors, keeping
    // what was read before the damage.
    void readFromStream(vexa::IResetableInStream* stream) override;
    void load(vexa::IURI* location) override;
    // Texts in the source language come from the en-US map, else from the
    // source locale's map; translations and file properties from the target
    // locale's map. A document without a usable target locale raises
    // CFormatException before anything is written.
    void writeToStream(vexa::IResetableOutStream* stream) override;
    // A file is replaced only once the whole document is written.
    void save(vexa::IURI* location) override;
    vexa::P<vexa::CVariantMap> getProperties() override { return properties; }
    vexa::P<resource::CResourceCollection> getResources() override { return resources; }
    vexa::P<IFormat> clone() override;

private:
    void readBody(vexa::IResetableInStream* body, vexa::IURI* uri);
    // The file made in memory, in a buffer of about its size.
    vexa::P<vexa::IMemoryBlock> wholeFile();

    vexa::P<vexa::CVariantMap> properties;
    vexa::P<resource::CResourceCollection> resources;
};

vexa::P<IFormat> newOrvLangFormat();

}  // namespace parlavo::format::orvlang
