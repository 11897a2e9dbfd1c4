// The main frame's editing, checking and comparing commands: editing an
// entry, verifying the file, translating duplicates, and comparing with or
// importing from another file. The frame's handlers call these.
#pragma once

#include <wx/string.h>

#include "formats/core/ITranslation.h"

namespace plv {

class CParlavoFrame;

namespace frame {

// Shows the edit dialog for the entry over the frame's list. The modal depth
// is the frame's count of nested tools that keep the find dialog disabled.
void editTranslation(CParlavoFrame& frame, core::ITranslation* entry, int& modalDepth);
// Verifies the open project; without `explicitRun` only when the settings
// ask for verification after opening, and silent when nothing was found.
void verifyTranslations(CParlavoFrame& frame, bool explicitRun);
void translateDuplicates(CParlavoFrame& frame);
// The other file comes from the file dialog, or from `path` when it is not
// empty. An error while opening it is shown; the open project stays as it is.
void compareWithFile(CParlavoFrame& frame, const wxString& path = wxString());
void importFromFile(CParlavoFrame& frame, const wxString& path = wxString());

}  // namespace frame
}  // namespace plv
