// The times of a file on disk as the framework's file-times value.
#pragma once

#include "framework/core/DateTime.h"

namespace vexa {

class IURI;

namespace win32 {

// The creation, last-access and last-write times of the file, in universal
// time. A file that cannot be opened for reading (missing, not readable, a
// folder, held by a handle of the program that shares no reading) has three
// times of 0; nothing is raised. Where the file system keeps no creation
// time, the last write stands in for it.
class CFileTimes : public vexa::CFileTimes {
public:
    explicit CFileTimes(IURI* uri);
};

// The times of the file the URI names.
P<IFileTimes> createFileTimes(IURI* uri);

}  // namespace win32

}  // namespace vexa
