// Arbitrary UTF-8 as URI text: parsed whole and as a reference resolved
// against a folder, then turned into a local path. A path that comes out
// must never climb out of the folder by a ".." nor hold a control character:
// escapes stay data or the URI is refused.
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace vexa;

void checkPath(IURI* uri) {
    String path;
    try {
        uriToPath(path, uri, false);
    } catch (const CException&) {
        return;
    }
    std::u16string units = path.toU16();
    for (char16_t c : units)
        if (c < 0x20 || c == 0x7F) __builtin_trap();
    // A ".." segment may only lead a relative path.
    size_t lead = 0;
    if (units.empty() || units[0] != u'/')
        while (units.compare(lead, 3, u"../") == 0) lead += 3;
    for (size_t at = units.find(u".."); at != std::u16string::npos; at = units.find(u"..", at + 1)) {
        bool starts = at == 0 || units[at - 1] == u'/';
        bool ends = at + 2 == units.size() || units[at + 2] == u'/';
        if (starts && ends && at >= lead) __builtin_trap();
    }
}

void exercise(IURI* uri) {
    checkPath(uri);
    String text;
    uri->toString(text);
    (void)uri->toASCIIString();
    (void)uri->getName();
    (void)uri->getExtension();
    (void)uri->getQueryParameter(String("id"));
    if (P<IURI> parent = uri->getParentFolderURI()) checkPath(parent.get());
}

}  // namespace

PLV_FUZZ_TARGET(URI) {
    String text = String::fromUTF8Text(data, int32_t(size));
    try {
        P<IURI> whole = createURIFromString(text);
        exercise(whole.get());

        P<IURI> base = createURIFromString(String("file:///srv/base/"));
        P<IURI> resolved = createResolvedURI(base.get(), CURI(text));
        exercise(resolved.get());
        P<IURI> relative = resolved->clone();
        relative->relativize(base.get());
        exercise(relative.get());
    } catch (const CException&) {
    }
}
