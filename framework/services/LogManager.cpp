/*
 * Routes log messages to the ILog objects registered per component and to those registered for all
 * components. A hash table maps each component to a singly linked list of registrations, and a
 * separate list holds the all-components registrations. The manager's mutex guards every list and
 * the level. addLog and removeLog edit the lists. log filters by the manager's level, gathers the
 * receivers, and removes any log that throws from every list through dropEverywhere. The Creator
 * specialization makes CLogManager the object behind get<ILogManager>().
 */
#include "framework/services/LogManager.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace vexa {

P<ILogManager>& Creator<ILogManager>::create(P<ILogManager>& out) {
    return createObjectAs<CLogManager>(out);
}

CLogManager::CLogManager() : mutex(createMutex()) {}

CLogManager::~CLogManager() {
    // The component lists are freed and the table is cleared before the all-components list is
    // freed. Each node releases its log reference when it is deleted.
    table.forEach([](const TSimpleHashTable<String, LogList*>::Node& node) { freeList(node.value); });
    table.clear();
    freeList(allComponents);
}

void CLogManager::freeList(LogList* list) {
    while (list) {
        LogList* next = list->next;
        delete list;
        list = next;
    }
}

bool CLogManager::isAllComponents(const String& component) {
    // A null string and an empty string both select the all-components list.
    return component->isNull() || component->isEmpty();
}

void CLogManager::setFormat(const String& component, const String& format) {
    CMutexLock lock(mutex);
    if (LogList** entry = table.find(component))
        for (LogList* node = *entry; node; node = node->next) node->log->setFormat(component, format);
    for (LogList* node = allComponents; node; node = node->next) node->log->setFormat(component, format);
}

void CLogManager::setLevel(int32_t newLevel) {
    CMutexLock lock(mutex);
    level = newLevel;
}

int32_t CLogManager::getLevel() {
    CMutexLock lock(mutex);
    return level;
}

void CLogManager::log(int32_t messageLevel, const String& component, const String& text, int64_t time) {
    CMutexLock lock(mutex);
    if (messageLevel < level) return;
    // The logs that receive the message are taken first: a log that runs may
    // register or remove logs on this thread.
    std::vector<P<ILog>> receivers;
    // The P<ILog> copies keep each receiver alive even if dropEverywhere deletes the node that
    // held it.
    if (LogList** entry = table.find(component))
        for (LogList* node = *entry; node; node = node->next) receivers.push_back(node->log);
    for (LogList* node = allComponents; node; node = node->next) receivers.push_back(node->log);
    std::vector<ILog*> dropped;
    for (const P<ILog>& receiver : receivers) {
        // A log registered both for the component and for all components appears twice in
        // receivers. After its first failure it is skipped rather than tried again.
        if (std::find(dropped.begin(), dropped.end(), receiver.get()) != dropped.end()) continue;
        try {
            receiver->log(messageLevel, component, text, time);
        } catch (const std::exception& e) {
            // A full disk or a closed file must not fail whatever the caller
            // was doing; the log that cannot write is given up.
            std::cerr << "Log removed after a write error: " << e.what() << '\n';
            dropEverywhere(receiver.get());
            dropped.push_back(receiver.get());
        } catch (...) {
            std::cerr << "Log removed after a write error\n";
            dropEverywhere(receiver.get());
            dropped.push_back(receiver.get());
        }
    }
}

// Removes every registration of the log from every list, not only from the list the message came
// through.
void CLogManager::dropEverywhere(ILog* broken) {
    auto unlink = [broken](LogList*& list) {
        for (LogList** link = &list; *link;) {
            if ((*link)->log.get() != broken) {
                link = &(*link)->next;
                continue;
            }
            LogList* node = *link;
            *link = node->next;
            delete node;
        }
    };
    unlink(allComponents);
    std::vector<String> emptied;
    table.forEach([&](TSimpleHashTable<String, LogList*>::Node& node) {
        unlink(node.value);
        if (!node.value) emptied.push_back(node.key);
    });
    // Emptied components are removed after forEach has finished, so the table is not changed while
    // it is being walked.
    for (const String& component : emptied) table.remove(component);
}

void CLogManager::addLog(const String& component, ILog* added) {
    if (!added) return;
    CMutexLock lock(mutex);
    auto* node = new LogList{P<ILog>(added), nullptr};
    if (isAllComponents(component)) {
        node->next = allComponents;
        allComponents = node;
    } else if (LogList** entry = table.find(component)) {
        // The new node goes right after the head, so adding A, B, then C for one component gives
        // the order A, C, B.
        node->next = (*entry)->next;
        (*entry)->next = node;
    } else {
        table.put(component, node);
    }
}

void CLogManager::removeLog(const String& component, ILog* removed) {
    CMutexLock lock(mutex);
    // Unknown components have no entry, and removing from them does nothing.
    LogList** entry = isAllComponents(component) ? &allComponents : table.find(component);
    if (!entry) return;
    for (LogList** link = entry; *link; link = &(*link)->next) {
        if ((*link)->log.get() != removed) continue;
        LogList* node = *link;
        *link = node->next;
        // Only a component list that has just become empty loses its table entry. The
        // all-components list stays as an empty pointer.
        if (entry != &allComponents && !*entry) table.remove(component);
        delete node;
        return;
    }
}

}  // namespace vexa
