// Toolkit texts against the entries' UTF-16 texts: conversion and order.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

namespace plv::core {

// Direct conversions for the filter tree, which converts once per node of a
// tree of up to one node per entry: unpaired surrogates are carried over as
// they are.
std::u16string toU16(const wxString& text);
wxString toWx(std::u16string_view text);

// Negative, zero or positive as `a` sorts before, with or after `b` when both
// are compared unit by unit in UTF-16, case-sensitively. The toolkit keeps
// 32-bit characters here, which would put the characters U+E000 to U+FFFF
// before the supplementary ones; labels sort the same on every platform.
int compareUTF16Order(const wxString& a, const wxString& b);

}  // namespace plv::core
