// MeshValueSource: a user's choice of where a per-strand value comes from: a per-strand or per-vertex data channel
// of the guides, or a vertex-colour set of the distribution mesh; and GetTrianglePoint, the colour of a mesh
// triangle at barycentric coordinates.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Maps/StrandChannelSelector.h"

namespace Zantiv
{
namespace Hirsuvel
{
class IHair;
class IPolygonMeshSA;
} // namespace Hirsuvel

namespace Plugins
{

/// The colour of colour set colourSet at barycentric coordinates of a triangle: the three corner colours (as the
/// mesh gives them) weighted and summed in double precision, as (red, green, blue). The triangle and set must
/// exist.
::Zantiv::Hirsuvel::Vector3 GetTrianglePoint(const ::Zantiv::Hirsuvel::IPolygonMeshSA& mesh, int triangle,
                                             const double barycentric[3], int colourSet);

/// A plain record: type -1 none, 0 a per-strand channel, 1 a per-vertex channel, 2 a vertex-colour set; index
/// the channel or colour-set index. Nodes fill it from an integer attribute.
struct MeshValueSource
{
    enum Type : int
    {
        Type_None = -1,
        Type_PerStrand = 0,
        Type_PerVertex = 1,
        Type_VertexColor = 2,
    };

    int type = Type_None;
    int index = 0;

    MeshValueSource() = default;
    MeshValueSource(int sourceType, int sourceIndex)
        : type(sourceType)
        , index(sourceIndex)
    {
    }

    /// For a vertex-colour source and a mesh, asks the mesh to load colour set index; otherwise nothing. Runs on
    /// one thread before the values are read.
    void Prepare(const ::Zantiv::Hirsuvel::IPolygonMeshSA* mesh) const;

    /// The value of one strand of the guides: type 0 the strand's value in per-strand channel index (0 when the
    /// guides have no such channel); type 1 the value at the strand's point in per-vertex channel index (0 when it
    /// cannot be read); type 2 the mean of red, green and blue of colour set index at the strand's surface
    /// position on the mesh (0 without a mesh, a surface position, a triangle of the mesh or that colour set).
    /// Returns false, leaving value unchanged, for type -1 or any other type and for a strand outside the guides.
    /// Only reads: may be called from several threads once prepared.
    bool GetValue(const ::Zantiv::Hirsuvel::IHair& guides, int strand, int point,
                  const ::Zantiv::Hirsuvel::IPolygonMeshSA* mesh, float& value) const;

    /// The same choice as the hair core's channel selector.
    ::Zantiv::Hirsuvel::StrandChannelSelector ToSelector() const
    {
        return ::Zantiv::Hirsuvel::StrandChannelSelector{type, index};
    }
};

} // namespace Plugins
} // namespace Zantiv
