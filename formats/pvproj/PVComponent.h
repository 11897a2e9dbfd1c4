// The components of a project file: an included pair of language files on
// disk, or entries kept inside the project file itself (an embedded
// component). Each lends the project file the entries of a project of its own.
#pragma once

#include "formats/core/IProject.h"
#include "framework/services/URI.h"
#include "framework/services/XmlNode.h"

namespace plv::formats::pvproj {

class CPVProject;

class IPVComponent : public virtual vexa::IBase {
public:
    // Null for an included component read in structure-only mode.
    virtual vexa::P<core::IProject> getProject() = 0;
    // Same kind, same owning project, a clone of the project.
    virtual vexa::P<IPVComponent> clone() = 0;
    // Empty for both kinds: callers fall back to the project's name.
    virtual vexa::String getName() = 0;
    virtual void writeToXml(const vexa::P<vexa::CXmlNode>& element) = 0;
    virtual void readFromXml(const vexa::P<vexa::CXmlNode>& element) = 0;
};

class CPVComponentBase : public vexa::CObject, public virtual IPVComponent {
public:
    // The owning project is not counted: it owns its components.
    CPVComponentBase(CPVProject* owner, const vexa::P<core::IProject>& project);
    ~CPVComponentBase() override;

    vexa::P<core::IProject> getProject() override { return project; }

    CPVProject* getOwner() const { return owner; }
    // A project file read into a fresh project hands its components over.
    void setOwner(CPVProject* project) { owner = project; }

protected:
    CPVProject* owner;
    vexa::P<core::IProject> project;
};

// Entries kept in the project file, or a project of another format that was
// assigned to a project file.
class CPVComponent : public CPVComponentBase {
public:
    explicit CPVComponent(CPVProject* owner);
    CPVComponent(CPVProject* owner, const vexa::P<core::IProject>& project);
    ~CPVComponent() override;

    vexa::P<IPVComponent> clone() override;
    vexa::String getName() override { return name; }
    // The format GUID of the component's project and its entries, in order.
    void writeToXml(const vexa::P<vexa::CXmlNode>& element) override;
    // Raises CProjectException "Missing Format GUID" without a GUID and the
    // GUID factory's error for text that is no GUID.
    void readFromXml(const vexa::P<vexa::CXmlNode>& element) override;

private:
    vexa::String name;
};

// A source and a target language file, opened and merged into one project
// when the project file is read, and saved to the target file with the
// project file when they were changed.
//
// The locations come from a file that may have been made elsewhere, and they
// decide what is opened and overwritten. A project file may therefore only
// name local files, below the working folder (or, without one, below the
// project file's own folder), with the extension of a language-file format;
// anything else ends the reading with CPVProjExceptionFileRefused.
class CPVIncludedComponent : public CPVComponentBase {
public:
    CPVIncludedComponent(CPVProject* owner, bool structureOnly);
    // Keeps clones of the two files and the working folder (may be null).
    CPVIncludedComponent(CPVProject* owner, const vexa::P<core::IProject>& project, const vexa::P<vexa::IURI>& source,
                         const vexa::P<vexa::IURI>& target, const vexa::P<vexa::IURI>& workingDir);
    ~CPVIncludedComponent() override;

    vexa::P<IPVComponent> clone() override;
    vexa::String getName() override { return name; }
    // The locations relative to the working folder; saves the target file
    // when the component's project was changed.
    void writeToXml(const vexa::P<vexa::CXmlNode>& element) override;
    void readFromXml(const vexa::P<vexa::CXmlNode>& element) override;

    vexa::P<vexa::IURI> getSourceFileURI() const { return sourceFile; }
    vexa::P<vexa::IURI> getTargetFileURI() const { return targetFile; }
    // May be null.
    vexa::P<vexa::IURI> getWorkingDirURI() const { return workingDir; }

private:
    // Raises CPVProjExceptionFileRefused unless the file may be opened and saved.
    void checkLocation(vexa::IURI* file, vexa::IURI* folder);

    bool structureOnly;
    vexa::String name;
    vexa::P<vexa::IURI> sourceFile;
    vexa::P<vexa::IURI> targetFile;
    vexa::P<vexa::IURI> workingDir;
};

vexa::P<CPVIncludedComponent> newPVIncludedComponent(CPVProject* owner, const vexa::P<core::IProject>& project,
                                                     const vexa::P<vexa::IURI>& source,
                                                     const vexa::P<vexa::IURI>& target,
                                                     const vexa::P<vexa::IURI>& workingDir);

}  // namespace plv::formats::pvproj
