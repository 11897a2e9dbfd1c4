// Writing files so that a failure never leaves a damaged file behind, and
// creating files that nobody but their owner may read.
#pragma once

#include <functional>

#include "framework/services/Stream.h"

namespace vexa::win32 {

// Replaces the file named by a "file" URI (or a URI without a scheme) with
// what `write` puts into the stream it is given. The data goes to a new file
// in the target's folder, which is pushed to the disk and then renamed over
// the target, taking over the target's permissions; when the target is a
// symbolic link, the file it points to is the one replaced. On any error,
// those of `write` included, the target stays as it was and the error is
// raised. A target that one of the program's own handles does not share for
// writing is refused with a sharing violation.
void saveFile(IURI* target, const std::function<void(IOutStream&)>& write);
// The same for writers that go back through markers to fill in what they
// learn later (sizes before the data they measure).
void saveFileResetable(IURI* target, const std::function<void(IResetableOutStream&)>& write);

// Creates the file named by a "file" URI anew: empty, and readable and
// writable by its owner only. A file of that name is removed first (a link is
// removed, never followed); a name that cannot be taken over, such as another
// user's file in a shared folder, raises an error.
void createPrivateFile(IURI* uri);

}  // namespace vexa::win32
