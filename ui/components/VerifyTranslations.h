// Verifies every translated, visible entry of a project and tells its caller
// how many mistakes were found in how many entries, and which entries' rows
// show changed notes.
#pragma once

#include <vector>

#include <wx/window.h>

#include "formats/core/IProject.h"
#include "framework/core/Object.h"

namespace plv::components {

class CVerifyTranslations : public vexa::CObject {
public:
    // The project is not counted: the caller keeps it alive. With an owner
    // window a status window with Abort is shown during the run.
    CVerifyTranslations(core::IProject* project, wxWindow* owner) : project(project), owner(owner) {}

    // True also when the user aborted the run.
    bool execute();
    std::vector<vexa::P<core::ITranslation>> getResults() const { return results; }
    // Warnings, errors and misspellings on the entries after the run.
    int getMistakeCount() const { return mistakeCount; }
    // Entries with at least one of them.
    int getTranslationCount() const { return translationCount; }

    // The warnings, errors and misspellings on an entry.
    static int countMistakes(core::ITranslation* entry);

private:
    core::IProject* project;
    wxWindow* owner;
    int mistakeCount = 0;
    int translationCount = 0;
    std::vector<vexa::P<core::ITranslation>> results;
};

}  // namespace plv::components
