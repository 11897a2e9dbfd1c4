// The parsed header of one HTTP response block: status line and fields.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace curlpp::http {

class IHTTPHeader : public virtual vexa::IBase {
public:
    // 0 until a status line has been parsed.
    virtual int32_t getStatusCode() = 0;
    virtual vexa::String getReasonPhrase() = 0;
    // The value of a field, whatever the case of the name; empty when absent.
    virtual vexa::String getField(const vexa::String& name) = 0;
};

// Filled line by line as libcurl delivers the header, then only read.
//
// The parser is tolerant of what real servers send: a field with an empty
// value, lines ended by a bare LF, continuation lines that begin with blanks
// (joined to the field above with one space), blanks around the field name,
// any HTTP version. A field line without a colon is skipped. Only a status
// line that is not one raises vexa::CParseError, and the header then has no
// status (0): a broken answer never passes for a 200.
class CHTTPHeader : public vexa::CObject, public virtual IHTTPHeader {
public:
    CHTTPHeader() = default;

    // One or more lines of a response header; the first line a fresh header
    // sees is its status line.
    virtual void parse(const vexa::String& text);

    int32_t getStatusCode() override { return statusCode; }
    vexa::String getReasonPhrase() override { return vexa::String::fromU16(reasonPhrase); }
    vexa::String getField(const vexa::String& name) override;
    // "HTTP/1.1", "HTTP/1.0"...; empty before the status line.
    vexa::String getProtocol() { return vexa::String::fromU16(protocol); }

private:
    void parseLine(std::u16string_view line);
    void parseStatusLine(std::u16string_view line);
    void parseField(std::u16string_view line);

    std::u16string protocol;
    int32_t statusCode = 0;
    std::u16string reasonPhrase;
    // Lower-case names; a repeated field keeps its last value.
    std::map<std::u16string, std::u16string> fields;
    // The field that a continuation line extends.
    std::u16string lastField;
};

}  // namespace curlpp::http
