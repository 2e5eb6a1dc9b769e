// GuidesFromGuideMeshGenerator: rebuilds guides from a guide mesh, the tube or strip mesh that the mesh-from-strands
// operator writes around guides when its guide data export is on. Each cross section of the mesh stands for one
// guide point (the mean of its vertices); texture channel 0 carries each guide's point count and root position.
#pragma once

namespace Zantiv
{
namespace Hirsuvel
{
class IHair;
class IPolygonMeshSA;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

// Guide mesh layout: cross sections of c vertices, the cross sections of a guide consecutive from root to tip, the
// guides one after another; in texture channel 0, c coordinates per guide, the first holding (point count, root
// face) and the second the first two barycentric coordinates of the root on that face. The generator detects c
// from the triangulation once and keeps it until reset.
class GuidesFromGuideMeshGenerator
{
public:
    GuidesFromGuideMeshGenerator() = default;

    // Forgets the detected cross-section vertex count, so that the next Apply detects it again (the host calls it
    // when its guide-mesh input changes).
    void ResetCrossSectionVertexCount() { crossSectionVertexCount_ = -1; }
    int GetCrossSectionVertexCount() const { return crossSectionVertexCount_; }

    // Rebuilds the guides from the mesh: one guide per c texture coordinates, its points the centres of its cross
    // sections in the strand space of its frame. The frames come from the roots on the distribution mesh when one
    // is given, else from the direction between a guide's first two cross sections (up vector (0, 1, 0)). Switches
    // on the strand topology, surface dependency and strand transforms of the guides. Returns false and leaves the
    // guides unchanged, with a Warning, when the mesh has no usable texture channel 0 or no vertex ("The provided
    // mesh is not a valid guide mesh"), when no cross-section size can be detected ("Invalid guide mesh provided.
    // It does not have valid cross-sections."), or when the guide point counts do not add up to the cross sections
    // or a guide has fewer than two points ("Invalid guide mesh provided. Please make sure guide data export is
    // enabled in MeshFromHair operator.").
    bool Apply(const Zantiv::Hirsuvel::IPolygonMeshSA& guideMesh,
               const Zantiv::Hirsuvel::IPolygonMeshSA* distributionMesh, Zantiv::Hirsuvel::IHair& guides);

    // The number of vertices per cross section read from the triangulation: 2 for a strip (triangle 0 made of three
    // of the vertices 0 to 3); otherwise one more than the smallest other vertex of the first triangle from index
    // 2 on that touches vertex 0 (and of the triangle after it when it touches vertex 0 too). -1 when none is found
    // or that triangle is the last one. Never fails.
    static int DetectCrossSectionVertexCount(const Zantiv::Hirsuvel::IPolygonMeshSA& mesh);

private:
    int crossSectionVertexCount_ = -1;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
