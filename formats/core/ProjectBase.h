// The common implementation of IProject from which every format's project
// derives: the descriptive properties, the modified flag and the default
// filter tree. The entries live in the format's own project class; the base
// reaches them only through getTranslationCount and getTranslationAt.
#pragma once

#include "core/GuidConstant.h"
#include "formats/core/IProject.h"

namespace plv::core {

class CProjectBase : public vexa::CObject, public virtual IProject {
public:
    // Identify the two folders of the default filter tree.
    static inline constinit CGuidConstant defaultFolderGuid{"27CC1BE8-0082-4fda-ACC1-4016AF283E18"};
    static inline constinit CGuidConstant issuesFolderGuid{"4D3AEDE0-C412-4138-BF51-29C0C5EB0061"};

    CProjectBase();
    ~CProjectBase() override;

    void setModified(bool value) override;
    bool isModified() override;
    // A "Default" and an "Issues" folder, labelled in the current
    // user-interface language.
    std::vector<vexa::P<ITranslationFilter>> getFilters() override;
    // The eleven properties, straight into the members: a format's overridden
    // setter does not run. Neither entries nor the modified flag nor the
    // product id are taken.
    void assign(const vexa::P<IProject>& other) override;
    void resetTranslations() override;
    bool isUntranslated() override;

    void setAuthor(const vexa::String& text) override { author = text; }
    vexa::String getAuthor() override { return author; }
    void setMail(const vexa::String& text) override { mail = text; }
    vexa::String getMail() override { return mail; }
    void setName(const vexa::String& text) override { name = text; }
    vexa::String getName() override { return name; }
    void setVersion(const vexa::String& text) override { version = text; }
    vexa::String getVersion() override { return version; }
    void setSourceLanguage(const orv_lang::CLanguageID& language) override { sourceLanguage = language; }
    orv_lang::CLanguageID getSourceLanguage() override { return sourceLanguage; }
    void setTargetLanguage(const orv_lang::CLanguageID& language) override { targetLanguage = language; }
    orv_lang::CLanguageID getTargetLanguage() override { return targetLanguage; }
    void setLanguageName(const vexa::String& text) override { languageName = text; }
    vexa::String getLanguageName() override { return languageName; }
    void setCountryName(const vexa::String& text) override { countryName = text; }
    vexa::String getCountryName() override { return countryName; }
    void setComment(const vexa::String& text) override { comment = text; }
    vexa::String getComment() override { return comment; }
    void setCreationTool(const vexa::String& text) override { creationTool = text; }
    vexa::String getCreationTool() override { return creationTool; }
    void setCreationToolVersion(const vexa::String& text) override { creationToolVersion = text; }
    vexa::String getCreationToolVersion() override { return creationToolVersion; }

    // The product a project file belongs to; only the project-file format
    // reads and writes it.
    void setProductId(const vexa::String& text) { productId = text; }
    vexa::String getProductId() const { return productId; }

protected:
    vexa::String author;
    vexa::String mail;
    vexa::String name;
    vexa::String comment;
    vexa::String version;
    bool modified = false;
    orv_lang::CLanguageID sourceLanguage;
    orv_lang::CLanguageID targetLanguage;
    vexa::String languageName;
    vexa::String countryName;
    vexa::String creationTool;
    vexa::String creationToolVersion;
    vexa::String productId;
};

}  // namespace plv::core
