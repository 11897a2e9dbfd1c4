#include "framework/win32/WorkerManager.h"

namespace vexa {

namespace {

// Euclid's algorithm with truncating remainders, in 64 bits so that no pair of
// 32-bit intervals can overflow a step.
int32_t greatestCommonDivisor(int64_t a, int64_t b) {
    while (b != 0) {
        int64_t rest = a % b;
        a = b;
        b = rest;
    }
    return static_cast<int32_t>(a);
}

}  // namespace

CWorkerManager::~CWorkerManager() {
    for (int32_t i = workers.getCount() - 1; i >= 0; --i) {
        if (i >= workers.getCount()) continue;
        if (PFrail<IWorker> worker = workers.getAt(i)) worker->removeManager(this);
    }
    interval = 0;
}

void CWorkerManager::work() {
    for (const P<IWorker>& worker : workersForStep())
        if (isListed(worker.get())) worker->work();
}

std::vector<P<IWorker>> CWorkerManager::workersForStep() {
    // Taken up front, each with a reference: a worker that another one removes
    // and releases during the step is neither stepped nor pulled away under
    // the step, and the others keep their turn whatever the list does.
    std::vector<P<IWorker>> due;
    for (int32_t i = workers.getCount() - 1; i >= 0; --i)
        if (PFrail<IWorker> worker = workers.getAt(i)) due.emplace_back(worker.get());
    return due;
}

bool CWorkerManager::isListed(IWorker* worker) {
    for (int32_t i = 0; i < workers.getCount(); ++i)
        if (workers.getAt(i).get() == worker) return true;
    return false;
}

void CWorkerManager::addManager(IWorkerManager* manager) {
    managers.addFrail(manager);
}

bool CWorkerManager::removeManager(IWorkerManager* manager) {
    return managers.remove(manager);
}

void CWorkerManager::addWorker(IWorker* worker) {
    workers.addFrail(worker);
    recomputeInterval();
    if (worker) worker->addManager(this);
}

void CWorkerManager::addWorkerManager(IWorker* manager) {
    workers.add(manager);
    recomputeInterval();
    if (manager) manager->addManager(this);
}

void CWorkerManager::removeWorker(IWorker* worker) {
    if (worker) worker->removeManager(this);
    workers.remove(worker);
    recomputeInterval();
}

void CWorkerManager::updateInterval(IWorker*) {
    recomputeInterval();
}

void CWorkerManager::recomputeInterval() {
    interval = 0;
    const int32_t count = workers.getCount();
    for (int32_t i = 0; i < count && i < workers.getCount(); ++i) {
        PFrail<IWorker> worker = workers.getAt(i);
        if (!worker) continue;
        int32_t wanted = worker->getInterval();
        if (wanted == 0) continue;
        interval = interval == 0 ? wanted : greatestCommonDivisor(wanted, interval);
        // Nothing divides finer than 1; a negative interval lands here too.
        if (interval < 2) {
            interval = 1;
            break;
        }
    }
    for (int32_t i = managers.getCount() - 1; i >= 0; --i) {
        if (i >= managers.getCount()) continue;
        if (PFrail<IWorkerManager> manager = managers.getAt(i)) manager->updateInterval(this);
    }
}

}  // namespace vexa
