// The system facade of the platform layer and its work loop.
#pragma once

#include <atomic>

#include "framework/core/MultiEnum.h"
#include "framework/core/System.h"
#include "framework/win32/FileSystem.h"
#include "framework/win32/MessageWindow.h"
#include "framework/win32/Pathes.h"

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
class CSystem : public CWorkerManager, public virtual CWindowTimer::ITimerListener, public virtual ISystem {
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

    // -- paths and files, as far as they exist
    String getLineBreak() override { return lineBreak; }
    String toSystemPath(IURI* uri, bool foreignAsText) override;
    P<IURI> fromSystemPath(const String& path) override;
    bool isRelativePath(const String& path) override;
    bool fileExists(IURI* uri) override;
    P<IFileInformation> getFileInformation(IURI* uri) override;
    void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) override;
    void copyFile3(IURI* source, IURI* target, bool overwrite) override;
    bool deleteFile(IURI* uri) override;
    bool recycleFile(IURI* uri) override;
    bool deleteFolder(IURI* uri) override;
    bool deleteFolderTree(IURI* uri) override;
    bool recycleFolder(IURI* uri) override;
    bool createFolder(IURI* uri, bool failIfExists) override;
    uint32_t getProcessId() override;

    // -- not there yet: each raises CMethodNotImplementedError naming itself
    String getUserLanguage() override;
    String getSystemLanguage() override;
    String getComputerName() override;
    P<COSVersionInfo> getOSName() override;
    void getMemoryStatus(MemoryStatusRecord& out) override;
    int32_t getNumberOfProcessors() override;
    P<IProcessorInformation> getProcessorInformation() override;
    void openWithShell(IURI* uri) override;
    P<IURI> getApplicationURI() override;
    String getAssociatedProgram(IURI* uri) override;
    P<IURI> getLocalAppDataFolder() override;
    P<IURI> getDesktopFolder() override;
    P<IURI> getCurrentFolder() override;
    String getUserName() override;
    P<IURI> getDocumentsFolder(SpecialFolderKind kind) override;
    P<IURI> getSpecialFolder(SpecialFolderKind kind) override;
    P<IURI> getWindowsFolder() override;
    P<IURI> getTempFolder() override;
    P<IURI> createTemporaryFile(const String& prefix, const String& suffix) override;
    void deleteTemporaryFiles() override;
    P<IURI> createUniqueFile(IURI* folder, const String& prefix, const String& suffix) override;
    P<IURI> createTemporaryFolder(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFolder(IURI* folder, const String& prefix, const String& suffix) override;
    bool folderExists(IURI* uri) override;
    uint64_t getFileSize(IURI* uri) override;
    bool waitForFileAccess(IURI* uri, int32_t timeout, int32_t pollInterval, bool mustExist) override;
    void moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) override;
    void moveFile3(IURI* source, IURI* target, bool overwrite) override;
    void moveFolder(IURI* source, IURI* target, bool overwrite) override;
    P<IURI> copyFileAcrossFileSystems(IURI* targetFolder, IURI* source, const CopyProgressCallback& progress) override;
    void createFolderTree(IURI* uri, bool failIfExists) override;
    bool isTouchInputAvailable() override;
    P<IArray> getDisplayInformation() override;
    P<IEnum> getNetworkAdapters() override;
    P<IFileTimes> getFileTimes(IURI* uri) override;
    String toValidFileName(const String& name, const String& replacement) override;
    String toValidPath(const String& path, const String& replacement, bool keepDriveColon) override;
    bool setKeepAwake(int32_t flags) override;
    P<IURI> composeFileURI(IURI* uri, IURI* sourceRoot, IURI* targetRoot) override;
    bool isDPIAware() override;
    int32_t getDPIAwareness() override;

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
};

}  // namespace vexa::win32
