// The project file: a project whose entries are, first, the entries of the
// language files it includes as components and, after them, the entries the
// project file keeps itself. It is an XML document with the root "project".
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/pvproj/PVComponent.h"
#include "formats/pvproj/PVTranslation.h"
#include "framework/core/Array.h"
#include "framework/services/XmlDocument.h"

namespace plv::formats::pvproj {

class CPVProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4"};
    static inline constinit core::CGuidConstant idFilterGuid{"675DC095-D549-4D9C-A632-D95EE3BFC7B6"};
    // The newest file version, written by every save.
    static constexpr int32_t currentFileVersion = 7;

    // Structure-only: reading creates the components and resolves their
    // locations but opens no language file and builds no entry list.
    CPVProject(bool structureOnly, int32_t fileVersion);
    ~CPVProject() override;

    void addComponent(const vexa::P<IPVComponent>& component);
    void addTranslation(const vexa::P<CPVTranslation>& translation);
    int32_t getComponentCount() const { return int32_t(components.size()); }
    // 0 <= index < getComponentCount().
    vexa::P<IPVComponent> getComponentAt(int32_t index) const { return components[size_t(index)]; }
    int32_t getFileVersion() const { return fileVersion; }
    bool isStructureOnly() const { return structureOnly; }
    int32_t getPropertyCount() { return properties->getCount(); }
    // 0 <= index < getPropertyCount().
    vexa::P<CPVProperty> getPropertyAt(int32_t index);
    // The folder of the project file being read or last read (null when it
    // came from a stream without a location): included files without a
    // working folder of their own must lie below it.
    vexa::P<vexa::IURI> getFileFolder() const { return fileFolder; }

    // A failed load leaves the project as it was and raises
    // CPVProjExceptionErrorLoading, which keeps the cause.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Saves the changed language files of the components, then replaces the
    // project file through a temporary file, so a failure leaves it whole.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    // The merged entries of the components, then the own translations.
    int32_t getTranslationCount() override;
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    // The name in lower case, "-" and the target language: "photo tool-de-DE".
    vexa::String getDefaultFileName() override;
    // A saved project has saved the changed language files as well, so
    // clearing the flag clears that of the components' projects too.
    void setModified(bool modified) override;
    bool isModified() override;
    std::vector<vexa::P<core::ITranslationFilter>> getFilters() override;
    // Another project file's components are shared; a project of another
    // format becomes one embedded component.
    void assign(const vexa::P<core::IProject>& other) override;
    // A full copy: the components cloned, the own translations and the
    // properties copied.
    vexa::P<core::IProject> clone() override;
    // Removes components, own and merged entries; properties stay.
    void clear() override;
    void resetTranslations() override;

private:
    void readDocument(const vexa::P<vexa::IInStream>& stream);
    void readProperties(const vexa::CXmlNode& element);
    void readComponent(const vexa::P<vexa::CXmlNode>& element);
    void collectComponentTranslations();
    // Takes over the state of a project that has just been read completely.
    void adopt(CPVProject& read);

    bool structureOnly;
    int32_t fileVersion;
    std::vector<vexa::P<IPVComponent>> components;
    std::vector<vexa::P<CPVTranslation>> ownTranslations;
    std::vector<vexa::P<core::ITranslation>> mergedTranslations;
    vexa::P<vexa::CArray> properties;
    vexa::P<vexa::IURI> fileFolder;
};

vexa::P<CPVProject> newPVProject();
vexa::P<CPVProject> newPVProjectWithFlag(bool structureOnly);
// Version "1.0", encoding "utf-8".
vexa::P<vexa::CXmlDocument> newProjectDocument();

}  // namespace plv::formats::pvproj
