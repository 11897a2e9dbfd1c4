/*
 * Checks the byte layout that data out streams write and that data in streams read back: numbers
 * least significant byte first, strings and wide strings as a 32-bit count followed by their text,
 * objects and URIs behind a one-byte null flag. The helpers written and dataOver bridge to
 * in-memory byte stores, so each test builds bytes with one and parses them with the other.
 * Further tests cover short and damaged input, which must fail without large allocations, memory
 * blocks, and which marker and seek interfaces a data stream exposes for a given underlying
 * stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/DataInStream.h"
#include "framework/services/DataOutStream.h"
#include "framework/services/MemoryManager.h"
#include "framework/services/StringInStream.h"
#include "framework/services/StringOutStream.h"
#include "framework/services/URI.h"
#include "framework/services/tests/ByteStreamSupport.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Runs the callback against a data out stream over an in-memory store and returns every byte it
// produced, so a test can compare exact layouts.
std::string written(const std::function<void(IDataOutStream&)>& write) {
    P<CMemoryIOStream> bytes = createMemoryIOStream();
    P<IDataOutStream> out = createDataOutStream(bytes.get());
    write(*out);
    return bytesOf(bytes.get());
}

// Wraps the given bytes in a readable stream and puts a data in stream on top of it; the result
// serves as a seekable data stream.
P<IDataInStream> dataOver(const std::string& bytes) {
    return createDataInStream(streamOver(bytes).get());
}

// Four bytes, least significant first; le32(16) is 0x10 followed by three zero bytes, the length
// prefix used for counted strings below.
std::string le32(uint32_t n) {
    return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
}

// Counts its own serialisations; the form is one 16-bit number.
class CPoint : public CObject, public virtual ISerializable {
public:
    // The whole serialised form: two bytes, so a point with x == 5 is written as 05 00.
    int16_t x = 0;
    void serialize(IDataOutStream& out) override { out.writeInt16(x); }
    bool deserialize(IDataInStream& in) override {
        x = in.readInt16();
        return true;
    }
};

}  // namespace

TEST(DataStream, ValuesAreWrittenLeastSignificantByteFirst) {
    struct Case {
        const char* what;
        std::function<void(IDataOutStream&)> write;
        std::string bytes;
    };
    const Case cases[] = {
        {"int32 1", [](IDataOutStream& o) { o.writeInt32(1); }, std::string("\1\0\0\0", 4)},
        {"int16 -2", [](IDataOutStream& o) { o.writeInt16(-2); }, "\xFE\xFF"},
        {"int8 -1", [](IDataOutStream& o) { o.writeInt8(-1); }, "\xFF"},
        {"int64", [](IDataOutStream& o) { o.writeInt64(0x0102030405060708); }, "\x08\x07\x06\x05\x04\x03\x02\x01"},
        {"uint16", [](IDataOutStream& o) { o.writeUInt16(0xABCD); }, "\xCD\xAB"},
        {"uint", [](IDataOutStream& o) { o.writeUInt(0xDEADBEEF); }, "\xEF\xBE\xAD\xDE"},
        {"float 1", [](IDataOutStream& o) { o.writeFloat(1.0f); }, std::string("\0\0\x80\x3F", 4)},
        {"double 1", [](IDataOutStream& o) { o.writeDouble(1.0); }, std::string("\0\0\0\0\0\0\xF0\x3F", 8)},
        {"bools", [](IDataOutStream& o) { o.writeBool(true), o.writeBool(false); }, std::string("\1\0", 2)},
        {"empty string", [](IDataOutStream& o) { o.writeString(String()); }, std::string(4, '\0')},
        {"string counts bytes", [](IDataOutStream& o) { o.writeString(String(u"\u00E9")); },
         std::string("\2\0\0\0\xC3\xA9", 6)},
        {"wide string counts units", [](IDataOutStream& o) { o.writeWString(String(u"a\u20AC")); },
         std::string("\2\0\0\0a\0\xAC\x20", 8)},
        {"null object", [](IDataOutStream& o) { o.writeObject(nullptr); }, "\1"},
        {"null URI", [](IDataOutStream& o) { o.writeURI(nullptr); }, "\1"},
        {"URI as ASCII text",
         [](IDataOutStream& o) { o.writeURI(createURIFromString(String(u"file:///b\u00E4r")).get()); },
         std::string("\0", 1) + le32(16) + "file:///b%C3%A4r"},
    };
    // The case name goes into the failure message so a mismatch shows which layout broke.
    for (const Case& c : cases) EXPECT_EQ(written(c.write), c.bytes) << c.what;
}

// Reads must come in the same order as the writes, because nothing in the bytes names a field; the
// closing isEnd check proves no byte was left over and none was read twice.
TEST(DataStream, EverythingWrittenReadsBack) {
    P<CPoint> point = makeObject<CPoint>();
    point->x = -300;
    std::string bytes = written([&](IDataOutStream& o) {
        o.writeInt8(-128);
        o.writeInt16(std::numeric_limits<int16_t>::min());
        o.writeInt32(-123456789);
        o.writeInt64(std::numeric_limits<int64_t>::min());
        o.writeUInt8(255);
        o.writeUInt16(65535);
        o.writeUInt32(4000000000u);
        o.writeUInt64(std::numeric_limits<uint64_t>::max());
        o.writeDouble(-2.5e300);
        o.writeFloat(3.25f);
        o.writeBool(true);
        o.writeString(String(u"Gr\u00FC\u00DFe \U0001F600"));
        o.writeWString(String(u"\U0001F600 \u00E9"));
        o.writeObject(point.get());
        o.writeObject(nullptr);
        o.writeURI(createURIFromString(String("http://host/a?b=c")).get());
        o.writeURI(nullptr);
    });
    P<IDataInStream> in = dataOver(bytes);
    EXPECT_EQ(in->readInt8(), -128);
    EXPECT_EQ(in->readInt16(), std::numeric_limits<int16_t>::min());
    EXPECT_EQ(in->readInt32(), -123456789);
    EXPECT_EQ(in->readInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(in->readUInt8(), 255);
    EXPECT_EQ(in->readUInt16(), 65535);
    EXPECT_EQ(in->readUInt32(), 4000000000u);
    EXPECT_EQ(in->readUInt64(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(in->readDouble(), -2.5e300);
    EXPECT_EQ(in->readFloat(), 3.25f);
    EXPECT_TRUE(in->readBool());
    EXPECT_EQ(in->readString().toU16(), u"Gr\u00FC\u00DFe \U0001F600");
    EXPECT_EQ(in->readWString().toU16(), u"\U0001F600 \u00E9");
    P<CPoint> target = makeObject<CPoint>();
    // readObject fills the target it is given and returns that same object, so the identity check
    // shows no new object is created.
    EXPECT_EQ(in->readObject(target.get()).get(), static_cast<ISerializable*>(target.get()));
    EXPECT_EQ(target->x, -300);
    P<CPoint> untouched = makeObject<CPoint>();
    untouched->x = 7;
    // A null flag yields nullptr and leaves the target alone, which is why untouched keeps x == 7.
    EXPECT_EQ(in->readObject(untouched.get()), nullptr);
    EXPECT_EQ(untouched->x, 7);
    EXPECT_EQ(in->readURI()->toASCIIString(), String("http://host/a?b=c"));
    EXPECT_EQ(in->readURI(), nullptr);
    EXPECT_TRUE(in->isEnd());
}

TEST(DataStream, ReadsOfShortDataFail) {
    // Any nonzero byte is read as true, as 2 shows here.
    EXPECT_TRUE(dataOver("\x02")->readBool());
    EXPECT_THROW(dataOver("abc")->readInt32(), CEndOfStreamError);
    EXPECT_THROW(dataOver("")->readString(), CEndOfStreamError);
    // The count claims 3 bytes but only 2 follow, so the text read hits the end; for the wide
    // read, 2 units need 4 bytes.
    EXPECT_THROW(dataOver(le32(3) + "ab")->readString(), CEndOfStreamError);
    EXPECT_THROW(dataOver(le32(2) + "ab")->readWString(), CEndOfStreamError);
    // Only a missing length is an empty string; missing text is still an error.
    EXPECT_EQ(dataOver("")->readStringOrEmpty().toU16(), u"");
    // Two bytes cannot hold a count, so this still counts as a missing length and gives an empty
    // string.
    EXPECT_EQ(dataOver("ab")->readStringOrEmpty().toU16(), u"");
    EXPECT_EQ(dataOver(le32(2) + "ok")->readStringOrEmpty().toU16(), u"ok");
    EXPECT_THROW(dataOver(le32(3) + "ok")->readStringOrEmpty(), CEndOfStreamError);

    // Flag 0, then x == 5, then four bytes that differ from the ones writeObject appends after an
    // object (123456 in the layout above), so the read detects the mismatch and throws with this
    // message and an empty name.
    try {
        dataOver(std::string("\0\x05\x00", 3) + le32(654321))->readObject(makeObject<CPoint>().get());
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "Error in object serialization.. write/read differ?");
        EXPECT_EQ(error.getName().toUTF8(), "");
    }
}

// Each count claims close to 2 GiB while only about 100 bytes follow; the metered source records
// its largest single read request, and a cap of 64 KiB shows the reader grows its buffer as data
// arrives instead of trusting the count. The wide case asks for 0x3FFFFF00 units, which is
// 0x7FFFFE00 bytes.
TEST(DataStream, ADamagedLengthDoesNotAllocateAheadOfTheData) {
    struct Case {
        const char* what;
        std::function<void(IDataInStream&)> read;
        std::string bytes;
    };
    const Case cases[] = {
        {"string", [](IDataInStream& in) { in.readString(); }, le32(0x7FFFFF00) + std::string(100, 'x')},
        {"string or empty", [](IDataInStream& in) { in.readStringOrEmpty(); }, le32(0x40000000) + "xyz"},
        {"wide string", [](IDataInStream& in) { in.readWString(); }, le32(0x3FFFFF00) + std::string(100, 'x')},
    };
    for (const Case& c : cases) {
        P<CMeteredInStream> source = makeObject<CMeteredInStream>(c.bytes);
        P<IDataInStream> in = createDataInStream(source.get());
        EXPECT_THROW(c.read(*in), CEndOfStreamError) << c.what;
        EXPECT_LE(source->largestAsk, 64 * 1024) << c.what;
    }
    // Lengths no string can have are refused before anything is read.
    P<CMeteredInStream> source = makeObject<CMeteredInStream>(le32(0xFFFFFFFF) + "abc");
    // A count of 0xFFFFFFFF is rejected as a stream error right after the 4 count bytes, so
    // position 4 shows no text was touched.
    EXPECT_THROW(createDataInStream(source.get())->readString(), CStreamError);
    EXPECT_EQ(source->at, 4u);
    // 0x80000000 wide units would need 2^32 bytes, which is also rejected before reading.
    EXPECT_THROW(dataOver(le32(0x80000000) + "abc")->readWString(), CStreamError);
}

TEST(DataStream, LongTextsReadBackWhole) {
    // Longer than the first step of a counted read, and not a multiple of it.
    std::string text(300001, 'a');
    // A repeating alphabet makes any piece placed at the wrong offset show up as a mismatch, and
    // the final 'z' in the wide text checks that the last unit arrives.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    std::u16string wide(200003, u'\u00E9');
    wide[200002] = u'z';
    std::string bytes = written([&](IDataOutStream& o) {
        o.writeString(String::fromUTF8(text));
        o.writeWString(String::fromU16(wide));
    });
    P<IDataInStream> in = createDataInStream(makeObject<CMeteredInStream>(bytes, 5000).get());
    EXPECT_EQ(in->readString().toUTF8(), text);
    EXPECT_EQ(in->readWString().toU16(), wide);
}

// A block serialises as its 32-bit length plus its bytes; through writeObject it also gets the 0
// flag in front and the four-byte trailer after it.
TEST(DataStream, MemoryBlocksSerialiseWithTheirLength) {
    P<IMemoryBlock> block = createMemoryBlock(3, "xyz");
    std::string bytes = written([&](IDataOutStream& o) { block->serialize(o); });
    EXPECT_EQ(bytes, le32(3) + "xyz");
    EXPECT_EQ(written([&](IDataOutStream& o) { o.writeObject(block.get()); }),
              std::string("\0", 1) + le32(3) + "xyz" + le32(123456));

    // A block that already holds more room reads exactly its record, not its capacity.
    struct Target {
        const char* what;
        P<IMemoryBlock> block;
    };
    // Capacity 100 but size 0, so reading must set the size from the record rather than fill the
    // capacity.
    P<IMemoryBlock> roomy = createMemoryBlock(100);
    roomy->setSize(0);
    const Target targets[] = {
        {"new block", createMemoryBlock(0)},
        {"roomy block", roomy},
        {"pooled block", createMemoryManager()->allocate(1000)},
    };
    // Each target must take exactly the 4-byte count plus "xyz", leaving "after" unread at
    // position 7.
    for (const Target& t : targets) {
        P<IDataInStream> in = dataOver(bytes + "after");
        EXPECT_TRUE(t.block->deserialize(*in)) << t.what;
        EXPECT_EQ(bytesOf(t.block.get()), "xyz") << t.what;
        EXPECT_EQ(in->position(), 7) << t.what;
    }

    // A count of 0x7FFFFFFF with five bytes behind it must fail at the end of the data while no
    // request to the source exceeds 1 MiB.
    P<CMeteredInStream> source = makeObject<CMeteredInStream>(le32(0x7FFFFFFF) + "short");
    P<IDataInStream> damaged = createDataInStream(source.get());
    EXPECT_THROW(createMemoryBlock(0)->deserialize(*damaged), CEndOfStreamError);
    EXPECT_LE(source->largestAsk, 1 << 20);
    // A count of 0xFFFFFFFF is refused as an invalid argument, not as a short read.
    EXPECT_THROW(createMemoryBlock(0)->deserialize(*dataOver(le32(0xFFFFFFFF))), CInvalidArgError);
}

TEST(DataStream, OffersMarkersAndSeeksOnlyWhereTheStreamHasThem) {
    // Over a plain string stream, the data stream offers none of the typed marker or seek
    // interfaces, but it still answers the generic IResetableStream and ISeekableStream ones,
    // whose methods throw.
    P<IDataInStream> plain = createDataInStream(createStringInStream(String("abcd")).get());
    EXPECT_EQ(interfaceCast<IResetableInStream>(plain), nullptr);
    EXPECT_EQ(interfaceCast<IResetableDataInStream>(plain), nullptr);
    EXPECT_EQ(interfaceCast<ISeekableInStream>(plain), nullptr);
    EXPECT_EQ(interfaceCast<ISeekableDataInStream>(plain), nullptr);
    IResetableStream* resetable = interfaceCast<IResetableStream>(plain);
    ASSERT_NE(resetable, nullptr);
    EXPECT_THROW(resetable->createMarker(), CMethodNotImplementedError);
    EXPECT_THROW(interfaceCast<ISeekableStream>(plain)->seek(0), CMethodNotImplementedError);

    P<IDataInStream> seekable = dataOver(le32(7) + le32(9));
    ISeekableDataInStream* in = interfaceCast<ISeekableDataInStream>(seekable);
    ASSERT_NE(in, nullptr);
    // The marker records offset 0; seekFromEnd(-4) lands on the second int, and reset followed by
    // seekRelative(4) reaches it again from the start.
    P<IStreamMarker> start = in->createMarker();
    EXPECT_EQ(in->readInt(), 7);
    in->seekFromEnd(-4);
    EXPECT_EQ(in->readInt(), 9);
    in->reset(start.get());
    in->seekRelative(4);
    EXPECT_EQ(in->readInt(), 9);

    P<IDataOutStream> unseekable = createDataOutStream(createStringOutStream().get());
    EXPECT_EQ(interfaceCast<IResetableOutStream>(unseekable), nullptr);
    EXPECT_EQ(interfaceCast<ISeekableDataOutStream>(unseekable), nullptr);
    EXPECT_THROW(interfaceCast<ISeekableStream>(unseekable)->seekFromEnd(0), CMethodNotImplementedError);

    P<CMemoryIOStream> bytes = createMemoryIOStream();
    P<IDataOutStream> out = createDataOutStream(bytes.get());
    out->writeInt(1);
    out->writeInt(2);
    // Seeking the writer back to 0 makes the next int replace the first one while the second
    // stays, giving 3 then 2.
    interfaceCast<ISeekableDataOutStream>(out)->seek(0);
    out->writeInt(3);
    EXPECT_EQ(bytesOf(bytes.get()), le32(3) + le32(2));
}
