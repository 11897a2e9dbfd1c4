/*
 * Looks up a skin bitmap by file name in the globally registered skin manager.
 */
#include "core/SkinIcon.h"

#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/SkinManager.h"

namespace plv::core {

wxBitmap* skinIcon(const wxString& fileName) { return vexa::get<wxutil::CSkinManager>()->getBitmap(fileName); }

}  // namespace plv::core
