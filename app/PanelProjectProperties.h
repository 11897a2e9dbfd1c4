// Shows and edits the descriptive properties of a project and, for a project
// file, of each of its components; what can be edited follows the format's
// capabilities. Edits go to per-item snapshots that are written back on OK.
#pragma once

#include "app/PanelProjectPropertiesBase.h"
#include "core/ProjectInformation.h"
#include "ui/components/ProjectTreeCtrl.h"

namespace plv {

class CPanelProjectProperties : public CPanelProjectPropertiesBase {
public:
    enum { idProjectTree = 6000 };

    // The project is not owned: the dialog's opener keeps it alive.
    CPanelProjectProperties(wxWindow* parent, wxWindowID id, core::IProject* project, bool newProject,
                            const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = wxTAB_TRAVERSAL);
    ~CPanelProjectProperties() override;

    void showProperties(components::CProjectTreeCtrl::CProjectTreeCtrlData* item);
    void applyFields();
    void applyToProjects();
    // The mail address and, where the format has a language, a complete
    // language ID; an incomplete one is told by the hint below the fields.
    bool Validate() override;

    components::CProjectTreeCtrl* getProjectTree() const { return projectTree; }
    bool isModified() const { return modified; }
    vexa::P<core::CProjectInformation> getProperties() const { return properties; }
    wxStaticText* getLanguageHint() const { return languageHint; }

    wxTextCtrl* getNameField() const { return nameField; }
    wxTextCtrl* getVersionField() const { return versionField; }
    wxTextCtrl* getTranslatorField() const { return translatorField; }
    wxTextCtrl* getMailField() const { return mailField; }
    wxTextCtrl* getCommentField() const { return commentField; }
    wxTextCtrl* getLanguageNativeField() const { return languageNativeField; }
    wxTextCtrl* getCountryNativeField() const { return countryNativeField; }
    wxTextCtrl* getCreationToolField() const { return creationToolField; }
    components::CComboBoxLanguage* getLanguageBox() const { return languageBox; }
    components::CComboBoxCountry* getCountryBox() const { return countryBox; }

protected:
    void onPropertyChanged(wxCommandEvent& event) override;

private:
    // The ID the boxes describe; invalid when neither says anything.
    bool selectedLanguage(orv_lang::CLanguageID& language) const;
    uint32_t formatFlags(core::IProject* of) const;

    core::IProject* project;
    vexa::P<core::CProjectInformation> properties;
    components::CProjectTreeCtrl* projectTree;
    wxStaticText* languageHint;
    bool modified = false;
    bool filled = false;
    bool newProject;
};

}  // namespace plv
