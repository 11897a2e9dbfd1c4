// The base of the application's own errors, and the error for a file whose
// language could not be told from its name or content.
#pragma once

#include "framework/core/Exception.h"

namespace plv::core {

class CExceptionBase : public vexa::CException {
public:
    CExceptionBase(const vexa::String& message, const vexa::String& name);
    CExceptionBase(const CExceptionBase& other);
    VEXA_EXCEPTION_CLONE(CExceptionBase)
};

class CExceptionLanguageIDNotRecognized : public CExceptionBase {
public:
    // The file is named by any framework object (in practice its URI); its
    // text form goes into the message.
    explicit CExceptionLanguageIDNotRecognized(vexa::IBase* file);
    CExceptionLanguageIDNotRecognized(const CExceptionLanguageIDNotRecognized& other);
    VEXA_EXCEPTION_CLONE(CExceptionLanguageIDNotRecognized)
};

}  // namespace plv::core
