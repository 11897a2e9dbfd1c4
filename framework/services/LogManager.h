// Diagnostic lines: the log interface, and the process-wide manager that
// hands every message to the logs registered for its component and to those
// registered for all components.
#pragma once

#include <cstdint>

#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/HashTable.h"
#include "framework/core/Mutex.h"

namespace vexa {

struct ELogLevel {
    enum : int32_t { debug = 0, info = 1, warning = 2, error = 3 };
};

// A message is passed on when its level is at least the minimum level. Times
// are milliseconds since 1900-01-01 00:00 UTC; -1 means now.
class ILog : public virtual IBase {
public:
    virtual void setFormat(const String& component, const String& format) = 0;
    virtual void setLevel(int32_t level) = 0;
    virtual int32_t getLevel() = 0;
    virtual void log(int32_t level, const String& component, const String& text, int64_t time) = 0;

    virtual void debug(const String& component, const String& text) { log(ELogLevel::debug, component, text, -1); }
    virtual void info(const String& component, const String& text) { log(ELogLevel::info, component, text, -1); }
    virtual void warning(const String& component, const String& text) { log(ELogLevel::warning, component, text, -1); }
    virtual void error(const String& component, const String& text) { log(ELogLevel::error, component, text, -1); }
    virtual void errorException(const String& component, const CException& e) {
        log(ELogLevel::error, component, e.getMessage(), -1);
    }
};

class ILogManager : public virtual ILog {
public:
    // An empty or null component registers the log for all components. The
    // same log may be registered more than once.
    virtual void addLog(const String& component, ILog* log) = 0;
    // Removes the first registration of that very log object for the component.
    virtual void removeLog(const String& component, ILog* log) = 0;
};

template <>
struct Creator<ILogManager> {
    using Type = ILogManager;
    static P<ILogManager>& create(P<ILogManager>& out);
};

// Lock order: the manager's mutex, then each log's own; the manager holds its
// mutex while its logs run, and the mutex is re-entrant, so a log that logs
// again on the same thread does not block.
class CLogManager : public CObject, public virtual ILogManager {
public:
    struct LogList {
        P<ILog> log;
        LogList* next;
    };

    CLogManager();
    ~CLogManager() override;

    // Under the manager's mutex, to every log of the component's list, then to
    // every log of the all-components list, without a level check.
    void setFormat(const String& component, const String& format) override;
    // The manager's own minimum level; the logs keep theirs.
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    // The component's logs (case-sensitive) first, then the all-components
    // logs. A log that fails to write is dropped, so that neither the caller
    // nor the other logs suffer from it.
    void log(int32_t level, const String& component, const String& text, int64_t time) override;

    // For one component the first log stays first and later ones follow it,
    // newest first; the all-components list is newest first.
    void addLog(const String& component, ILog* log) override;
    void removeLog(const String& component, ILog* log) override;

private:
    static void freeList(LogList* list);
    static bool isAllComponents(const String& component);
    void dropEverywhere(ILog* log);

    P<IMutex> mutex;
    TSimpleHashTable<String, LogList*> table;
    LogList* allComponents = nullptr;
    int32_t level = ELogLevel::info;
};

}  // namespace vexa
