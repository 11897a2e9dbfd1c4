// A language-file document: the file's content as a resource collection and
// a property map, read from and written to streams or locations.
#pragma once

#include <cstdint>

#include "formats/resource/ResourceCollection.h"
#include "framework/services/Stream.h"
#include "framework/services/Variant.h"

namespace vexa {
class IURI;
}

namespace parlavo::format {

class IFormat : public virtual vexa::IBase {
public:
    // The version this document writes, whatever the file read carried.
    virtual int32_t getVersion() = 0;
    // A whole file from the stream's position; maps and properties are added
    // to what the document holds.
    virtual void readFromStream(vexa::IResetableInStream* stream) = 0;
    virtual void load(vexa::IURI* location) = 0;
    // A whole file from the stream's position on.
    virtual void writeToStream(vexa::IResetableOutStream* stream) = 0;
    virtual void save(vexa::IURI* location) = 0;
    // The objects themselves: changes through them change the document.
    virtual vexa::P<vexa::CVariantMap> getProperties() = 0;
    virtual vexa::P<resource::CResourceCollection> getResources() = 0;
    // A document that shares no map, resource or locale with this one.
    virtual vexa::P<IFormat> clone() = 0;
};

}  // namespace parlavo::format
