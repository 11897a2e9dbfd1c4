#include "core/ProjectInformation.h"

namespace plv::core {

CProjectInformation::CProjectInformation(IProject* project) : project(project) {
    if (!project) return;
    author = project->getAuthor();
    mail = project->getMail();
    name = project->getName();
    comment = project->getComment();
    version = project->getVersion();
    sourceLanguage = project->getSourceLanguage();
    targetLanguage = project->getTargetLanguage();
    languageName = project->getLanguageName();
    countryName = project->getCountryName();
    creationTool = project->getCreationTool();
    creationToolVersion = project->getCreationToolVersion();
}

// The properties dialog applies the snapshot of every project it shows, the
// untouched ones too; only a real change may make a project ask to be saved
// (and make a project file write that language file again).
void CProjectInformation::applyToProject() {
    if (!project) return;
    bool changed = false;
    auto text = [&changed](vexa::String current, const vexa::String& value) {
        if (current != value) changed = true;
        return value;
    };
    auto language = [&changed](const orv_lang::CLanguageID& current, const orv_lang::CLanguageID& value) {
        if (!current.equals(value)) changed = true;
        return value;
    };
    project->setAuthor(text(project->getAuthor(), author));
    project->setMail(text(project->getMail(), mail));
    project->setName(text(project->getName(), name));
    project->setComment(text(project->getComment(), comment));
    project->setVersion(text(project->getVersion(), version));
    project->setSourceLanguage(language(project->getSourceLanguage(), sourceLanguage));
    project->setTargetLanguage(language(project->getTargetLanguage(), targetLanguage));
    project->setLanguageName(text(project->getLanguageName(), languageName));
    project->setCountryName(text(project->getCountryName(), countryName));
    project->setCreationTool(text(project->getCreationTool(), creationTool));
    project->setCreationToolVersion(text(project->getCreationToolVersion(), creationToolVersion));
    if (changed) project->setModified(true);
}

}  // namespace plv::core
