#include "Private/Operators/Symmetry.h"

#include "NativeTools/Assert.h"
#include "Private/HairBaseSA.h"
#include "Private/IHair.h"
#include "Private/InternalHairGrounder.h"
#include "Private/StrandIdUtilities.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using StrandDataType = IHair::StrandDataType;

// Element ranges of one strand (first vertex, point count), read once for all strands.
struct StrandRanges
{
    std::vector<int> first;
    std::vector<int> count;
};

StrandRanges ReadRanges(const IHair& hair)
{
    StrandRanges ranges;
    const int n = hair.GetStrandCount();
    ranges.first.resize(std::size_t(n), 0);
    ranges.count.resize(std::size_t(n), 0);
    if (n > 0)
    {
        hair.GetStrandFirstVertexIndices(0, n, ranges.first.data());
        hair.GetStrandPointCounts(0, n, ranges.count.data());
    }
    return ranges;
}

// Copies one array of per-strand (elementsPerStrand false) or per-vertex elements for the copies: in all-strands
// mode the whole array is appended after the input's; otherwise each copy receives its source's element(s).
template <typename Element>
void AppendCopies(std::vector<Element>& data, bool perVertex, bool allStrands, int n, int v,
                  const std::vector<int>& mirrored, const StrandRanges& ranges)
{
    if (allStrands)
    {
        const int count = perVertex ? v : n;
        for (int i = 0; i < count; ++i)
        {
            data[std::size_t(count + i)] = data[std::size_t(i)];
        }
        return;
    }
    int strandCursor = n;
    int vertexCursor = v;
    for (int source : mirrored)
    {
        if (perVertex)
        {
            const int first = ranges.first[std::size_t(source)];
            const int count = ranges.count[std::size_t(source)];
            for (int k = 0; k < count; ++k)
            {
                data[std::size_t(vertexCursor + k)] = data[std::size_t(first + k)];
            }
            vertexCursor += count;
        }
        else
        {
            data[std::size_t(strandCursor)] = data[std::size_t(source)];
            ++strandCursor;
        }
    }
}

} // namespace

const Core::OperatorDefinition& Symmetry::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Symmetry", OperatorId,
        {ParameterDefinition("useIgnoreDistance", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("ignoreDistance", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None)});
    return definition;
}

Vector3 Symmetry::GetSymmetryPlaneRotation(int axis)
{
    const float halfPi = 1.5707964f;
    const float pi = 3.1415927f;
    switch (axis)
    {
    case 0:
        return Vector3(0.0f, -halfPi, 0.0f);
    case 1:
        return Vector3(halfPi, pi, 0.0f);
    case 2:
        return Vector3(0.0f, 0.0f, 0.0f);
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

void Symmetry::Apply(IHair& input, IHair& output, const IPolygonMeshSA* mesh, bool skipWhenNothingMirrored)
{
    input.SetCoordinateSpace(CoordinateSpace_Strand);
    output.SetCoordinateSpace(CoordinateSpace_Strand);

    output.SetUsesStrandIds(input.HasStrandIds());
    output.SetHasStrandGroups(input.HasStrandGroups());
    output.SetHasWidths(input.HasWidths());
    auto* inputBase = dynamic_cast<HairBaseSA*>(&input);
    auto* outputBase = dynamic_cast<HairBaseSA*>(&output);
    if (inputBase != nullptr && outputBase != nullptr)
    {
        outputBase->SetUsesTopologyOrientation(inputBase->UsesTopologyOrientation());
    }
    output.SetHasStrandToObjectTransforms(input.HasStrandToObjectTransforms());

    const int n = input.GetStrandCount();
    const int v = input.GetVertexCount();

    // Selection.
    const bool distanceTest = useIgnoreDistance && ignoreDistance > 0.0f;
    const bool usePattern = !strandGroupPattern.empty();
    if (usePattern)
    {
        strandGroupTester.Set(&input);
        strandGroupTester.SetAllowedGroupSet(strandGroupPattern.c_str());
    }
    const StrandRanges ranges = ReadRanges(input);
    const bool allStrands = !distanceTest && !usePattern;
    std::vector<int> mirrored; // source index of each copy, per-strand mode only
    int a = 0;
    int b = 0;
    if (allStrands)
    {
        a = n;
        b = v;
    }
    else
    {
        const Vector3 origin = symmetryDirection.column(3);
        const Vector3 normal = symmetryDirection.column(2);
        for (int i = 0; i < n; ++i)
        {
            const bool applicable = !usePattern || strandGroupTester.IsOperatorApplicableToStrand(i);
            if (!applicable)
            {
                continue;
            }
            if (distanceTest)
            {
                Vector3 root(0.0f, 0.0f, 0.0f);
                input.GetStrandPoints(i, 0, 1, &root, CoordinateSpace_Object);
                const float distance = std::abs((root - origin).dot(normal));
                if (!(distance > ignoreDistance))
                {
                    continue;
                }
            }
            mirrored.push_back(i);
            ++a;
            b += ranges.count[std::size_t(i)];
        }
    }

    if ((skipWhenNothingMirrored && (a == 0 || b == 0)) || n + a == 0 || v + b == 0)
    {
        return;
    }

    if (!input.UsesStrandTopology())
    {
        output.SetGlobalStrandPointCount(input.GetGlobalStrandPointCount());
    }
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        CopyChannelLayout(input, output, type);
    }

    output.SetStrandCount(n + a);
    output.SetVertexCount(v + b);

    // The input strands, unchanged.
    std::vector<StrandTopology> topologies(std::size_t(n + a), StrandTopology{0, 0});
    const bool usesTopology = output.UsesStrandTopology();
    if (usesTopology && n > 0)
    {
        input.GetStrandTopologies(0, n, topologies.data());
        output.SetStrandTopologies(0, n, topologies.data());
    }
    std::vector<Vector3> vertices(std::size_t(v + b), Vector3(0.0f, 0.0f, 0.0f));
    if (v > 0)
    {
        input.GetVertices(0, v, vertices.data(), CoordinateSpace_Strand);
        output.SetVertices(0, v, vertices.data(), CoordinateSpace_Strand);
    }
    std::vector<MeshSurfacePosition> surfacePositions(std::size_t(n + a), MeshSurfacePosition{-1, Vector3(0, 0, 0)});
    const bool hasSurface = output.HasSurfaceDependency();
    if (hasSurface && n > 0)
    {
        input.GetSurfaceDependencies(0, n, surfacePositions.data());
        output.SetSurfaceDependencies(0, n, surfacePositions.data());
    }
    std::vector<GuideDependency> guides(std::size_t(n + a), GuideDependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}});
    const bool hasGuides = output.HasGuideDependency();
    if (hasGuides && n > 0)
    {
        input.GetGuideDependencies(0, n, guides.data());
        output.SetGuideDependencies(0, n, guides.data());
    }

    // Texture coordinates.
    const int textureChannels = input.GetTextureCoordinateChannelCount();
    output.SetTextureCoordinateChannelCount(textureChannels);
    for (int channel = 0; channel < textureChannels; ++channel)
    {
        const StrandDataType type = input.GetTextureCoordinateChannelDataType(channel);
        const bool perVertex = type != StrandDataType::PerStrand;
        const int count = perVertex ? v : n;
        std::vector<Vector3> coordinates(std::size_t(perVertex ? v + b : n + a), Vector3(0.0f, 0.0f, 0.0f));
        if (count > 0)
        {
            input.GetTextureCoordinates(channel, 0, count, coordinates.data(), type);
        }
        AppendCopies(coordinates, perVertex, allStrands, n, v, mirrored, ranges);
        output.SetTextureCoordinates(channel, 0, int(coordinates.size()), coordinates.data(), type);
    }

    // Groups, ids and widths of the input strands (the copies' values follow below).
    std::vector<int> groups;
    if (output.HasStrandGroups())
    {
        groups.assign(std::size_t(n + a), 0);
        if (n > 0)
        {
            input.GetStrandGroups(0, n, groups.data());
            output.SetStrandGroups(0, n, groups.data());
        }
    }
    std::vector<unsigned> ids;
    if (output.HasStrandIds())
    {
        ids.assign(std::size_t(n + a), InvalidStrandId);
        if (n > 0)
        {
            input.GetStrandIds(0, n, ids.data());
            output.SetStrandIds(0, n, ids.data());
        }
    }
    std::vector<float> widths;
    if (output.HasWidths())
    {
        widths.assign(std::size_t(v + b), 1.0f);
        if (v > 0)
        {
            input.GetWidths(0, v, widths.data());
            output.SetWidths(0, v, widths.data());
        }
    }

    // The reflection across the plane.
    StrandTransform scale = StrandTransform::Identity();
    scale(2, 2) = -1.0f;
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, symmetryDirection, true);
    const StrandTransform reflection = symmetryDirection * scale * inverse;

    const bool hasTransforms = output.HasStrandToObjectTransforms();
    if (!hasTransforms)
    {
        for (int i = 0; i < v; ++i)
        {
            vertices[std::size_t(i)] = reflection.transformPoint(vertices[std::size_t(i)]);
        }
    }

    // Geometry of the copies.
    if (allStrands)
    {
        for (int i = 0; i < v; ++i)
        {
            vertices[std::size_t(v + i)] = vertices[std::size_t(i)];
        }
        output.SetVertices(v, v, vertices.data() + v, CoordinateSpace_Strand);
        if (usesTopology)
        {
            for (int i = 0; i < n; ++i)
            {
                topologies[std::size_t(n + i)] = StrandTopology{topologies[std::size_t(i)].firstVertexIndex + v,
                                                                topologies[std::size_t(i)].pointCount};
            }
            output.SetStrandTopologies(n, n, topologies.data() + n);
        }
        if (hasSurface)
        {
            for (int i = 0; i < n; ++i)
            {
                surfacePositions[std::size_t(n + i)] = MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)};
            }
            output.SetSurfaceDependencies(n, n, surfacePositions.data() + n);
        }
        if (hasGuides)
        {
            output.SetGuideDependencies(n, n, guides.data());
        }
        if (!groups.empty())
        {
            output.SetStrandGroups(n, n, groups.data());
        }
        if (!ids.empty())
        {
            for (int i = 0; i < n; ++i)
            {
                ids[std::size_t(n + i)] = unsigned(HashInt(ids[std::size_t(i)]));
            }
            output.SetStrandIds(n, n, ids.data() + n);
        }
        if (!widths.empty())
        {
            output.SetWidths(v, v, widths.data());
        }
    }
    else
    {
        int vertexCursor = v;
        for (int k = 0; k < a; ++k)
        {
            const int source = mirrored[std::size_t(k)];
            const int strand = n + k;
            const int first = ranges.first[std::size_t(source)];
            const int count = ranges.count[std::size_t(source)];
            if (usesTopology)
            {
                const StrandTopology topology{vertexCursor, count};
                output.SetStrandTopologies(strand, 1, &topology);
            }
            if (count > 0)
            {
                output.SetStrandPoints(strand, 0, count, vertices.data() + first, CoordinateSpace_Strand);
            }
            if (hasSurface)
            {
                output.SetSurfaceDependencies(strand, 1, &surfacePositions[std::size_t(source)]);
            }
            if (hasGuides)
            {
                output.SetGuideDependencies(strand, 1, &guides[std::size_t(source)]);
            }
            if (!groups.empty())
            {
                output.SetStrandGroups(strand, 1, &groups[std::size_t(source)]);
            }
            if (!ids.empty())
            {
                const unsigned id = unsigned(HashInt(ids[std::size_t(source)]));
                output.SetStrandIds(strand, 1, &id);
            }
            if (!widths.empty() && count > 0)
            {
                output.SetWidths(vertexCursor, count, widths.data() + first);
            }
            vertexCursor += count;
        }
    }

    if (hasTransforms)
    {
        std::vector<StrandTransform> transforms(static_cast<std::size_t>(n + a));
        if (n > 0)
        {
            input.GetStrandToObjectTransforms(0, n, transforms.data());
        }
        for (int k = 0; k < a; ++k)
        {
            const int source = allStrands ? k : mirrored[std::size_t(k)];
            transforms[std::size_t(n + k)] = reflection * transforms[std::size_t(source)];
        }
        output.SetStrandToObjectTransforms(0, n + a, transforms.data());
    }

    // Data channels.
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        const bool perVertex = type != StrandDataType::PerStrand;
        const int count = perVertex ? v : n;
        const int channelCount = input.GetStrandChannelCount(type);
        std::vector<float> values(std::size_t(perVertex ? v + b : n + a), 0.0f);
        for (int channel = 0; channel < channelCount; ++channel)
        {
            if (count > 0)
            {
                input.GetStrandChannelData(type, channel, 0, count, values.data());
            }
            AppendCopies(values, perVertex, allStrands, n, v, mirrored, ranges);
            output.SetStrandChannelData(type, channel, 0, int(values.size()), values.data());
        }
    }

    if (groundMirroredStrands && outputBase != nullptr)
    {
        InternalHairGrounder::Parameters parameters;
        parameters.firstStrandIndex = n;
        parameters.moveRootsToSurface = false;
        InternalHairGrounder::UpdateSurfaceDependencies(*outputBase, mesh, parameters);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
