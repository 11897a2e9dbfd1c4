/*
 * The constructors only pass a message and a name on to the framework's exception.
 */
#include "core/ExceptionBase.h"

namespace plv::core {

CExceptionBase::CExceptionBase(const vexa::String& message, const vexa::String& name)
    : vexa::CException(message, name) {}

CExceptionBase::CExceptionBase(const CExceptionBase& other) = default;

namespace {
vexa::String languageMessage(vexa::IBase* file) {
    vexa::String text;
    if (file) file->toString(text);
    // A null file gives an empty name in the message.
    return vexa::String("There was no language-ID recognized from the file '%s'").replace(vexa::String("%s"), text);
}
}  // namespace

CExceptionLanguageIDNotRecognized::CExceptionLanguageIDNotRecognized(vexa::IBase* file)
    : CExceptionBase(languageMessage(file), vexa::String("")) {}

CExceptionLanguageIDNotRecognized::CExceptionLanguageIDNotRecognized(const CExceptionLanguageIDNotRecognized& other) =
    default;

}  // namespace plv::core
