/*
 * Reads and writes the two kinds of project-file component as attributes and children of an XML
 * element. An embedded component stores its format GUID and translation entries in the element and
 * rebuilds them into a new project when read. An included component stores the locations of a
 * source and a target language file. When it is read, it resolves those locations against the
 * working folder or, failing that, the owner's folder, and refuses any location that is not local,
 * inside that folder and a language file. Only after these checks pass does it open and merge the
 * two files; writing saves the target file again when the merged project was changed.
 */
#include "formats/pvproj/PVComponent.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/pvproj/PVProjExceptions.h"
#include "formats/pvproj/PVProject.h"
#include "framework/core/GUID.h"
#include "framework/win32/Pathes.h"

namespace plv::formats::pvproj {

namespace {

// Attribute names in the project file XML; reading and writing must use the same names, or a round
// trip loses the value.
const vexa::String workingDirAttribute("working_dir");
const vexa::String sourceAttribute("include_source_language_filename");
const vexa::String targetAttribute("include_target_language_filename");
const vexa::String guidAttribute("pluginguid");
const vexa::String oldGuidAttribute("format_guid");
// The file version whose embedded components name their GUID "format_guid".
constexpr int32_t oldGuidFileVersion = 4;

// A null URI gives an empty string, so attributes are written as empty rather than skipped.
vexa::String textOf(vexa::IURI* uri) {
    vexa::String text;
    if (uri) uri->toString(text);
    return text;
}

// A location as the file holds it: a URI when it says so, else a path, whose
// "\" separators (files written on Windows) become "/".
vexa::P<vexa::IURI> parseLocation(const vexa::String& value, bool folder) {
    if (value->startsWith(u"file:")) return vexa::createURIFromString(value);
    vexa::String path = value.replaceAll(u"\\", u"/");
    // The trailing "/" marks the location as a folder. Without it, standard URI resolution of a
    // relative file against it would replace the last path segment instead of going below it.
    if (folder && !path->endsWith(u"/")) path += u"/";
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, path);
    return uri;
}

// A "file" URI naming a host is a share on another computer.
bool isLocalAbsolute(vexa::IURI* uri) {
    // False for null, for relative URIs and for any scheme other than "file".
    return uri && !uri->isRelative() && uri->isScheme(vexa::String("file")) &&
           (!uri->hasHost() || uri->getHost()->isEmpty());
}

// Compares the extension case-insensitively with the extensions of every registered format flagged
// as a translation file. A file without an extension is never accepted, and formats that report no
// extension list are skipped.
bool isLanguageFileExtension(vexa::IURI* file) {
    const vexa::String extension = file->getExtension();
    if (extension->isEmpty()) return false;
    for (const auto& format : core::getFileFormatFactory()->getFormatsByFlags(core::FF_TRANSLATION_FILE)) {
        vexa::P<vexa::IArray> extensions = format->getExtensions();
        const int32_t count = extensions ? extensions->getCount() : 0;
        for (int32_t i = 0; i < count; ++i) {
            const auto* candidate = vexa::interfaceCast<vexa::IString>(extensions->get(i));
            if (candidate && extension->compareIgnoreCase(*candidate, 0, -1) == 0) return true;
        }
    }
    return false;
}

vexa::String pathOf(vexa::IURI* uri) {
    vexa::String path;
    vexa::uriToPath(path, uri, false);
    return path;
}

}  // namespace

// ---- base ------------------------------------------------------------------------

CPVComponentBase::CPVComponentBase(CPVProject* owner, const vexa::P<core::IProject>& project)
    : owner(owner), project(project) {}

CPVComponentBase::~CPVComponentBase() = default;

// ---- embedded component -------------------------------------------------------------

CPVComponent::CPVComponent(CPVProject* owner) : CPVComponentBase(owner, nullptr) {}

CPVComponent::CPVComponent(CPVProject* owner, const vexa::P<core::IProject>& project)
    : CPVComponentBase(owner, project) {}

CPVComponent::~CPVComponent() = default;

// The owner is shared and the project is deep-cloned, so changes to the clone's entries do not
// reach this component; a null project stays null.
vexa::P<IPVComponent> CPVComponent::clone() {
    return vexa::makeObject<CPVComponent>(owner, project ? project->clone() : nullptr);
}

void CPVComponent::writeToXml(const vexa::P<vexa::CXmlNode>& element) {
    if (!project) return;
    // The attribute name depends on the owner's file version and must match the choice readFromXml
    // makes for the same version. Without an owner the newer name is used.
    const vexa::String& attribute =
        owner && owner->getFileVersion() == oldGuidFileVersion ? oldGuidAttribute : guidAttribute;
    vexa::P<vexa::IGUID> guid = project->getFormatGuid();
    // A project without a format GUID writes an empty attribute, which readFromXml answers with
    // "Missing Format GUID".
    element->setProperty(attribute, guid ? guid->toString() : vexa::String());
    // In list order: the entries must come back in the order they had.
    const int32_t count = project->getTranslationCount();
    for (int32_t i = 0; i < count; ++i) {
        // Each entry is copied into a CPVTranslation owned by the project file, which writes it as
        // a child of the element.
        auto entry = vexa::makeObject<CPVTranslation>(owner);
        entry->assign(project->getTranslationAt(i));
        entry->writeToXml(element);
    }
}

void CPVComponent::readFromXml(const vexa::P<vexa::CXmlNode>& element) {
    const vexa::String& attribute =
        owner && owner->getFileVersion() == oldGuidFileVersion ? oldGuidAttribute : guidAttribute;
    // The default is empty, so a missing attribute and an empty one raise the same error.
    const vexa::String guidText = element->getPropertyString(attribute, vexa::String());
    if (guidText->isEmpty()) throw core::CProjectException(nullptr, vexa::String("Missing Format GUID"));
    vexa::P<vexa::IGUID> guid;
    vexa::get<vexa::IGUIDFactory>()->createGUIDFromString(guid, guidText);

    // The entries are collected in a new project, and the component's project is replaced only at
    // the end. An error while reading a child therefore leaves the previous project in place.
    vexa::P<CPVProject> entries = newPVProject();
    // The entries answer for their languages with their project's, which are
    // the project file's.
    if (owner) {
        entries->setSourceLanguage(owner->getSourceLanguage());
        entries->setTargetLanguage(owner->getTargetLanguage());
    }
    forEachXmlChild(*element, [&](const vexa::P<vexa::CXmlNode>& child) {
        // Only element children named "translation" are read; text, comments and other elements
        // are ignored.
        if (child->getType() != vexa::xmlNodeElement || child->getValue() != vexa::String("translation")) return;
        auto translation = vexa::makeObject<CPVTranslation>(entries.get());
        translation->readFromXml(child);
        entries->addTranslation(translation);
    });
    project = entries;
}

// ---- included language files --------------------------------------------------------

CPVIncludedComponent::CPVIncludedComponent(CPVProject* owner, bool structureOnly)
    : CPVComponentBase(owner, nullptr), structureOnly(structureOnly) {}

// Source and target are cloned, so later changes to the component's URIs do not reach the
// caller's; the working folder is kept as passed.
CPVIncludedComponent::CPVIncludedComponent(CPVProject* owner, const vexa::P<core::IProject>& project,
                                           const vexa::P<vexa::IURI>& source, const vexa::P<vexa::IURI>& target,
                                           const vexa::P<vexa::IURI>& workingDir)
    : CPVComponentBase(owner, project),
      structureOnly(false),
      sourceFile(source ? source->clone() : nullptr),
      targetFile(target ? target->clone() : nullptr),
      workingDir(workingDir) {}

CPVIncludedComponent::~CPVIncludedComponent() = default;

vexa::P<IPVComponent> CPVIncludedComponent::clone() {
    return vexa::makeObject<CPVIncludedComponent>(owner, project ? project->clone() : nullptr, sourceFile, targetFile,
                                                  workingDir);
}

void CPVIncludedComponent::checkLocation(vexa::IURI* file, vexa::IURI* folder) {
    const vexa::String location = core::localPathOf(file);
    if (!isLocalAbsolute(file))
        throw CPVProjExceptionFileRefused(owner, CPVProjExceptionFileRefused::notLocal, location);
    if (!isLanguageFileExtension(file))
        throw CPVProjExceptionFileRefused(owner, CPVProjExceptionFileRefused::notLanguageFile, location);
    if (!isLocalAbsolute(folder))
        throw CPVProjExceptionFileRefused(owner, CPVProjExceptionFileRefused::outsideFolder, location);
    // Prefix test on plain paths. A folder of "/work/de" becomes "/work/de/", so "/work/de/a.po"
    // passes, while "/work/deX/a.po" and "/work/de/" itself are refused.
    vexa::String folderPath = pathOf(folder);
    if (!folderPath->endsWith(u"/")) folderPath += u"/";
    const vexa::String filePath = pathOf(file);
    if (!filePath->startsWith(*folderPath) || filePath->length() <= folderPath->length())
        throw CPVProjExceptionFileRefused(owner, CPVProjExceptionFileRefused::outsideFolder, location);
}

void CPVIncludedComponent::readFromXml(const vexa::P<vexa::CXmlNode>& element) {
    // The attribute falls back to the current working folder, so an element without it keeps the
    // folder the component already has. An empty result leaves workingDir unchanged, possibly
    // null.
    const vexa::String folderText = element->getPropertyString(workingDirAttribute, textOf(workingDir.get()));
    if (!folderText->isEmpty()) {
        workingDir = parseLocation(folderText, true);
        if (!isLocalAbsolute(workingDir.get()))
            throw CPVProjExceptionFileRefused(owner, CPVProjExceptionFileRefused::notLocal, folderText);
    }
    sourceFile = parseLocation(element->getPropertyString(sourceAttribute, textOf(workingDir.get())), false);
    targetFile = parseLocation(element->getPropertyString(targetAttribute, textOf(workingDir.get())), false);

    // Without a working folder the files are taken relative to the project
    // file, and must lie below it.
    vexa::P<vexa::IURI> folder = workingDir ? workingDir : (owner ? owner->getFileFolder() : nullptr);
    for (vexa::IURI* file : {sourceFile.get(), targetFile.get()}) {
        // resolve changes the stored URI in place, so after reading both files are held as
        // absolute URIs. Resolving has to come before the check because relative URIs are refused.
        if (file->isRelative() && folder) file->resolve(folder.get());
        checkLocation(file, folder.get());
    }

    // A structure-only or ownerless component stops after the checks and keeps whatever project it
    // already had.
    if (structureOnly || !owner) return;
    // The merged project replaces the previous one and uses the owner's source and target
    // languages.
    project = core::openMergedTranslation(pathOf(sourceFile.get()), owner->getSourceLanguage(),
                                          pathOf(targetFile.get()), owner->getTargetLanguage());
}

void CPVIncludedComponent::writeToXml(const vexa::P<vexa::CXmlNode>& element) {
    // The files are written relative to the working folder. They are relativized on clones,
    // because relativize changes its URI and the stored absolute locations must stay usable for
    // saving.
    if (workingDir) {
        element->setProperty(workingDirAttribute, textOf(workingDir.get()));
        for (auto [attribute, file] : {std::pair{&sourceAttribute, sourceFile.get()}, {&targetAttribute, targetFile.get()}}) {
            vexa::P<vexa::IURI> relative = file ? file->clone() : nullptr;
            if (relative) relative->relativize(workingDir.get());
            element->setProperty(*attribute, textOf(relative.get()));
        }
    } else {
        // Without a working folder, the locations are written as held, which is absolute after
        // readFromXml.
        element->setProperty(sourceAttribute, textOf(sourceFile.get()));
        element->setProperty(targetAttribute, textOf(targetFile.get()));
    }
    // Only a project that was opened has anything to save: a structure-only
    // component never writes its target.
    if (project && targetFile && project->isModified()) project->saveToFile(targetFile);
}

vexa::P<CPVIncludedComponent> newPVIncludedComponent(CPVProject* owner, const vexa::P<core::IProject>& project,
                                                     const vexa::P<vexa::IURI>& source,
                                                     const vexa::P<vexa::IURI>& target,
                                                     const vexa::P<vexa::IURI>& workingDir) {
    return vexa::makeObject<CPVIncludedComponent>(owner, project, source, target, workingDir);
}

}  // namespace plv::formats::pvproj
