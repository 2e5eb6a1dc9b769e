// Normal transfer: target vertex normals from the nearest vertices of source meshes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostMeshFunctions.h"

#include "Private/PointSearchTree.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::Plugins
{

void ComputeVertexNormals(MeshAccessPointer& target, std::vector<MeshAccessPointer>& sources, int k)
{
    std::vector<::Zantiv::Hirsuvel::Vector3> positions;
    std::vector<MVector> normals;
    for (MeshAccessPointer source : sources)
    {
        const MFloatPointArray& points = source->GetPointArray();
        for (unsigned int i = 0; i < points.length(); ++i)
        {
            positions.emplace_back(points[i].x, points[i].y, points[i].z);
            normals.push_back(source->GetVertexNormal(static_cast<int>(i)));
        }
    }
    if (positions.empty())
    {
        return;
    }
    const ::Zantiv::Hirsuvel::PointSearchTree tree(positions);
    const int m = std::clamp(k, 1, static_cast<int>(positions.size()));
    std::vector<int> indices(static_cast<std::size_t>(m));
    std::vector<float> distancesSquared(static_cast<std::size_t>(m));
    const MFloatPointArray& targetPoints = target->GetPointArray();
    for (unsigned int i = 0; i < targetPoints.length(); ++i)
    {
        const ::Zantiv::Hirsuvel::Vector3 query(targetPoints[i].x, targetPoints[i].y, targetPoints[i].z);
        const int found = tree.FindNearest(query, m, indices.data(), distancesSquared.data());
        MVector sum = MVector::zero;
        for (int j = 0; j < found; ++j)
        {
            const double weight =
                1.0 / std::max(1e-5, std::sqrt(double(distancesSquared[static_cast<std::size_t>(j)])));
            sum += normals[static_cast<std::size_t>(indices[static_cast<std::size_t>(j)])] * weight;
        }
        // The weighted sum is a direction: it is stored as a unit normal (a zero sum stays zero).
        const double length = sum.length();
        target->SetVertexNormal(static_cast<int>(i), length > 0.0 ? sum / length : sum);
    }
    target->Commit();
}

} // namespace Zantiv::Plugins
