// Makes the documents of chunked binary language files: files with the
// extension ".orvlang", and the format id "format.orvlang".
#pragma once

#include "formats/orvlang/IFormatFactory.h"

namespace parlavo::format::orvlang {

inline constexpr char orvLangFormatId[] = "format.orvlang";
inline constexpr char orvLangExtension[] = ".orvlang";

class COrvLangFactory : public vexa::CObject, public virtual IFormatFactory {
public:
    // Only "file" locations with the extension, both ignoring case.
    bool canHandle(vexa::IURI* location) override;
    // Ignoring case.
    bool isFormatId(const vexa::String& id) override;
    vexa::P<IFormat> openFormat(vexa::IURI* location) override;
    vexa::P<IFormat> createFormat() override;
    vexa::P<IFormat> createFormatById(const vexa::String& id) override;
};

vexa::P<IFormatFactory> newOrvLangFactory();

}  // namespace parlavo::format::orvlang
