// URIs name every file, stream, value store and icon of the framework. A URI
// keeps each component twice: as written (percent-encoded, "raw") and decoded.
// A component is absent when it holds the null string; present ones may be empty.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/core/String.h"
#include "framework/services/URIEncoding.h"

namespace vexa {

class IEnum;

class IURI : public virtual IBase {
public:
    // No scheme, user info, host, port, query or fragment, and no or an empty path.
    virtual bool isEmpty() const = 0;
    // No scheme.
    virtual bool isRelative() const = 0;
    virtual bool isHierarchical() const = 0;
    // The decoded path ends with "/".
    virtual bool isFolder() const = 0;
    virtual bool hasScheme() const = 0;
    // Compared ignoring case; false without a scheme.
    virtual bool isScheme(const String& scheme) const = 0;
    virtual String getScheme() const = 0;
    virtual String getSchemeSpecificPart() const = 0;
    virtual String getRawSchemeSpecificPart() const = 0;
    virtual bool hasAuthority() const = 0;
    virtual String getAuthority() const = 0;
    virtual String getRawAuthority() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual String getUserInfo() const = 0;
    virtual String getRawUserInfo() const = 0;
    virtual bool hasHost() const = 0;
    virtual String getHost() const = 0;
    virtual bool hasPort() const = 0;
    virtual String getPortText() const = 0;
    // -1 when there is none.
    virtual int32_t getPort() const = 0;
    virtual bool hasPath() const = 0;
    virtual String getPath() const = 0;
    virtual String getRawPath() const = 0;
    // The last segment of a path that does not end with "/".
    virtual bool hasFileName() const = 0;
    virtual String getFileName() const = 0;
    virtual String getRawFileName() const = 0;
    // The last segment without a trailing "/".
    virtual bool hasName() const = 0;
    virtual String getName() const = 0;
    virtual String getRawName() const = 0;
    // ".xml" matches "file.XML", "xml" does not; without an extension only the
    // empty text matches.
    virtual bool isExtension(const String& extension) const = 0;
    virtual bool hasExtension() const = 0;
    // From the last "." of the file name on, the dot included.
    virtual String getExtension() const = 0;
    virtual String getRawExtension() const = 0;
    virtual bool hasFolder() const = 0;
    // The path up to and including the "/" before the last segment.
    virtual String getFolder() const = 0;
    virtual String getRawFolder() const = 0;
    // The containing folder; null when there is none.
    virtual P<IURI> getParentFolderURI() const = 0;
    // A copy when this is a folder, else the containing folder.
    virtual P<IURI> getFolderURI() const = 0;
    virtual bool hasQuery() const = 0;
    virtual String getQuery() const = 0;
    virtual String getRawQuery() const = 0;
    // The parameter names in query order, as strings.
    virtual P<IEnum> getQueryParameterNames() const = 0;
    // The first parameter of that name (ignoring case); the null string when absent.
    virtual String getQueryParameter(const String& name) const = 0;
    virtual bool hasFragment() const = 0;
    virtual String getFragment() const = 0;
    virtual String getRawFragment() const = 0;
    // The decoded path is exactly "/".
    virtual bool isRootPath() const = 0;
    // The decoded folder is exactly "/".
    virtual bool isInRootFolder() const = 0;
    // Resolves this reference against the base, in place.
    virtual void resolve(IURI* base) = 0;
    // Makes this URI relative to the base, in place.
    virtual void relativize(IURI* base) = 0;
    virtual P<IURI> clone() const = 0;
    // The text form with every non-ASCII character percent-encoded.
    virtual String toASCIIString() const = 0;
    // The text form as NUL-terminated UTF-8.
    virtual String toUTF8String() const = 0;
    // False for null.
    virtual bool equals(IURI* other) const = 0;
    // The text forms are equal, case-sensitively; nothing is normalised.
    virtual bool isEqual(const IURI& other) const = 0;
    virtual bool equalsRef(const IURI& other) const = 0;
};

class CURI : public CObject, public virtual IURI {
public:
    // The empty relative reference.
    CURI();
    // Parses any text; there is no format error at this level.
    explicit CURI(const String& text);
    // From decoded components (any may be absent); each is percent-encoded.
    // A port text that is not an unsigned decimal number raises CParseError.
    CURI(const String& scheme, const String& path, const String& host, const String& portText, const String& userInfo,
         const String& query, const String& fragment);
    CURI(const CURI& other);
    explicit CURI(IURI* other);
    // The reference resolved against the base.
    CURI(IURI* base, const CURI& reference);

    CURI& operator=(const CURI& other);
    CURI& operator=(IURI* other);
    // Copies every field of any implementation of the interface.
    void assign(IURI* other);
    // Sets the query, encoded for a query; nothing else changes.
    void setQuery(const String& query);

    String& toString(String& out) override;
    // The text form.
    String text() const;

    bool isEmpty() const override;
    bool isRelative() const override { return relative; }
    bool isHierarchical() const override { return hierarchical; }
    bool isFolder() const override;
    bool hasScheme() const override { return !scheme->isNull(); }
    bool isScheme(const String& name) const override;
    String getScheme() const override { return scheme; }
    String getSchemeSpecificPart() const override { return schemeSpecificPart; }
    String getRawSchemeSpecificPart() const override { return rawSchemeSpecificPart; }
    bool hasAuthority() const override { return !authority->isNull(); }
    String getAuthority() const override { return authority; }
    String getRawAuthority() const override { return rawAuthority; }
    bool hasUserInfo() const override { return !userInfo->isNull(); }
    String getUserInfo() const override { return userInfo; }
    String getRawUserInfo() const override { return rawUserInfo; }
    bool hasHost() const override { return !host->isNull(); }
    String getHost() const override { return host; }
    bool hasPort() const override { return !portText->isNull(); }
    String getPortText() const override { return portText; }
    int32_t getPort() const override { return port; }
    bool hasPath() const override { return !path->isNull(); }
    String getPath() const override { return path; }
    String getRawPath() const override { return rawPath; }
    bool hasFileName() const override { return !fileName->isNull(); }
    String getFileName() const override { return fileName; }
    String getRawFileName() const override { return rawFileName; }
    bool hasName() const override { return !name->isNull(); }
    String getName() const override { return name; }
    String getRawName() const override { return rawName; }
    bool isExtension(const String& ext) const override;
    bool hasExtension() const override { return !extension->isNull(); }
    String getExtension() const override { return extension; }
    String getRawExtension() const override { return rawExtension; }
    bool hasFolder() const override { return !folder->isNull(); }
    String getFolder() const override { return folder; }
    String getRawFolder() const override { return rawFolder; }
    P<IURI> getParentFolderURI() const override;
    P<IURI> getFolderURI() const override;
    bool hasQuery() const override { return !query->isNull(); }
    String getQuery() const override { return query; }
    String getRawQuery() const override { return rawQuery; }
    P<IEnum> getQueryParameterNames() const override;
    String getQueryParameter(const String& parameter) const override;
    bool hasFragment() const override { return !fragment->isNull(); }
    String getFragment() const override { return fragment; }
    String getRawFragment() const override { return rawFragment; }
    bool isRootPath() const override;
    bool isInRootFolder() const override;
    void resolve(IURI* base) override;
    void relativize(IURI* base) override;
    P<IURI> clone() const override;
    String toASCIIString() const override;
    String toUTF8String() const override;
    bool equals(IURI* other) const override;
    bool isEqual(const IURI& other) const override;
    bool equalsRef(const IURI& other) const override { return isEqual(other); }

private:
    void clear();
    void parse(const String& text);
    void build(const String& schemeText, const String& pathText, const String& hostText, const String& portValue,
               const String& userInfoText, const String& queryText, const String& fragmentText);
    void splitSchemeSpecificPart();
    void splitAuthority();
    void splitPath();
    void decodeComponents();
    void rebuildSchemeSpecificPart();

    String scheme;
    String rawSchemeSpecificPart;
    String schemeSpecificPart;
    String rawAuthority;
    String authority;
    String rawUserInfo;
    String userInfo;
    String host;
    String portText;
    int32_t port = -1;
    String rawPath;
    String path;
    String rawFileName;
    String fileName;
    String rawName;
    String name;
    String rawExtension;
    String extension;
    String rawFolder;
    String folder;
    String rawQuery;
    String query;
    String rawFragment;
    String fragment;
    bool relative = true;
    bool hierarchical = true;
};

// Creators, each returning a new URI.
P<IURI> createURIFromString(const String& text);
// A null scheme gives a relative reference; the path is percent-encoded.
P<IURI> createURIFromSchemePath(const String& scheme, const String& path);
P<IURI> createURIFromComponents(const String& scheme, const String& path, const String& host, const String& portText,
                                const String& userInfo, const String& query, const String& fragment);
P<IURI> createURIFromIURI(IURI* other);
P<IURI> createURICopy(const CURI& uri);
P<IURI> createResolvedURI(IURI* base, const CURI& reference);

}  // namespace vexa
