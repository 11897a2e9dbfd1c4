/*
 * Lets a forward-only input stream be reset to markers. With no marker alive, reads pass to the
 * source and only the logical position is counted. From the first marker on, every byte taken from
 * the source is also appended to a temporary spill file. A reset moves the spill stream to the
 * marker's own spill marker and sets the logical position back, and the bytes up to bufferEnd are
 * then served from the file before the source is asked again. Markers reach the emulator through a
 * shared Link that it clears when destroyed.
 */
#include "framework/services/ResetableStreamEmulator.h"

#include <algorithm>

#include "framework/core/Errors.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/Log.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// The name under which failures in the destructors are logged, since destructors let no exception
// out.
const String component("vexa::CResetableInStreamEmulator");

}  // namespace

CResetableInStreamEmulator::CResetableInStreamEmulator(IInStream* source, bool, IStreamManager* streamManager)
    : link(std::make_shared<Link>()), source(source), streamManager(streamManager) {
    if (!source)
        throw CInvalidArgError(String("source"), String("CResetableInStreamEmulator::CResetableInStreamEmulator"));
    // Markers lock this same mutex through the Link, so it must exist before the first marker is
    // made.
    link->mutex = createMutex();
    link->owner = this;
    // openBuffer relies on a manager being set.
    if (!this->streamManager) this->streamManager = get<IStreamManager>();
    // Starting from the source's own position keeps position() and the markers' positions in the
    // source's numbering, even for a source that was already partly read.
    logicalPosition = source->position();
    scratch.reset(new uint8_t[scratchSize]);
}

CResetableInStreamEmulator::~CResetableInStreamEmulator() {
    CMutexLock lock(link->mutex);
    // Cleared first and under the lock, so a marker released later finds no owner and does not
    // call into an emulator that is being destroyed.
    link->owner = nullptr;
    try {
        detachMarkers();
        dropBuffer();
    } catch (const CException& error) {
        logException(component, error);
    } catch (const std::exception& error) {
        logError(component, String::fromCPText(error.what()));
    }
}

int64_t CResetableInStreamEmulator::position() {
    CMutexLock lock(link->mutex);
    return logicalPosition;
}

int64_t CResetableInStreamEmulator::size() {
    CMutexLock lock(link->mutex);
    return source->size();
}

bool CResetableInStreamEmulator::isClosed() {
    CMutexLock lock(link->mutex);
    return source->isClosed();
}

void CResetableInStreamEmulator::close() {
    CMutexLock lock(link->mutex);
    closed = true;
    source->close();
    detachMarkers();
    dropBuffer();
}

P<IURI> CResetableInStreamEmulator::uri() {
    CMutexLock lock(link->mutex);
    return source->uri();
}

// ---- reading and skipping ---------------------------------------------------------

int64_t CResetableInStreamEmulator::takeFromBuffer(uint8_t* out, int64_t count) {
    if (!buffer || count <= 0) return 0;
    // bufferEnd - logicalPosition is what a reset brought back and has not yet been read again.
    // With a marker at 10, a read to 30 and a reset, it is 20, so reading 50 takes 20 bytes from
    // the file and leaves 30 for the source.
    int64_t taken = std::min(bufferEnd - logicalPosition, count);
    if (taken > 0) {
        if (out)
            buffer->readExact(out, int32_t(taken));
        else
            buffer->skipExact(taken);
        logicalPosition += taken;
    }
    // Lets the file go as soon as replay is over and no marker is left.
    dropSpentBuffer();
    return std::max<int64_t>(taken, 0);
}

void CResetableInStreamEmulator::appendToBuffer(const void* data, int32_t count) {
    if (!buffer || count <= 0) return;
    // Appends happen only after takeFromBuffer has taken everything up to bufferEnd, so the spill
    // stream stands at its end and the write extends it.
    buffer->write(data, count);
    bufferEnd += count;
}

int32_t CResetableInStreamEmulator::readFrom(void* target, int32_t count, Kind kind) {
    CMutexLock lock(link->mutex);
    auto* out = static_cast<uint8_t*>(target);
    if (count <= 0) return 0;
    int32_t done = int32_t(takeFromBuffer(out, count));
    if (done == count) return done;

    if (kind == Kind::exact && !buffer) {
        // Without a spill file nothing has to be kept, so the source's own readExact suffices.
        source->readExact(out + done, count - done);
        logicalPosition += count - done;
        return count;
    }
    if (kind == Kind::exact) {
        // Piece by piece, so that the bytes of a source that runs short are
        // kept for the markers before the error is raised.
        while (done < count) {
            // readForCopy waits out empty reads, throws on a failure of the source, and returns 0
            // only at the source's end.
            int32_t n = readForCopy(*source, out + done, count - done, nullptr);
            if (n == 0) throw CEndOfStreamError();
            appendToBuffer(out + done, n);
            logicalPosition += n;
            done += n;
        }
        return done;
    }

    int32_t n =
        kind == Kind::some ? source->readSome(out + done, count - done) : source->read(out + done, count - done);
    // A failure of the source is reported only when the file gave nothing.
    if (n < 0) return done > 0 ? done : n;
    appendToBuffer(out + done, n);
    logicalPosition += n;
    return done + n;
}

int64_t CResetableInStreamEmulator::skipIn(int64_t count, Kind kind) {
    CMutexLock lock(link->mutex);
    if (count <= 0) return 0;
    int64_t done = takeFromBuffer(nullptr, count);
    if (done == count) return done;

    // Without a file the skip passes to the source; a negative result counts as 0 skipped.
    if (!buffer) {
        if (kind == Kind::exact) {
            source->skipExact(count - done);
            logicalPosition += count - done;
            return count;
        }
        int64_t n = kind == Kind::some ? source->skipSome(count - done) : source->skip(count - done);
        if (n > 0) logicalPosition += n;
        return done + std::max<int64_t>(n, 0);
    }

    // The skipped bytes still go into the spill file: a marker before them
    // must be able to read them again.
    while (done < count) {
        // The scratch block bounds each chunk: a count of 3000 is taken as 1024, 1024 and 952.
        int32_t chunk = int32_t(std::min<int64_t>(scratchSize, count - done));
        int32_t n = kind == Kind::exact  ? readForCopy(*source, scratch.get(), chunk, nullptr)
                    : kind == Kind::some ? source->readSome(scratch.get(), chunk)
                                         : source->read(scratch.get(), chunk);
        if (n <= 0) {
            if (kind == Kind::exact) throw CEndOfStreamError();
            break;
        }
        appendToBuffer(scratch.get(), n);
        logicalPosition += n;
        done += n;
        // A short chunk from a plain or partial read means the source has nothing more now, so the
        // skip returns what it got.
        if (kind != Kind::exact && n < chunk) break;
    }
    return done;
}

void CResetableInStreamEmulator::readExact(void* buffer, int32_t count) {
    readFrom(buffer, count, Kind::exact);
}

int32_t CResetableInStreamEmulator::read(void* buffer, int32_t count) {
    return readFrom(buffer, count, Kind::plain);
}

int32_t CResetableInStreamEmulator::readSome(void* buffer, int32_t count) {
    return readFrom(buffer, count, Kind::some);
}

void CResetableInStreamEmulator::skipExact(int64_t count) {
    skipIn(count, Kind::exact);
}

int64_t CResetableInStreamEmulator::skip(int64_t count) {
    return skipIn(count, Kind::plain);
}

int64_t CResetableInStreamEmulator::skipSome(int64_t count) {
    return skipIn(count, Kind::some);
}

bool CResetableInStreamEmulator::isEnd() {
    CMutexLock lock(link->mutex);
    // Bytes waiting in the file for replay mean the stream is not at its end, whatever the source
    // says.
    if (buffer && bufferEnd > logicalPosition) return false;
    return source->isEnd();
}

// ---- markers and the spill file --------------------------------------------------

P<IStreamMarker> CResetableInStreamEmulator::createMarker() {
    CMutexLock lock(link->mutex);
    if (!buffer) openBuffer();
    // The spill stream's current position is the one that matches logicalPosition, both at the
    // file's end and during a replay.
    P<IStreamMarker> bufferMarker = buffer->createMarker();
    P<CMarker> marker = makeObject<CMarker>(link, logicalPosition, bufferMarker);
    // Held without a reference; the marker removes itself through discard or its destructor.
    markers.push_back(marker.get());
    return marker;
}

void CResetableInStreamEmulator::reset(IStreamMarker* marker) {
    CMutexLock lock(link->mutex);
    if (!marker) throw CInvalidArgError(String("marker"), String("CResetableInStreamEmulator::reset"), this);
    IMarker* mine = interfaceCastOrThrow<IMarker>(marker);
    auto* live = dynamic_cast<CMarker*>(mine);
    // Only markers still listed keep a spill marker, so discarded markers and those of another
    // emulator fail here.
    if (!live || std::find(markers.begin(), markers.end(), live) == markers.end()) {
        if (closed) throw CStreamClosedError();
        throw CInvalidArgError(String("marker"), String("CResetableInStreamEmulator::reset"), this);
    }
    // The file goes first, so the bytes from the marked position to bufferEnd are the next to be
    // read.
    buffer->reset(live->bufferMarker.get());
    logicalPosition = live->markedPosition;
}

void CResetableInStreamEmulator::openBuffer() {
    P<ISystem> system = get<ISystem>();
    P<IURI> file = system->createTemporaryFile(String(), String());
    try {
        buffer = streamManager->createResetableIOStream(file.get(), streamShareNone, streamCreateAlways, false);
    } catch (...) {
        // A temporary file whose stream could not be opened is deleted before the error goes on.
        system->deleteFile(file.get());
        throw;
    }
    bufferURI = file;
    // Equal values mean an empty file that begins at the current logical position.
    bufferStart = bufferEnd = logicalPosition;
}

void CResetableInStreamEmulator::dropSpentBuffer() {
    // Bytes that a reset brought back and that are not yet read again would
    // be lost with the file: the source is already past them.
    if (buffer && markers.empty() && logicalPosition >= bufferEnd) dropBuffer();
}

void CResetableInStreamEmulator::dropBuffer() {
    // Members are emptied before close and delete run, so a throw from either still leaves the
    // emulator in its no-file state.
    P<IResetableIOStream> spill = std::move(buffer);
    P<IURI> file = std::move(bufferURI);
    buffer = nullptr;
    bufferURI = nullptr;
    bufferStart = -1;
    bufferEnd = 0;
    if (spill) spill->close();
    if (file) get<ISystem>()->deleteFile(file.get());
}

void CResetableInStreamEmulator::removeMarker(CMarker* marker) {
    auto at = std::find(markers.begin(), markers.end(), marker);
    // The marker is missing once detachMarkers or an earlier discard removed it, so a repeated
    // discard does nothing.
    if (at == markers.end()) return;
    markers.erase(at);
    P<IStreamMarker> bufferMarker = std::move(marker->bufferMarker);
    marker->bufferMarker = nullptr;
    if (bufferMarker) bufferMarker->discard();
    // The last marker gone may leave the file spent.
    dropSpentBuffer();
}

void CResetableInStreamEmulator::detachMarkers() {
    // Unlike removeMarker, this never drops the file itself: both callers drop it right after.
    // Detached markers stay alive with their holders, but reset refuses them.
    while (!markers.empty()) {
        CMarker* marker = markers.back();
        markers.pop_back();
        P<IStreamMarker> bufferMarker = std::move(marker->bufferMarker);
        marker->bufferMarker = nullptr;
        if (bufferMarker) bufferMarker->discard();
    }
}

CResetableInStreamEmulator::CMarker::CMarker(std::shared_ptr<Link> link, int64_t position,
                                             P<IStreamMarker> bufferMarker)
    : link(std::move(link)), markedPosition(position), bufferMarker(std::move(bufferMarker)) {}

CResetableInStreamEmulator::CMarker::~CMarker() {
    try {
        discard();
    } catch (const CException& error) {
        logException(component, error);
    } catch (const std::exception& error) {
        logError(component, String::fromCPText(error.what()));
    }
}

void CResetableInStreamEmulator::CMarker::discard() {
    CMutexLock lock(link->mutex);
    // The owner is null once the emulator is destroyed; then only the marker's own reference to
    // its spill marker is released.
    if (link->owner) link->owner->removeMarker(this);
    bufferMarker = nullptr;
}

P<IStreamMarker> CResetableInStreamEmulator::CMarker::getBufferMarker() {
    // Under the lock, since removeMarker and detachMarkers clear this field from the emulator's
    // side.
    CMutexLock lock(link->mutex);
    return bufferMarker;
}

P<IResetableInStream> createResetableInStreamEmulator(IInStream* source) {
    P<IResetableInStream> out;
    // The null stream manager makes the constructor open the spill file through the global one.
    return createObjectAs<CResetableInStreamEmulator>(out, source, false, nullptr);
}

}  // namespace vexa
