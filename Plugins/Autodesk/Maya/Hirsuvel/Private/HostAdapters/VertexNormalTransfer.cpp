// Normal transfer: target vertex normals from the nearest vertices of source meshes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

#include "Private/Mesh/PointSearchTree.h"

#include <maya/MMatrix.h>
#include <maya/MPoint.h>

#include <algorithm>
#include <cmath>

namespace Zantiv::Plugins
{

void ComputeVertexNormals(MeshAccessPointer& target, std::vector<MeshAccessPointer>& sources, int k)
{
    ComputeVertexNormals(target, MMatrix(), sources, std::vector<MMatrix>(sources.size()), k);
}

void ComputeVertexNormals(MeshAccessPointer& target, const MMatrix& targetMatrix,
                          std::vector<MeshAccessPointer>& sources, const std::vector<MMatrix>& sourceMatrices, int k)
{
    std::vector<::Zantiv::Hirsuvel::Vector3> positions;
    std::vector<MVector> normals;
    for (std::size_t s = 0; s < sources.size() && s < sourceMatrices.size(); ++s)
    {
        const MMatrix& matrix = sourceMatrices[s];
        // Normals go through the inverse transpose, so that scaled meshes keep them perpendicular.
        const MMatrix normalMatrix = matrix.inverse().transpose();
        const MFloatPointArray& points = sources[s]->GetPointArray();
        for (unsigned int i = 0; i < points.length(); ++i)
        {
            const MPoint world = MPoint(points[i]) * matrix;
            positions.emplace_back(float(world.x), float(world.y), float(world.z));
            normals.push_back(sources[s]->GetVertexNormal(static_cast<int>(i)) * normalMatrix);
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
    // World normals back into the target's space: the transpose of its matrix is the inverse transpose of the
    // inverse.
    const MMatrix toTarget = targetMatrix.transpose();
    const MFloatPointArray& targetPoints = target->GetPointArray();
    for (unsigned int i = 0; i < targetPoints.length(); ++i)
    {
        const MPoint world = MPoint(targetPoints[i]) * targetMatrix;
        const ::Zantiv::Hirsuvel::Vector3 query(float(world.x), float(world.y), float(world.z));
        const int found = tree.FindNearest(query, m, indices.data(), distancesSquared.data());
        MVector sum = MVector::zero;
        for (int j = 0; j < found; ++j)
        {
            const double weight =
                1.0 / std::max(1e-5, std::sqrt(double(distancesSquared[static_cast<std::size_t>(j)])));
            sum += normals[static_cast<std::size_t>(indices[static_cast<std::size_t>(j)])] * weight;
        }
        sum = sum * toTarget;
        // The weighted sum is a direction: it is stored as a unit normal (a zero sum stays zero).
        const double length = sum.length();
        target->SetVertexNormal(static_cast<int>(i), length > 0.0 ? sum / length : sum);
    }
    target->Commit();
}

} // namespace Zantiv::Plugins
