// The translation finder lives with the project model, which merges and
// copies translations without any window; the editor components use it from
// there.
#pragma once

#include "formats/core/TranslationFinder.h"
