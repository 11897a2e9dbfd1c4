// Workers: objects that want to be stepped periodically on the GUI thread, and
// the manager that keeps them, steps them and works out the one tick interval
// that serves them all.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/FrailArray.h"

namespace vexa {

class IWorkerManager;

class IWorker : public virtual IBase {
public:
    virtual void work() = 0;
    // Milliseconds between two steps; 0 wants no particular interval.
    virtual int32_t getInterval() = 0;
    // The managers a worker belongs to, so that either side can end the
    // registration.
    virtual void addManager(IWorkerManager* manager) = 0;
    virtual bool removeManager(IWorkerManager* manager) = 0;
};

class IWorkerManager : public virtual IWorker {
public:
    // Held without a reference: the worker removes itself before it goes.
    virtual void addWorker(IWorker* worker) = 0;
    // A child manager, kept alive by this one.
    virtual void addWorkerManager(IWorker* manager) = 0;
    virtual void removeWorker(IWorker* worker) = 0;
    // Told by a child whose interval changed.
    virtual void updateInterval(IWorker* worker) = 0;
};

// Steps every worker at each of its own steps; its interval is the greatest
// common divisor of its workers' intervals, so a parent ticking at that rate
// serves each of them (a worker that wants fewer steps keeps its own clock).
// No lock of its own: callers that share a manager between threads serialise
// their calls.
class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager() = default;
    ~CWorkerManager() override;
    CWorkerManager(const CWorkerManager&) = delete;
    CWorkerManager& operator=(const CWorkerManager&) = delete;

    // The workers registered last step first. Each worker listed when the step
    // begins is stepped once, unless it leaves the list before its turn; one
    // that joins during the step waits for the next.
    void work() override;
    int32_t getInterval() override { return interval; }
    void addManager(IWorkerManager* manager) override;
    bool removeManager(IWorkerManager* manager) override;

    // No duplicate test: a worker added twice is stepped twice.
    void addWorker(IWorker* worker) override;
    void addWorkerManager(IWorker* manager) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;

protected:
    // Sets the interval from the live workers and tells every parent.
    virtual void recomputeInterval();
    // The live workers for one step, last registered first, each with a
    // reference; and whether a worker is still listed when its turn comes.
    std::vector<P<IWorker>> workersForStep();
    bool isListed(IWorker* worker);

    TFrailArray<IWorker> workers;
    int32_t interval = 0;
    TFrailArray<IWorkerManager> managers;
};

}  // namespace vexa
