// Streams on named resources: the factories that open them by URI, the
// process-wide manager that asks its factories in turn, and the chunked copy.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/services/Stream.h"

namespace vexa {

class IURI;

// Share codes: what others may do with a resource while the stream is open.
inline constexpr int32_t streamShareNone = 0;
inline constexpr int32_t streamShareRead = 1;
// Others may read and write (and delete, where the platform can).
inline constexpr int32_t streamShareReadWrite = 2;

// Open codes of the output and input-output kinds.
inline constexpr int32_t streamOpenExisting = 1;
inline constexpr int32_t streamCreateAlways = 2;
inline constexpr int32_t streamOpenAlways = 3;

// Told how far a copy has come; false asks it to stop.
class IFileProgressListener : public virtual IBase {
public:
    virtual bool onProgress(uint64_t done, uint64_t total) = 0;
};

// Every "try" form returns null when the factory does not serve the URI and
// raises when it serves it but cannot open it; the plain form raises
// CFileNotFoundError with the URI instead of returning null.
class IStreamFactory : public virtual IBase {
public:
    virtual P<IInStream> tryCreateInStream(IURI* uri, int32_t share) = 0;
    virtual P<IInStream> createInStream(IURI* uri, int32_t share) = 0;
    virtual P<IResetableInStream> tryCreateResetableInStream(IURI* uri, int32_t share) = 0;
    virtual P<IResetableInStream> createResetableInStream(IURI* uri, int32_t share) = 0;
    virtual P<ISeekableInStream> tryCreateSeekableInStream(IURI* uri, int32_t share) = 0;
    virtual P<ISeekableInStream> createSeekableInStream(IURI* uri, int32_t share) = 0;
    virtual P<IOutStream> tryCreateOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) = 0;
    virtual P<IOutStream> createOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> tryCreateResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                               bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> createResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                            bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> tryCreateSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                             bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> createSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                          bool deleteOnClose) = 0;
    virtual P<IIOStream> tryCreateIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) = 0;
    virtual P<IIOStream> createIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> tryCreateResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                             bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> createResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                          bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> tryCreateSeekableIOStream(IURI* uri, int32_t share, int32_t open,
                                                           bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> createSeekableIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) = 0;
};

// The plain forms of a factory, each over its "try" form.
class CStreamFactoryBase : public CObject, public virtual IStreamFactory {
public:
    P<IInStream> createInStream(IURI* uri, int32_t share) override;
    P<IResetableInStream> createResetableInStream(IURI* uri, int32_t share) override;
    P<ISeekableInStream> createSeekableInStream(IURI* uri, int32_t share) override;
    P<IOutStream> createOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IResetableOutStream> createResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                    bool deleteOnClose) override;
    P<ISeekableOutStream> createSeekableOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IIOStream> createIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IResetableIOStream> createResetableIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<ISeekableIOStream> createSeekableIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
};

// The manager asks its factories in the order they were added; the first
// stream wins. A factory's error reaches the caller unchanged.
class IStreamManager : public virtual IStreamFactory {
public:
    virtual void addFactory(IStreamFactory* factory) = 0;
    // Removes the first entry of that factory; nothing happens when it has none.
    virtual void removeFactory(IStreamFactory* factory) = 0;
};

template <>
struct Creator<IStreamManager> {
    using Type = IStreamManager;
    // A manager that already opens files through the disk-stream factory.
    static P<IStreamManager>& create(P<IStreamManager>& out);
};

class CStreamManager : public CStreamFactoryBase, public virtual IStreamManager {
public:
    CStreamManager();

    void addFactory(IStreamFactory* factory) override;
    void removeFactory(IStreamFactory* factory) override;

    P<IInStream> tryCreateInStream(IURI* uri, int32_t share) override;
    P<IResetableInStream> tryCreateResetableInStream(IURI* uri, int32_t share) override;
    P<ISeekableInStream> tryCreateSeekableInStream(IURI* uri, int32_t share) override;
    P<IOutStream> tryCreateOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                       bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                     bool deleteOnClose) override;
    P<IIOStream> tryCreateIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                     bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) override;

private:
    template <class Stream, class Ask>
    P<Stream> firstAnswer(Ask ask);

    P<IMutex> mutex;
    std::vector<P<IStreamFactory>> factories;
};

// The stream manager's plain operations.
P<IInStream> openInStream(IURI* uri, int32_t share);
P<IOutStream> openOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose);

// Copies the input to its end in blocks (65536 bytes for a size below 1),
// telling the listener the input's position and size after each read; false
// when the listener stopped the copy.
bool copyStream(IInStream* in, IOutStream* out, IFileProgressListener* progress, int32_t bufferSize);

// The next block of a copy loop: more than 0 bytes, or 0 when the source has
// reached its end or the abort check asks to stop. A source with nothing to
// give is waited for a millisecond at a time; a failing source (a negative
// count), or one that stays empty for about half a minute, raises
// "Input stream read error".
int32_t readForCopy(IInStream& source, uint8_t* buffer, int32_t count, IAbortCheck* abort);

}  // namespace vexa
