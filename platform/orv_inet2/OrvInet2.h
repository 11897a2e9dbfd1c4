// The vendor's services library as the program sees it: its C functions and
// the table through which the program calls them, so that tests can put a
// recording library in its place.
//
// Strings handed in are NUL-terminated UTF-16 and stay the caller's. Strings
// handed out belong to the library until the caller gives them back with
// oinet_FreeWideString (wide) or oinet_FreeString (narrow). An icon handed out
// belongs to the caller, who destroys it.
//
// This stand-in has no menu entries, answers every menu command and problem
// report with 0 (success), gives empty links, reports its language support as
// enabled and keeps problem reports as folders of files under the user's data
// folder: $XDG_DATA_HOME/parlavo/problemreports (~/.local/share/... without
// it), one folder per report holding the added files and "report.txt".
#pragma once

#include "platform/winapi/WinApi.h"

extern "C" {
void oinet_Init(int flags);
void oinet_SetBaseFolder(const char16_t* folder);
void oinet_SetRegistryKey(HKEY root, const char16_t* key);
void oinet_SetUserRegistryKey(HKEY root, const char16_t* key);
void oinet_SetProductFile(const char16_t* path);
void oinet_SetProductID(const char16_t* id);
void oinet_SetProductName(const char16_t* name);
void oinet_SetProductVersion(const char16_t* version);
void oinet_SetProductLang(const char16_t* language);
void oinet_SetOption(int option, int value);
int oinet_GetMenuItemsCount(int group);
int oinet_GetMenuItemsID(int group, int index);
const char16_t* oinet_GetMenuItemsText(int group, int index);
HICON oinet_GetMenuItemsImage(int group, int index);
int oinet_ProcessMenuItem(HWND window, int id);
void oinet_ProblemReportClearFiles();
void oinet_ProblemReportAddFile(const char16_t* path);
int oinet_ProblemReportSend(HWND window);
const char* oinet_MakeLinkTargetURL(const char16_t* linkID, const char16_t* productID, const char16_t* version,
                                    const char16_t* additional, const char16_t* language, const char16_t* extra);
int oinet_LanguageSupportIsEnabled();
const char16_t* oinet_GetProductDisplayVersion(const char16_t* version);
void oinet_FreeWideString(const char16_t* text);
void oinet_FreeString(const char* text);
void oinet_Shutdown(int flags);
}

namespace plv::orvinet {

struct OrvInetFunctions {
    void (*init)(int);
    void (*setBaseFolder)(const char16_t*);
    void (*setRegistryKey)(HKEY, const char16_t*);
    void (*setUserRegistryKey)(HKEY, const char16_t*);
    void (*setProductFile)(const char16_t*);
    void (*setProductID)(const char16_t*);
    void (*setProductName)(const char16_t*);
    void (*setProductVersion)(const char16_t*);
    void (*setProductLang)(const char16_t*);
    void (*setOption)(int, int);
    int (*getMenuItemsCount)(int);
    int (*getMenuItemsID)(int, int);
    const char16_t* (*getMenuItemsText)(int, int);
    HICON (*getMenuItemsImage)(int, int);
    int (*processMenuItem)(HWND, int);
    void (*problemReportClearFiles)();
    void (*problemReportAddFile)(const char16_t*);
    int (*problemReportSend)(HWND);
    const char* (*makeLinkTargetURL)(const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                                     const char16_t*, const char16_t*);
    int (*languageSupportIsEnabled)();
    const char16_t* (*getProductDisplayVersion)(const char16_t*);
    void (*freeWideString)(const char16_t*);
    void (*freeString)(const char*);
    void (*shutdown)(int);
};

// The table of the functions above.
const OrvInetFunctions& libraryFunctions();

}  // namespace plv::orvinet
