// What a file says about itself, read once when the object is made.
#pragma once

#include "framework/core/FileSystem.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// The system's version-resource functions; tests put in their own.
struct VersionFunctions {
    DWORD (*getFileVersionInfoSize)(LPCWSTR, DWORD*) = GetFileVersionInfoSizeW;
    BOOL (*getFileVersionInfo)(LPCWSTR, DWORD, DWORD, void*) = GetFileVersionInfoW;
    BOOL (*verQueryValue)(const void*, LPCWSTR, void**, UINT*) = VerQueryValueW;
};

// The texts and the version of the file's version resource (empty and none
// when it has no resource, as no file here has), its size and its times.
// Raises the facade's errors for a file that is not there.
class CFileInformation : public CObject, public virtual IFileInformation {
public:
    explicit CFileInformation(IURI* uri, const VersionFunctions& functions = VersionFunctions());

    String getCompanyName() override { return companyName; }
    String getLegalCopyright() override { return legalCopyright; }
    String getLegalTrademarks() override { return legalTrademarks; }
    String getOriginalFilename() override { return originalFilename; }
    String getProductName() override { return productName; }
    String getProductVersion() override { return productVersion; }
    String getFileDescription() override { return fileDescription; }
    String getInternalName() override { return internalName; }
    bool hasFileVersion() override { return fileVersion != nullptr; }
    P<CFileVersion> getFileVersion() override { return fileVersion; }
    uint64_t getFileSize() override { return fileSize; }
    P<IFileTimes> getFileTimes() override { return fileTimes; }

private:
    void readVersionResource(const String& path, const VersionFunctions& functions);

    String companyName;
    String legalCopyright;
    String legalTrademarks;
    String originalFilename;
    String productName;
    String productVersion;
    String fileDescription;
    String internalName;
    P<CFileVersion> fileVersion;
    uint64_t fileSize = 0;
    P<IFileTimes> fileTimes;
};

}  // namespace vexa::win32
