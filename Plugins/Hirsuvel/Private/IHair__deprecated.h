// IHair__deprecated: the hair interface that older callers (renderer bridges, commands, the polyline exchange and
// the guide code) still use beside IHair. Every hair object of the plug-in implements it through HairBase.
//
// The operations keep their historical order, one table slot each (noted at every group), because renderer
// bridges built separately call them by position; points, matrices and bounding boxes are the host's value types.
// The interface has no destructor: objects are destroyed through their concrete class.
#pragma once

#include "NativeTools/SharedInterface.h"
#include "Plugins/Hirsuvel/Private/SurfaceDependency.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MBoundingBox.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>

namespace Zantiv
{
namespace Hirsuvel
{
class IPolygonMeshSA;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

class IGuides;

// The distribution mesh slot of a hair: a mesh view that the hair does not own (null = no mesh).
using DistributionMeshSlot = Zantiv::Hirsuvel::IPolygonMeshSA*;

class ZANTIV_SHARED_INTERFACE IHair__deprecated
{
public:
    // Slot 0. Copies groups of state from another hair through IHair::CopyFrom (texture coordinates not copied). A
    // source of another class raises std::bad_cast.
    virtual void CopyFrom(const IHair__deprecated& other, bool copyVertices, bool copyTopology, bool copySelection,
                          bool copyChannels) = 0;
    // Slots 1 to 10.
    // A new hair of the same concrete class holding a copy of the chosen groups; the caller owns it and destroys
    // it through its concrete class.
    virtual IHair__deprecated* Clone(bool copyVertices, bool copyTopology, bool copySelection,
                                     bool copyChannels) const = 0;
    // Empties every array; flags, settings and channel descriptions stay.
    virtual void Clear() = 0;
    virtual int GetStrandCount() const = 0;
    virtual void SetStrandCount(int count) = 0;
    virtual void SetUsesStrandTopology(bool on) = 0;
    virtual bool UsesStrandTopology() const = 0;
    // The strand's topology record; an index outside the topologies is reported and raised as std::out_of_range.
    virtual const Zantiv::Hirsuvel::StrandTopology& GetStrandTopology(int strandIndex) const = 0;
    // An index outside the topologies is reported and changes nothing.
    virtual void SetStrandTopology(int strandIndex, const Zantiv::Hirsuvel::StrandTopology& topology) = 0;
    virtual void SetUsesPerStrandTransformations(bool on) = 0;
    virtual bool UsesPerStrandTransformations() const = 0;
    // Slots 11 to 13: strand-to-object transforms as host matrices (row vectors, translation in row 3). A strand
    // outside the hair is reported and gives the identity; without strand transforms every strand has the identity.
    virtual MMatrix GetStrandTransform(int strandIndex) const = 0;
    // A strand outside the hair, or a hair without strand transforms, is reported and changes nothing.
    virtual void SetStrandTransform(int strandIndex, const MMatrix& transform) = 0;
    // Stores count matrices from firstStrand on. A null array, a range outside the hair or a hair without strand
    // transforms is reported and changes nothing.
    virtual void SetStrandTransforms(const MMatrix* transforms, int count, int firstStrand) = 0;
    // Slot 14. Not supported: reported and raised as std::logic_error "Assert failed".
    virtual void UpdateStrandTransformationsFromDistributionMesh__deprecated() = 0;
    // Slots 15 to 40.
    virtual bool IsUsingPerStrandRotationAngles() const = 0;
    virtual void SetUsingPerStrandRotationAngles(bool on) = 0;
    // The strand's rotation angle; 0 when it cannot be read.
    virtual float GetPerStrandRotationAngle(int strandIndex) const = 0;
    virtual void SetPerStrandRotationAngle(int strandIndex, float angle) = 0;
    virtual void SetKeepsSurfaceDependency(bool on) = 0;
    virtual bool KeepsSurfaceDependency() const = 0;
    // The strand's surface dependency in a per-thread record that the next call on the thread overwrites; an index
    // outside the dependencies is reported and raised as std::out_of_range.
    virtual const SurfaceDependency* GetSurfaceDependency__deprecated(int strandIndex) const = 0;
    // An index outside the dependencies is reported and changes nothing.
    virtual void SetSurfaceDependency__deprecated(int strandIndex, const SurfaceDependency& dependency) = 0;
    // Stores count records from destinationStartIndex on; see CommonHair for the refusals.
    virtual void SetSurfaceDependencies(const SurfaceDependency* source, int count, int destinationStartIndex) = 0;
    virtual DistributionMeshSlot& GetDistributionMesh() = 0;
    // Copies the pointer; the hair does not take ownership.
    virtual void SetDistributionMesh(const DistributionMeshSlot& mesh) = 0;
    virtual void SetKeepsGuideDependency(bool on) = 0;
    virtual bool KeepsGuideDependency() const = 0;
    // The strand's guide-dependency record kept by the hair; an index outside the strands' guide lists is reported
    // and raised as std::out_of_range.
    virtual const Zantiv::Hirsuvel::GuideDependency* GetGuideDependency__deprecated(int strandIndex) = 0;
    // An index outside the strands' guide lists is reported and changes nothing.
    virtual void SetGuideDependency__deprecated(int strandIndex,
                                                const Zantiv::Hirsuvel::GuideDependency& dependency) = 0;
    // Reported as deprecated; the guides hair or null.
    virtual IHair__deprecated* GetGuidesDeprecated() = 0;
    // Reported as deprecated; the hair takes shared ownership of the given hair (null: no guides).
    virtual void SetGuidesDeprecated(IHair__deprecated* guides) = 0;
    virtual void SetUsesTopologyOrientation(bool on) = 0;
    virtual bool UsesTopologyOrientation() const = 0;
    virtual void SetUsesGlobalPerStrandPointCount(bool on) = 0;
    virtual bool UsesGlobalPerStrandPointCount() const = 0;
    virtual void SetGlobalStrandPointCount(int count) = 0;
    // The global point count as unsigned (the IHair form is the const int overload).
    virtual unsigned GetGlobalStrandPointCount() = 0;
    // The strand's point count; 0xFFFFFFFF when it cannot be read.
    virtual unsigned GetStrandPointCount(int strandIndex) const = 0;
    virtual int GetVertexCount() const = 0;
    // Without keepExisting every vertex and per-vertex value is reset first.
    virtual void SetVertexCount(int count, bool keepExisting) = 0;
    // Slots 41 to 48: vertices and strand points as host points, in Strand space unless named otherwise.
    // Appends count vertices (per-vertex data grows with them). A null array with a count above 0, a negative
    // count or a vertex count that would overflow is reported and changes nothing.
    virtual void AddVertices(const MPoint* points, int count) = 0;
    // A copy of GetVertex__deprecated's value (it raises the same error).
    virtual MPoint GetVertex(int vertexIndex) const = 0;
    // The vertex in a per-thread record that the next call on the thread overwrites; an index outside the
    // vertices is reported ("int( vertexIndex ) < vertexCount") and raised as std::out_of_range.
    virtual const MPoint& GetVertex__deprecated(int vertexIndex) const = 0;
    // No contiguous host-point array exists: null.
    virtual const MPoint* GetVertexArray__deprecated() const = 0;
    // An index outside the vertices is reported and changes nothing.
    virtual void SetVertex(int vertexIndex, const MPoint& point) = 0;
    // The vertex GetFirstVertexIndex(strand) + point, as GetVertex__deprecated: a point past the strand's last
    // reads the following vertices; past the hair's last vertex, or for a strand the hair does not have, it is
    // reported and raised as std::out_of_range.
    virtual MPoint GetStrandPoint(int strandIndex, int pointIndex) const = 0;
    // SetVertex at GetFirstVertexIndex(strand) + point; a vertex outside the hair is reported and changes nothing.
    virtual void SetStrandPoint(int strandIndex, int pointIndex, const MPoint& point) = 0;
    // The point in Object space (w = 1); a point outside the strand is reported and gives the origin.
    virtual MPoint GetStrandPointInObjectCoordinates(int strandIndex, int pointIndex) const = 0;
    // Slots 49 to 54.
    // The hair's guide face, or null.
    virtual IGuides* GetGuidesInterface() = 0;
    // Stores the flag and marks the look-up table stale.
    virtual void SetUsesVertexLookupTable(bool on) = 0;
    virtual bool UsesVertexLookupTable() const = 0;
    // Rebuilds the vertex-to-strand table when it is in use and stale; false when it is not in use or cannot be
    // built.
    virtual bool UpdateVertexLookupTable() = 0;
    // The strand's first vertex (topology, or strand x global point count, or 0); 0xFFFFFFFF for a strand the
    // topology does not have.
    virtual unsigned GetFirstVertexIndex(int strandIndex) const = 0;
    // Recomputes the bounding box now.
    virtual void UpdateBoundingBox() = 0;
    // Slot 55. The object-space box of all vertices (recomputed when stale), as IHair::GetBoundingBox gives it.
    virtual MBoundingBox GetBoundingBox() = 0;
    // Slots 56 and 57.
    // The hair's texture channel count, else the distribution mesh's, else 0.
    virtual unsigned GetMappingChannelCount() const = 0;
    // Not supported: reported, returns false.
    virtual bool GetTextureCoordinates__deprecated2() = 0;
    // Slots 58 and 59: texture coordinates as host points (w = 1); see HairBase::ComputeVertexTextureCoordinate and
    // HairBase::ComputeTextureCoordinate for the sources. Never fail: missing data give (0, 0, 0).
    virtual MPoint GetVertexTextureCoordinate(int vertexIndex, int channel) const = 0;
    virtual MPoint GetTextureCoordinate(int strandIndex, int pointIndex, int channel) const = 0;
    // Slot 60.
    // Not supported: reported, returns 0.
    virtual float GetPointData__deprecated() = 0;
    // Slots 61 to 66.
    virtual int GetVersion() const = 0;
    // The vertex's stored frame; an index outside the frames is reported and raised as std::out_of_range.
    virtual const Zantiv::Hirsuvel::StrandTransform* GetVertexToObjectTransform(int vertexIndex) = 0;
    // Recomputes the per-vertex frames over the distribution mesh (or without one).
    virtual void UpdateVertexToObjectTransforms() = 0;
    virtual void ClearVertexToObjectTransforms() = 0;
    virtual bool HasTextureCoordinates() const = 0;
    // One texture channel when on, none when off.
    virtual void SetHasTextureCoordinates(bool on) = 0;
    // Slot 67. Writes channel 0 per vertex at GetFirstVertexIndex(strand) + point; a per-strand channel 0 first
    // becomes per vertex, every vertex keeping its strand's value. A hair without texture channels or a vertex
    // outside the hair is reported and changes nothing.
    virtual void SetTextureCoordinate(int strandIndex, int pointIndex, const MPoint& value) = 0;
    // Slots 68 to 70.
    virtual void InvalidateCaches() = 0;
    // Marks the surface dependencies and the bounding box stale.
    virtual void InvalidateStrandTransformations() = 0;
    // Not supported: reported and raised as std::logic_error "Assert failed".
    virtual void ValidateStrandTransforms__deprecated() = 0;

protected:
    IHair__deprecated() = default;
    IHair__deprecated(const IHair__deprecated&) = default;
    IHair__deprecated& operator=(const IHair__deprecated&) = default;
    ~IHair__deprecated() = default;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
