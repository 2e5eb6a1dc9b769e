// Curve sampling into polylines and appending polylines to a hair (the curve utilities of Utilities.h).
#include "Private/Hair/Utilities.h"
#include "Private/ICurves.h"

#include "Geometry/Native/PolylineMesh.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{

void SampleCurves(const std::vector<ICurves*>& curves, const std::vector<StrandTransform>& transforms,
                  int samplesPerCurve, Geometry::PolylineMesh& out)
{
    std::vector<Vector3> points;
    std::vector<int> offsets;
    const int samples = std::max(samplesPerCurve, 1);
    const std::size_t curveCount = std::min(curves.size(), transforms.size());
    points.reserve(curveCount * std::size_t(samples));
    offsets.reserve(curveCount);
    for (std::size_t curve = 0; curve < curveCount; ++curve)
    {
        if (curves[curve] == nullptr)
        {
            continue;
        }
        offsets.push_back(int(points.size()));
        for (int i = 0; i < samples; ++i)
        {
            const float t = samples > 1 ? float(i) / float(samples - 1) : 0.0f;
            points.push_back(curves[curve]->EvaluatePosition(0, t, false));
        }
    }
    out.Set(points, offsets);
}

void AppendPolylinesToHair(const Geometry::PolylineMesh& polylines, IHair& hair)
{
    const int stripCount = int(polylines.GetStripCount());
    const int addedVertices = int(polylines.GetVertexCount());
    if (stripCount <= 0)
    {
        return;
    }
    const int strandCount = hair.GetStrandCount();
    const int vertexCount = hair.GetVertexCount();
    if (!hair.UsesStrandTopology())
    {
        // The appended strands need their own topology: switch the existing strands over first.
        std::vector<StrandTopology> existing(static_cast<std::size_t>(strandCount));
        hair.GetStrandTopologies(0, strandCount, existing.data());
        hair.SetUsesStrandTopology(true);
        hair.SetStrandCount(strandCount);
        hair.SetStrandTopologies(0, strandCount, existing.data());
    }
    hair.SetVertexCount(vertexCount + addedVertices);
    if (addedVertices > 0)
    {
        hair.SetVertices(vertexCount, addedVertices, polylines.GetVertices(), hair.GetCoordinateSpace());
    }
    hair.SetStrandCount(strandCount + stripCount);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(stripCount));
    for (int strip = 0; strip < stripCount; ++strip)
    {
        topologies[std::size_t(strip)] = StrandTopology{vertexCount + polylines.GetStripOffset(unsigned(strip)),
                                                        polylines.GetStripVertexCount(unsigned(strip))};
    }
    hair.SetStrandTopologies(strandCount, stripCount, topologies.data());
    if (hair.HasSurfaceDependency())
    {
        const std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(stripCount),
                                                         MeshSurfacePosition{0, Vector3(0.0f, 0.0f, 0.0f)});
        hair.SetSurfaceDependencies(strandCount, stripCount, positions.data());
    }
    if (hair.HasStrandToObjectTransforms())
    {
        const std::vector<StrandTransform> identities(static_cast<std::size_t>(stripCount),
                                                      StrandTransform::Identity());
        hair.SetStrandToObjectTransforms(strandCount, stripCount, identities.data());
    }
    hair.InvalidateCaches();
}

} // namespace Hirsuvel
} // namespace Zantiv
