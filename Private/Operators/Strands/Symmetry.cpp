#include "Private/Operators/Strands/Symmetry.h"

#include "NativeTools/Assert.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Mesh/InternalHairGrounder.h"

#include <algorithm>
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

// Copies one array of per-strand (elementsPerStrand false) or per-vertex elements for the copies: in all-strands
// mode the whole array is appended after the input's; otherwise each copy receives its source's element(s).
template <typename Element>
void AppendCopies(std::vector<Element>& data, bool perVertex, bool allStrands, int n, int v,
                  const std::vector<int>& mirrored, const StrandOffsets& ranges)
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
            const int first = ranges.GetFirstVertex(source);
            const int count = ranges.GetPointCount(source);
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

namespace
{

// One run of Symmetry::Apply: the phases in order, sharing the input's ranges, the selection and the copied arrays.
struct SymmetryPass
{
    Symmetry& op;
    IHair& input;
    IHair& output;
    const int n;
    const int v;
    StrandOffsets ranges;
    bool allStrands = true;
    std::vector<int> mirrored; // source index of each copy, per-strand mode only
    int a = 0;                 // strands added
    int b = 0;                 // vertices added
    bool usesTopology = false;
    bool hasSurface = false;
    bool hasGuides = false;
    std::vector<StrandTopology> topologies;
    std::vector<Vector3> vertices;
    std::vector<MeshSurfacePosition> surfacePositions;
    std::vector<GuideDependency> guides;
    std::vector<int> groups;
    std::vector<unsigned> ids;
    std::vector<float> widths;
    StrandTransform reflection;

    SymmetryPass(Symmetry& op_, IHair& input_, IHair& output_)
        : op(op_)
        , input(input_)
        , output(output_)
        , n(input_.GetStrandCount())
        , v(input_.GetVertexCount())
    {
    }

    void CopyStructureFlags(HairBaseSA* inputBase, HairBaseSA* outputBase)
    {
        output.SetUsesStrandIds(input.HasStrandIds());
        output.SetHasStrandGroups(input.HasStrandGroups());
        output.SetHasWidths(input.HasWidths());
        if (inputBase != nullptr && outputBase != nullptr)
        {
            outputBase->SetUsesTopologyOrientation(inputBase->UsesTopologyOrientation());
        }
        output.SetHasStrandToObjectTransforms(input.HasStrandToObjectTransforms());
    }

    // Every strand, or those of the pattern's groups whose roots lie farther from the plane than the ignore
    // distance; a and b count the strands and vertices to add.
    void ChooseStrands()
    {
        const bool distanceTest = op.useIgnoreDistance && op.ignoreDistance > 0.0f;
        const bool usePattern = !op.strandGroupPattern.empty();
        if (usePattern)
        {
            op.strandGroupTester.Set(&input);
            op.strandGroupTester.SetAllowedGroupSet(op.strandGroupPattern.c_str());
        }
        ranges = StrandOffsets(input);
        allStrands = !distanceTest && !usePattern;
        if (allStrands)
        {
            a = n;
            b = v;
            return;
        }
        const Vector3 origin = op.symmetryDirection.column(3);
        const Vector3 normal = op.symmetryDirection.column(2);
        for (int i = 0; i < n; ++i)
        {
            const bool applicable = !usePattern || op.strandGroupTester.IsOperatorApplicableToStrand(i);
            if (!applicable)
            {
                continue;
            }
            if (distanceTest)
            {
                Vector3 root(0.0f, 0.0f, 0.0f);
                input.GetStrandPoints(i, 0, 1, &root, CoordinateSpace_Object);
                const float distance = std::abs((root - origin).dot(normal));
                if (!(distance > op.ignoreDistance))
                {
                    continue;
                }
            }
            mirrored.push_back(i);
            ++a;
            b += ranges.GetPointCount(i);
        }
    }

    // The output's channel layout and sizes, then the input strands unchanged: topology, points and dependencies.
    void CopyInputStrands()
    {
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

        topologies.assign(std::size_t(n + a), StrandTopology{0, 0});
        usesTopology = output.UsesStrandTopology();
        if (usesTopology && n > 0)
        {
            input.GetStrandTopologies(0, n, topologies.data());
            output.SetStrandTopologies(0, n, topologies.data());
        }
        vertices.assign(std::size_t(v + b), Vector3(0.0f, 0.0f, 0.0f));
        if (v > 0)
        {
            input.GetVertices(0, v, vertices.data(), CoordinateSpace_Strand);
            output.SetVertices(0, v, vertices.data(), CoordinateSpace_Strand);
        }
        surfacePositions.assign(std::size_t(n + a), MeshSurfacePosition{-1, Vector3(0, 0, 0)});
        hasSurface = output.HasSurfaceDependency();
        if (hasSurface && n > 0)
        {
            input.GetSurfaceDependencies(0, n, surfacePositions.data());
            output.SetSurfaceDependencies(0, n, surfacePositions.data());
        }
        guides.assign(std::size_t(n + a), GuideDependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}});
        hasGuides = output.HasGuideDependency();
        if (hasGuides && n > 0)
        {
            input.GetGuideDependencies(0, n, guides.data());
            output.SetGuideDependencies(0, n, guides.data());
        }
    }

    void CopyTextureCoordinates()
    {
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
    }

    // Groups, ids and widths of the input strands (the copies' values follow with their geometry).
    void CopyGroupsIdsAndWidths()
    {
        if (output.HasStrandGroups())
        {
            groups.assign(std::size_t(n + a), 0);
            if (n > 0)
            {
                input.GetStrandGroups(0, n, groups.data());
                output.SetStrandGroups(0, n, groups.data());
            }
        }
        if (output.HasStrandIds())
        {
            ids.assign(std::size_t(n + a), InvalidStrandId);
            if (n > 0)
            {
                input.GetStrandIds(0, n, ids.data());
                output.SetStrandIds(0, n, ids.data());
            }
        }
        if (output.HasWidths())
        {
            widths.assign(std::size_t(v + b), 1.0f);
            if (v > 0)
            {
                input.GetWidths(0, v, widths.data());
                output.SetWidths(0, v, widths.data());
            }
        }
    }

    // The reflection across the plane; without strand transforms it applies to the points themselves.
    void ReflectPoints()
    {
        StrandTransform scale = StrandTransform::Identity();
        scale(2, 2) = -1.0f;
        StrandTransform inverse;
        Geometry::InvertTransform(inverse, op.symmetryDirection, true);
        reflection = op.symmetryDirection * scale * inverse;
        if (!output.HasStrandToObjectTransforms())
        {
            for (int i = 0; i < v; ++i)
            {
                vertices[std::size_t(i)] = reflection.transformPoint(vertices[std::size_t(i)]);
            }
        }
    }

    // All strands: every array is appended whole after the input's, the copies taking new ids and no surface
    // position.
    void PlaceCopiesOfAllStrands()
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

    // Chosen strands: each copy takes its source's points, dependencies, group and widths, and a new id; the
    // copies follow the input's arrays in one write per array.
    void PlaceCopiesOfChosenStrands()
    {
        int vertexCursor = v;
        for (int k = 0; k < a; ++k)
        {
            const int source = mirrored[std::size_t(k)];
            const std::size_t strand = std::size_t(n + k);
            const int first = ranges.GetFirstVertex(source);
            const int count = ranges.GetPointCount(source);
            topologies[strand] = StrandTopology{vertexCursor, count};
            std::copy_n(vertices.begin() + first, count, vertices.begin() + vertexCursor);
            surfacePositions[strand] = surfacePositions[std::size_t(source)];
            guides[strand] = guides[std::size_t(source)];
            if (!groups.empty())
            {
                groups[strand] = groups[std::size_t(source)];
            }
            if (!ids.empty())
            {
                ids[strand] = unsigned(HashInt(ids[std::size_t(source)]));
            }
            if (!widths.empty())
            {
                std::copy_n(widths.begin() + first, count, widths.begin() + vertexCursor);
            }
            vertexCursor += count;
        }
        if (usesTopology)
        {
            output.SetStrandTopologies(n, a, topologies.data() + n);
        }
        output.SetVertices(v, b, vertices.data() + v, CoordinateSpace_Strand);
        if (hasSurface)
        {
            output.SetSurfaceDependencies(n, a, surfacePositions.data() + n);
        }
        if (hasGuides)
        {
            output.SetGuideDependencies(n, a, guides.data() + n);
        }
        if (!groups.empty())
        {
            output.SetStrandGroups(n, a, groups.data() + n);
        }
        if (!ids.empty())
        {
            output.SetStrandIds(n, a, ids.data() + n);
        }
        if (!widths.empty())
        {
            output.SetWidths(v, b, widths.data() + v);
        }
    }

    // With strand transforms, a copy's transform is its source's, reflected.
    void ReflectStrandTransforms()
    {
        if (!output.HasStrandToObjectTransforms())
        {
            return;
        }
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

    void CopyChannelValues()
    {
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
    }
};

} // namespace

void Symmetry::Apply(IHair& input, IHair& output, const IPolygonMeshSA* mesh, bool skipWhenNothingMirrored)
{
    input.SetCoordinateSpace(CoordinateSpace_Strand);
    output.SetCoordinateSpace(CoordinateSpace_Strand);
    auto* outputBase = dynamic_cast<HairBaseSA*>(&output);

    SymmetryPass pass(*this, input, output);
    pass.CopyStructureFlags(dynamic_cast<HairBaseSA*>(&input), outputBase);
    pass.ChooseStrands();
    if ((skipWhenNothingMirrored && (pass.a == 0 || pass.b == 0)) || pass.n + pass.a == 0 || pass.v + pass.b == 0)
    {
        return;
    }
    pass.CopyInputStrands();
    pass.CopyTextureCoordinates();
    pass.CopyGroupsIdsAndWidths();
    pass.ReflectPoints();
    if (pass.allStrands)
    {
        pass.PlaceCopiesOfAllStrands();
    }
    else
    {
        pass.PlaceCopiesOfChosenStrands();
    }
    pass.ReflectStrandTransforms();
    pass.CopyChannelValues();

    if (groundMirroredStrands && outputBase != nullptr)
    {
        InternalHairGrounder::Parameters parameters;
        parameters.firstStrandIndex = pass.n;
        parameters.moveRootsToSurface = false;
        InternalHairGrounder::UpdateSurfaceDependencies(*outputBase, mesh, parameters);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
