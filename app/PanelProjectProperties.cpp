/*
 * Drives the project properties page: for a project file a tree of its items sits at the left, and
 * choosing an item loads that item's information snapshot into the fields. Each field is enabled
 * only if the item's format flags allow it. Combo box changes after loading write all fields back
 * to the snapshot, Validate checks the language choice, and applyToProjects hands the snapshots to
 * the tree. A new project gets its own snapshot at once, with its language and country preselected
 * from the configuration and remembered there.
 */
#include "app/PanelProjectProperties.h"

#include <algorithm>

#include "app/DialogTitle.h"
#include "core/ConfigManager.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/pvproj/PVProject.h"
#include "framework/core/Create.h"
#include "framework/core/Exception.h"
#include "ui/components/LanguageComboBoxes.h"
#include "ui/components/MailValidator.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// Bits of a file format's flags; each enables one field or box in showProperties and
// selectedLanguage.
enum : uint32_t {
    flagAuthor = 0x001,
    flagComment = 0x002,
    flagMail = 0x004,
    flagVersion = 0x008,
    flagName = 0x010,
    flagLanguage = 0x020,
    flagLanguageName = 0x040,
    flagCountry = 0x080,
    flagCountryName = 0x100,
};

// Where a new project's last language and country choices are remembered.
const wxString languageKey = wxS("/project/properties.languageid");
const wxString countryKey = wxS("/project/properties.countryid");

wxString text(const vexa::String& value) {
    return vexa::toWxString(value);
}

vexa::String field(const wxTextCtrl* control) {
    return vexa::fromWxString(control->GetValue());
}

wxString tagOf(const orv_lang::CLanguageID& language) {
    return vexa::toWxString(language.toString());
}

}  // namespace

CPanelProjectProperties::CPanelProjectProperties(wxWindow* parent, wxWindowID id, core::IProject* project,
                                                 bool newProject, const wxPoint& position, const wxSize& size,
                                                 long style)
    : CPanelProjectPropertiesBase(parent, id, position, size, style), project(project), newProject(newProject) {
    // An existing project gets its snapshot only when showProperties loads a tree item.
    if (newProject) properties = vexa::makeObject<core::CProjectInformation>(project);

    projectTree = new components::CProjectTreeCtrl(this, idProjectTree, wxDefaultPosition, wxDefaultSize,
                                                   wxTR_HAS_BUTTONS, wxDefaultValidator, wxS("ProjectTreeCtrl"));
    // Inserted at index 0, ahead of the base layout's contents.
    panelSizer->Insert(0, projectTree, 0, wxEXPAND | wxALL, 5);
    projectTree->SetMinSize(wxSize(200, 50));
    projectTree->setProject(project);
    // Shown only for an existing project in the pvproj format.
    projectTree->Show(!newProject && project &&
                      formats::pvproj::CPVProject::formatGuid.isGUIDOf(project->getFormatGuid().get()));

    languageBox->Bind(wxEVT_COMBOBOX, &CPanelProjectProperties::onPropertyChanged, this);
    countryBox->Bind(wxEVT_COMBOBOX, &CPanelProjectProperties::onPropertyChanged, this);
    countryBox->fillCountries();
    mailField->SetValidator(components::CwxMailValidator(true));

    // Shown only when OK finds the language incomplete, so that typing never
    // raises a message.
    languageHint = new wxStaticText(this, wxID_ANY, localized("plv.project.settings.warning.language_incomplete.text",
                                                               "Please provide a complete language ID."));
    languageHint->SetForegroundColour(*wxRED);
    languageHint->Hide();
    column->Add(languageHint, 0, wxALL, 5);

    // Preselects the remembered language and country, each defaulting to the interface language's
    // tag.
    if (newProject) {
        auto& config = *vexa::get<core::CConfigManager>();
        const orv_lang::CLanguageID uiLanguage = config.getLanguageID();
        languageBox->selectLanguage(orv_lang::CLanguageID(
            vexa::fromWxString(config.readString(languageKey, tagOf(uiLanguage))), orv_lang::ByLanguageTag));
        countryBox->selectCountry(orv_lang::CLanguageID(
            vexa::fromWxString(config.readString(countryKey, tagOf(uiLanguage))), orv_lang::ByLanguageTag));
    }

    Layout();
    Fit();
    // Gives every label the width of the widest: with best widths of 80 and 120 pixels, both get
    // 120, so the fields line up.
    wxStaticText* labels[] = {nameLabel,     versionLabel,        translatorLabel, mailLabel,
                              commentLabel,  languageLabel,       languageNativeLabel, countryLabel,
                              countryNativeLabel, creationToolLabel};
    int widest = 0;
    for (wxStaticText* label : labels) widest = std::max(widest, label->GetBestSize().x);
    for (wxStaticText* label : labels) label->SetMinSize(wxSize(widest, -1));
}

CPanelProjectProperties::~CPanelProjectProperties() {
    properties = nullptr;
}

uint32_t CPanelProjectProperties::formatFlags(core::IProject* of) const {
    // No project, an unknown format or a failed lookup give 0, which disables every field.
    if (!of) return 0;
    try {
        const vexa::P<core::IFileFormat> format = core::getFileFormatFactory()->getFormatByGuid(of->getFormatGuid());
        return format ? format->getFlags() : 0;
    } catch (const vexa::CException&) {
        // A project of no registered format offers nothing to edit.
        return 0;
    }
}

void CPanelProjectProperties::showProperties(components::CProjectTreeCtrl::CProjectTreeCtrlData* item) {
    if (!item) return;
    // Cleared while loading, so onPropertyChanged cannot write half-loaded fields into the new
    // snapshot.
    filled = false;
    properties = item->getProjectInformation();
    // The flags follow the item's own project, not the page's.
    const uint32_t flags = formatFlags(item->getProject());
    const auto set = [flags](wxTextCtrl* control, const vexa::String& value, uint32_t bit) {
        control->ChangeValue(text(value));
        control->Enable((flags & bit) != 0);
    };
    set(nameField, properties->getName(), flagName);
    set(versionField, properties->getVersion(), flagVersion);
    set(translatorField, properties->getAuthor(), flagAuthor);
    set(commentField, properties->getComment(), flagComment);
    set(mailField, properties->getMail(), flagMail);
    set(languageNativeField, properties->getLanguageName(), flagLanguageName);
    set(countryNativeField, properties->getCountryName(), flagCountryName);
    // Both boxes are set from the snapshot's target language.
    languageBox->selectLanguage(properties->getTargetLanguage());
    languageBox->Enable((flags & flagLanguage) != 0);
    countryBox->selectCountry(properties->getTargetLanguage());
    countryBox->Enable((flags & flagCountry) != 0);

    wxString tool = text(properties->getCreationTool());
    const vexa::String version = properties->getCreationToolVersion();
    // Tool "X" with version "2" shows as "X (2)"; an empty version leaves just "X".
    if (!version->isEmpty()) tool << wxS(" (") << text(version) << wxS(")");
    creationToolField->ChangeValue(tool);
    // A hint from the previous item does not carry over.
    languageHint->Hide();
    filled = true;
}

void CPanelProjectProperties::onPropertyChanged(wxCommandEvent&) {
    // Ignored while showProperties is still filling the fields.
    if (!filled) return;
    modified = true;
    applyFields();
}

bool CPanelProjectProperties::selectedLanguage(orv_lang::CLanguageID& language) const {
    const orv_lang::CLanguageID chosenLanguage = languageBox->getSelectedLanguage();
    orv_lang::CLanguageID chosenCountry;
    // The country box counts only when the page's project format has a country.
    if (formatFlags(project) & flagCountry) chosenCountry = countryBox->getSelectedCountry();
    // Language "en" with country "US" gives the combined ID; only one of them gives that ID alone;
    // neither returns false with the argument untouched.
    const bool haveLanguage = !chosenLanguage.isEmpty();
    const bool haveCountry = !chosenCountry.isEmpty();
    // Built from the chosen IDs themselves, so that languages without a
    // two-letter code can be chosen as well.
    if (haveLanguage && haveCountry) language = orv_lang::CLanguageID(chosenLanguage, chosenCountry, orv_lang::ByLanguageTag);
    else if (haveLanguage) language = chosenLanguage;
    else if (haveCountry) language = chosenCountry;
    else return false;
    return true;
}

void CPanelProjectProperties::applyFields() {
    // Without a snapshot there is nothing to write: an existing project before any item is loaded.
    if (!properties) return;
    properties->setName(field(nameField));
    properties->setVersion(field(versionField));
    properties->setAuthor(field(translatorField));
    properties->setMail(field(mailField));
    properties->setComment(field(commentField));
    properties->setLanguageName(field(languageNativeField));
    properties->setCountryName(field(countryNativeField));
    orv_lang::CLanguageID language;
    // An incomplete choice keeps the language the snapshot had; OK tells
    // the translator.
    if (!selectedLanguage(language)) return;
    // A complete choice withdraws a hint that OK raised earlier.
    languageHint->Hide();
    properties->setTargetLanguage(language);
    // Only a new project remembers the boxes, for the next new project to preselect.
    if (newProject) {
        vexa::get<core::CConfigManager>()->writeString(languageKey, tagOf(languageBox->getSelectedLanguage()));
        vexa::get<core::CConfigManager>()->writeString(countryKey, tagOf(countryBox->getSelectedCountry()));
    }
}

bool CPanelProjectProperties::Validate() {
    // The base check runs the field validators, the mail validator among them.
    if (!CPanelProjectPropertiesBase::Validate()) return false;
    orv_lang::CLanguageID language;
    // A disabled language box needs no choice; otherwise any language or country passes.
    if (!languageBox->IsEnabled() || selectedLanguage(language)) return true;
    languageHint->Show();
    // Relayout so the hint, hidden until now, takes its room.
    Layout();
    return false;
}

void CPanelProjectProperties::applyToProjects() {
    // Writing the snapshots back is left to the tree.
    projectTree->applyProjectInformation();
}

}  // namespace plv
