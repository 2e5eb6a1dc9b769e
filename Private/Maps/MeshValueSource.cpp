#include "Private/Maps/MeshValueSource.h"

#include "Private/Hair/IHair.h"
#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv
{
namespace Plugins
{

using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::Vector3;

Vector3 GetTrianglePoint(const ::Zantiv::Hirsuvel::IPolygonMeshSA& mesh, int triangle, const double barycentric[3],
                         int colourSet)
{
    Vector3 corners[3] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)};
    mesh.GetVertexColors(triangle, colourSet, 0, 3, corners);
    double sum[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k)
    {
        for (int c = 0; c < 3; ++c)
        {
            sum[c] += double(corners[k][c]) * barycentric[k];
        }
    }
    return Vector3(float(sum[0]), float(sum[1]), float(sum[2]));
}

void MeshValueSource::Prepare(const ::Zantiv::Hirsuvel::IPolygonMeshSA* mesh) const
{
    if (type == Type_VertexColor && mesh != nullptr)
    {
        mesh->PrepareVertexColorChannel(index);
    }
}

bool MeshValueSource::GetValue(const IHair& guides, int strand, int point,
                               const ::Zantiv::Hirsuvel::IPolygonMeshSA* mesh, float& value) const
{
    if (type < Type_PerStrand || type > Type_VertexColor || strand < 0 || strand >= guides.GetStrandCount())
    {
        return false;
    }
    float result = 0.0f;
    switch (type)
    {
    case Type_PerStrand:
        if (index >= 0 && index < guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand) &&
            !guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, index, strand, 1, &result))
        {
            result = 0.0f;
        }
        break;
    case Type_PerVertex:
    {
        int first = 0;
        int count = 0;
        if (index >= 0 && index < guides.GetStrandChannelCount(IHair::StrandDataType::PerVertex) &&
            guides.GetStrandFirstVertexIndices(strand, 1, &first) && guides.GetStrandPointCounts(strand, 1, &count) &&
            point >= 0 && point < count &&
            !guides.GetStrandChannelData(IHair::StrandDataType::PerVertex, index, first + point, 1, &result))
        {
            result = 0.0f;
        }
        break;
    }
    default:
    {
        ::Zantiv::Hirsuvel::MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (mesh != nullptr && guides.HasSurfaceDependency() && guides.GetSurfaceDependencies(strand, 1, &position) &&
            position.faceIndex >= 0 && position.faceIndex < mesh->GetTriangleCount() && index >= 0 &&
            index < mesh->GetVertexColorChannelCount())
        {
            const double weights[3] = {position.barycentricCoordinate[0], position.barycentricCoordinate[1],
                                       position.barycentricCoordinate[2]};
            const Vector3 colour = GetTrianglePoint(*mesh, position.faceIndex, weights, index);
            result = (colour[0] + colour[1] + colour[2]) / 3.0f;
        }
        break;
    }
    }
    value = result;
    return true;
}

} // namespace Plugins
} // namespace Zantiv
