// The shells operator: rebuilds every strand as a polyline through a stack of shell meshes. The root stays where
// it is and each following point lies on the next shell at the strand's surface position, optionally cut where a
// shell faces away from the strand.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <memory>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class HairShells
{
public:
    using Transform = Geometry::Matrix<3, 4, float>;

    /// No shells, cutting off, identity hair transform. Neither hair is owned; both must outlive Apply. They may
    /// be the same object.
    HairShells(const Zantiv::Hirsuvel::IHair& inputHair, Zantiv::Hirsuvel::IHair& outputHair);

    void SetCutPenetratingStrands(bool cut) { cutPenetratingStrands_ = cut ? 1 : 0; }
    /// The world transform of the hair object.
    void SetHairTransform(const Transform& transform) { hairTransform_ = transform; }
    /// Appends a shell above the existing ones: a mesh with the triangulation of the distribution mesh (the
    /// strands' surface positions index its triangles) and its world transform.
    void AddShell(std::shared_ptr<const Zantiv::Hirsuvel::IPolygonMeshSA> mesh, const Transform& worldTransform);

    /// Gives every strand of the output hair shells + 1 points, in strand space: the root of the same strand of
    /// the input hair, then one point per shell: the shell's surface at the strand's triangle and barycentric
    /// coordinates. A strand whose triangle a shell lacks (or that hangs on another strand) repeats its previous
    /// point there. With cutting on, a segment that enters a shell against the shell's interpolated normal ends
    /// the strand: the remaining points repeat the last accepted one.
    /// Without shells, or when the output hair has no surface dependency, the hair is left unchanged and the
    /// result is true. Returns false, with the hair unchanged and the reason logged, when the hair transform
    /// cannot be inverted or the input hair has fewer strands than the output. A strand whose own transform
    /// cannot be inverted keeps all its points at its root (logged as a warning).
    bool Apply();

private:
    // Apply's checks: an invertible hair transform, enough input strands, a vertex count that fits.
    bool CheckInputs(int strandCount, int pointCount, Transform& inverseHairTransform) const;

    struct Shell
    {
        std::shared_ptr<const Zantiv::Hirsuvel::IPolygonMeshSA> mesh;
        Transform worldTransform;
    };

    std::vector<Shell> shells_;
    Zantiv::Hirsuvel::IHair* outputHair_;
    const Zantiv::Hirsuvel::IHair* inputHair_;
    Transform hairTransform_;
    int cutPenetratingStrands_;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
