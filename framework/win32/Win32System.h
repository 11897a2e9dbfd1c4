// What only the platform layer's own code asks of the system facade: the
// versions of the system and its shell libraries, item-id lists, shell
// folders and the recycle bin. Reached by casting the facade.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/System.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// None of these takes the facade's lock, and none raises for a failure of
// the system: the answers are then null, empty, false or version 0.
class IWin32System : public virtual ISystem {
public:
    // Versions are the major version shifted left by 16, or-ed with the minor
    // version; 0 when the library gives none. The cached getters answer 4.0
    // for a library without a version.
    virtual int32_t getDllVersion(const String& dllName) = 0;
    virtual int32_t getShell32Version() = 0;
    virtual int32_t getShlwapiVersion() = 0;
    virtual int32_t getComctl32Version() = 0;
    virtual bool isShell32VersionAtLeast(int32_t major, int32_t minor) = 0;
    virtual bool isShlwapiVersionAtLeast(int32_t major, int32_t minor) = 0;
    virtual bool isComctl32VersionAtLeast(int32_t major, int32_t minor) = 0;

    // Lists made here come from the shell allocator, with one spare byte after
    // the terminator; the caller frees them with freeItemIDList.
    // All items but the last; the last alone goes to `lastItem` when given.
    virtual LPITEMIDLIST splitItemIDList(LPCITEMIDLIST list, LPITEMIDLIST* lastItem) = 0;
    // Interfaces come as the shell gives them: the caller releases them.
    virtual void* bindToParent(LPCITEMIDLIST list, REFIID iid, LPITEMIDLIST* lastItem) = 0;
    virtual void* bindToShellObject(LPCITEMIDLIST list, REFIID iid) = 0;
    virtual void* getUIObjectOf(LPCITEMIDLIST list, REFIID iid, HWND owner) = 0;
    virtual LPITEMIDLIST getLinkTarget(LPCITEMIDLIST list, bool cloneWhenNoLink) = 0;
    virtual IShellFolder* getDesktopShellFolder() = 0;
    virtual String getPathFromIDList(LPCITEMIDLIST list, bool resolveLinks) = 0;
    virtual P<IURI> getURIFromIDList(LPCITEMIDLIST list, bool resolveLinks) = 0;
    virtual LPITEMIDLIST cloneItemIDList(LPCITEMIDLIST list) = 0;
    virtual void freeItemIDList(LPITEMIDLIST list) = 0;
    virtual void* allocateItemIDList(size_t size) = 0;

    virtual bool isWinNT() = 0;
    virtual bool isWin2000OrWin98OrLater() = 0;
    virtual bool isWin2000OrWinMeOrLater() = 0;
    virtual bool isWin2000OrLater() = 0;
    // Also true for 5.2.
    virtual bool isWinXP() = 0;
    virtual bool isWinXPOrLater() = 0;
    virtual bool isVistaOrLater() = 0;
    virtual bool isWin7OrLater() = 0;
    virtual bool isWin8OrLater() = 0;

    // The folder URI (ending in "/") of a known folder by its CSIDL number:
    // its "file" URI, or its "shellid" URI when it lies outside the file
    // system (the computer); null when the system has no such folder.
    virtual P<IURI> getShellFolderURI(int32_t csidl) = 0;
    // Whether the URI names the recycle bin: the desktop's trash.
    virtual bool isRecycleBin(IURI* uri) = 0;
};

// The URI of a system path through the facade's fromSystemPath.
P<IURI> pathToURI(const String& path);

}  // namespace vexa::win32
