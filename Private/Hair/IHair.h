// IHair: the one interface through which generators, operators, nodes, commands, scripts and renderer bridges read
// and write hair. A hair is a set of strands, each a polyline of vertices with per-strand attributes.
//
// Renderer bridges are built separately and call these operations by position, so the order, argument lists and
// result types below are a fixed calling interface. IHair has no data and no virtual destructor: objects are made
// and destroyed through their implementation classes.
#pragma once

#include "Geometry/Native/Box.h"
#include "NativeTools/SharedInterface.h"
#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <string_view>

namespace Zantiv
{
namespace Hirsuvel
{

// Record of GetStrandData kind 2: the guide entries of a strand range.
struct GuideDependencyEntriesOutput
{
    int* offsets;            // one per strand of the range, rebased so that the first is 0
    unsigned capacity;       // number of pairs the pair buffer holds
    GuideDependency2* pairs; // receives the pairs of the range
};

// Record of SetStrandData kind 3: the guide entries of a strand range.
struct GuideDependencyEntriesInput
{
    const unsigned* offsets;       // one per strand of the range; the first is 0, non-decreasing
    int pairCount;                 // number of pairs
    const GuideDependency2* pairs; // the pairs of the range, strand after strand
};

static_assert(sizeof(GuideDependencyEntriesOutput) == 24 && sizeof(GuideDependencyEntriesInput) == 24,
              "guide entry records are three 64-bit words");

// Conventions of every operation: counts and indices are 32-bit signed; a range is [first, first + count); unless
// an operation says otherwise, a range that does not fit answers false and changes nothing. Arrays are caller-owned
// contiguous buffers. Failed checks are reported to the assertion manager.
class ZANTIV_SHARED_INTERFACE IHair
{
public:
    // Selects per-strand or per-vertex channels and texture coordinates; any non-zero value counts as PerVertex
    // unless an operation says otherwise.
    enum class StrandDataType : int
    {
        PerStrand = 0,
        PerVertex = 1,
    };

    // Kinds of GetStrandData and SetStrandData.
    enum StrandDataKind : int
    {
        StrandDataKind_GuideEntryCount = 1, // get: int, number of guide entries of the range
        StrandDataKind_GuideEntries = 2,    // get: GuideDependencyEntriesOutput
        StrandDataKind_SetGuideEntries = 3, // set: GuideDependencyEntriesInput
        StrandDataKind_RootPositions = 4,   // get: Vector3 per strand, the object-space root point
    };

    // Slot 0. Copies groups of state from another hair of the same implementation, sharing arrays copy-on-write.
    // A source of another implementation raises std::bad_cast.
    virtual void CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                          bool copyTextureCoordinates, bool copyChannels) = 0;
    // Slots 1 to 4: strand and vertex counts. Setting a count resizes every array of that kind in use.
    virtual int GetStrandCount() const = 0;
    virtual void SetStrandCount(int count) = 0;
    virtual int GetVertexCount() const = 0;
    virtual void SetVertexCount(int count) = 0;
    // Slots 5 and 6: a vertex range, converted from or into the stored space (see CoordinateSpace).
    virtual bool GetVertices(int first, int count, Vector3* out, int space) const = 0;
    virtual bool SetVertices(int first, int count, const Vector3* values, int space) = 0;
    // Slot 7: strand index of each vertex of a range.
    virtual bool GetVertexStrandIndices(int firstVertex, int count, int* out) const = 0;
    // Slot 8: builds the vertex-to-strand table when it is stale; true when it is usable.
    virtual bool ValidateVertexStrandIndices() = 0;
    // Slots 9 and 10: point counts and first vertex indices of a strand range.
    virtual bool GetStrandPointCounts(int firstStrand, int count, int* out) const = 0;
    virtual bool GetStrandFirstVertexIndices(int firstStrand, int count, int* out) const = 0;
    // Slots 11 and 12: points of one strand in a given space.
    virtual bool GetStrandPoints(int strand, int firstPoint, int count, Vector3* out, int space) const = 0;
    virtual bool SetStrandPoints(int strand, int firstPoint, int count, const Vector3* values, int space) = 0;
    // Slots 13 to 18: strand ids (0xFFFFFFFF = none) and their id-to-index map.
    virtual bool HasStrandIds() const = 0;
    virtual void SetUsesStrandIds(bool on) = 0;
    virtual bool GetStrandIds(int first, int count, unsigned* out) const = 0;
    virtual bool SetStrandIds(int first, int count, const unsigned* ids) = 0;
    virtual bool GetStrandIndices(const unsigned* ids, int count, int* out) const = 0;
    virtual bool IsStrandIdMappingValid() const = 0;
    // Slots 19 to 22: surface dependency on the distribution mesh.
    virtual bool HasSurfaceDependency() const = 0;
    virtual void SetHasSurfaceDependency(bool on) = 0;
    virtual bool GetSurfaceDependencies(int first, int count, MeshSurfacePosition* out) const = 0;
    virtual bool SetSurfaceDependencies(int first, int count, const MeshSurfacePosition* positions) = 0;
    // Slot 23: bounding box of all vertices in object space (recomputed when stale).
    virtual Geometry::Box<3, float> GetBoundingBox() const = 0;
    // Slots 24 to 27: guide dependency.
    virtual bool HasGuideDependency() const = 0;
    virtual void SetHasGuideDependency(bool on) = 0;
    virtual bool GetGuideDependencies(int first, int count, GuideDependency* out) const = 0;
    virtual bool SetGuideDependencies(int first, int count, const GuideDependency* records) = 0;
    // Slots 28 to 33: strand topology, or a global point count shared by all strands.
    virtual bool UsesStrandTopology() const = 0;
    virtual void SetUsesStrandTopology(bool on) = 0;
    virtual bool GetStrandTopologies(int first, int count, StrandTopology* out) const = 0;
    virtual bool SetStrandTopologies(int first, int count, const StrandTopology* records) = 0;
    virtual int GetGlobalStrandPointCount() const = 0;
    virtual void SetGlobalStrandPointCount(int count) = 0;
    // Slots 34 to 38: strand-to-object transforms.
    virtual bool HasStrandToObjectTransforms() const = 0;
    virtual void SetHasStrandToObjectTransforms(bool on) = 0;
    virtual bool GetStrandToObjectTransforms(int first, int count, StrandTransform* out) const = 0;
    virtual bool SetStrandToObjectTransforms(int first, int count, const StrandTransform* transforms) = 0;
    virtual void ValidateStrandToObjectTransforms__deprecated() = 0;
    // Slots 39 to 42: per-strand rotation angles (radians).
    virtual bool IsUsingPerStrandRotationAngles() const = 0;
    virtual void SetUsingPerStrandRotationAngles(bool on) = 0;
    virtual bool GetPerStrandRotationAngles(int first, int count, float* out) const = 0;
    virtual bool SetPerStrandRotationAngles(int first, int count, const float* angles) = 0;
    // Slots 43 to 46: per-vertex widths.
    virtual bool HasWidths() const = 0;
    virtual void SetHasWidths(bool on) = 0;
    virtual bool GetWidths(int firstVertex, int count, float* out) const = 0;
    virtual bool SetWidths(int firstVertex, int count, const float* widths) = 0;
    // Slots 47 and 48: the stored coordinate space.
    virtual int GetCoordinateSpace() const = 0;
    virtual void SetCoordinateSpace(int space) = 0;
    // Slots 49 to 53: texture-coordinate channels.
    virtual int GetTextureCoordinateChannelCount() const = 0;
    virtual void SetTextureCoordinateChannelCount(int count) = 0;
    virtual StrandDataType GetTextureCoordinateChannelDataType(int channel) const = 0;
    virtual bool GetTextureCoordinates(int channel, int first, int count, Vector3* out, StrandDataType type) const = 0;
    virtual bool SetTextureCoordinates(int channel, int first, int count, const Vector3* values,
                                       StrandDataType type) = 0;
    // Slots 54 to 60: named data channels of floats, per strand or per vertex.
    virtual int GetStrandChannelCount(StrandDataType type) const = 0;
    virtual bool GetStrandChannelNames(StrandDataType type, int firstChannel, int count,
                                       StrandChannelName* out) const = 0;
    virtual bool GetStrandChannelData(StrandDataType type, int channel, int firstElement, int count,
                                      float* out) const = 0;
    virtual void SetStrandChannelCount(StrandDataType type, int count) = 0;
    virtual bool SetStrandChannelData(StrandDataType type, int channel, int firstElement, int count,
                                      const float* values) = 0;
    virtual bool SetStrandChannelNames(StrandDataType type, int firstChannel, int count,
                                       const StrandChannelName* names) = 0;
    virtual bool DeleteStrandChannels(StrandDataType type, const int* channelIndices, int count) = 0;
    // Slots 61 to 69: selected, hidden and frozen strand ids.
    virtual int GetSelectedStrandCount() const = 0;
    virtual bool GetSelectedStrandIds(int first, int count, unsigned* out) const = 0;
    virtual bool SetSelectedStrandIds(const unsigned* ids, int count) = 0;
    virtual int GetHiddenStrandCount() const = 0;
    virtual bool GetHiddenStrandIds(int first, int count, unsigned* out) const = 0;
    virtual bool SetHiddenStrandIds(const unsigned* ids, int count) = 0;
    virtual int GetFrozenStrandCount() const = 0;
    virtual bool GetFrozenStrandIds(int first, int count, unsigned* out) const = 0;
    virtual bool SetFrozenStrandIds(const unsigned* ids, int count) = 0;
    // Slot 70: marks the strand transforms and the bounding box stale; operators call it after moving strands.
    virtual void InvalidateCaches() = 0;
    // Slot 71: hash of strand ids and topology.
    virtual std::uint64_t ComputeTopologyHash() const = 0;
    // Slots 72 to 74.
    virtual bool GetReservedFlag() const = 0;
    virtual bool UsesFixedFrameUpVector(bool ignore) const = 0;
    virtual void ReservedOperation() = 0;
    // Slots 75 and 76: generic access by kind (StrandDataKind); other kinds answer false.
    virtual bool GetStrandData(int kind, int firstStrand, int count, void* data) const = 0;
    virtual bool SetStrandData(int kind, int firstStrand, int count, const void* data) = 0;
    // Slots 77 to 80: strand groups.
    virtual bool HasStrandGroups() const = 0;
    virtual void SetHasStrandGroups(bool on) = 0;
    virtual bool GetStrandGroups(int first, int count, int* out) const = 0;
    virtual bool SetStrandGroups(int first, int count, const int* groups) = 0;
    // Slot 81: deletes strands with all their data; the values are strand ids when ids are on, else indices.
    virtual bool DeleteStrands(const unsigned* values, int count) = 0;

    // Not part of the table: the strand ids of a range, or first, first + 1, ... when the hair has no ids.
    // Returns false when the range does not fit the hair's ids (the output is then left unchanged).
    static bool GetStrandIds(const IHair& hair, int first, int count, unsigned* out);

protected:
    IHair() = default;
    IHair(const IHair&) = default;
    IHair& operator=(const IHair&) = default;
    ~IHair() = default;
};

// Index of the first data channel of the type whose name equals the text exactly (case and length), or -1.
int GetChannelIndex(const IHair& hair, IHair::StrandDataType type, std::u16string_view name);
int GetChannelIndex(const IHair& hair, IHair::StrandDataType type, std::wstring_view name);

// Gives the target as many data channels of the type as the source has, under the source's names (left empty when
// the source cannot give them); their values are not copied. Returns the channel count.
int CopyChannelLayout(const IHair& source, IHair& target, IHair::StrandDataType type);

// One strand's strand-to-object transform; the identity when the hair has none, the strand is outside the hair, or
// the read fails or throws.
StrandTransform GetStrandToObjectTransform(const IHair& hair, int strand);

} // namespace Hirsuvel
} // namespace Zantiv
