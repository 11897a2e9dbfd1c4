// The system facade: the framework's one window onto the operating system
// (languages and names, memory and processors, known folders, temporary and
// unique files, file operations on URIs of any scheme, a registry of
// sub-systems) and the GUI thread's work loop. One instance per process,
// reached with vexa::get<ISystem>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/core/String.h"
#include "framework/core/Version.h"
#include "framework/win32/WorkerManager.h"

namespace vexa {

class IArray;
class IEnum;
class IURI;
class IFileInformation;
class IFileProgressListener;
class IFileTimes;
class IProcessorInformation;

// Something to be run on the GUI thread, posted from any thread.
class IAction : public virtual IBase {
public:
    virtual void execute() = 0;
};

class IWorkLoopListener : public virtual IBase {
public:
    // The work loop found its queue empty.
    virtual void onIdle() = 0;
};

// The operating system's name with its version; the text form is the
// version's, the name is read with getName.
class COSVersionInfo : public CVersion {
public:
    COSVersionInfo(const String& name, int32_t major, int32_t minor, int32_t release, int32_t build)
        : CVersion(major, minor, release, build), name(name) {}
    String getName() const { return name; }

private:
    String name;
};

// Byte counts, as the system reports them.
struct MemoryStatusRecord {
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
};

// Which known folder getDocumentsFolder and getSpecialFolder look up: 0 and 4
// documents, 1 music, 2 videos, 3 pictures, 5 startup, 6 common pictures,
// 7 common videos, 8 common music, 9 user profile, 10 network shortcuts,
// 11 computer.
using SpecialFolderKind = int32_t;

// Bits of setKeepAwake: keep the state until changed, keep the display on,
// keep the system awake.
enum KeepAwakeFlags : int32_t {
    keepAwakeContinuous = 2,
    keepAwakeDisplay = 4,
    keepAwakeSystem = 8,
};

// Told the target file name, the bytes read so far and the source's size;
// false cancels the copy.
using CopyProgressCallback = std::function<bool(const String& targetName, int64_t done, int64_t total)>;

// The callbacks that the work loop calls when it has nothing else to do,
// guarded by the facade's lock; any thread may add and remove.
class IdleCallbackList {
public:
    struct IdleCallbackNode {
        // Holds a reference while `owned` is set, none otherwise.
        PFrail<IBase> object;
        std::function<void()> function;
    };

    explicit IdleCallbackList(P<IMutex> mutex);
    IdleCallbackList(const IdleCallbackList&) = delete;
    IdleCallbackList& operator=(const IdleCallbackList&) = delete;

    // The node identifies the callback for remove; with `owned` set the list
    // keeps `object` alive while the callback is registered.
    const IdleCallbackNode* add(IBase* object, bool owned, std::function<void()> function);
    bool remove(const IdleCallbackNode* node);
    bool isEmpty();
    // In registration order. A callback may add and remove callbacks: one
    // removed before its turn is not called, one added waits for the next call.
    void callAll();

private:
    bool isLinked(const IdleCallbackNode* node);

    P<IMutex> mutex;
    std::vector<std::shared_ptr<IdleCallbackNode>> nodes;
};

class ISystem : public virtual IWorkerManager {
public:
    virtual String getUserLanguage() = 0;
    virtual String getSystemLanguage() = 0;
    virtual String getComputerName() = 0;
    virtual uint32_t getProcessId() = 0;
    virtual P<COSVersionInfo> getOSName() = 0;
    virtual void getMemoryStatus(MemoryStatusRecord& out) = 0;
    virtual int32_t getNumberOfProcessors() = 0;
    virtual P<IProcessorInformation> getProcessorInformation() = 0;
    virtual IdleCallbackList& getIdleHandlers() = 0;
    virtual void openWithShell(IURI* uri) = 0;

    // Objects grouped by a type name; the null string stands for every type.
    virtual void addSubSystem(const String& type, IBase* object) = 0;
    virtual bool removeSubSystem(const String& type, IBase* object) = 0;
    // CNoSuchObjectError when there is none.
    virtual P<IBase> getSubSystem(const String& type) = 0;
    virtual P<IBase> findSubSystem(const String& type) = 0;
    virtual P<IEnum> getSubSystems(const String& type) = 0;

    virtual P<IURI> getApplicationURI() = 0;
    // The program the system opens the file with; null when none.
    virtual String getAssociatedProgram(IURI* uri) = 0;
    virtual P<IURI> getLocalAppDataFolder() = 0;
    virtual P<IURI> getDesktopFolder() = 0;
    virtual P<IURI> getCurrentFolder() = 0;
    virtual String getUserName() = 0;
    virtual P<IURI> getDocumentsFolder(SpecialFolderKind kind) = 0;
    virtual P<IURI> getSpecialFolder(SpecialFolderKind kind) = 0;
    virtual P<IURI> getWindowsFolder() = 0;
    virtual P<IURI> getTempFolder() = 0;
    virtual P<IURI> createTemporaryFile(const String& prefix, const String& suffix) = 0;
    virtual void deleteTemporaryFiles() = 0;
    virtual P<IURI> createUniqueFile(IURI* folder, const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createTemporaryFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(IURI* folder, const String& prefix, const String& suffix) = 0;
    // "\r\n": the line end of the files the program writes.
    virtual String getLineBreak() = 0;

    virtual bool fileExists(IURI* uri) = 0;
    virtual bool folderExists(IURI* uri) = 0;
    virtual uint64_t getFileSize(IURI* uri) = 0;
    virtual P<IFileInformation> getFileInformation(IURI* uri) = 0;
    virtual bool waitForFileAccess(IURI* uri, int32_t timeout, int32_t pollInterval, bool mustExist) = 0;
    virtual void moveFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) = 0;
    virtual void moveFile3(IURI* source, IURI* target, bool overwrite) = 0;
    virtual void moveFolder(IURI* source, IURI* target, bool overwrite) = 0;
    virtual void copyFile(IURI* source, IURI* target, bool overwrite, IFileProgressListener* listener) = 0;
    virtual void copyFile3(IURI* source, IURI* target, bool overwrite) = 0;
    virtual P<IURI> copyFileAcrossFileSystems(IURI* targetFolder, IURI* source,
                                              const CopyProgressCallback& progress) = 0;
    virtual bool deleteFile(IURI* uri) = 0;
    virtual bool recycleFile(IURI* uri) = 0;
    virtual bool deleteFolder(IURI* uri) = 0;
    virtual bool deleteFolderTree(IURI* uri) = 0;
    virtual bool recycleFolder(IURI* uri) = 0;
    virtual bool createFolder(IURI* uri, bool failIfExists) = 0;
    virtual void createFolderTree(IURI* uri, bool failIfExists) = 0;

    // The GUI thread's loop; returns once a quit has been requested.
    virtual void run() = 0;
    // Waits for one message and handles it.
    virtual void processNextMessage() = 0;
    // Handles one waiting message; false when none was waiting.
    virtual bool processPendingMessage() = 0;
    // Any thread; the action runs on the GUI thread at the loop's next step.
    virtual void postAction(IAction* action) = 0;
    // Any thread. Once requested, a quit stays requested.
    virtual void requestQuit() = 0;
    virtual bool isQuitRequested() = 0;
    virtual void setExitCode(int32_t code) = 0;
    virtual int32_t getExitCode() = 0;

    virtual String toSystemPath(IURI* uri, bool foreignAsText) = 0;
    virtual P<IURI> fromSystemPath(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    virtual bool isTouchInputAvailable() = 0;
    // Without the message window no timer steps the workers and nothing wakes
    // a waiting loop when a quit is requested.
    virtual void setMessageWindowEnabled(bool enabled) = 0;
    // Held without a reference: the listener removes itself before it goes.
    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual P<IArray> getDisplayInformation() = 0;
    virtual P<IEnum> getNetworkAdapters() = 0;
    virtual P<IFileTimes> getFileTimes(IURI* uri) = 0;
    virtual String toValidFileName(const String& name, const String& replacement) = 0;
    virtual String toValidPath(const String& path, const String& replacement, bool keepDriveColon) = 0;
    virtual bool setKeepAwake(int32_t flags) = 0;
    virtual P<IURI> composeFileURI(IURI* uri, IURI* sourceRoot, IURI* targetRoot) = 0;
    virtual bool isDPIAware() = 0;
    virtual int32_t getDPIAwareness() = 0;
};

template <>
struct Creator<ISystem> {
    using Type = ISystem;
    static P<ISystem>& create(P<ISystem>& out);
};

// The system path of the URI through the facade's toSystemPath.
String& uriToPathViaSystem(String& out, IURI* uri, bool foreignAsText);

}  // namespace vexa
