// One-line access to the program's log.
#pragma once

#include "framework/core/Exception.h"
#include "framework/core/String.h"

namespace vexa {

void logInfo(const String& component, const String& text);
void logError(const String& component, const String& text);
void logException(const String& component, const CException& error);

}  // namespace vexa
