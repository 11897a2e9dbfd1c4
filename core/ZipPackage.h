// Reading the entries of a zip archive (dictionary packages), with a cap on
// what an entry may unpack to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plv::components {

struct CZipEntry {
    // The whole name as stored in the archive, folders included.
    std::u16string name;
    uint64_t directoryOffset = 0;
    uint64_t fileNumber = 0;
    uint64_t size = 0;
};

class CZipPackage {
public:
    // Opens the archive; isOpen tells whether it is one.
    explicit CZipPackage(const std::u16string& path);
    ~CZipPackage();
    CZipPackage(const CZipPackage&) = delete;
    CZipPackage& operator=(const CZipPackage&) = delete;

    bool isOpen() const { return archive != nullptr; }
    // The entries in archive order (folders are left out).
    const std::vector<CZipEntry>& getEntries() const { return entries; }
    // The unpacked content of an entry. False when it cannot be read, fails
    // its checksum or would unpack to more than `limit` bytes, whatever its
    // header claims.
    bool read(const CZipEntry& entry, uint64_t limit, std::string& out);

private:
    void* archive = nullptr;
    std::vector<CZipEntry> entries;
};

// The last part of an entry's name, whichever separator the packer used.
std::u16string entryFileName(const std::u16string& name);

}  // namespace plv::components
