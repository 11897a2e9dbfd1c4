/*
 * Forwards each call to the process's ILogManager, fetched with get<ILogManager>() on every call,
 * at the info or error level with the current time.
 */
#include "framework/services/Log.h"

#include "framework/services/LogManager.h"

namespace vexa {

void logInfo(const String& component, const String& text) {
    get<ILogManager>()->info(component, text);
}

void logError(const String& component, const String& text) {
    get<ILogManager>()->error(component, text);
}

void logException(const String& component, const CException& error) {
    get<ILogManager>()->errorException(component, error);
}

}  // namespace vexa
