/*
 * Implements the behaviour that format descriptors share. getExtensions wraps the single extension
 * in a new array. canOpen compares the URI's extension, ignoring case, against each string that
 * getExtensions returns. openFile chains canOpen, createProject and loadFromFile. canOpen calls
 * getExtensions virtually, so a subclass that lists more extensions is accepted for each of them.
 */
#include "formats/core/FileFormatBase.h"

#include "framework/services/URI.h"

namespace plv::core {

CFileFormatBase::CFileFormatBase(const char* name, const char* extension, uint32_t flags, const CGuidConstant& guid)
    : name(name), extension(extension), flags(flags), guid(guid) {}

// A new array on every call that holds only the one extension given to the constructor.
vexa::P<vexa::IArray> CFileFormatBase::getExtensions() {
    auto extensions = vexa::makeObject<vexa::CArray>(10);
    extensions->add(vexa::String(extension).get());
    return extensions;
}

bool CFileFormatBase::canOpen(const vexa::P<vexa::IURI>& uri) {
    if (!uri) return false;
    const vexa::String fileExtension = uri->getExtension();
    vexa::P<vexa::IArray> extensions = getExtensions();
    const int32_t count = extensions ? extensions->getCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        // Entries that are not strings are skipped and do not count as a match.
        const vexa::IString* candidate = vexa::interfaceCast<vexa::IString>(extensions->get(i));
        if (candidate && fileExtension->compareIgnoreCase(*candidate, 0, -1) == 0) return true;
    }
    return false;
}

vexa::P<IProject> CFileFormatBase::openFile(const vexa::P<vexa::IURI>& uri) {
    // A format that rejects the file, or that cannot create a project, yields null. An exception
    // from loadFromFile passes through to the caller.
    if (!canOpen(uri)) return nullptr;
    vexa::P<IProject> project = createProject();
    if (!project) return nullptr;
    project->loadFromFile(uri);
    return project;
}

}  // namespace plv::core
