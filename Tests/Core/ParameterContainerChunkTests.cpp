/*
 * Writes array parameters to chunk streams, reads them back, and feeds the loader hand-built bytes
 * that are damaged or foreign. A chunk is a 2-byte id, a 4-byte payload size and the payload; for
 * an array parameter the id is its index and the payload is a 4-byte element count followed by the
 * values. The save and load helpers wrap everything in one parent chunk, while the byte builders
 * compose the same layout by hand so that sizes and counts can be made to lie. Bad data has to
 * come back as a false result, whereas asking to save a parameter of the wrong kind throws.
 */
#include "Core/ParameterContainer.h"

#include "CoreTestSupport.h"
#include "LogCapture.h"
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/StlStream.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace Zantiv::Core
{
namespace ParameterContainerChunkTests
{

namespace
{

using namespace Tests;

// Default include set of SaveArrays. It keeps scalars out of the save, since Save throws
// std::logic_error when a selected parameter is not an array.
const ParameterIndexSet ArrayParameters{TestParameter_Indices, TestParameter_Curve, TestParameter_Points};

/// Saves the container's array parameters inside chunk 1 and returns the bytes.
std::string SaveArrays(const ParameterContainer& container, const ParameterIndexSet* include = &ArrayParameters,
                       const ParameterIndexSet* exclude = nullptr)
{
    // The three objects are layered, each writing into the one before, so they are declared from
    // the inside out and destroyed in the opposite order.
    std::stringstream bytes;
    StlOutputStream byteStream(bytes);
    const std::shared_ptr<IChunkOutputStream> stream = CreateChunkOutputStream(byteStream);
    {
        // The inner scope releases the parent chunk before the error check and before the bytes
        // are copied out. The parent's size field depends on the children, so it can't be known
        // until they have been written.
        const std::shared_ptr<IOutputChunk> parent = stream->BeginChunk(1);
        EXPECT_TRUE(ParameterContainer::Save(container, GetTestOperatorDefinition(), *stream, include, exclude));
    }
    EXPECT_FALSE(stream->HasError());
    return bytes.str();
}

/// Loads the children of the first chunk of bytes into container.
bool LoadArrays(IParameterContainer& container, const std::string& bytes, const ParameterIndexSet* include = nullptr,
                const ParameterIndexSet* exclude = nullptr)
{
    std::istringstream input(bytes);
    StlInputStream byteStream(input);
    // The total length gives the chunk stream an outer bound. A length of 0 means that none is
    // known, which is how the last test calls it.
    const std::shared_ptr<IChunkInputStream> stream =
        CreateChunkInputStream(byteStream, static_cast<std::int32_t>(bytes.size()));
    // Kept alive during Load, so that Load finds the children at the current level and not the
    // parent itself.
    const std::shared_ptr<IInputChunk> parent = stream->BeginChunk();
    EXPECT_NE(parent, nullptr);
    // EXPECT_NE records a failure but carries on, and ASSERT_NE can't be used in a function that
    // returns a value, so the null case has to leave by hand.
    if (!parent)
    {
        return false;
    }
    return ParameterContainer::Load(container, GetTestOperatorDefinition(), *stream, include, exclude);
}

/// A parent chunk 1 holding the given payload.
std::string Parent(const std::string& payload)
{
    // The explicit length of 2 keeps the zero byte, which would otherwise end the literal after
    // one character.
    std::string bytes("\x01\x00", 2);
    const std::uint32_t size = static_cast<std::uint32_t>(payload.size());
    // Copied in the byte order of the host, which matches the expected layout on little-endian
    // machines: a payload of 10 bytes gives 0A 00 00 00.
    bytes.append(reinterpret_cast<const char*>(&size), 4);
    return bytes + payload;
}

/// A parent chunk 1 holding the given raw child chunks.
std::string Chunks(std::initializer_list<std::pair<std::uint16_t, std::string>> children)
{
    // Each child gets its own 6-byte header, and its size field counts only what follows that
    // header. One child with 12 bytes of data makes an 18-byte payload here and 24 bytes once
    // Parent has added its header.
    std::string payload;
    for (const auto& child : children)
    {
        const std::uint16_t id = child.first;
        const std::uint32_t size = static_cast<std::uint32_t>(child.second.size());
        payload.append(reinterpret_cast<const char*>(&id), 2);
        payload.append(reinterpret_cast<const char*>(&size), 4);
        payload += child.second;
    }
    return Parent(payload);
}

// Joins the memory images of the values. Callers name T explicitly because it decides the width:
// Raw<std::uint16_t>({9}) gives 2 bytes, a plain int would give sizeof(int).
template <typename T>
std::string Raw(std::initializer_list<T> values)
{
    std::string bytes;
    for (const T& value : values)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    return bytes;
}

TEST(ParameterContainerChunks, ArrayParametersRoundTrip)
{
    ParameterContainer source(GetTestOperatorDefinition());
    const std::vector<std::int32_t> indices{1, -2, 300000};
    const std::vector<float> curve{0.5f, 1.5f, -1e-7f};
    const std::vector<Vector3> points{Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f)};
    source.SetIntArray(TestParameter_Indices, MakeSpan(indices));
    source.SetFloatArray(TestParameter_Curve, MakeSpan(curve));
    source.SetVector3Array(TestParameter_Points, MakeSpan(points));
    const std::string bytes = SaveArrays(source);
    // Parent header, then per parameter a header, the count and 4 or 12 bytes per element.
    EXPECT_EQ(bytes.size(), 6u + (6 + 4 + 12) + (6 + 4 + 12) + (6 + 4 + 24));

    HostContainer target;
    ASSERT_TRUE(LoadArrays(target, bytes));
    std::vector<std::int32_t> readIndices;
    std::vector<float> readCurve;
    std::vector<Vector3> readPoints;
    target.GetIntArray(TestParameter_Indices, readIndices);
    target.GetFloatArray(TestParameter_Curve, readCurve);
    target.GetVector3Array(TestParameter_Points, readPoints);
    EXPECT_EQ(readIndices, indices);
    EXPECT_EQ(readCurve, curve);
    EXPECT_EQ(readPoints, points);

    // Include and exclude sets select on both sides.
    HostContainer partial;
    // Passed as the exclude set with a null include set, so everything except the curve is loaded.
    const ParameterIndexSet curveOnly{TestParameter_Curve};
    ASSERT_TRUE(LoadArrays(partial, bytes, nullptr, &curveOnly));
    partial.GetFloatArray(TestParameter_Curve, readCurve);
    partial.GetIntArray(TestParameter_Indices, readIndices);
    EXPECT_TRUE(readCurve.empty());
    EXPECT_EQ(readIndices, indices);

    CountingContainer untouched;
    // An empty include set selects nothing, unlike a null pointer, which sets no restriction. Load
    // still succeeds, and no setter may have notified.
    const ParameterIndexSet none;
    ASSERT_TRUE(LoadArrays(untouched, bytes, &none));
    for (const int changes : untouched.changes)
    {
        EXPECT_EQ(changes, 0);
    }
}

TEST(ParameterContainerChunks, AnEmptyArrayIsItsCountAlone)
{
    ParameterContainer source(GetTestOperatorDefinition());
    const ParameterIndexSet curveOnly{TestParameter_Curve};
    const std::string bytes = SaveArrays(source, &curveOnly);
    // The parent size 0x0A is the child's 6-byte header plus its 4-byte count, and the child size
    // 4 is the count alone. The length 16 is spelled out because the literal is full of zero
    // bytes.
    EXPECT_EQ(bytes, std::string("\x01\x00\x0A\x00\x00\x00"
                                 "\x08\x00\x04\x00\x00\x00"
                                 "\x00\x00\x00\x00",
                                 16));
    CountingContainer target;
    const std::vector<float> curve{1.0f};
    // Starts the target with one element, so the empty chunk has something to replace. This call
    // notifies once and loading notifies again, hence the 2 below.
    target.SetFloatArray(TestParameter_Curve, MakeSpan(curve));
    ASSERT_TRUE(LoadArrays(target, bytes));
    EXPECT_EQ(target.GetFloatArraySpan(TestParameter_Curve).size(), 0);
    EXPECT_EQ(target.changes[TestParameter_Curve], 2);
}

TEST(ParameterContainerChunks, SavingANonArrayParameterIsAProgrammingError)
{
    ParameterContainer source(GetTestOperatorDefinition());
    std::stringstream bytes;
    StlOutputStream byteStream(bytes);
    const std::shared_ptr<IChunkOutputStream> stream = CreateChunkOutputStream(byteStream);
    // Mixes a valid array with a scalar: one wrong member is enough to make Save throw instead of
    // returning false.
    const ParameterIndexSet withScalar{TestParameter_Curve, TestParameter_Count};
    EXPECT_THROW(ParameterContainer::Save(source, GetTestOperatorDefinition(), *stream, &withScalar, nullptr),
                 std::logic_error);
}

/// A stream buffer that accepts only a few bytes.
class ShortBuffer : public std::stringbuf
{
public:
    explicit ShortBuffer(std::streamsize capacity)
        : capacity_(capacity)
    {
    }

protected:
    // Takes what still fits and returns that number. With 64 bytes allowed and 60 written, a write
    // of 10 stores 4 and returns 4; std::ostream::write treats such a short result as an error and
    // sets badbit.
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        const std::streamsize room = std::max<std::streamsize>(0, capacity_ - written_);
        const std::streamsize taken = std::stringbuf::xsputn(data, std::min(count, room));
        written_ += taken;
        return taken;
    }

private:
    std::streamsize capacity_;
    // Running total of accepted bytes, not a position: seeking back and overwriting uses up
    // capacity as well.
    std::streamsize written_ = 0;
};

TEST(ParameterContainerChunks, SaveReportsAFailedWrite)
{
    ParameterContainer source(GetTestOperatorDefinition());
    const std::vector<float> curve(100, 1.0f);
    source.SetFloatArray(TestParameter_Curve, MakeSpan(curve));
    // The curve alone needs 6 + 4 + 400 bytes, so the write breaks off among its values, after
    // headers have already gone through.
    ShortBuffer buffer(64);
    std::iostream bytes(&buffer);
    StlOutputStream byteStream(bytes);
    const std::shared_ptr<IChunkOutputStream> stream = CreateChunkOutputStream(byteStream);
    EXPECT_FALSE(ParameterContainer::Save(source, GetTestOperatorDefinition(), *stream, &ArrayParameters, nullptr));
}

TEST(ParameterContainerChunks, DamagedOrForeignChunksAreRefusedOrSkipped)
{
    // A well-formed curve payload of 12 bytes. Its two elements are what a curveSize of 2 refers
    // to in the cases below.
    const std::string goodCurve = Raw<std::uint32_t>({2}) + Raw<float>({0.25f, 0.5f});
    struct Case
    {
        const char* what;
        std::string bytes;
        bool loads;
        std::size_t curveSize; // after loading
        const char* log;       // part of a logged message, or null
    };
    // Chunks are applied one at a time with no rollback, so a good curve ahead of a bad chunk
    // stays at 2 elements although the load fails. The count of 1000 would need 4000 bytes where 8
    // remain. In the last case substr(6) strips the parent header that Chunks added, leaving the
    // 18-byte curve chunk; behind it comes a header claiming 100 bytes with only 4 present, and
    // Parent wraps the result with a correct size of 28.
    const Case cases[] = {
        {"an id beyond the parameters is skipped", Chunks({{200, Raw<std::uint32_t>({1}) + "xxxx"}, {8, goodCurve}}),
         true, 2, "Skipped parameter chunk 200"},
        {"a count beyond the chunk", Chunks({{8, Raw<std::uint32_t>({1000}) + Raw<float>({1.0f, 2.0f})}}), false, 0,
         "declares 1000 elements but holds 8 bytes"},
        {"a huge count", Chunks({{9, Raw<std::uint32_t>({0xFFFFFFFFu})}}), false, 0, "declares 4294967295 elements"},
        {"a count cut short", Chunks({{8, std::string("\x02\x00", 2)}}), false, 0, nullptr},
        {"a chunk of a scalar parameter", Chunks({{TestParameter_Count, Raw<std::uint32_t>({0})}}), false, 0,
         "not an array parameter"},
        {"a bool array is not a chunk parameter", Chunks({{TestParameter_Flags, Raw<std::uint32_t>({0})}}), false, 0,
         "not an array parameter"},
        {"values applied before a failure stay", Chunks({{8, goodCurve}, {7, Raw<std::uint32_t>({5})}}), false, 2,
         nullptr},
        {"a chunk running past its parent ends the level with an error",
         Parent(Chunks({{8, goodCurve}}).substr(6) + Raw<std::uint16_t>({9}) + Raw<std::uint32_t>({100}) + "abcd"),
         false, 2, "running past the end of its parent chunk"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Created anew for each case and before the load, so the search below looks at this case's
        // own capture.
        const LogCapture log;
        HostContainer target;
        // Starts at the wrong answer, so that a load which throws before assigning also fails the
        // comparison.
        bool loaded = !c.loads;
        EXPECT_NO_THROW(loaded = LoadArrays(target, c.bytes));
        EXPECT_EQ(loaded, c.loads);
        std::vector<float> curve;
        target.GetFloatArray(TestParameter_Curve, curve);
        EXPECT_EQ(curve.size(), c.curveSize);
        if (c.log != nullptr)
        {
            bool found = false;
            for (const std::string& message : log.Messages())
            {
                found = found || message.find(c.log) != std::string::npos;
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST(ParameterContainerChunks, ACountIsCheckedAgainstTheDataWithoutALength)
{
    // 26 bytes announcing an int array of almost 2 GiB, read by a chunk stream that was given no length.
    std::string bytes("\x07\x00", 2);
    const std::uint32_t size = 0x7FFFFFF0u;
    bytes.append(reinterpret_cast<const char*>(&size), 4);
    // The count is (0x7FFFFFF0 - 4) / 4 = 536870907, which agrees exactly with the declared chunk
    // size. Comparing the two therefore finds nothing wrong; only the 16 bytes of values really
    // present expose the lie.
    bytes += Raw<std::uint32_t>({(size - 4) / 4}) + Raw<std::int32_t>({1, 2, 3, 4});
    ASSERT_EQ(bytes.size(), 26u);

    const LogCapture log;
    MemoryInputStream byteStream(bytes);
    const std::shared_ptr<IChunkInputStream> stream = CreateChunkInputStream(byteStream, 0);
    HostContainer target;
    // Set up after the input and streams, so it covers the load. The limit is 64 MiB, far below
    // the announced array.
    const Testing::LargeAllocationGuard guard(64 << 20);
    bool loaded = true;
    EXPECT_NO_THROW(loaded = ParameterContainer::Load(target, GetTestOperatorDefinition(), *stream, nullptr, nullptr));
    // Zero refusals means the loader never even asked for the huge block; surviving a failed
    // allocation would not be enough.
    EXPECT_EQ(guard.RefusedCount(), 0u) << guard.LargestRefused() << " bytes asked for";
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(stream->HasError());
    std::vector<std::int32_t> indices;
    target.GetIntArray(TestParameter_Indices, indices);
    EXPECT_TRUE(indices.empty());
}

} // namespace

} // namespace ParameterContainerChunkTests
} // namespace Zantiv::Core
