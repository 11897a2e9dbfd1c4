/*
 * Keeps key-to-text pairs under a mutex and answers a lookup from its own table first, then from
 * its parent, then with the caller's default. The free functions ask the process-wide localiser.
 */
#include "framework/services/StringLocalizer.h"

namespace vexa {

P<IStringLocalizer>& Creator<IStringLocalizer>::create(P<IStringLocalizer>& out) {
    return createObjectAs<CStringLocalizer>(out);
}

CStringLocalizer::CStringLocalizer() : mutex(createMutex()) {}

CStringLocalizer::~CStringLocalizer() = default;

void CStringLocalizer::clear() {
    CMutexLock lock(mutex);
    table.clear();
}

void CStringLocalizer::setParent(IStringLocalizer* newParent) {
    parent = newParent;
}

void CStringLocalizer::set(const String& key, const String& text) {
    CMutexLock lock(mutex);
    table.setObject(key, P<IBase>(text.get()));
}

String CStringLocalizer::get(const String& key, const String& defaultText) {
    // The parent is asked while this localiser's mutex is held, so a chain of
    // localisers is always locked child first.
    CMutexLock lock(mutex);
    String text = table.getString(key);
    if (!text->isNull()) return text;
    // The default is handed on too, so when no table in the chain has the key, the default comes
    // back from the last localiser.
    if (parent) return parent->get(key, defaultText);
    return defaultText;
}

String localizeText(const String& key, const String& defaultText) {
    return get<IStringLocalizer>()->get(key, defaultText);
}

String localize(const String& key, const String& defaultText) {
    // Does the same lookup under a second name.
    return localizeText(key, defaultText);
}

}  // namespace vexa
