/*
 * Reads and writes the project-file XML and presents its entries as one list. Loading reads into a
 * fresh CPVProject through readDocument: first the root attributes, then the component,
 * translation and properties children, then collectComponentTranslations. adopt moves that state
 * across only if reading succeeds. The entry list is mergedTranslations, gathered from each
 * component's project, followed by ownTranslations. getTranslationAt indexes in that order.
 * Components moved into another project (in adopt and clone) get that project as their owner. The
 * modified state combines this project's flag with those of its components' projects.
 */
#include "formats/pvproj/PVProject.h"

#include "core/TranslationFilterID.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/pvproj/PVFilters.h"
#include "formats/pvproj/PVProjExceptions.h"
#include "framework/core/Errors.h"
#include "framework/services/StreamManager.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::pvproj {

namespace {

// Read and written under the same name, so both directions stay in step.
const vexa::String versionAttribute("pvversion");

// The text attributes of the root element, in the order they are written
// (the two languages stand between "version" and "language_name").
struct TextAttribute {
    const char* name;
    // Getter and setter member pointers let reading and saving walk the same tables. Adding a row
    // here is enough for both to handle a new attribute.
    vexa::String (CPVProject::*get)();
    void (CPVProject::*set)(const vexa::String&);
};

constexpr TextAttribute leadingAttributes[] = {
    {"author", &CPVProject::getAuthor, &CPVProject::setAuthor},
    {"mail", &CPVProject::getMail, &CPVProject::setMail},
    {"name", &CPVProject::getName, &CPVProject::setName},
    {"comment", &CPVProject::getComment, &CPVProject::setComment},
    {"version", &CPVProject::getVersion, &CPVProject::setVersion},
};

constexpr TextAttribute trailingAttributes[] = {
    {"language_name", &CPVProject::getLanguageName, &CPVProject::setLanguageName},
    {"country_name", &CPVProject::getCountryName, &CPVProject::setCountryName},
    {"creation_tool", &CPVProject::getCreationTool, &CPVProject::setCreationTool},
    {"creation_tool_version", &CPVProject::getCreationToolVersion, &CPVProject::setCreationToolVersion},
};

// A missing attribute is read as an empty string. readDocument then checks the resulting ID with
// isEmpty and supplies its fallback.
orv_lang::CLanguageID languageAttribute(const vexa::CXmlNode& root, const char* name) {
    return orv_lang::CLanguageID(root.getPropertyString(vexa::String(name), vexa::String()), orv_lang::ByLanguageTag);
}

vexa::String languageText(const orv_lang::CLanguageID& language) {
    return vexa::String::fromU16(core::languageIDToString(language));
}

// Only element nodes match; a text or comment node with the same value is not taken.
bool isElement(const vexa::CXmlNode& node, const char* name) {
    return node.getType() == vexa::xmlNodeElement && node.getValue() == vexa::String(name);
}

vexa::P<vexa::CArray> newPropertyArray() {
    return vexa::makeObject<vexa::CArray>(10);
}

}  // namespace

// fileVersion is the value given here until readDocument reads the file's "pvversion" or
// saveToStream sets the current version.
CPVProject::CPVProject(bool structureOnly, int32_t fileVersion)
    : structureOnly(structureOnly), fileVersion(fileVersion), properties(newPropertyArray()) {}

CPVProject::~CPVProject() = default;

// Null is ignored. Duplicates are not checked, so the same component added twice is listed twice.
void CPVProject::addComponent(const vexa::P<IPVComponent>& component) {
    if (component) components.push_back(component);
}

void CPVProject::addTranslation(const vexa::P<CPVTranslation>& translation) {
    if (translation) ownTranslations.push_back(translation);
}

// The cast result may be null; saveToStream checks for this before writing a property.
vexa::P<CPVProperty> CPVProject::getPropertyAt(int32_t index) {
    return vexa::interfaceCast<CPVProperty>(properties->get(index));
}

// ---- reading ---------------------------------------------------------------------

void CPVProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    vexa::P<vexa::IInStream> stream = vexa::openInStream(uri.get(), vexa::streamShareRead);
    loadFromStream(stream);
}

void CPVProject::loadFromStream(const vexa::P<vexa::IInStream>& stream) {
    // Read into a fresh project and take its state only when the whole file
    // was read: a failed load leaves what the translator had open untouched.
    // The fresh project answers for this one's flag, and its components read
    // their languages and the file version from it.
    auto read = vexa::makeObject<CPVProject>(structureOnly, currentFileVersion);
    try {
        read->readDocument(stream);
    } catch (const vexa::CException& error) {
        // Errors thrown during reading name the temporary project. The rethrown error names this
        // project. Because adopt is never reached on failure, this project keeps its state.
        throw CPVProjExceptionErrorLoading(this, error);
    }
    adopt(*read);
}

// The structure-only flag is not copied; the temporary project was built with this project's flag,
// so the two match.
void CPVProject::adopt(CPVProject& read) {
    CProjectBase::assign(&read);
    productId = read.productId;
    fileVersion = read.fileVersion;
    components = std::move(read.components);
    for (const auto& component : components) {
        // Without this, components would keep the temporary project as owner, and that project is
        // dropped when loadFromStream returns. Components that are not a CPVComponentBase keep
        // their owner.
        if (auto* base = vexa::interfaceCast<CPVComponentBase>(component.get())) base->setOwner(this);
    }
    ownTranslations = std::move(read.ownTranslations);
    for (const auto& translation : ownTranslations) translation->setProject(this);
    mergedTranslations = std::move(read.mergedTranslations);
    // Takes the array object itself, not its elements; the read project is discarded right after.
    properties = read.properties;
    fileFolder = read.fileFolder;
}

void CPVProject::readDocument(const vexa::P<vexa::IInStream>& stream) {
    // Only an absolute "file" URI sets the folder, so a relative or non-file location leaves it
    // null. It is set before any child is read, so components see it while they resolve their
    // files.
    if (vexa::P<vexa::IURI> location = stream ? stream->uri() : nullptr) {
        if (location->isScheme(vexa::String("file")) && !location->isRelative()) fileFolder = location->getFolderURI();
    }
    vexa::P<vexa::CXmlDocument> document = newProjectDocument();
    document->load(stream.get());
    vexa::P<vexa::CXmlNode> root = document->getRootNode();
    // A plain, non-localized error; loadFromStream wraps it like every other reading error.
    if (!root) throw core::CProjectException(this, vexa::String("The project file has no root element."));

    // A missing attribute counts as version 0 and is accepted. Only versions above 7 are refused;
    // for example, pvversion="8" throws.
    fileVersion = root->getPropertyInt(versionAttribute, 0);
    if (fileVersion > currentFileVersion) throw CPVProjExceptionVersionNotSupported(this);

    for (const auto& attribute : leadingAttributes)
        (this->*attribute.set)(root->getPropertyString(vexa::String(attribute.name), vexa::String()));
    sourceLanguage = languageAttribute(*root, "source_language");
    // A file without a source language is read as en-US.
    if (sourceLanguage.isEmpty()) sourceLanguage = orv_lang::CLanguageID(vexa::String("en-US"), orv_lang::ByLanguageTag);
    targetLanguage = languageAttribute(*root, "target_language");
    // Falls back to the "languageid" attribute. If both are missing, the target language stays
    // empty.
    if (targetLanguage.isEmpty()) targetLanguage = languageAttribute(*root, "languageid");
    for (const auto& attribute : trailingAttributes)
        (this->*attribute.set)(root->getPropertyString(vexa::String(attribute.name), vexa::String()));
    productId = root->getPropertyString(vexa::String("product_id"), vexa::String());

    // Children are taken in file order, and component, translation and properties elements may be
    // interleaved. Other elements are skipped. Translations keep their file order.
    forEachXmlChild(*root, [&](const vexa::P<vexa::CXmlNode>& child) {
        if (isElement(*child, "component")) {
            readComponent(child);
        } else if (isElement(*child, "translation")) {
            auto translation = vexa::makeObject<CPVTranslation>(this);
            translation->readFromXml(child);
            ownTranslations.push_back(translation);
        } else if (isElement(*child, "properties")) {
            readProperties(*child);
        }
    });
    // Runs after every child has been read, so the merged list covers all components.
    collectComponentTranslations();
}

// Non-element children, such as whitespace text, are skipped. Every element becomes a property
// whatever its tag, and it is appended after any existing properties without a duplicate check.
void CPVProject::readProperties(const vexa::CXmlNode& element) {
    forEachXmlChild(element, [&](const vexa::P<vexa::CXmlNode>& child) {
        if (child->getType() != vexa::xmlNodeElement) return;
        auto property = vexa::makeObject<CPVProperty>();
        property->readFromXml(child);
        properties->add(property.get());
    });
}

void CPVProject::readComponent(const vexa::P<vexa::CXmlNode>& element) {
    auto attribute = [&](const char* name) { return element->getPropertyString(vexa::String(name), vexa::String()); };
    vexa::P<CPVComponentBase> component;
    // Both include attributes must be non-empty. For example, if only
    // include_source_language_filename is set and filename is empty, the element becomes a plain
    // CPVComponent.
    if (!attribute("include_source_language_filename")->isEmpty() &&
        !attribute("include_target_language_filename")->isEmpty()) {
        component = vexa::makeObject<CPVIncludedComponent>(this, structureOnly);
    } else if (!attribute("filename")->isEmpty()) {
        // A "filename" without the include pair marks the earlier format, which is refused
        // outright.
        throw CPVProjExceptionOldProject(this);
    } else {
        component = vexa::makeObject<CPVComponent>(this);
    }
    component->readFromXml(element);
    // Added only after readFromXml succeeds; if it throws, the whole load fails anyway.
    components.push_back(component);
}

void CPVProject::collectComponentTranslations() {
    // A structure-only project builds no entry list; in a freshly read project the merged list
    // stays empty.
    if (structureOnly) return;
    mergedTranslations.clear();
    for (const auto& component : components) {
        vexa::P<core::IProject> project = component->getProject();
        // Components without a project add no entries.
        if (!project) continue;
        const int32_t count = project->getTranslationCount();
        // A negative count reserves nothing, and the loop below does not run.
        mergedTranslations.reserve(mergedTranslations.size() + size_t(count > 0 ? count : 0));
        for (int32_t i = 0; i < count; ++i) mergedTranslations.push_back(project->getTranslationAt(i));
    }
}

// ---- writing ---------------------------------------------------------------------

void CPVProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    // A URI without a scheme, or with the "file" scheme, is written through vexa::win32::saveFile,
    // which calls back with the output stream. Any other scheme opens a stream that is always
    // created anew.
    if (uri && (!uri->hasScheme() || uri->isScheme(vexa::String("file")))) {
        vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) { saveToStream(vexa::P<vexa::IOutStream>(&out)); });
        return;
    }
    vexa::P<vexa::IOutStream> stream =
        vexa::openOutStream(uri.get(), vexa::streamShareNone, vexa::streamCreateAlways, false);
    saveToStream(stream);
}

void CPVProject::saveToStream(const vexa::P<vexa::IOutStream>& stream) {
    vexa::P<vexa::CXmlNode> root = vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String("project"));
    root->setProperty(versionAttribute, currentFileVersion);
    for (const auto& attribute : leadingAttributes) root->setProperty(vexa::String(attribute.name), (this->*attribute.get)());
    // The languages stand between the leading and trailing attributes, in the order readDocument
    // reads them.
    root->setProperty(vexa::String("source_language"), languageText(getSourceLanguage()));
    root->setProperty(vexa::String("target_language"), languageText(getTargetLanguage()));
    for (const auto& attribute : trailingAttributes)
        root->setProperty(vexa::String(attribute.name), (this->*attribute.get)());
    root->setProperty(vexa::String("product_id"), productId);
    fileVersion = currentFileVersion;

    // With no properties, no "properties" element is written; reading such a file leaves the array
    // empty.
    if (const int32_t count = properties->getCount(); count > 0) {
        vexa::P<vexa::CXmlNode> element =
            vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String("properties"));
        for (int32_t i = 0; i < count; ++i) {
            if (vexa::P<CPVProperty> property = getPropertyAt(i)) property->writeToXml(element);
        }
        root->appendChild(element.get());
    }
    // Each component writes its own attributes. readComponent tells the kinds apart by those
    // attributes when the file is read again.
    for (const auto& component : components) {
        vexa::P<vexa::CXmlNode> element = vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String("component"));
        component->writeToXml(element);
        root->appendChild(element.get());
    }
    // In list order: reading takes them in file order, so the list keeps its order.
    for (const auto& translation : ownTranslations) translation->writeToXml(root);

    vexa::P<vexa::CXmlDocument> document = newProjectDocument();
    document->setRootNode(root.get());
    document->save(stream.get());
}

// ---- entries ---------------------------------------------------------------------

int32_t CPVProject::getTranslationCount() {
    // Merged entries and own entries together; for example, 3 merged and 2 own give 5.
    return int32_t(mergedTranslations.size() + ownTranslations.size());
}

vexa::P<core::ITranslation> CPVProject::getTranslationAt(int32_t index) {
    if (index < 0 || index >= getTranslationCount())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CPVProject::getTranslationAt"));
    const auto position = size_t(index);
    // With 3 merged entries, index 2 is the last merged entry and index 3 is ownTranslations[0].
    if (position < mergedTranslations.size()) return mergedTranslations[position];
    return ownTranslations[position - mergedTranslations.size()];
}

vexa::String CPVProject::getDefaultFileName() {
    return getName().toLowerCase() + "-" + languageText(getTargetLanguage());
}

// Setting the flag to true touches only this project. Only clearing it reaches the components'
// projects.
void CPVProject::setModified(bool value) {
    CProjectBase::setModified(value);
    if (value) return;
    for (const auto& component : components) {
        if (vexa::P<core::IProject> project = component->getProject()) project->setModified(false);
    }
}

bool CPVProject::isModified() {
    // Modified if this project's own flag is set or if any component's project is modified.
    if (CProjectBase::isModified()) return true;
    for (const auto& component : components) {
        vexa::P<core::IProject> project = component->getProject();
        if (project && project->isModified()) return true;
    }
    return false;
}

std::vector<vexa::P<core::ITranslationFilter>> CPVProject::getFilters() {
    // The base filters come first. An ID filter is added only when the project has own
    // translations, and it lists their IDs sorted. A file filter is added only when there are
    // components.
    std::vector<vexa::P<core::ITranslationFilter>> filters = CProjectBase::getFilters();
    if (!ownTranslations.empty()) {
        auto ids = vexa::makeObject<filter::CTranslationFilterID>(
            vexa::localizeWx(vexa::String("plv.formats.pvproj.filter.ID.name"), vexa::String("ID")), wxT("."),
            idFilterGuid.get());
        for (const auto& translation : ownTranslations) ids->addID(translation->getId());
        ids->sortChildren();
        filters.push_back(ids);
    }
    if (!components.empty()) filters.push_back(vexa::makeObject<CPVFileFilter>(*this));
    return filters;
}

void CPVProject::assign(const vexa::P<core::IProject>& other) {
    // A null project or this project itself is ignored.
    if (!other || other.get() == static_cast<core::IProject*>(this)) return;
    // Components are appended to those already present; none are removed. Own translations,
    // properties and the product ID of a project file are not taken.
    CProjectBase::assign(other);
    auto* projectFile = vexa::interfaceCast<CPVProject>(other.get());
    if (!projectFile) {
        addComponent(vexa::makeObject<CPVComponent>(this, other));
        return;
    }
    // The other project's language-file projects are shared, but each
    // component here belongs to this project: a component that pointed back
    // to the other project would outlive it when that one is closed first.
    for (const auto& component : projectFile->components) {
        // An included component is rebuilt with the same project and the same source, target and
        // working-folder URIs. Any other component becomes a CPVComponent over the same project.
        if (auto* included = vexa::interfaceCast<CPVIncludedComponent>(component.get())) {
            addComponent(newPVIncludedComponent(this, included->getProject(), included->getSourceFileURI(),
                                                included->getTargetFileURI(), included->getWorkingDirURI()));
        } else {
            addComponent(vexa::makeObject<CPVComponent>(this, component->getProject()));
        }
    }
}

vexa::P<core::IProject> CPVProject::clone() {
    // The copy is never structure-only and starts at the current file version.
    vexa::P<CPVProject> copy = newPVProject();
    copy->CProjectBase::assign(this);
    copy->productId = productId;
    for (const auto& component : components) {
        vexa::P<IPVComponent> cloned = component->clone();
        // Cloned components get the copy as their owner, so they do not refer back to this
        // project.
        if (auto* base = vexa::interfaceCast<CPVComponentBase>(cloned.get())) base->setOwner(copy.get());
        copy->components.push_back(cloned);
    }
    for (const auto& translation : ownTranslations) {
        // Each own translation becomes a new object belonging to the copy, then takes this entry's
        // values through assign.
        auto cloned = vexa::makeObject<CPVTranslation>(copy.get());
        cloned->assign(translation);
        copy->ownTranslations.push_back(cloned);
    }
    copy->properties->addAll(properties.get());
    copy->fileFolder = fileFolder;
    // The merged list is rebuilt from the cloned components' projects, not copied.
    copy->collectComponentTranslations();
    return copy;
}

void CPVProject::clear() {
    // The base state, product ID and file folder stay as well.
    mergedTranslations.clear();
    ownTranslations.clear();
    components.clear();
}

void CPVProject::resetTranslations() {
    // Resets the own entries first, then the merged ones, which belong to the components'
    // projects.
    for (const auto& translation : ownTranslations) translation->resetTranslation();
    for (const auto& translation : mergedTranslations) translation->resetTranslation();
}

vexa::P<CPVProject> newPVProject() {
    // A full project at the current file version.
    return newPVProjectWithFlag(false);
}

vexa::P<CPVProject> newPVProjectWithFlag(bool structureOnly) {
    return vexa::makeObject<CPVProject>(structureOnly, CPVProject::currentFileVersion);
}

vexa::P<vexa::CXmlDocument> newProjectDocument() {
    return vexa::makeObject<vexa::CXmlDocument>(vexa::String("utf-8"), vexa::String("1.0"));
}

}  // namespace plv::formats::pvproj
