// Test support for the plug-in layer's hair: a concrete CommonHair with the host operations a host hair class
// supplies, chunk streams over memory, and access to the storage for comparisons.
#pragma once

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Plugins/Hirsuvel/Private/CommonHair.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace PluginHairTestSupport
{

using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

// The concrete hair of the tests: guides kept in a shared pointer, the rest over the IHair operations.
class TestHair : public Zantiv::Plugins::Hirsuvel::CommonHair
{
public:
    using HairBase::SetVertexCount;

    TestHair() = default;

    // Gives a fresh TestHair from the default constructor, so none of this hair's data is copied.
    // Nothing here keeps the pointer.
    HairBaseSA* CreateNew() const override { return new TestHair(); }
    // Asks the array version for a single strand. When that call returns false the result is 0, so
    // it looks the same as a stored angle of zero.
    float GetPerStrandRotationAngle(int strandIndex) const override
    {
        float angle = 0.0f;
        return GetPerStrandRotationAngles(strandIndex, 1, &angle) ? angle : 0.0f;
    }
    // Writes one angle through the array setter and drops its result, so a caller has to read the
    // angle back to see whether it was stored.
    void SetPerStrandRotationAngle(int strandIndex, float angle) override
    {
        SetPerStrandRotationAngles(strandIndex, 1, &angle);
    }
    IHair__deprecated* GetGuidesDeprecated() override { return guides_.get(); }
    // Takes ownership of the raw pointer: the new shared pointer deletes it later, so it must not
    // already belong to another owner. An object that is not a HairBase turns into null in the
    // cast; guides_ is then empty and the object stays with the caller.
    void SetGuidesDeprecated(IHair__deprecated* guides) override
    {
        guides_ = std::shared_ptr<HairBase>(dynamic_cast<HairBase*>(guides));
    }
    // A failed query gives 0xFFFFFFFF rather than 0, so it can't be mistaken for a strand without
    // points.
    unsigned GetStrandPointCount(int strandIndex) const override
    {
        int count = 0;
        return GetStrandPointCounts(strandIndex, 1, &count) ? unsigned(count) : 0xFFFFFFFFu;
    }
    // Both calls in the body go to the one-argument overload of HairBase. The using declaration at
    // the top of the class keeps it visible, since this override would otherwise hide it.
    void SetVertexCount(int count, bool keepExisting) override
    {
        // Going through a count of zero first drops the old vertices, so that the second call
        // doesn't carry them over into the new count.
        if (!keepExisting)
        {
            SetVertexCount(0);
        }
        SetVertexCount(count);
    }
    Zantiv::Plugins::Hirsuvel::IGuides* GetGuidesInterface() override { return nullptr; }
    unsigned GetMappingChannelCount() const override { return unsigned(GetTextureCoordinateChannelCount()); }
    int GetVersion() const override { return 2410; }
    std::shared_ptr<HairBase> GetGuides() const override { return guides_; }
    // Shares the guide hair with the caller instead of copying it, so changes made through either
    // pointer show in both. Passing null removes the guides.
    void SetGuides(std::shared_ptr<HairBase> guides) override { guides_ = std::move(guides); }

    // Test access to the storage.
    std::vector<Vector3> Vertices() const { return {vertices_.Read().begin(), vertices_.Read().end()}; }
    // This and the other accessors that return a reference give a view of the hair's own storage.
    // Copy the contents first if a test needs to compare them with the state after a change.
    const Zantiv::Hirsuvel::UnsetVector<Zantiv::Hirsuvel::StrandTopology>& Topologies() const
    {
        return strandTopologies_.Read();
    }
    const Zantiv::Hirsuvel::UnsetVector<StrandTransform>& Transforms() const
    {
        return strandToObjectTransforms_.Read();
    }
    const Zantiv::Hirsuvel::UnsetVector<Zantiv::Hirsuvel::MeshSurfacePosition>& SurfacePositions() const
    {
        return surfaceDependencies_.Read();
    }
    const Zantiv::Hirsuvel::UnsetVector<unsigned>& GuideIndices() const { return guideDependency2Indices_.Read(); }
    const Zantiv::Hirsuvel::UnsetVector<Zantiv::Hirsuvel::GuideDependency2>& GuideEntries() const
    {
        return guideDependency2Guides_.Read();
    }
    const Zantiv::Hirsuvel::UnsetVector<float>& Angles() const { return perStrandRotationAngles_.Read(); }
    // Returns a copy, which keeps its values when the hair is changed afterwards.
    std::vector<unsigned> Ids() const
    {
        const Zantiv::Hirsuvel::UnsetVector<unsigned>& ids = strandIds_.Read();
        return std::vector<unsigned>(ids.begin(), ids.end());
    }
    const std::unordered_map<unsigned, int>& IdMap() const { return GetStrandIdMap(); }
    const std::vector<Zantiv::Hirsuvel::StrandChannelInformation>& StrandChannels() const
    {
        return perStrandDataDescriptions_;
    }
    const std::vector<Zantiv::Hirsuvel::StrandChannelInformation>& VertexChannels() const
    {
        return perVertexDataDescriptions_;
    }
    const std::vector<float>& StrandData() const { return perStrandData_.Read(); }
    const std::vector<float>& VertexData() const { return perVertexData_.Read(); }
    const std::vector<unsigned>& Selected() const { return selectedStrandIds_.Read(); }
    const std::vector<unsigned>& Hidden() const { return hiddenStrandIds_.Read(); }
    const std::vector<unsigned>& Frozen() const { return frozenStrandIds_.Read(); }
    const Zantiv::Hirsuvel::UnsetVector<int>& Groups() const { return strandGroups_.Read(); }
    const Zantiv::Hirsuvel::UnsetVector<float>& Widths() const { return vertexWidths_.Read(); }
    const std::vector<TextureCoordinatesChannel>& TextureChannels() const { return textureCoordinates_.Read(); }
    // The Holder accessors return the Shared wrapper itself, not the contents that Read() gives,
    // so a test can examine the wrapper as well as the values.
    const Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<Vector3>>& VertexHolder() const { return vertices_; }
    const Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<Zantiv::Hirsuvel::MeshSurfacePosition>>&
    SurfaceHolder() const
    {
        return surfaceDependencies_;
    }
    const Zantiv::Core::Shared<std::vector<unsigned>>& SelectedHolder() const { return selectedStrandIds_; }
    const Zantiv::Core::Shared<std::vector<unsigned>>& HiddenHolder() const { return hiddenStrandIds_; }
    const Zantiv::Core::Shared<std::vector<unsigned>>& FrozenHolder() const { return frozenStrandIds_; }
    const Zantiv::Core::Shared<Zantiv::Hirsuvel::UnsetVector<Zantiv::Hirsuvel::StrandTopology>>& TopologyHolder() const
    {
        return strandTopologies_;
    }
    // Writes straight into the channel description without a range check. The channel must already
    // exist, so call SetStrandChannelCount for that type first.
    void SetChannelTag(StrandDataType type, int channel, std::uint32_t tag)
    {
        Descriptions(type)[std::size_t(channel)].tag = tag;
    }

private:
    // Owns the guide hair together with any caller of GetGuides. GetGuidesDeprecated hands out the
    // bare pointer, which is valid only while some owner remains.
    std::shared_ptr<HairBase> guides_;
};

// A hair with every kind of data: three strands of 2, 3 and 4 points stored in object space, strand transforms,
// surface and guide dependencies, rotation angles, ids 100, 7 and 55, groups 1 to 3, widths, two per-strand
// channels and one per-vertex channel, a per-strand and a per-vertex texture channel, selections and the
// settings that are saved as flags.
template <class HairType>
void FillRichHair(HairType& hair)
{
    using namespace Zantiv::Hirsuvel;
    using StrandDataType = IHair::StrandDataType;
    hair.SetHasStrandToObjectTransforms(true);
    HairTestSupport::FillHair(hair,
                              {{Vector3(0, 0, 0), Vector3(0, 1, 0)},
                               {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 2, 0.5f)},
                               {Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(2, 2, 0), Vector3(2, 3, 1)}},
                              CoordinateSpace_Object);
    // Each matrix is the identity with two entries changed, so no two strands have the same one.
    // Strand 0 keeps the plain identity, and strand 2 gets 2 at (0, 3) and 1 at (2, 3).
    StrandTransform transforms[3];
    for (int s = 0; s < 3; ++s)
    {
        transforms[s] = StrandTransform::Identity();
        transforms[s](0, 3) = float(s);
        transforms[s](2, 3) = 0.5f * float(s);
    }
    hair.SetStrandToObjectTransforms(0, 3, transforms);
    hair.SetHasSurfaceDependency(true);
    // The fill has already made three strands. The count is set again after the dependency is
    // switched on and before its three entries are written; the guide dependency below follows the
    // same order.
    hair.SetStrandCount(3);
    // Strand 1 has the index -1 with a zero vector, while strand 2 uses index 0, so the data holds
    // both a negative index and a valid zero. The other two vectors each add up to 1.
    const MeshSurfacePosition positions[3] = {
        {4, Vector3(0.2f, 0.3f, 0.5f)}, {-1, Vector3(0, 0, 0)}, {0, Vector3(0.5f, 0.25f, 0.25f)}};
    hair.SetSurfaceDependencies(0, 3, positions);
    hair.SetHasGuideDependency(true);
    hair.SetStrandCount(3);
    // The strands use two, one and three guides. Unused places hold -1 with weight 0, and the
    // weights of each strand add up to 1.
    const GuideDependency guides[3] = {
        {{0, 1, -1}, {0.75f, 0.25f, 0}}, {{2, -1, -1}, {1, 0, 0}}, {{0, 1, 2}, {0.5f, 0.25f, 0.25f}}};
    hair.SetGuideDependencies(0, 3, guides);
    hair.SetUsingPerStrandRotationAngles(true);
    const float angles[3] = {0.1f, -0.2f, 3.0f};
    hair.SetPerStrandRotationAngles(0, 3, angles);
    hair.SetUsesStrandIds(true);
    // The ids are neither in ascending order nor equal to the strand indices, so code that
    // confuses an id with an index gives a visibly different result.
    const unsigned ids[3] = {100, 7, 55};
    hair.SetStrandIds(0, 3, ids);
    hair.SetHasStrandGroups(true);
    const int groups[3] = {1, 2, 3};
    hair.SetStrandGroups(0, 3, groups);
    hair.SetHasWidths(true);
    // One width per vertex, strand after strand: entries 0 to 1, 2 to 4 and 5 to 8. Each strand
    // starts at its index plus 1 and drops by 0.1 per point, so a shifted offset shows up.
    const float widths[9] = {1, 0.9f, 2, 1.9f, 1.8f, 3, 2.9f, 2.8f, 2.7f};
    hair.SetWidths(0, 9, widths);
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 2);
    const StrandChannelName strandNames[2] = {StrandChannelName::FromText(u"Density"),
                                              StrandChannelName::FromText(u"Curl")};
    hair.SetStrandChannelNames(StrandDataType::PerStrand, 0, 2, strandNames);
    // SetChannelTag is declared in TestHair, so the branch has to be discarded at compile time for
    // other hair types. Those are filled without the tag, which matters when comparing them with a
    // TestHair.
    if constexpr (std::is_same_v<HairType, TestHair>)
    {
        hair.SetChannelTag(StrandDataType::PerStrand, 1, 7);
    }
    const float density[3] = {0.5f, 0.25f, 1.0f};
    const float curl[3] = {3, 2, 1};
    hair.SetStrandChannelData(StrandDataType::PerStrand, 0, 0, 3, density);
    hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 3, curl);
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
    const StrandChannelName vertexName = StrandChannelName::FromText(u"Weight");
    hair.SetStrandChannelNames(StrandDataType::PerVertex, 0, 1, &vertexName);
    const float weights[9] = {0, 1, 0, 0.5f, 1, 0, 0.25f, 0.5f, 1};
    hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 9, weights);
    // Channel 0 takes three values, one per strand, and channel 1 takes nine, one per vertex, so
    // the two storage kinds sit side by side.
    hair.SetTextureCoordinateChannelCount(2);
    const Vector3 strandUvs[3] = {Vector3(0.1f, 0.2f, 0), Vector3(0.3f, 0.4f, 0), Vector3(0.5f, 0.6f, 0)};
    hair.SetTextureCoordinates(0, 0, 3, strandUvs, StrandDataType::PerStrand);
    std::vector<Vector3> vertexUvs;
    for (int v = 0; v < 9; ++v)
    {
        // All three components depend on the vertex index, so each vertex gets its own value:
        // vertex 4 gets about (0.4, 0.6, 0.2).
        vertexUvs.push_back(Vector3(0.1f * float(v), 1.0f - 0.1f * float(v), 0.05f * float(v)));
    }
    hair.SetTextureCoordinates(1, 0, 9, vertexUvs.data(), StrandDataType::PerVertex);
    // These lists hold strand ids, not indices, and match the ids set above: 100 is strand 0, 7 is
    // strand 1 and 55 is strand 2. Strand 1 is both hidden and frozen, and the frozen list is
    // deliberately not in ascending order.
    const unsigned selected[1] = {100};
    const unsigned hidden[1] = {7};
    const unsigned frozen[2] = {55, 7};
    hair.SetSelectedStrandIds(selected, 1);
    hair.SetHiddenStrandIds(hidden, 1);
    hair.SetFrozenStrandIds(frozen, 2);
    hair.SetUsesTopologyOrientation(true);
    hair.SetUsesVertexLookupTable(true);
    hair.SetGlobalStrandPointCount(4);
    // These are assigned directly as fields, so any HairType used here must have them accessible
    // under these names.
    hair.rootOffsetChannel_ = 3;
    hair.rootOffsetInvert_ = true;
    hair.rootOffsetScale_ = 0.25f;
}

// Chunks written by hand: each entry is one chunk at the top level.
struct RawChunk
{
    std::uint16_t id;
    // The content only, without the chunk header. It is binary data and may contain zero bytes.
    std::string payload;
};

// The bytes of a chunk stream holding the given chunks at its top level.
inline std::string MakeChunkBytes(const std::vector<RawChunk>& chunks)
{
    Zantiv::MemoryOutputStream bytes;
    const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(bytes);
    for (const RawChunk& raw : chunks)
    {
        // The pointer lives for one pass of the loop, so no chunk from an earlier pass is still
        // held when the next one begins.
        const std::shared_ptr<Zantiv::IOutputChunk> chunk = stream->BeginChunk(raw.id);
        EXPECT_TRUE(chunk != nullptr);
        // EXPECT_TRUE records a failure but carries on, hence the second null test. An empty
        // payload skips Write, leaving a chunk that was begun without content.
        if (chunk != nullptr && !raw.payload.empty())
        {
            EXPECT_TRUE(chunk->Write(raw.payload.data(), int(raw.payload.size())));
        }
    }
    return bytes.GetData();
}

// The top-level chunks of a chunk stream's bytes (ids and payloads).
inline std::vector<RawChunk> SplitChunkBytes(const std::string& data)
{
    std::vector<RawChunk> chunks;
    std::size_t position = 0;
    // A chunk is a 2-byte id, a 4-byte payload size and the payload. With a size of 3 it takes 9
    // bytes, so the next one starts at offset 9. Fewer than 6 bytes left at the end are ignored.
    while (position + 6 <= data.size())
    {
        RawChunk chunk;
        std::memcpy(&chunk.id, data.data() + position, 2);
        std::int32_t size = 0;
        std::memcpy(&size, data.data() + position + 2, 4);
        // If the size reaches past the end of the data, substr returns just the bytes that are
        // there, and the advanced position then ends the loop.
        chunk.payload = data.substr(position + 6, std::size_t(size));
        position += 6 + std::size_t(size);
        chunks.push_back(chunk);
    }
    return chunks;
}

// Bytes of plain values, little-endian as in memory.
template <class T>
std::string Bytes(const T& value)
{
    // Copies the object's memory as it is, so T should be a plain type without pointers or
    // padding. A 32-bit 1 becomes the bytes 1, 0, 0, 0.
    return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Puts a 32-bit element count before the raw elements: two floats give 4 + 8 = 12 bytes, and an
// empty vector gives just the four count bytes.
template <class T>
std::string CountedArray(const std::vector<T>& values)
{
    std::string bytes = Bytes(std::uint32_t(values.size()));
    if (!values.empty())
    {
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    return bytes;
}

// Saves the hair into bytes; the result of Save is expected to be true.
inline std::string SaveHair(const Zantiv::Plugins::Hirsuvel::HairBase& hair)
{
    Zantiv::MemoryOutputStream bytes;
    const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(bytes);
    // A failed save marks the test as failed but doesn't stop it; whatever was written so far is
    // still returned.
    EXPECT_TRUE(hair.Save(*stream));
    return bytes.GetData();
}

// Loads the hair from bytes; returns the result of Load.
inline bool LoadHair(Zantiv::Plugins::Hirsuvel::HairBase& hair, const std::string& data)
{
    Zantiv::MemoryInputStream bytes(data);
    const std::shared_ptr<Zantiv::IChunkInputStream> stream =
        Zantiv::CreateChunkInputStream(bytes, std::int32_t(data.size()));
    // The result is passed on without an expectation, so tests can also feed in data that should
    // be rejected. The streams end with this call, while the hair belongs to the caller.
    return hair.Load(*stream);
}

} // namespace PluginHairTestSupport
