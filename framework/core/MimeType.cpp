/*
 * Builds a MIME type either from "type/subtype" text or from a file extension. Extensions are
 * looked up in a table of rows that is turned into a map on first use. The constructor first
 * resolves an extension to its full text, then splits that text on '/' into type and subtype, and
 * toString joins them again. Copy construction and assignment carry the two strings across.
 */
#include "framework/core/MimeType.h"

#include <map>
#include <string>

#include "framework/core/Exception.h"
#include "framework/core/StringTokenizerEnum.h"

namespace vexa {

namespace {

// One table row: an extension with its leading dot, used as the lookup key, and the MIME text it
// maps to. Both fields point at string literals, which last for the whole run of the program.
struct ExtensionRow {
    const char* extension;
    const char* type;
};

// The system's own table; a repeated extension takes its later row.
constexpr ExtensionRow extensionTable[] = {
    {".nsc", "application/x-conference"},
    {".divx", "video/x-divx"},
    {".dvr-ms", "video/x-ms-dvr"},
    {".ai", "application/postscript"},
    {".aif", "audio/x-aiff"},
    {".aifc", "audio/x-aiff"},
    {".aiff", "audio/x-aiff"},
    {".asc", "text/plain"},
    {".ape", "audio/ape"},
    {".atom", "application/atom+xml"},
    {".au", "audio/basic"},
    {".avi", "video/x-msvideo"},
    {".bcpio", "application/x-bcpio"},
    {".bin", "application/octet-stream"},
    {".bmp", "image/bmp"},
    {".cdf", "application/x-netcdf"},
    {".cgm", "image/cgm"},
    {".class", "application/octet-stream"},
    {".cpio", "application/x-cpio"},
    {".cpt", "application/mac-compactpro"},
    {".csh", "application/x-csh"},
    {".css", "text/css"},
    {".dcr", "application/x-director"},
    {".dif", "video/x-dv"},
    {".dir", "application/x-director"},
    {".djv", "image/vnd.djvu"},
    {".djvu", "image/vnd.djvu"},
    {".dll", "application/octet-stream"},
    {".dmg", "application/octet-stream"},
    {".dms", "application/octet-stream"},
    {".doc", "application/msword"},
    {".dtd", "application/xml-dtd"},
    {".dv", "video/x-dv"},
    {".dvi", "application/x-dvi"},
    {".dxr", "application/x-director"},
    {".eps", "application/postscript"},
    {".etx", "text/x-setext"},
    {".exe", "application/octet-stream"},
    {".ez", "application/andrew-inset"},
    {".flac", "audio/flac"},
    {".flv", "video/flv"},
    {".vob", "video/mpeg"},
    {".gif", "image/gif"},
    {".gram", "application/srgs"},
    {".grxml", "application/srgs+xml"},
    {".gtar", "application/x-gtar"},
    {".hdf", "application/x-hdf"},
    {".hqx", "application/mac-binhex40"},
    {".htm", "text/html"},
    {".html", "text/html"},
    {".ice", "x-conference/x-cooltalk"},
    {".ico", "image/x-icon"},
    {".ics", "text/calendar"},
    {".ief", "image/ief"},
    {".ifb", "text/calendar"},
    {".iges", "model/iges"},
    {".igs", "model/iges"},
    {".jnlp", "application/x-java-jnlp-file"},
    {".jp2", "image/jp2"},
    {".jpe", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".js", "application/x-javascript"},
    {".kar", "audio/midi"},
    {".latex", "application/x-latex"},
    {".lha", "application/octet-stream"},
    {".lzh", "application/octet-stream"},
    {".m3u", "audio/x-mpegurl"},
    {".m4a", "audio/mp4a-latm"},
    {".m4b", "audio/mp4a-latm"},
    {".m4p", "audio/mp4a-latm"},
    {".m4u", "video/vnd.mpegurl"},
    {".m4v", "video/x-m4v"},
    {".mac", "image/x-macpaint"},
    {".m2t", "video/m2t-dvstream"},
    {".mts", "video/bluray-video"},
    {".m2ts", "video/bluray-video"},
    {".man", "application/x-troff-man"},
    {".mathml", "application/mathml+xml"},
    {".me", "application/x-troff-me"},
    {".mesh", "model/mesh"},
    {".mid", "audio/midi"},
    {".midi", "audio/midi"},
    {".mif", "application/vnd.mif"},
    {".mov", "video/quicktime"},
    {".mod", "video/mod-mpeg"},
    {".movie", "video/x-sgi-movie"},
    {".mp2", "audio/mpeg"},
    {".mp3", "audio/mpeg"},
    {".mp4", "video/mp4"},
    {".mpe", "video/mpeg"},
    {".mpeg", "video/mpeg"},
    {".mpg", "video/mpeg"},
    {".mpga", "audio/mpeg"},
    {".mkv", "video/matroska"},
    {".ts", "video/mpeg"},
    {".dvr-ms", "video/mpeg"},
    {".wtv", "video/wtv"},
    {".ms", "application/x-troff-ms"},
    {".msh", "model/mesh"},
    {".mxu", "video/vnd.mpegurl"},
    {".nc", "application/x-netcdf"},
    {".oda", "application/oda"},
    {".ogg", "audio/ogg"},
    {".pbm", "image/x-portable-bitmap"},
    {".pct", "image/pict"},
    {".pdb", "chemical/x-pdb"},
    {".pdf", "application/pdf"},
    {".pgm", "image/x-portable-graymap"},
    {".pgn", "application/x-chess-pgn"},
    {".pic", "image/pict"},
    {".pict", "image/pict"},
    {".png", "image/png"},
    {".pnm", "image/x-portable-anymap"},
    {".pnt", "image/x-macpaint"},
    {".pntg", "image/x-macpaint"},
    {".ppm", "image/x-portable-pixmap"},
    {".ppt", "application/vnd.ms-powerpoint"},
    {".ps", "application/postscript"},
    {".qt", "video/quicktime"},
    {".qti", "image/x-quicktime"},
    {".qtif", "image/x-quicktime"},
    {".ra", "audio/x-pn-realaudio"},
    {".ram", "audio/x-pn-realaudio"},
    {".ras", "image/x-cmu-raster"},
    {".rdf", "application/rdf+xml"},
    {".rgb", "image/x-rgb"},
    {".rm", "application/vnd.rn-realmedia"},
    {".roff", "application/x-troff"},
    {".rtf", "text/rtf"},
    {".rtx", "text/richtext"},
    {".sgm", "text/sgml"},
    {".sgml", "text/sgml"},
    {".sh", "application/x-sh"},
    {".shar", "application/x-shar"},
    {".silo", "model/mesh"},
    {".sit", "application/x-stuffit"},
    {".skd", "application/x-koan"},
    {".skm", "application/x-koan"},
    {".skp", "application/x-koan"},
    {".skt", "application/x-koan"},
    {".smi", "application/smil"},
    {".smil", "application/smil"},
    {".snd", "audio/basic"},
    {".so", "application/octet-stream"},
    {".spl", "application/x-futuresplash"},
    {".src", "application/x-wais-source"},
    {".sv4cpio", "application/x-sv4cpio"},
    {".sv4crc", "application/x-sv4crc"},
    {".svg", "image/svg+xml"},
    {".swf", "application/x-shockwave-flash"},
    {".t", "application/x-troff"},
    {".tar", "application/x-tar"},
    {".tcl", "application/x-tcl"},
    {".tex", "application/x-tex"},
    {".texi", "application/x-texinfo"},
    {".texinfo", "application/x-texinfo"},
    {".tif", "image/tiff"},
    {".tiff", "image/tiff"},
    {".tr", "application/x-troff"},
    {".tsv", "text/tab-separated-values"},
    {".txt", "text/plain"},
    {".ustar", "application/x-ustar"},
    {".vcd", "application/x-cdlink"},
    {".vrml", "model/vrml"},
    {".vxml", "application/voicexml+xml"},
    {".wav", "audio/x-wav"},
    {".wbmp", "image/vnd.wap.wbmp"},
    {".wbmxl", "application/vnd.wap.wbxml"},
    {".wml", "text/vnd.wap.wml"},
    {".wmlc", "application/vnd.wap.wmlc"},
    {".wmls", "text/vnd.wap.wmlscript"},
    {".wmlsc", "application/vnd.wap.wmlscriptc"},
    {".wrl", "model/vrml"},
    {".xbm", "image/x-xbitmap"},
    {".xht", "application/xhtml+xml"},
    {".xhtml", "application/xhtml+xml"},
    {".xls", "application/vnd.ms-excel"},
    {".xml", "application/xml"},
    {".xpm", "image/x-xpixmap"},
    {".xsl", "application/xml"},
    {".xslt", "application/xslt+xml"},
    {".xul", "application/vnd.mozilla.xul+xml"},
    {".xwd", "image/x-xwindowdump"},
    {".xyz", "chemical/x-xyz"},
    {".zip", "application/zip"},
    {".asf", "video/x-ms-asf"},
    {".wma", "audio/x-ms-wma"},
    {".wmv", "video/x-ms-wmv"},
    {".mpa", "audio/mpeg"},
    {".m2v", "video/mpeg"},
    {".m1v", "video/mpeg"},
    {".3gp", "video/3gp"},
    {".h263", "video/h263"},
    {".h264", "video/h264"},
    {".aac", "audio/aac"},
    {".orvaudio", "audio/ogg"},
    {".ac3", "audio/ac3"},
    {".webm", "video/webm"},
    {".vp9", "video/webm"},
    {".vp8", "video/webm"},
};

// The map is built once, on the first call, as a static local; C++ runs that initialisation only
// once even when first calls overlap, and every later lookup shares the same map. Rows are
// inserted in table order with operator[]. So the repeated key ".dvr-ms" ends up with "video/mpeg"
// from its second row, not "video/x-ms-dvr".
const std::map<std::string, const char*>& extensionMap() {
    static const std::map<std::string, const char*> map = [] {
        std::map<std::string, const char*> built;
        for (const ExtensionRow& row : extensionTable) built[row.extension] = row.type;
        return built;
    }();
    return map;
}

}  // namespace

CMimeType::CMimeType(const String& text) {
    String full = text;
    // Only text starting with '.' is treated as an extension. It is lower-cased and converted to
    // UTF-8 to match the std::string keys, so ".PNG" finds "image/png". Text without a leading
    // dot, the empty string included, goes straight to the split below.
    if (text->length() > 0 && text->charAt(0) == '.') {
        auto found = extensionMap().find(text.toLowerCase().toUTF8());
        // An unknown extension becomes empty text. That text holds no '/', so it fails the
        // two-part check below, and the message has nothing after its prefix.
        full = found == extensionMap().end() ? String("") : String(found->second);
    }
    CStringTokenizerEnum tokens(full, u'/');
    // Exactly two tokens are required. "text/plain" passes, while "text" or "a/b/c" raise
    // CException. The message carries the resolved text rather than the extension the caller
    // passed.
    if (tokens.countTokens() != 2) throw CException(String("Incomplete Mimetype: ") + full, String(""));
    // Tokens are read in order, so the part before the slash becomes type and the part after it
    // becomes subtype.
    type = tokens.nextToken();
    subtype = tokens.nextToken();
}

// Copies the CObject base as well as both strings, so the copy reports the same type and subtype.
CMimeType::CMimeType(const CMimeType& other) : CObject(other), type(other.type), subtype(other.subtype) {}

// Assignment replaces only type and subtype and returns this object for chaining.
CMimeType& CMimeType::operator=(const CMimeType& other) {
    type = other.type;
    subtype = other.subtype;
    return *this;
}

// Writes the joined text into the caller's string and returns that same reference, so the call can
// sit inside a larger expression.
String& CMimeType::toString(String& out) {
    out = type + "/" + subtype;
    return out;
}

}  // namespace vexa
