#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/Utilities.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <functional>

namespace Zantiv
{
namespace Hirsuvel
{

std::size_t Weaver::EdgeKeyHash::operator()(const EdgeKey& key) const noexcept
{
    return std::hash<std::uint64_t>()((std::uint64_t(std::uint32_t(key.first)) << 32) | std::uint32_t(key.second));
}

const Core::OperatorDefinition& Weaver::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Weaver", OperatorId,
        {ParameterDefinition("curveSampleCount", ParameterType_Int, ParameterValue(50), ParameterKind_None),
         ParameterDefinition("uvSpaceScale", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
         ParameterDefinition("putIntoTargetSpace", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("usePatternSmoothing", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("connectNearbyBoundaryEdges", ParameterType_Bool, ParameterValue(true),
                             ParameterKind_None),
         ParameterDefinition("boundaryEdgesSampleCount", ParameterType_Int, ParameterValue(10), ParameterKind_None),
         ParameterDefinition("boundaryEdgesDistanceThreshold", ParameterType_Float, ParameterValue(1.0f),
                             ParameterKind_Distance),
         ParameterDefinition("perFaceDataFaceIndices", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("perFaceDataBoundaryRotations", ParameterType_IntArray, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("perFaceDataPatternIndicesOffsets", ParameterType_IntArray, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("perFaceDataPatternIndices", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("perEdgeDataVertexIndices", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("perEdgeDataDivisionMethods", ParameterType_IntArray, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("perEdgeDataDivisionLengths", ParameterType_FloatArray, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("perEdgeDataDivisionCounts", ParameterType_IntArray, ParameterValue(),
                             ParameterKind_None)});
    return definition;
}

Weaver::Weaver()
    : ParameterContainer(GetDefinition())
{
}

Weaver::~Weaver() = default;

float Weaver::GetUvSpaceScale() const
{
    const float scale = GetFloatValue(Parameter_UvSpaceScale);
    return scale;
}

void Weaver::SetValue(int index, const Geometry::PolygonMesh& mesh)
{
    if (!ZANTIV_CHECK(index == Value_TargetMesh))
    {
        return;
    }
    targetMesh_ = mesh;
    meshesPrepared_ = false;
    resultCurvesValid_ = false;
    ResetPatternInstances();
    InvalidateEdgePatternCounts();
}

void Weaver::SetValue(int index, const StrandTransform& transform)
{
    if (!ZANTIV_CHECK(index == Value_TargetTransform))
    {
        return;
    }
    targetTransform_ = transform;
    resultCurvesValid_ = false;
}

void Weaver::BuildUvMesh(const Geometry::PolygonMesh& source, Geometry::PolygonMesh& destination)
{
    unsigned faceCount = 0;
    const int* offsets = nullptr;
    const int* corners = nullptr;
    const int* textureCorners = nullptr;
    int cornerCount = 0;
    source.GetFaces(faceCount, offsets, corners, textureCorners, cornerCount);
    if (faceCount == 0)
    {
        return;
    }
    // A target without texture coordinates has no UV layout: it gives an empty one, which maps nothing.
    if (!source.HasTextureMapping())
    {
        destination.Clear();
        return;
    }
    std::vector<int> counts(faceCount);
    for (unsigned f = 0; f < faceCount; ++f)
    {
        counts[f] = source.GetFaceVertexCount(f);
    }
    std::vector<Vector3> vertices(source.GetTextureCoordinates(),
                                  source.GetTextureCoordinates() + source.GetTextureCoordinateCount());
    for (Vector3& v : vertices)
    {
        v[2] = 0.0f;
    }
    if (!destination.Set(vertices.data(), unsigned(vertices.size()), counts.data(), faceCount, textureCorners, nullptr,
                         0, nullptr))
    {
        destination.Clear();
    }
}

void Weaver::SetFaceMesh(const Geometry::PolygonMesh& mesh, bool isReference)
{
    if (isReference)
    {
        faceMesh_ = mesh;
    }
    else
    {
        BuildUvMesh(mesh, faceMesh_);
    }
    const std::int64_t hash = std::int64_t(Geometry::ComputeTopologyHash(faceMesh_));
    if (hash != faceMeshTopologyHash_)
    {
        faceMeshTopologyHash_ = hash;
        faceAdjacency_.Set(faceMesh_);
    }
    ResetPatternInstances();
    InvalidateEdgePatternCounts();
    resultCurvesValid_ = false;
    faceMeshIsReference_ = isReference;
}

void Weaver::SetPatterns(const std::vector<WeavePattern*>& patterns)
{
    if (patterns != patterns_)
    {
        patterns_ = patterns;
        ResetPatternInstances();
        return;
    }
    std::vector<int> hashes;
    for (WeavePattern* pattern : patterns_)
    {
        hashes.push_back(pattern != nullptr ? pattern->GetBoundaryHash() : -1);
    }
    if (hashes != patternHashes_)
    {
        ClearTracingPaths();
        patternHashes_ = std::move(hashes);
    }
}

void Weaver::SetUVCurves(const Geometry::PolylineMesh& curves)
{
    if (&curves != &uvCurves_)
    {
        uvCurves_ = curves;
    }
    resultCurvesValid_ = false;
}

Weaver::FaceData* Weaver::GetFaceData(int face, bool create)
{
    if (face == -1)
    {
        return &defaultFaceData_;
    }
    const auto found = faceData_.find(face);
    if (found != faceData_.end())
    {
        return &found->second;
    }
    return create ? &faceData_[face] : nullptr;
}

const Weaver::FaceData* Weaver::FindFaceData(int face) const
{
    if (face == -1)
    {
        return &defaultFaceData_;
    }
    const auto found = faceData_.find(face);
    return found != faceData_.end() ? &found->second : nullptr;
}

Weaver::EdgeData* Weaver::GetEdgeData(const EdgeKey& edge, bool create)
{
    if (edge.first == -1)
    {
        return &defaultEdgeData_;
    }
    const auto found = edgeData_.find(edge);
    if (found != edgeData_.end())
    {
        return &found->second;
    }
    return create ? &edgeData_[edge] : nullptr;
}

const Weaver::EdgeData* Weaver::FindEdgeData(const EdgeKey& edge) const
{
    if (edge.first == -1)
    {
        return &defaultEdgeData_;
    }
    const auto found = edgeData_.find(edge);
    return found != edgeData_.end() ? &found->second : nullptr;
}

void Weaver::GetFaceRotations(std::vector<int>& rotations) const
{
    for (const auto& entry : faceData_)
    {
        (void)MakeSpan(rotations)[entry.first];
        rotations[std::size_t(entry.first)] = entry.second.boundaryRotation;
    }
}

void Weaver::SetFaceRotations(Span<const int> rotations)
{
    for (int i = 0; i < rotations.size(); ++i)
    {
        GetFaceData(i, true)->boundaryRotation = rotations[i];
    }
}

void Weaver::GetPerFaceDataFromParameters()
{
    faceData_.clear();
    edgeData_.clear();
    const std::vector<std::int32_t>& faces = entries[Parameter_PerFaceDataFaceIndices].intArray;
    const std::vector<std::int32_t>& rotations = entries[Parameter_PerFaceDataBoundaryRotations].intArray;
    const std::vector<std::int32_t>& offsets = entries[Parameter_PerFaceDataPatternIndicesOffsets].intArray;
    const std::vector<std::int32_t>& indices = entries[Parameter_PerFaceDataPatternIndices].intArray;
    const std::size_t faceRecords = std::min({faces.size(), rotations.size(), offsets.size()});
    for (std::size_t k = 0; k < faceRecords; ++k)
    {
        FaceData& record = *GetFaceData(faces[k], true);
        record.boundaryRotation = rotations[k];
        const std::int64_t begin = offsets[k];
        const std::int64_t end = k + 1 < offsets.size() ? offsets[k + 1] : std::int64_t(indices.size());
        record.patternIndices.clear();
        if (begin < 0 || begin > end || end > std::int64_t(indices.size()))
        {
            ZANTIV_LOG_WARNING("Weaver: face {} keeps no pattern choice, its pattern list {}..{} lies outside the {} "
                               "stored indices",
                               faces[k], begin, end, indices.size());
            continue;
        }
        record.patternIndices.assign(indices.begin() + begin, indices.begin() + end);
    }

    const std::vector<std::int32_t>& vertices = entries[Parameter_PerEdgeDataVertexIndices].intArray;
    const std::vector<std::int32_t>& methods = entries[Parameter_PerEdgeDataDivisionMethods].intArray;
    const std::vector<float>& lengths = entries[Parameter_PerEdgeDataDivisionLengths].floatArray;
    const std::vector<std::int32_t>& counts = entries[Parameter_PerEdgeDataDivisionCounts].intArray;
    const std::size_t edgeRecords = std::min({methods.size(), lengths.size(), counts.size()});
    for (std::size_t k = 0; k < edgeRecords; ++k)
    {
        if (2u * k + 1u >= vertices.size())
        {
            ZANTIV_LOG_WARNING("Weaver: {} edge records name no edge, the stored edge data ends there",
                               edgeRecords - k);
            break;
        }
        const int va = vertices[2u * k];
        const int vb = vertices[2u * k + 1u];
        EdgeData& record = *GetEdgeData(EdgeKey(va, vb), true);
        record = EdgeData{methods[k], lengths[k], counts[k]};
        ZANTIV_LOG_VERBOSE("GetData, {} {}, {}, {}, {}", va, vb, record.divisionMethod, record.divisionLength,
                           record.divisionCount);
    }
    ZANTIV_LOG_VERBOSE("edgeVertexIndices: {}, EdgeData: {}, FaceData: {}", vertices.size(), edgeData_.size(),
                       faceData_.size());
    for (int index : {Parameter_PerFaceDataFaceIndices, Parameter_PerFaceDataBoundaryRotations,
                      Parameter_PerFaceDataPatternIndicesOffsets, Parameter_PerFaceDataPatternIndices,
                      Parameter_PerEdgeDataVertexIndices, Parameter_PerEdgeDataDivisionMethods,
                      Parameter_PerEdgeDataDivisionCounts})
    {
        SetIntArray(index, Span<const std::int32_t>());
    }
    SetFloatArray(Parameter_PerEdgeDataDivisionLengths, Span<const float>());
    perFaceDataDirty_ = false;
}

void Weaver::SetPerEdgeDataToParameters(const EdgeData& record, const EdgeKey& key, std::vector<int>& vertexIndices,
                                        std::vector<int>& methods, std::vector<int>& counts,
                                        std::vector<float>& lengths)
{
    ZANTIV_LOG_VERBOSE("{} {}, {}, {}, {}", key.first, key.second, record.divisionMethod, record.divisionCount,
                       record.divisionLength);
    vertexIndices.push_back(key.first);
    vertexIndices.push_back(key.second);
    methods.push_back(record.divisionMethod);
    counts.push_back(record.divisionCount);
    lengths.push_back(record.divisionLength);
}

void Weaver::SetPerFaceAndEdgeDataToParameters()
{
    std::vector<int> faces;
    std::vector<int> rotations;
    std::vector<int> offsets;
    std::vector<int> indices;
    auto addFace = [&](int face, const FaceData& record)
    {
        faces.push_back(face);
        rotations.push_back(record.boundaryRotation);
        offsets.push_back(int(indices.size()));
        indices.insert(indices.end(), record.patternIndices.begin(), record.patternIndices.end());
    };
    addFace(-1, defaultFaceData_);
    for (const auto& entry : faceData_)
    {
        addFace(entry.first, entry.second);
    }
    std::vector<int> vertices;
    std::vector<int> methods;
    std::vector<int> counts;
    std::vector<float> lengths;
    SetPerEdgeDataToParameters(defaultEdgeData_, EdgeKey(-1, -1), vertices, methods, counts, lengths);
    for (const auto& entry : edgeData_)
    {
        SetPerEdgeDataToParameters(entry.second, entry.first, vertices, methods, counts, lengths);
    }
    SetIntArray(Parameter_PerFaceDataFaceIndices, MakeSpan(faces));
    SetIntArray(Parameter_PerFaceDataBoundaryRotations, MakeSpan(rotations));
    SetIntArray(Parameter_PerFaceDataPatternIndicesOffsets, MakeSpan(offsets));
    SetIntArray(Parameter_PerFaceDataPatternIndices, MakeSpan(indices));
    SetIntArray(Parameter_PerEdgeDataVertexIndices, MakeSpan(vertices));
    SetIntArray(Parameter_PerEdgeDataDivisionMethods, MakeSpan(methods));
    SetFloatArray(Parameter_PerEdgeDataDivisionLengths, MakeSpan(lengths));
    SetIntArray(Parameter_PerEdgeDataDivisionCounts, MakeSpan(counts));
    perFaceDataDirty_ = false;
}

void Weaver::ResetPatternInstances()
{
    patternInstances_.clear();
    faceFirstInstance_.clear();
    boundaryInstances_.clear();
    ClearTracingPaths();
}

void Weaver::ClearTracingPaths()
{
    tracingPaths_.clear();
    pathStartOffsets_.clear();
}

void Weaver::InvalidateEdgePatternCounts()
{
    edgePatternCounts_.clear();
    nearbyBoundaryEdges_.clear();
}

void Weaver::SetInt(int index, std::int32_t value)
{
    if (index == Parameter_BoundaryEdgesSampleCount && value < 2)
    {
        ZANTIV_LOG_WARNING("Weaver: \"boundaryEdgesSampleCount\" must be at least 2, {} is refused", value);
        return;
    }
    ParameterContainer::SetInt(index, value);
}

void Weaver::OnParameterChanged(int index)
{
    switch (index)
    {
    case Parameter_UvSpaceScale:
        meshesPrepared_ = false;
        resultCurvesValid_ = false;
        break;
    case Parameter_CurveSampleCount:
    case Parameter_PutIntoTargetSpace:
        resultCurvesValid_ = false;
        break;
    default:
        if (index >= Parameter_PerFaceDataFaceIndices && index <= Parameter_PerEdgeDataDivisionCounts)
        {
            perFaceDataDirty_ = true;
        }
        break;
    }
}

const Geometry::PolylineMesh& Weaver::GetResultCurves()
{
    if (resultCurvesValid_)
    {
        return resultCurves_;
    }
    const int n = int(uvCurves_.GetVertexCount());
    std::vector<Vector3> output(static_cast<std::size_t>(n), Vector3(0.0f, 0.0f, 0.0f));
    // One byte per point, so that concurrent iterations never share a word.
    std::vector<char> mapped(static_cast<std::size_t>(n), 0);
    const Vector3* input = uvCurves_.GetVertices();
    const bool done =
        ParallelFor(0, n,
                    [&](int first, int last)
                    {
                        for (int i = first; i < last; ++i)
                        {
                            mapped[std::size_t(i)] =
                                MapPointToWorld(input[i], output[std::size_t(i)], wrapUvCoordinates_, true) ? 1 : 0;
                        }
                    });
    if (!done)
    {
        ZANTIV_LOG_WARNING("Weaver: some curve points could not be mapped");
    }
    const auto firstMapped = std::find(mapped.begin(), mapped.end(), 1);
    if (firstMapped == mapped.end())
    {
        if (n > 0)
        {
            ZANTIV_LOG_WARNING("Unable to map any vertices from UV to world space");
        }
    }
    else
    {
        Vector3 last = output[std::size_t(firstMapped - mapped.begin())];
        for (int i = 0; i < n; ++i)
        {
            if (mapped[std::size_t(i)] != 0)
            {
                last = output[std::size_t(i)];
            }
            else
            {
                output[std::size_t(i)] = last;
            }
        }
    }
    std::vector<int> offsets = uvCurves_.StripOffsets();
    resultCurves_.Set(output, offsets);
    resultCurvesValid_ = true;
    return resultCurves_;
}

void Weaver::GenerateCurves(const std::vector<ICurves*>& curves, const std::vector<StrandTransform>& transforms,
                            IHair& guides, bool inUvSpace)
{
    if (!inUvSpace)
    {
        const std::int32_t sampleCount = GetIntValue(Parameter_CurveSampleCount);
        Geometry::PolylineMesh sampled;
        SampleCurves(curves, transforms, sampleCount, sampled);
        uvCurves_ = sampled;
        resultCurvesValid_ = false;
        AppendPolylinesToHair(GetResultCurves(), guides);
    }
    GenerateWovenCurves(guides, inUvSpace);
}

} // namespace Hirsuvel
} // namespace Zantiv
