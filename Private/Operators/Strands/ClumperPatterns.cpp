// Clump patterns (sub-clump stems laid out after a pattern hair inside each clump's footprint) and round clumps.
#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Private/Operators/Strands/Clumper.h"

#include "NativeTools/Assert.h"
#include "Private/Frames/LinearInterpolation.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/NearestTriangleFinder.h"
#include "Private/Operators/Strands/OperatorUtilities.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Zantiv
{
namespace Hirsuvel
{

int Clumper::GetFirstSubClump(int clumpIndex) const
{
    if (clumpIndex <= 0 || clumpIndex - 1 >= int(subClumpOffsets_.size()))
    {
        return 0;
    }
    return subClumpOffsets_[std::size_t(clumpIndex - 1)];
}

const std::vector<int>& Clumper::GetPatternList(int clumpIndex) const
{
    const PerClumpData* record = FindPerClumpData(clumpIndex);
    return record != nullptr ? record->patternIndices : entries[Parameter_ClumpPatternIndices].intArray;
}

StrandTransform Clumper::GetPatternTransform(const Geometry::Box<3, float>& patternBox,
                                             const Geometry::Box<2, float>& footprint, float rotation)
{
    float w = patternBox.dim(0);
    float h = patternBox.dim(1);
    if (!(w >= 0.01f))
    {
        w = 1.0f;
    }
    if (!(h >= 0.01f))
    {
        h = 1.0f;
    }
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (!footprint.isEmpty())
    {
        const float width = footprint.dim(0);
        const float height = footprint.dim(1);
        float fittedWidth = 0.0f;
        float fittedHeight = 0.0f;
        if (width <= 0.0f && height <= 0.0f)
        {
            // A footprint of one root: every sub-clump stem stays on the clump stem.
        }
        else if (height <= 0.0f || w / h > width / height)
        {
            fittedWidth = width;
            fittedHeight = width * h / w;
        }
        else
        {
            fittedHeight = height;
            fittedWidth = height * w / h;
        }
        scaleX = fittedWidth / w;
        scaleY = fittedHeight / h;
    }
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    StrandTransform transform = StrandTransform::Identity();
    transform.setColumn(0, Vector3(scaleX * c, scaleY * s, 0.0f));
    transform.setColumn(1, Vector3(-scaleX * s, scaleY * c, 0.0f));
    return transform;
}

void Clumper::BuildSubClumpStem(Span<const StrandTransform> clumpStemFrames, Span<const StrandTransform> patternFrames,
                                const StrandTransform& patternTransform, std::vector<StrandTransform>& out)
{
    out.clear();
    const int a = clumpStemFrames.size();
    const int b = patternFrames.size();
    if (a == 0 || b == 0)
    {
        return;
    }
    const int n = std::max(a, b);
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
    {
        StrandTransform stem;
        StrandTransform pattern;
        if (a == b)
        {
            stem = clumpStemFrames[i];
            pattern = patternFrames[i];
        }
        else if (b < a)
        {
            stem = clumpStemFrames[i];
            pattern = Geometry::GetLinearlyInterpolatedValue(patternFrames, float(i) / float(a - 1));
        }
        else
        {
            pattern = patternFrames[i];
            stem = Geometry::GetLinearlyInterpolatedValue(clumpStemFrames, float(i) / float(b - 1));
        }
        const Vector3 offset = patternTransform.transformPoint(pattern.column(3));
        pattern.setColumn(3, Vector3(offset[0], offset[1], 0.0f));
        out.push_back(stem * pattern);
    }
}

void Clumper::UpdateAllClumpStemSurfaceDependencies(const IHair& hair, const IPolygonMeshSA* mesh)
{
    if (!subClumpSurfacePositions_.empty())
    {
        return;
    }
    clumpPatternChoices_.assign(std::size_t(GetClumpCount()), -1);
    subClumpOffsets_.clear();
    if (clumpPatterns_.empty())
    {
        return;
    }
    std::unique_ptr<NearestTriangleFinder> finder;
    if (mesh != nullptr && mesh->GetTriangleCount() > 0)
    {
        finder = std::make_unique<NearestTriangleFinder>(nullptr, mesh, nullptr);
    }
    for (int k = 0; k < GetClumpCount(); ++k)
    {
        UpdateClumpStemSurfaceDependencies(hair, k, mesh, finder.get());
    }
}

void Clumper::UpdateClumpStemSurfaceDependencies(const IHair& hair, int clumpIndex, const IPolygonMeshSA* mesh,
                                                 const NearestTriangleFinder* finder)
{
    if (clumpPatterns_.empty())
    {
        return;
    }
    const auto close = [&]() { subClumpOffsets_.push_back(int(subClumpSurfacePositions_.size())); };
    const std::vector<int>& patterns = GetPatternList(clumpIndex);
    if (patterns.empty())
    {
        close();
        return;
    }
    const int patternIndex = patterns.front();
    if (!ZANTIV_CHECK_MSG(patternIndex >= 0 && patternIndex < clumpPatterns_.size(),
                          "patternIndex >= 0 && patternIndex < int( clumpPatterns_.size() )") ||
        clumpPatterns_[patternIndex] == nullptr || finder == nullptr)
    {
        close();
        return;
    }
    clumpPatternChoices_[std::size_t(clumpIndex)] = patternIndex;
    const IHair& pattern = *clumpPatterns_[patternIndex];
    const Geometry::Box<3, float> patternBox = pattern.GetBoundingBox();

    // The clump's surface frame; a clump at an object-space point gets the identity frame placed there.
    const MeshSurfacePosition& position = clumpSurfacePositions_[std::size_t(clumpIndex)];
    StrandTransform frame = StrandTransform::Identity();
    const HairBaseSA* hairBase = AsHairBase(hair);
    if (position.faceIndex >= 0 && !position.IsOnStrand() && position.faceIndex < mesh->GetTriangleCount() &&
        hairBase != nullptr)
    {
        frame = hairBase->GetTriangleFrame(*mesh, position.faceIndex, position.barycentricCoordinate);
    }
    else if (position.faceIndex == -2 || position.IsOnStrand())
    {
        frame.setColumn(3, position.barycentricCoordinate);
    }
    float rotation = 0.0f;
    GetFloat(Parameter_ClumpPatternRotation, rotation);
    const Geometry::Box<2, float> footprint = clumpIndex < int(clumpRootExtents_.size())
                                                  ? clumpRootExtents_[std::size_t(clumpIndex)]
                                                  : Geometry::Box<2, float>::makeEmpty();
    const StrandTransform layout = GetPatternTransform(patternBox, footprint, rotation);
    for (int p = 0; p < pattern.GetStrandCount(); ++p)
    {
        Vector3 root(0.0f, 0.0f, 0.0f);
        int count = 0;
        if (!pattern.GetStrandPointCounts(p, 1, &count) || count <= 0 ||
            !pattern.GetStrandPoints(p, 0, 1, &root, CoordinateSpace_Object))
        {
            continue;
        }
        const Vector3 local = layout.transformPoint(root);
        const Vector3 point = frame.transformPoint(Vector3(local[0], local[1], 0.0f));
        Vector3 barycentric(0.0f, 0.0f, 0.0f);
        float distance = 0.0f;
        int triangle = -1;
        if (finder->FindNearestTriangle(point, barycentric, distance, triangle))
        {
            subClumpSurfacePositions_.push_back(MeshSurfacePosition{triangle, barycentric});
        }
    }
    close();
}

void Clumper::BuildCircularizers(const IHair& hair, const TargetHairContext& context,
                                 const std::vector<std::vector<StrandTransform>>& subClumpInverseTransforms)
{
    bool roundClumps = false;
    GetBool(Parameter_RoundClumps, roundClumps);
    if (!circularizers_.empty() || subClumpSurfacePositions_.empty() || !roundClumps)
    {
        return;
    }
    circularizers_.assign(subClumpSurfacePositions_.size(), Circularizer());
    const int strandCount = std::min(hair.GetStrandCount(), int(context.targetHairClumpIndices_.size()));
    for (int s = 0; s < strandCount; ++s)
    {
        const std::pair<int, int>& entry = context.targetHairClumpIndices_[std::size_t(s)];
        if (entry.first < 0 || entry.second < 0)
        {
            continue;
        }
        const int b = GetFirstSubClump(entry.first) + entry.second;
        if (!ZANTIV_CHECK_MSG(0 <= b && b < int(subClumpInverseTransforms.size()) && b < int(circularizers_.size()),
                              "0 <= index && index < size()") ||
            subClumpInverseTransforms[std::size_t(b)].empty())
        {
            continue;
        }
        Vector3 root(0.0f, 0.0f, 0.0f);
        if (!hair.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object) || !IsFinitePoint(root))
        {
            continue;
        }
        const Vector3 local = subClumpInverseTransforms[std::size_t(b)].front().transformPoint(root);
        circularizers_[std::size_t(b)].AddPoint(local[0], local[1]);
    }
    for (Circularizer& circularizer : circularizers_)
    {
        circularizer.Finish();
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
