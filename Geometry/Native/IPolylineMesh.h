// The polyline-mesh interface: many open polylines (strips) in one vertex array, with optional root orientations.
#pragma once

#include "Geometry/Native/IGeometry.h"

#include <vector>

namespace Zantiv::Geometry
{

/// Strip s covers the vertices from its offset up to the next strip's offset (the last strip up to the end of the
/// vertices). Offsets are trusted: ascending and not beyond the vertex count.
class IPolylineMesh : public IPointCloud
{
public:
    virtual unsigned GetStripCount() const = 0;
    /// Start of the vertex storage (not replaced by null when empty).
    virtual Vector3* GetVertices() = 0;
    virtual const Vector3* GetVertices() const = 0;
    /// The vertices become a copy of count values; offsets and orientations are unchanged.
    virtual void SetVertices(const Vector3* values, unsigned count) = 0;
    /// Start of the offset storage.
    virtual const int* GetStripOffsets() const = 0;
    /// The offsets become a copy of count values; vertices and orientations are unchanged.
    virtual void SetStripOffsets(const int* values, unsigned count) = 0;
    /// Takes over both vectors, leaving the caller's empty (the mesh's own arrays stay as they are); root
    /// orientations are unchanged.
    virtual void Set(std::vector<Vector3>& vertices, std::vector<int>& offsets) = 0;
    /// The strip's first vertex; no check.
    virtual int GetStripOffset(unsigned strip) const = 0;
    /// Vertices of the strip; no check.
    virtual int GetStripVertexCount(unsigned strip) const = 0;
    virtual bool HasStripRootOrientations() const = 0;
    /// true: one (unspecified) orientation per current strip; false: no orientations.
    virtual void SetHasStripRootOrientations(bool hasOrientations) = 0;
    /// The strip's orientation, or a shared zero vector when the mesh has none.
    virtual const Vector3& GetStripRootOrientation(unsigned strip) const = 0;
    /// Writes the strip's orientation; without orientations reports "HasStripRootOrientations()" and writes
    /// nothing.
    virtual void SetStripRootOrientation(unsigned strip, const Vector3& value) = 0;

protected:
    ~IPolylineMesh() = default;
};

} // namespace Zantiv::Geometry
