// Markers for input streams that cannot go back: while a marker lives, every
// byte read is also kept in a private spill file, so any live marker can
// return to its position. Picture decoders use it to try the same bytes one
// after the other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Mutex.h"
#include "framework/services/Stream.h"
#include "framework/services/StreamManager.h"

namespace vexa {

// Every operation holds the emulator's re-entrant mutex. Without markers it
// passes the source through and counts the position; the first marker starts
// the spill file, and the file goes once no marker is left and every byte it
// holds after the position has been read again.
class CResetableInStreamEmulator : public CObject, public virtual IResetableInStream {
public:
    // The private marker interface of the emulator.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
        virtual P<IStreamMarker> getBufferMarker() = 0;
    };
    class CMarker;

    // `unused` is accepted for the callers that pass it. A null stream manager
    // opens the spill file through the global one.
    CResetableInStreamEmulator(IInStream* source, bool unused, IStreamManager* streamManager);
    ~CResetableInStreamEmulator() override;

    int64_t position() override;
    int64_t size() override;
    bool isClosed() override;
    // Closes the source and gives up the spill file; markers made before can
    // no longer be reset to.
    void close() override;
    P<IURI> uri() override;

    // With live markers, the bytes a failed readExact or skipExact took from
    // the source are kept too, so a reset replays them.
    void readExact(void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t readSome(void* buffer, int32_t count) override;
    void skipExact(int64_t count) override;
    int64_t skip(int64_t count) override;
    int64_t skipSome(int64_t count) override;
    bool isEnd() override;

    P<IStreamMarker> createMarker() override;
    // A marker of another class raises CCastError; one that was discarded, or
    // that belongs to another emulator, CInvalidArgError; any marker after
    // close, CStreamClosedError.
    void reset(IStreamMarker* marker) override;

private:
    // What the markers share with their emulator, so that a marker released
    // after its emulator has gone finds it gone instead of touching it.
    struct Link {
        P<IMutex> mutex;
        CResetableInStreamEmulator* owner = nullptr;
    };

    enum class Kind { plain, some, exact };

    int32_t readFrom(void* buffer, int32_t count, Kind kind);
    int64_t skipIn(int64_t count, Kind kind);
    // Reads or skips up to count bytes that the spill file holds after the
    // position; the count taken.
    int64_t takeFromBuffer(uint8_t* out, int64_t count);
    void appendToBuffer(const void* data, int32_t count);
    void openBuffer();
    // Gives the spill file up once nobody can need it again.
    void dropSpentBuffer();
    void dropBuffer();
    void removeMarker(CMarker* marker);
    void detachMarkers();

    std::shared_ptr<Link> link;
    P<IInStream> source;
    int64_t logicalPosition = 0;
    // The logical position at which the spill file begins; -1 without one.
    int64_t bufferStart = -1;
    // The logical position up to which the spill file holds bytes.
    int64_t bufferEnd = 0;
    P<IStreamManager> streamManager;
    P<IResetableIOStream> buffer;
    // The temporary file under the spill stream, deleted when it is given up.
    P<IURI> bufferURI;
    // The live markers, oldest first; held without a reference.
    std::vector<CMarker*> markers;
    bool closed = false;
    static constexpr int32_t scratchSize = 1024;
    std::unique_ptr<uint8_t[]> scratch;
};

class CResetableInStreamEmulator::CMarker : public CObject, public virtual IMarker {
public:
    CMarker(std::shared_ptr<Link> link, int64_t position, P<IStreamMarker> bufferMarker);
    // Gives the marker up, as discard does.
    ~CMarker() override;

    void discard() override;
    int64_t getPosition() override { return markedPosition; }
    P<IStreamMarker> getBufferMarker() override;

private:
    friend class CResetableInStreamEmulator;

    std::shared_ptr<Link> link;
    int64_t markedPosition;
    P<IStreamMarker> bufferMarker;
};

// Callers first ask the stream for IResetableInStream and wrap it only when
// it cannot go back itself.
P<IResetableInStream> createResetableInStreamEmulator(IInStream* source);

}  // namespace vexa
