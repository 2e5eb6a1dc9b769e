#include "Plugins/Hirsuvel/Private/HairPolylineExchange.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{
Zantiv::Hirsuvel::IStrandGroupApplicationTester& ConfigureTester(Zantiv::Hirsuvel::IStrandGroupApplicationTester* given,
                                                                 Zantiv::Hirsuvel::StrandGroupApplicationTester& local,
                                                                 const IHair& hair, const char* pattern)
{
    Zantiv::Hirsuvel::IStrandGroupApplicationTester& tester = given != nullptr ? *given : local;
    tester.Set(&hair);
    tester.SetAllowedGroupSet(pattern);
    return tester;
}

StrandTransform ReadTransform(const IHair& hair, int strand)
{
    StrandTransform transform;
    return hair.GetStrandToObjectTransforms(strand, 1, &transform) ? transform : StrandTransform::Identity();
}

// The strand's point count, 0 when the hair cannot give it.
int PointCount(const IHair__deprecated& hair, int strand)
{
    const unsigned count = hair.GetStrandPointCount(strand);
    return count == 0xFFFFFFFFu || count > 0x7FFFFFFFu ? 0 : int(count);
}
} // namespace

void HairToPolylineMesh(IHair__deprecated& hair, Geometry::PolylineMesh& mesh, int lastRealPoint,
                        const char* groupPattern, Zantiv::Hirsuvel::IStrandGroupApplicationTester* tester)
{
    const IHair* strands = dynamic_cast<const IHair*>(&hair);
    if (!ZANTIV_CHECK(strands != nullptr))
    {
        return;
    }
    Zantiv::Hirsuvel::StrandGroupApplicationTester localTester;
    Zantiv::Hirsuvel::IStrandGroupApplicationTester& allowed =
        ConfigureTester(tester, localTester, *strands, groupPattern);

    const int strandCount = hair.GetStrandCount();
    const bool transforms = hair.UsesPerStrandTransformations();
    std::vector<Vector3> vertices;
    vertices.reserve(std::size_t(std::max(hair.GetVertexCount(), 0)));
    std::vector<int> offsets;
    std::vector<Vector3> orientations;
    std::vector<Vector3> points;
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (!allowed.IsOperatorApplicableToStrand(strand))
        {
            continue;
        }
        offsets.push_back(int(vertices.size()));
        const StrandTransform transform = transforms ? ReadTransform(*strands, strand) : StrandTransform::Identity();
        if (transforms)
        {
            orientations.push_back(Vector3(transform(0, 1), transform(1, 1), transform(2, 1)));
        }
        const int pointCount = PointCount(hair, strand);
        // Only the points up to the last real one are read.
        const int readCount = lastRealPoint != -1 ? std::min(pointCount, lastRealPoint + 1) : pointCount;
        points.assign(std::size_t(readCount), Vector3(0.0f, 0.0f, 0.0f));
        if (readCount > 0 && !strands->GetStrandPoints(strand, 0, readCount, points.data(), CoordinateSpace_Strand))
        {
            std::fill(points.begin(), points.end(), Vector3(0.0f, 0.0f, 0.0f));
        }
        for (int point = 0; point < readCount; ++point)
        {
            const Vector3& p = points[std::size_t(point)];
            vertices.push_back(transforms ? transform.transformPoint(p) : p);
            if (lastRealPoint != -1 && point == lastRealPoint)
            {
                // The rest of the strip repeats the last real point.
                vertices.insert(vertices.end(), std::size_t(pointCount - lastRealPoint - 1), vertices.back());
                break;
            }
        }
    }
    mesh.Set(vertices, offsets);
    if (transforms)
    {
        mesh.SetHasStripRootOrientations(true);
        for (std::size_t strip = 0; strip < orientations.size(); ++strip)
        {
            mesh.SetStripRootOrientation(unsigned(strip), orientations[strip]);
        }
    }
    else
    {
        mesh.SetHasStripRootOrientations(false);
    }
}

void PolylineMeshToHair(const Geometry::PolylineMesh& mesh, IHair__deprecated& hair, const char* groupPattern,
                        float fixedRootFraction, Zantiv::Hirsuvel::IStrandGroupApplicationTester* tester)
{
    IHair* strands = dynamic_cast<IHair*>(&hair);
    if (!ZANTIV_CHECK(strands != nullptr))
    {
        return;
    }
    const int stripCount = int(mesh.GetStripCount());
    const int strandCount = hair.GetStrandCount();
    if (strandCount < stripCount)
    {
        return;
    }
    Zantiv::Hirsuvel::StrandGroupApplicationTester localTester;
    Zantiv::Hirsuvel::IStrandGroupApplicationTester& allowed =
        ConfigureTester(tester, localTester, *strands, groupPattern);
    const bool transforms = hair.UsesPerStrandTransformations();
    const std::vector<Vector3>& meshVertices = mesh.Vertices();
    const std::int64_t meshVertexCount = std::int64_t(meshVertices.size());
    std::vector<Vector3> points;
    int strip = 0;
    std::int64_t vertex = 0;
    for (int strand = 0; strand < strandCount && strip < stripCount; ++strand)
    {
        if (!allowed.IsOperatorApplicableToStrand(strand))
        {
            continue;
        }
        const int pointCount = PointCount(hair, strand);
        const int stripVertexCount = mesh.GetStripVertexCount(unsigned(strip));
        ++strip;
        if (stripVertexCount != pointCount)
        {
            vertex += stripVertexCount;
            continue;
        }
        const std::int64_t stripStart = vertex;
        vertex += pointCount;
        if (stripStart < 0 || vertex > meshVertexCount)
        {
            continue;
        }
        StrandTransform toStrand = StrandTransform::Identity();
        if (transforms && !Plugins::InvertTransform(toStrand, ReadTransform(*strands, strand), true))
        {
            continue;
        }
        // The written points form the tail of the strand: those at or beyond the fixed fraction.
        int firstWritten = pointCount;
        for (int point = 0; point < pointCount; ++point)
        {
            if (fixedRootFraction == 0.0f || float(point) / float(pointCount - 1) >= fixedRootFraction)
            {
                firstWritten = point;
                break;
            }
        }
        if (firstWritten >= pointCount)
        {
            continue;
        }
        points.clear();
        for (int point = firstWritten; point < pointCount; ++point)
        {
            const Vector3& p = meshVertices[std::size_t(stripStart + point)];
            points.push_back(transforms ? toStrand.transformPoint(p) : p);
        }
        strands->SetStrandPoints(strand, firstWritten, int(points.size()), points.data(), CoordinateSpace_Strand);
    }
    strands->InvalidateCaches();
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
