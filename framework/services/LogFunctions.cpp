// Until the log manager exists these write to standard error.
#include <iostream>

#include "framework/services/Log.h"

namespace vexa {

void logInfo(const String& component, const String& text) {
    std::cerr << component << ": " << text << '\n';
}
void logError(const String& component, const String& text) {
    std::cerr << "[ERROR] " << component << ": " << text << '\n';
}
void logException(const String& component, const CException& error) {
    std::cerr << "[ERROR] " << component << ": " << error.getName() << ": " << error.getMessage() << '\n';
}

}  // namespace vexa
