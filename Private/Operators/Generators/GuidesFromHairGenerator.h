// GuidesFromHairGenerator: the "GuidesFromHair" operator, which turns an existing dense hair into guides and binds
// the hair to them: half as many guide roots as the hair has strands are placed at random on the hair's
// distribution mesh, and every strand of the hair then depends on the guides nearest (in texture space) to the
// corners of its root triangle, weighted by its barycentric position. CopyHairToGuides makes guides of a whole hair.
#pragma once

#include "Private/Operators/Generators/RootGenerator.h"

namespace Zantiv
{
namespace Hirsuvel
{
class HairBaseSA;
class IHair;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

/// One caller at a time. The caller sets the distribution mesh (RootGenerator::SetDistributionMesh) to the source
/// hair's mesh, or null when it has none.
class GuidesFromHairGenerator : public ::Zantiv::Hirsuvel::RootGenerator
{
public:
    static constexpr Core::OperatorType OperatorId = 9;

    GuidesFromHairGenerator();
    ~GuidesFromHairGenerator() override;

    /// The process-wide definition of "GuidesFromHair" (operator id 9, no parameters), built on first use.
    static const Core::OperatorDefinition& GetDefinition();

    /// The guides written and the hair they are made from (neither owned).
    void SetInput(::Zantiv::Hirsuvel::IHair* guides, ::Zantiv::Hirsuvel::IHair* sourceHair);

    /// Places half as many guide roots as the source hair has strands with the random method of
    /// generationMethod_ (one of the three random methods), writes them into the guides (one strand per root that
    /// was made, with surface position and id) and binds the source hair to them. Returns true without change when
    /// no mesh is set; false, the guides kept as they were, when the random method fails or a hair is missing.
    bool GenRoots() override;

    /// Gives every strand of the source hair the dependency on the guides nearest to its triangle's corners in
    /// texture space, weighted by its barycentric coordinate (guide ids when the guides use ids). False, writing
    /// nothing, when the mesh lacks textureChannel_ (Warning "Cannot interpolate in UV space because mesh does not
    /// contain texture coordinates. Turn \"Use UV Coords\" option off to fix."), or without guides, hair or mesh;
    /// false, writing nothing, when a range of strands threw (reported).
    bool GenerateHairGuideDependencies(::Zantiv::Hirsuvel::IPolygonMeshSA* mesh);

private:
    ::Zantiv::Hirsuvel::IHair* guides_ = nullptr;
    ::Zantiv::Hirsuvel::IHair* sourceHair_ = nullptr;
};

/// Makes the guides a copy of the hair with strand topology, at least one per-strand and one per-vertex channel,
/// and no global point count. False when the two hairs are of different implementations (nothing is changed then).
bool CopyHairToGuides(const ::Zantiv::Hirsuvel::IHair& hair, ::Zantiv::Hirsuvel::HairBaseSA& guides);

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
