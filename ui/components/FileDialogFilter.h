// The filter text of the toolkit's file dialogs: a label with its wildcard
// patterns per filter, and the list of filters joined into one text.
#pragma once

#include <vector>

#include "framework/core/Object.h"
#include "framework/core/String.h"

namespace plv::components {

class CFileDialogFilter : public vexa::CObject {
public:
    explicit CFileDialogFilter(const vexa::String& label) : label(label) {}

    void addExtension(const vexa::String& pattern) { patterns.push_back(pattern); }
    // "label|*.a;*.b"; the label and the bar alone without patterns.
    vexa::String getWildcardText() const;

private:
    vexa::String label;
    std::vector<vexa::String> patterns;
};

class CFileDialogFilterManager : public vexa::CObject {
public:
    void addFilter(const vexa::P<CFileDialogFilter>& filter) { filters.push_back(filter); }
    // The filters' texts joined with bars; empty without filters.
    vexa::String getWildcard() const;

private:
    std::vector<vexa::P<CFileDialogFilter>> filters;
};

}  // namespace plv::components
