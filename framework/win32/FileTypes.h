// File types as the system's associations know them: a type's name, icon,
// extensions and program, and the groups of types of one kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Shell.h"
#include "framework/services/URI.h"
#include "platform/winapi/WinApi.h"

namespace vexa {

class IWin32FileType : public virtual IFileType {
public:
    // A group of all types of one perceived type.
    virtual bool isGroup() = 0;
    // The system's perceived type: 1 text, 2 image, 3 audio, 4 video,
    // 5 compressed, 7 system, others without a group.
    virtual int32_t getPerceivedType() = 0;
};

namespace win32 {

class CFileType : public CObject, public virtual IWin32FileType {
public:
    CFileType();
    // The name from the type name, the icon from the image index.
    explicit CFileType(const SHFILEINFOW& info);

    // A "winsysicon" URI when the type has an image index, else the icon URI.
    P<IURI> getIconURI() override;
    String getName() override { return name; }
    P<IEnum> getExtensions() override;
    String getApplicationName() override { return applicationName; }
    P<IURI> getApplicationURI() override { return applicationURI; }
    bool isGroup() override { return group; }
    int32_t getPerceivedType() override { return perceivedType; }

    // URIs are copied.
    virtual void setIconURI(IURI* uri);
    virtual void setName(const String& text);
    virtual void setPerceivedType(int32_t type);
    virtual void addExtension(const String& extension);
    void setApplicationName(const String& text) { applicationName = text; }
    void setApplicationURI(IURI* uri);
    void setIconIndex(int32_t index) { iconIndex = index; }
    int32_t getIconIndex() const { return iconIndex; }
    void setGroup(bool value) { group = value; }
    int32_t getExtensionCount() { return extensions->getCount(); }

private:
    String name;
    String applicationName;
    P<IURI> applicationURI;
    int32_t perceivedType = 0;
    P<IArray> extensions;
    bool group = false;
    P<IURI> iconURI;
    // -1: none.
    int32_t iconIndex = -1;
};

// Every look-up, found or not, is kept for the life of the manager. The full list is read once, by the first walk that runs to
// its end. For the GUI thread: no lock.
class CFileTypesManager : public CObject, public virtual IFileTypesManager {
public:
    bool forEachFileType(IFileTypeVisitor* visitor, int32_t value) override;
    // The extension is kept as the first caller wrote it; the look-up ignores
    // case.
    P<IFileType> getFileTypeByExtension(const String& extension) override;
    // Folders, programs (".exe") and shortcuts (".lnk") are asked for file by
    // file, every other file by its extension.
    P<IFileType> getFileType(IURI* uri) override;

private:
    bool load(IFileTypeVisitor* visitor, int32_t value);
    void addGroup(int32_t perceivedType, IFileTypeVisitor* visitor, int32_t value);

    bool loaded = false;
    std::vector<P<CFileType>> all;
    std::map<int32_t, std::vector<size_t>> perceivedIndex;
    // Null for what was asked and not found.
    std::map<std::u16string, P<CFileType>> cache;
};

}  // namespace win32

}  // namespace vexa
