/*
 * Opens streams on URIs by asking a list of factories in turn. CStreamFactoryBase gives every
 * plain create form by calling the matching "try" form and turning a null result into
 * CFileNotFoundError, so a factory only has to implement the try forms. CStreamManager is such a
 * factory itself: its try forms walk its registered factories under its mutex and return the first
 * non-null stream. The plain forms it inherits then raise when no factory answered.
 */
#include "framework/services/StreamManager.h"

#include <memory>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"

namespace vexa {

// The disk-stream factory becomes the first entry, so it is asked before any factory added later.
// The local reference is dropped once the manager's list holds the factory.
P<IStreamManager>& Creator<IStreamManager>::create(P<IStreamManager>& out) {
    P<IStreamManager> manager;
    createObjectAs<CStreamManager>(manager);
    P<IStreamFactory> disk;
    createObjectAs<win32::CDiskStreamFactory>(disk);
    manager->addFactory(disk.get());
    disk.reset();
    out = std::move(manager);
    return out;
}

// ---- plain forms ---------------------------------------------------------------

namespace {

// Passes a stream through unchanged and turns null, meaning nothing served the URI, into
// CFileNotFoundError naming that URI.
template <class Stream>
P<Stream> orNotFound(P<Stream> stream, IURI* uri) {
    if (!stream) throw CFileNotFoundError(uri);
    return stream;
}

}  // namespace

// Each plain form only delegates. The share, open and deleteOnClose codes reach the try form
// untouched, and anything the try form raises reaches the caller as it is.
P<IInStream> CStreamFactoryBase::createInStream(IURI* uri, int32_t share) {
    return orNotFound(tryCreateInStream(uri, share), uri);
}
P<IResetableInStream> CStreamFactoryBase::createResetableInStream(IURI* uri, int32_t share) {
    return orNotFound(tryCreateResetableInStream(uri, share), uri);
}
P<ISeekableInStream> CStreamFactoryBase::createSeekableInStream(IURI* uri, int32_t share) {
    return orNotFound(tryCreateSeekableInStream(uri, share), uri);
}
P<IOutStream> CStreamFactoryBase::createOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    return orNotFound(tryCreateOutStream(uri, share, open, deleteOnClose), uri);
}
P<IResetableOutStream> CStreamFactoryBase::createResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                                    bool deleteOnClose) {
    return orNotFound(tryCreateResetableOutStream(uri, share, open, deleteOnClose), uri);
}
P<ISeekableOutStream> CStreamFactoryBase::createSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                                  bool deleteOnClose) {
    return orNotFound(tryCreateSeekableOutStream(uri, share, open, deleteOnClose), uri);
}
P<IIOStream> CStreamFactoryBase::createIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    return orNotFound(tryCreateIOStream(uri, share, open, deleteOnClose), uri);
}
P<IResetableIOStream> CStreamFactoryBase::createResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                                  bool deleteOnClose) {
    return orNotFound(tryCreateResetableIOStream(uri, share, open, deleteOnClose), uri);
}
P<ISeekableIOStream> CStreamFactoryBase::createSeekableIOStream(IURI* uri, int32_t share, int32_t open,
                                                                bool deleteOnClose) {
    return orNotFound(tryCreateSeekableIOStream(uri, share, open, deleteOnClose), uri);
}

// ---- the manager -----------------------------------------------------------------

CStreamManager::CStreamManager() : mutex(createMutex()) {}

// Nothing checks for duplicates, so a factory added twice is asked twice and needs two removals.
void CStreamManager::addFactory(IStreamFactory* factory) {
    if (!factory) return;
    CMutexLock lock(mutex);
    factories.emplace_back(factory);
}

void CStreamManager::removeFactory(IStreamFactory* factory) {
    CMutexLock lock(mutex);
    for (auto it = factories.begin(); it != factories.end(); ++it) {
        if (it->get() == factory) {
            factories.erase(it);
            return;
        }
    }
}

// Order decides: of two factories serving the same URI, the one added first wins and the other is
// never asked. An exception from a factory ends the walk at once, so later factories are not asked
// either. The result is null when the list is empty or every factory returned null.
template <class Stream, class Ask>
P<Stream> CStreamManager::firstAnswer(Ask ask) {
    CMutexLock lock(mutex);
    // The factories run with the manager locked and may add or remove
    // factories on this thread; the walk goes over the list as it was.
    std::vector<P<IStreamFactory>> snapshot = factories;
    for (const P<IStreamFactory>& factory : snapshot) {
        P<Stream> stream = ask(*factory);
        if (stream) return stream;
    }
    return nullptr;
}

// The lambdas capture the arguments by reference and run only inside firstAnswer, while those
// arguments are still alive.
P<IInStream> CStreamManager::tryCreateInStream(IURI* uri, int32_t share) {
    return firstAnswer<IInStream>([&](IStreamFactory& f) { return f.tryCreateInStream(uri, share); });
}
P<IResetableInStream> CStreamManager::tryCreateResetableInStream(IURI* uri, int32_t share) {
    return firstAnswer<IResetableInStream>([&](IStreamFactory& f) { return f.tryCreateResetableInStream(uri, share); });
}
P<ISeekableInStream> CStreamManager::tryCreateSeekableInStream(IURI* uri, int32_t share) {
    return firstAnswer<ISeekableInStream>([&](IStreamFactory& f) { return f.tryCreateSeekableInStream(uri, share); });
}
P<IOutStream> CStreamManager::tryCreateOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    return firstAnswer<IOutStream>(
        [&](IStreamFactory& f) { return f.tryCreateOutStream(uri, share, open, deleteOnClose); });
}
P<IResetableOutStream> CStreamManager::tryCreateResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                                   bool deleteOnClose) {
    return firstAnswer<IResetableOutStream>(
        [&](IStreamFactory& f) { return f.tryCreateResetableOutStream(uri, share, open, deleteOnClose); });
}
P<ISeekableOutStream> CStreamManager::tryCreateSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                                 bool deleteOnClose) {
    return firstAnswer<ISeekableOutStream>(
        [&](IStreamFactory& f) { return f.tryCreateSeekableOutStream(uri, share, open, deleteOnClose); });
}
P<IIOStream> CStreamManager::tryCreateIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    return firstAnswer<IIOStream>(
        [&](IStreamFactory& f) { return f.tryCreateIOStream(uri, share, open, deleteOnClose); });
}
P<IResetableIOStream> CStreamManager::tryCreateResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                                 bool deleteOnClose) {
    return firstAnswer<IResetableIOStream>(
        [&](IStreamFactory& f) { return f.tryCreateResetableIOStream(uri, share, open, deleteOnClose); });
}
P<ISeekableIOStream> CStreamManager::tryCreateSeekableIOStream(IURI* uri, int32_t share, int32_t open,
                                                               bool deleteOnClose) {
    return firstAnswer<ISeekableIOStream>(
        [&](IStreamFactory& f) { return f.tryCreateSeekableIOStream(uri, share, open, deleteOnClose); });
}

// ---- free functions ----------------------------------------------------------------

P<IInStream> openInStream(IURI* uri, int32_t share) {
    // Uses the plain form, so a URI that no factory serves raises CFileNotFoundError instead of
    // giving null.
    return get<IStreamManager>()->createInStream(uri, share);
}

P<IOutStream> openOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    return get<IStreamManager>()->createOutStream(uri, share, open, deleteOnClose);
}

bool copyStream(IInStream* in, IOutStream* out, IFileProgressListener* progress, int32_t bufferSize) {
    // When both streams are null, the error names "in".
    if (!in || !out) throw CInvalidArgError(String(in ? "out" : "in"), String("copyStream"));
    // For example, a bufferSize of 0 or -5 gives one 65536-byte buffer, allocated once for the
    // whole copy.
    if (bufferSize < 1) bufferSize = 65536;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(bufferSize)]);
    // The size is read once, so the listener gets the same total on every call.
    const int64_t total = in->size();
    // An input already at its end copies nothing and never calls the listener.
    if (in->isEnd()) return true;
    for (;;) {
        int32_t n = readForCopy(*in, buffer.get(), bufferSize, nullptr);
        // The listener is asked after the read but before the block is written, so a false answer
        // drops the block just read. The output then holds only the earlier blocks.
        if (progress && !progress->onProgress(uint64_t(in->position()), uint64_t(total))) return false;
        if (n > 0) out->write(buffer.get(), n);
        // For example, a 150000-byte input read in full 65536-byte blocks stops after the third
        // read of 18928 bytes. The listener is told 65536, 131072 and 150000.
        if (n == 0 || in->isEnd()) return true;
    }
}

}  // namespace vexa
