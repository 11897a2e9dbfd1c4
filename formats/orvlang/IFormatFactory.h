// Decides whether it serves a location or a format id, and makes documents.
#pragma once

#include "formats/orvlang/IFormat.h"
#include "framework/core/String.h"

namespace parlavo::format {

class IFormatFactory : public virtual vexa::IBase {
public:
    virtual bool canHandle(vexa::IURI* location) = 0;
    virtual bool isFormatId(const vexa::String& id) = 0;
    // A new document loaded from the location; the errors of loading pass.
    virtual vexa::P<IFormat> openFormat(vexa::IURI* location) = 0;
    virtual vexa::P<IFormat> createFormat() = 0;
    // Null for an id this factory does not serve.
    virtual vexa::P<IFormat> createFormatById(const vexa::String& id) = 0;
};

}  // namespace parlavo::format
