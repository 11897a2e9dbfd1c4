/*
 * Builds the format errors; the not-supported error localises its message when it is constructed
 * and keeps the reason it was given for getReason.
 */
#include "formats/orvlang/FormatException.h"

#include "framework/services/StringLocalizer.h"

namespace parlavo::format {

namespace {

vexa::String notSupportedMessage(const vexa::String& reason) {
    // An empty reason takes the fixed text. Any other reason replaces the %REASON% marker, so "bad
    // header" ends up in the parentheses of the localised text.
    if (reason->isEmpty())
        return vexa::localize(vexa::String("parlavo.format.CFormatNotSupportedException.Default"),
                              vexa::String("The format is not supported."));
    vexa::String text = vexa::localize(vexa::String("parlavo.format.CFormatNotSupportedException.Text"),
                                       vexa::String("The format is not supported (%REASON%)."));
    return text.replace(vexa::String("%REASON%"), reason);
}

}  // namespace

CFormatException::CFormatException(const vexa::String& message, const vexa::String& name)
    : vexa::CException(message, name) {}

CFormatNotSupportedException::CFormatNotSupportedException(const vexa::String& reason, const vexa::String& name)
    : CFormatException(notSupportedMessage(reason), name), reason(reason) {}

}  // namespace parlavo::format
