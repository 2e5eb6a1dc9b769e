// The root of the geometry interfaces through which meshes travel between the parts of the system: cloning, type,
// bounding box and the surface queries, with the evaluation context those queries cache in.
#pragma once

#include "Geometry/Native/Box.h"
#include "Geometry/Native/GeometryType.h"
#include "Geometry/Native/Matrix.h"
#include "Geometry/Native/UniqueHandle.h"

namespace Zantiv::Geometry
{

/// A cache that a caller creates with CreateEvaluationContext, owns, and hands back to the surface queries.
class IGeometryEvaluationContext
{
public:
    virtual ~IGeometryEvaluationContext() = default;
};

/// Objects that copy themselves into an owning handle carrying their own deleter.
template <typename T>
class ICloneable
{
public:
    /// A deep copy of the same concrete type.
    virtual UniqueHandle<T> Clone() const = 0;

protected:
    ~ICloneable() = default;
};

/// A geometry. The family has no virtual destructor: objects are destroyed through their concrete type or through
/// the owning handle of Clone.
class IGeometry : public ICloneable<IGeometry>
{
public:
    virtual GeometryType GetType() const = 0;

    /// The box of the geometry's points, starting from the empty box.
    virtual Box<3, float> GetBoundingBox() const = 0;

    /// Texture coordinate at a point on the surface. The default throws std::runtime_error "Not implemented".
    virtual Vector3 GetTextureCoordinate(const Vector3& point, IGeometryEvaluationContext* context) const;

    /// Surface position at a texture coordinate. The default throws std::runtime_error "Not implemented".
    virtual Vector3 GetPositionAtTextureCoordinate(const Vector2& uv, IGeometryEvaluationContext* context) const;

    /// Closest surface point. The default throws std::runtime_error "Not implemented".
    virtual Vector3 GetClosestPoint(const Vector3& point) const;

    /// A new context owned by the caller. The default throws std::runtime_error "Not implemented".
    virtual IGeometryEvaluationContext* CreateEvaluationContext() const;

protected:
    ~IGeometry() = default;
};

/// A geometry made of an array of vertices.
class IPointCloud : public IGeometry
{
public:
    virtual unsigned GetVertexCount() const = 0;
    /// Resizes the vertex array; new vertices are unspecified until written.
    virtual void SetVertexCount(unsigned count) = 0;
    /// Writable reference to a vertex; no range check.
    virtual Vector3& GetVertex(unsigned index) = 0;
    /// Writes a vertex; no range check.
    virtual void SetVertex(unsigned index, const Vector3& value) = 0;

protected:
    ~IPointCloud() = default;
};

} // namespace Zantiv::Geometry
