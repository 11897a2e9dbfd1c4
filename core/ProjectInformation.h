// An editable snapshot of the descriptive properties of one project, written
// back into the project only when the user applies the edits.
#pragma once

#include "formats/core/IProject.h"

namespace plv::core {

class CProjectInformation : public vexa::CObject {
public:
    // Copies the project's properties. The project is not counted: whoever
    // holds the snapshot also holds the project.
    explicit CProjectInformation(IProject* project);
    explicit CProjectInformation(const vexa::P<IProject>& project) : CProjectInformation(project.get()) {}

    vexa::P<IProject> getProject() const { return project; }

    vexa::String getAuthor() const { return author; }
    vexa::String getMail() const { return mail; }
    vexa::String getName() const { return name; }
    vexa::String getComment() const { return comment; }
    vexa::String getVersion() const { return version; }
    orv_lang::CLanguageID getTargetLanguage() const { return targetLanguage; }
    vexa::String getLanguageName() const { return languageName; }
    vexa::String getCountryName() const { return countryName; }
    vexa::String getCreationTool() const { return creationTool; }
    vexa::String getCreationToolVersion() const { return creationToolVersion; }

    void setAuthor(const vexa::String& text) { author = text; }
    void setMail(const vexa::String& text) { mail = text; }
    void setName(const vexa::String& text) { name = text; }
    void setComment(const vexa::String& text) { comment = text; }
    void setVersion(const vexa::String& text) { version = text; }
    void setTargetLanguage(const orv_lang::CLanguageID& language) { targetLanguage = language; }
    void setLanguageName(const vexa::String& text) { languageName = text; }
    void setCountryName(const vexa::String& text) { countryName = text; }

    // Writes every property back through the project's setters, and marks the
    // project modified when a value differs from what the project held.
    void applyToProject();

private:
    IProject* project;
    vexa::String author;
    vexa::String mail;
    vexa::String name;
    vexa::String comment;
    vexa::String version;
    orv_lang::CLanguageID sourceLanguage;
    orv_lang::CLanguageID targetLanguage;
    vexa::String languageName;
    vexa::String countryName;
    vexa::String creationTool;
    vexa::String creationToolVersion;
};

}  // namespace plv::core
