// PolygonMeshWrapper: one mesh of a hair simulator inside the physics solver library. The solver mesh holds the
// mesh in its own space scaled by its transform's axis lengths; the rigid placement (position and rotation) is kept
// beside it for the physics script, and the motion from the previous placement and shape to the current ones can
// be cut into equal substeps of one solver step.
#pragma once

#include "Private/AnimatedPolygonMesh.h"
#include "Private/Hair/HairRecords.h"
#include "Zuvo/ZuvoWrapper/PolygonMeshHandle.h"
#include "Zuvo/ZuvoWrapper/ValueTypes.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

/// Copies share the solver mesh: it is deleted with the last copy. One caller at a time.
class PolygonMeshWrapper
{
public:
    /// Creates the solver mesh, with the identity transform and no vertices. Throws std::runtime_error "Library not
    /// loaded" or "Unsupported version" (the solver table's version check) or "Mesh creation failed".
    PolygonMeshWrapper();

    /// The solver mesh.
    Zuvo::PolygonMeshHandle handle;
    /// The placement in effect: the transform's translation, and its rotation quaternion (imaginary part x, y, z,
    /// real part w), as the solver takes them.
    Zuvo::Vector<float, 3> position{};
    /// The lengths of the axes of the transform in effect.
    Vector3 scale = Vector3(1.0f, 1.0f, 1.0f);
    Zuvo::Vector<float, 3> rotationQImag{};
    float rotationQReal = 1.0f;

    /// Makes the transform current and takes the placement and scale from it; the previous transform becomes the
    /// one that was current, or the new one itself when resetPrevious is true. Never fails.
    void SetTransform(const StrandTransform& transform, bool resetPrevious);

    /// Uploads the mesh's vertices, each scaled by the scale in effect, and its fan triangles when the solver mesh
    /// holds another vertex count. The vertices uploaded before become the previous ones; after a change of the
    /// vertex count the previous vertices are the new ones (a new shape starts without motion). Throws
    /// std::runtime_error with the solver's text when it refuses the data.
    void UploadMesh(const Geometry::PolygonMesh& mesh);

    /// Prepares count substeps (a negative count counts as 0): substep j lies at (j + 1) / count of the way from
    /// the previous transform and vertices to the current ones, the last one exactly at the current ones. Without
    /// previous vertices of the current count only the transforms are interpolated. Never fails.
    void SetSubstepCount(int count);
    int GetSubstepCount() const { return substepCount_; }

    /// Makes substep index current: the placement and scale of its transform, and its vertices (rescaled from the
    /// uploaded scale to the substep's) in the solver mesh. Selecting a substep again gives the same mesh. Throws
    /// std::out_of_range "index out of range: <index>" unless 0 <= index < GetSubstepCount(), and the solver's
    /// text as std::runtime_error when it refuses the vertices.
    void SelectSubstep(int index);

    /// Starts over from the mesh: no substeps, no previous vertices, its transform as current and previous one, and
    /// its vertices uploaded. Fails as UploadMesh.
    void Reset(const AnimatedPolygonMesh& mesh);

    /// Follows the mesh by its animation type: a static mesh stays as it is, an animated one takes its transform, a
    /// deformed one uploads its vertices (at the scale in effect before) and then takes its transform. Fails as
    /// UploadMesh.
    void Update(const AnimatedPolygonMesh& mesh);

    const StrandTransform& GetTransform() const { return transform_; }
    const StrandTransform& GetPreviousTransform() const { return previousTransform_; }
    /// The vertices of the last upload and of the one before, as uploaded (scaled).
    const std::vector<Vector3>& GetVertices() const { return vertices_; }
    const std::vector<Vector3>& GetPreviousVertices() const { return previousVertices_; }
    const std::vector<StrandTransform>& GetSubstepTransforms() const { return substepTransforms_; }
    const std::vector<std::vector<Vector3>>& GetSubstepVertices() const { return substepVertices_; }

private:
    void SetPlacement(const StrandTransform& transform);
    void SendVertices(const std::vector<Vector3>& vertices, const Vector3& factors);

    std::vector<Vector3> vertices_;
    /// The scale the vertices of the last upload were multiplied by.
    Vector3 uploadScale_ = Vector3(1.0f, 1.0f, 1.0f);
    int substepCount_ = 0;
    std::vector<std::vector<Vector3>> substepVertices_;
    std::vector<Vector3> previousVertices_;
    StrandTransform transform_ = StrandTransform::Identity();
    StrandTransform previousTransform_ = StrandTransform::Identity();
    std::vector<StrandTransform> substepTransforms_;
    /// The vertices as last handed to the solver, kept for their storage.
    std::vector<Zuvo::Vector<float, 3>> uploadBuffer_;
};

} // namespace Hirsuvel
} // namespace Zantiv
