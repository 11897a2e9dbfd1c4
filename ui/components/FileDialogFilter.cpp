/*
 * Builds the wildcard text for file dialogs: each filter becomes "label|pattern;pattern" and
 * filters are joined with "|". For example, "Texts" with *.txt and *.po gives "Texts|*.txt;*.po".
 */
#include "ui/components/FileDialogFilter.h"

namespace plv::components {

vexa::String CFileDialogFilter::getWildcardText() const {
    std::u16string text = label.toU16();
    text += u'|';
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (i > 0) text += u';';
        text += patterns[i].toU16();
    }
    return vexa::String::fromU16(text);
}

vexa::String CFileDialogFilterManager::getWildcard() const {
    std::u16string text;
    for (size_t i = 0; i < filters.size(); ++i) {
        if (i > 0) text += u'|';
        text += filters[i]->getWildcardText().toU16();
    }
    return vexa::String::fromU16(text);
}

}  // namespace plv::components
