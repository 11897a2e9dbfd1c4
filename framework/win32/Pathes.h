// The path service: the one place where URIs become file-system paths and back.
#pragma once

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"

namespace vexa {

class IURI;

class IPathes : public virtual IBase {
public:
    // The native path of a "file" URI or of a URI without scheme. Any other URI
    // gives its own text when foreignAsText is set, else the empty string. A
    // path that no file can have (control characters, a ".." hidden behind
    // escapes) raises CURIFormatError.
    virtual String& toSystemPath(String& out, IURI* uri, bool foreignAsText) = 0;
    // The "file" URI of an absolute native path, a relative reference otherwise.
    virtual P<IURI>& fromSystemPath(P<IURI>& out, const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    virtual String getPathSeparator() = 0;
    // Whether a file (not a folder) exists at the URI.
    virtual bool exists(IURI* uri) = 0;
    // False when the name holds a character that no file name may hold; each
    // such character is appended to invalidCharacters, separated by ", ".
    virtual bool isValidFileName(const String& name, String& invalidCharacters) = 0;
    // Whether both name the same file, or the first lies in the second when the
    // second is a folder; queries are ignored, paths compared ignoring case.
    virtual bool isSamePath(IURI* first, IURI* second) = 0;
    // Every %NAME% of a defined environment variable replaced by its value.
    virtual String expandEnvironmentStrings(const String& text) = 0;
    // The leading part of the path replaced by the %NAME% of the environment
    // variable that holds it.
    virtual String unexpandEnvironmentStrings(const String& path) = 0;
};

template <>
struct Creator<IPathes> {
    using Type = IPathes;
    static P<IPathes>& create(P<IPathes>& out);
};

// The path service's conversions on the singleton.
String& uriToPath(String& out, IURI* uri, bool foreignAsText);
P<IURI>& pathToUri(P<IURI>& out, const String& path);

namespace win32 {

// A URI of a scheme, a path and a host, without port, user, query or fragment.
P<IURI> createURIFromSchemePathHost(const char* scheme, const String& path, const String& host);
P<IURI> createURIFromSchemePathHost(const char* scheme, const String& path, const char* host);

class CPathes : public CObject, public virtual IPathes {
public:
    String& toSystemPath(String& out, IURI* uri, bool foreignAsText) override;
    P<IURI>& fromSystemPath(P<IURI>& out, const String& path) override;
    bool isRelativePath(const String& path) override;
    String getPathSeparator() override;
    bool exists(IURI* uri) override;
    bool isValidFileName(const String& name, String& invalidCharacters) override;
    bool isSamePath(IURI* first, IURI* second) override;
    String expandEnvironmentStrings(const String& text) override;
    String unexpandEnvironmentStrings(const String& path) override;

    // The Windows forms of the conversions: drive letters, UNC paths and the
    // extended-length prefix for paths of 240 characters and more. A long path
    // that is neither a drive nor a UNC path raises CError.
    static String& toWindowsPath(String& out, IURI* uri, bool foreignAsText);
    static P<IURI>& fromWindowsPath(P<IURI>& out, const String& path);
};

}  // namespace win32

}  // namespace vexa
