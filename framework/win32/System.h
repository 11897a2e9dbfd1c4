// The system facade of the platform layer and its work loop.
#pragma once

#include <atomic>
#include <string>

#include "framework/core/MultiEnum.h"
#include "framework/core/System.h"
#include "framework/win32/FileSystem.h"
#include "framework/win32/MessageWindow.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/Win32System.h"

namespace vexa::win32 {

class IWin32SystemMessageHandler : public virtual IBase {
public:
    // True when it consumed the message: it is then neither translated nor
    // dispatched.
    virtual bool preTranslateMessage(MSG* msg) = 0;
};

// Belongs to the thread that creates it (the GUI thread): its message window
// and timer live there, and run, processNextMessage and processPendingMessage
// must be called there. Its workers are stepped by the timer, which ticks at
// their common interval (no faster than every 20 ms, every 100 ms when no
// worker states one), inside whatever loop dispatches the thread's messages.
class CSystem : public CWorkerManager, public virtual CWindowTimer::ITimerListener, public virtual IWin32System {
public:
    CSystem();
    ~CSystem() override;

    // -- the work loop and the workers
    void work() override;
    int32_t getInterval() override;
    void addManager(IWorkerManager* manager) override;
    bool removeManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addWorkerManager(IWorker* manager) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;
    void onTimer(CWindowTimer* timer) override;

    void run() override;
    void processNextMessage() override;
    bool processPendingMessage() override;
    void postAction(IAction* action) override;
    void requestQuit() override;
    bool isQuitRequested() override;
    void setExitCode(int32_t code) override;
    int32_t getExitCode() override;
    void setMessageWindowEnabled(bool enabled) override;
    void addWorkLoopListener(IWorkLoopListener* listener) override;
    void addOwnedWorkLoopListener(IWorkLoopListener* listener) override;
    bool removeWorkLoopListener(IWorkLoopListener* listener) override;
    IdleCallbackList& getIdleHandlers() override { return idleCallbacks; }
    // The message handlers, newest first, until one consumes the message.
    virtual bool preTranslateMessage(MSG& msg);

    // -- sub-systems
    void addSubSystem(const String& type, IBase* object) override;
    bool removeSubSystem(const String& type, IBase* object) override;
    P<IBase> getSubSystem(const String& type) override;
    P<IBase> findSubSystem(const String& type) override;
    // A snapshot: later changes of the registry do not show in it.
    P<IEnum> getSubSystems(const String& type) override;

    String getLineBreak() override { return lineBreak; }

    // -- folders and temporary files
    P<IURI> getApplicationURI() override;
    P<IURI> getLocalAppDataFolder() override;
    P<IURI> getDesktopFolder() override;
    P<IURI> getCurrentFolder() override;
    // The "file" URI of the known folder of the kind; null when the system has
    // none of that kind and no documents folder either.
    P<IURI> getDocumentsFolder(SpecialFolderKind kind) override;
    // The "shellid" URI of the kind's folder (common music: its "file" URI);
    // the documents folder's when the system has no folder of the kind.
    P<IURI> getSpecialFolder(SpecialFolderKind kind) override;
    // This system has no Windows folder: raises the platform's error.
    P<IURI> getWindowsFolder() override;
    // The user's own temporary folder, which only the user may enter.
    P<IURI> getTempFolder() override;
    // Made with a fresh random name and only when nothing of that name
    // exists (never through a link), readable and writable by the user alone.
    P<IURI> createUniqueFile(IURI* folder, const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFolder(IURI* folder, const String& prefix, const String& suffix) override;
    // Remembered until deleteTemporaryFiles, which the program calls at exit.
    P<IURI> createTemporaryFile(const String& prefix, const String& suffix) override;
    P<IURI> createTemporaryFolder(const String& prefix, const String& suffix) override;
    // Every remembered file that is still there; one that cannot be deleted
    // is logged and kept for a later call, the others still go.
    void deleteTemporaryFiles() override;

    // -- file operations by URI: "file" URIs (and URIs without a scheme) here,
    // every other scheme through the file-system manager
    String toSystemPath(IURI* uri, bool foreignAsText) override;
    P<IURI> fromSystemPath(const String& path) override;
    bool isRelativePath(const String& path) override;
    bool fileExists(IURI* uri) override;
    bool folderExists(IURI* uri) override;
    // CFileNotFoundError when nothing is there.
    uint64_t getFileSize(IURI* uri) override;
    P<IFileInformation> getFileInformation(IURI* uri) override;
    // Whether the file could be had for reading and writing by this program
    // alone within the time-out; a negative time-out tries once. A probe that
    // had to create the file deletes it again.
    bool waitForFileAccess(IURI* uri, int32_t timeout, int32_t pollInterval, bool mustExist) override;
    // Raise CFileError when the move fails. An existing target is replaced
    // only with overwrite, and then as a whole: it is either the old or the
    // moved item, whatever fails.
    void moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) override;
    void moveFile3(IURI* source, IURI* target, bool overwrite) override;
    void moveFolder(IURI* source, IURI* target, bool overwrite) override;
    void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) override;
    void copyFile3(IURI* source, IURI* target, bool overwrite) override;
    // A copy that is cancelled or fails leaves nothing in the target folder.
    P<IURI> copyFileAcrossFileSystems(IURI* targetFolder, IURI* source, const CopyProgressCallback& progress) override;
    bool deleteFile(IURI* uri) override;
    bool recycleFile(IURI* uri) override;
    bool deleteFolder(IURI* uri) override;
    bool deleteFolderTree(IURI* uri) override;
    bool recycleFolder(IURI* uri) override;
    bool createFolder(IURI* uri, bool failIfExists) override;
    void createFolderTree(IURI* uri, bool failIfExists) override;
    // Local files and web addresses (http, https) only: another scheme could
    // start whatever program claims it.
    void openWithShell(IURI* uri) override;
    // The program the desktop opens files of this type with; null when none.
    String getAssociatedProgram(IURI* uri) override;
    P<IFileTimes> getFileTimes(IURI* uri) override;
    String toValidFileName(const String& name, const String& replacement) override;
    String toValidPath(const String& path, const String& replacement, bool keepDriveColon) override;
    P<IURI> composeFileURI(IURI* uri, IURI* sourceRoot, IURI* targetRoot) override;

    // -- system queries
    String getUserLanguage() override;
    String getSystemLanguage() override;
    String getComputerName() override;
    uint32_t getProcessId() override;
    // The distribution's name, the kernel's release and the bitness, with the
    // kernel's version numbers.
    P<COSVersionInfo> getOSName() override;
    void getMemoryStatus(MemoryStatusRecord& out) override;
    int32_t getNumberOfProcessors() override;
    String getUserName() override;
    bool isTouchInputAvailable() override;
    bool setKeepAwake(int32_t flags) override;
    bool isDPIAware() override;
    int32_t getDPIAwareness() override;

    P<IProcessorInformation> getProcessorInformation() override;
    // The display devices that are part of the desktop, in the system's order.
    P<IArray> getDisplayInformation() override;
    // The wired and wireless adapters; empty when the system lists none.
    P<IEnum> getNetworkAdapters() override;

    // -- the platform layer's extension
    int32_t getDllVersion(const String& dllName) override;
    int32_t getShell32Version() override;
    int32_t getShlwapiVersion() override;
    int32_t getComctl32Version() override;
    bool isShell32VersionAtLeast(int32_t major, int32_t minor) override;
    bool isShlwapiVersionAtLeast(int32_t major, int32_t minor) override;
    bool isComctl32VersionAtLeast(int32_t major, int32_t minor) override;
    LPITEMIDLIST splitItemIDList(LPCITEMIDLIST list, LPITEMIDLIST* lastItem) override;
    LPITEMIDLIST cloneItemIDList(LPCITEMIDLIST list) override;
    void freeItemIDList(LPITEMIDLIST list) override;
    void* allocateItemIDList(size_t size) override;
    void* bindToParent(LPCITEMIDLIST list, REFIID iid, LPITEMIDLIST* lastItem) override;
    void* bindToShellObject(LPCITEMIDLIST list, REFIID iid) override;
    void* getUIObjectOf(LPCITEMIDLIST list, REFIID iid, HWND owner) override;
    LPITEMIDLIST getLinkTarget(LPCITEMIDLIST list, bool cloneWhenNoLink) override;
    IShellFolder* getDesktopShellFolder() override;
    // A folder's path ends with "/". An item outside the file system has no
    // path: the empty string, and no URI (null).
    String getPathFromIDList(LPCITEMIDLIST list, bool resolveLinks) override;
    P<IURI> getURIFromIDList(LPCITEMIDLIST list, bool resolveLinks) override;
    bool isWinNT() override;
    bool isWin2000OrWin98OrLater() override;
    bool isWin2000OrWinMeOrLater() override;
    bool isWin2000OrLater() override;
    bool isWinXP() override;
    bool isWinXPOrLater() override;
    bool isVistaOrLater() override;
    bool isWin7OrLater() override;
    bool isWin8OrLater() override;
    P<IURI> getShellFolderURI(int32_t csidl) override;
    bool isRecycleBin(IURI* uri) override;

    // The readable name of the operating system from the text of its
    // os-release file and the kernel's release and machine (uname).
    static String formatOSName(const std::string& osRelease, const std::string& kernelRelease,
                               const std::string& machine);

protected:
    // Also moves the timer to the new interval.
    void recomputeInterval() override;

    // The hidden window with the timer that steps the workers.
    void openMessageWindow();
    // Waits for one message and handles it, as run and processNextMessage do.
    void waitForMessage();
    // Handles one message taken from the queue; false when a handler consumed it.
    bool handleMessage(MSG& msg);
    // Runs the queued actions, newest last; the count of actions run. Called
    // and left with the lock held.
    int32_t runActions();

    // The path service and the local file system serve "file" URIs and, like
    // the path service, URIs without a scheme.
    static bool isLocal(IURI* uri);
    // The folder URI of a system path: a path that does not end in a
    // separator gets one.
    P<IURI> folderURIOf(const String& path);
    // A folder path that the registry keeps for the user; null when none.
    String readShellFolderPath(const String& valueName);
    P<IURI> readApplicationURI();

    P<IPathes> pathes;
    P<IMutex> mutex;
    bool messageWindowEnabled = true;
    P<CWindowTimer> timer;
    // Filled only by derived classes.
    TFrailArray<IWin32SystemMessageHandler> messageHandlers;
    TFrailArray<IWorkLoopListener> workLoopListeners;
    P<CMessageWindow> messageWindow;
    CPartitionedBucket subSystems;
    std::atomic<int32_t> quitRequested{0};
    int32_t exitCode = 0;
    P<IArray> actions;
    String lineBreak;
    IdleCallbackList idleCallbacks;
    P<CFileSystem> localFileSystem;
    // Under `mutex`: any thread may make temporary files.
    P<IArray> temporaryFiles;
    P<IURI> applicationURI;
    int32_t shell32Version = -1;
    int32_t shlwapiVersion = -1;
    int32_t comctl32Version = -1;
};

}  // namespace vexa::win32
