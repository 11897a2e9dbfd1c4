#include "formats/text/PlaceholderCollectorBase.h"

#include "formats/text/Placeholder.h"
#include "framework/core/Create.h"
#include "framework/core/Errors.h"

namespace plv::placeholders {

int32_t CPlaceholderCollectorBase::getCount() {
    return int32_t(results.size());
}

vexa::P<core::IPlaceholder> CPlaceholderCollectorBase::getAt(int32_t index) {
    if (index < 0 || size_t(index) >= results.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CPlaceholderCollectorBase::getAt"), this);
    return results[size_t(index)];
}

core::PlaceholderList CPlaceholderCollectorBase::getAll() {
    return results;
}

CPlaceholderCollectorBase::RegExPtr CPlaceholderCollectorBase::compilePattern(const char16_t* pattern,
                                                                              uint32_t options) {
    return RegExPtr(regex::pcre::createRegEx(pattern, options));
}

core::PlaceholderList CPlaceholderCollectorBase::findAll(regex::IRegEx* regex, const vexa::String& text,
                                                         int32_t kind) {
    core::PlaceholderList found;
    if (!regex || !regex->match(text.toU16())) return found;
    std::u16string matched;
    while (regex->hasNextMatch()) {
        std::unique_ptr<regex::IMatch, void (*)(regex::IMatch*)> match(regex->nextMatch(),
                                                                        [](regex::IMatch* m) { m->release(); });
        if (!match || match->getIndex() != 0) continue;
        match->getText(matched);
        found.push_back(vexa::makeObject<CPlaceholder>(vexa::String::fromU16(matched), match->getStart(),
                                                       match->getLength(), kind));
    }
    return found;
}

CPlaceholderCollectorRegEx::CPlaceholderCollectorRegEx(const char16_t* pattern, int32_t kind)
    : regex(compilePattern(pattern, 0)), kind(kind) {}

core::PlaceholderList CPlaceholderCollectorRegEx::collect(const vexa::String& text) {
    results.clear();
    results = findAll(regex.get(), text, kind);
    return results;
}

}  // namespace plv::placeholders
