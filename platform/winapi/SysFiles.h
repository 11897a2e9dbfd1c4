// Reading the small files and links through which the kernel describes
// devices and mounts (/sys, /proc, udev's data).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace plv::winapi {

// The first line of a small file, without blanks around it; empty when the
// file cannot be read.
inline std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    size_t begin = line.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return line.substr(begin, line.find_last_not_of(" \t\r\n") + 1 - begin);
}

// Whether anything is there, a link counting as itself.
inline bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The path with every link followed; empty when it leads nowhere.
inline std::string canonicalPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out = resolved;
    std::free(resolved);
    return out;
}

inline std::string lastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

inline std::string parentPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace plv::winapi
