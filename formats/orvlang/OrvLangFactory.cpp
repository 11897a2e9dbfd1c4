/*
 * Decides from a location's scheme and extension, or from a format id, whether orvlang documents
 * are wanted, and hands out new documents from newOrvLangFormat, either empty or loaded from a
 * location.
 */
#include "formats/orvlang/OrvLangFactory.h"

#include "formats/orvlang/OrvLangFormat.h"
#include "framework/services/URI.h"

namespace parlavo::format::orvlang {

bool COrvLangFactory::canHandle(vexa::IURI* location) {
    // A null location or one without a scheme is refused before its scheme or extension is asked.
    return location && location->hasScheme() && location->isScheme(vexa::String("file")) &&
           location->isExtension(vexa::String(orvLangExtension));
}

bool COrvLangFactory::isFormatId(const vexa::String& id) {
    vexa::String wanted(orvLangFormatId);
    // Lengths must match first; the case-insensitive comparison then decides.
    return id->length() == wanted->length() && id->compareIgnoreCase(*wanted, 0) == 0;
}

vexa::P<IFormat> COrvLangFactory::openFormat(vexa::IURI* location) {
    vexa::P<IFormat> document = newOrvLangFormat();
    // Load errors pass to the caller, and the document is not returned.
    document->load(location);
    return document;
}

vexa::P<IFormat> COrvLangFactory::createFormat() {
    return newOrvLangFormat();
}

vexa::P<IFormat> COrvLangFactory::createFormatById(const vexa::String& id) {
    return isFormatId(id) ? newOrvLangFormat() : nullptr;
}

vexa::P<IFormatFactory> newOrvLangFactory() {
    return vexa::makeObject<COrvLangFactory>();
}

}  // namespace parlavo::format::orvlang
