// The sampling half of the strand data generator: the values of each generation method for a list of strands.
#include "Private/Operators/GuideDataGenerator.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "NativeTools/StringTools.h"
#include "Private/HvSeExpr.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

float StrandLength(const std::vector<Vector3>& points, int count)
{
    float length = 0.0f;
    for (int j = 1; j < count; ++j)
    {
        length += (points[std::size_t(j)] - points[std::size_t(j - 1)]).length();
    }
    return length;
}

// The sum of the turning angles at the interior points, in radians.
float StrandCurviness(const std::vector<Vector3>& points, int count)
{
    float curviness = 0.0f;
    for (int j = 1; j + 1 < count; ++j)
    {
        const Vector3 a = points[std::size_t(j)] - points[std::size_t(j - 1)];
        const Vector3 b = points[std::size_t(j + 1)] - points[std::size_t(j)];
        float ratio = a.dot(b) / (a.length() * b.length());
        if (std::isnan(ratio))
        {
            ratio = 1.0f;
        }
        curviness += std::acos(std::min(1.0f, std::max(-1.0f, ratio)));
    }
    return curviness;
}

} // namespace

bool GuideDataGenerator::GenerateSamples(const IHair& hair, Span<const int> strandIndices, std::vector<float>& values,
                                         std::vector<int>& firstVertexIndices, int samplesPerElement,
                                         const StrandTransform& objectToWorld, float time)
{
    values.clear();
    firstVertexIndices.clear();
    const int spp = samplesPerElement;
    if (spp < 1)
    {
        return true;
    }

    bool sampled = true;
    // Positions: the listed strands, or every strand.
    const bool everyStrand = strandIndices.empty();
    const int strandCount = hair.GetStrandCount();
    const int n = everyStrand ? std::max(strandCount, 0) : strandIndices.size();
    const auto strandAt = [&](int j) { return everyStrand ? j : strandIndices.data()[j]; };
    const auto pointCountOf = [&](int strand)
    {
        int count = 0;
        if (strand < 0 || strand >= strandCount || !hair.GetStrandPointCounts(strand, 1, &count) || count < 0)
        {
            return 0;
        }
        return count;
    };

    // Elements: one per strand, or one per point.
    const bool perStrand = GetTargetDataType() == IHair::StrandDataType::PerStrand;
    std::int64_t elements = n;
    if (!perStrand)
    {
        if (everyStrand)
        {
            elements = std::max(hair.GetVertexCount(), 0);
        }
        else
        {
            elements = 0;
            firstVertexIndices.reserve(std::size_t(n));
            for (int j = 0; j < n; ++j)
            {
                firstVertexIndices.push_back(int(elements));
                elements += pointCountOf(strandAt(j));
            }
        }
    }

    std::int32_t method = 0;
    GetInt(Parameter_GenerationMethod, method);

    // Inside testers over the meshes, with the inverse transforms.
    if (method == GenerationMethod_IsInsideObject)
    {
        insideTesters_.clear();
        insideTesters_.resize(std::size_t(worldSpaceMeshCount_));
        for (int k = 0; k < worldSpaceMeshCount_; ++k)
        {
            WorldSpacePolygonMesh& mesh = worldSpaceMeshes_[k];
            insideTesters_[std::size_t(k)].Initialize(mesh.mesh, insideTestAxis_, 0);
            Plugins::InvertTransform(mesh.inverseTransform, mesh.transform, true);
        }
    }

    // The random stream.
    std::int32_t seed = 1;
    GetInt(Parameter_RandomSeed, seed);
    const RandomSeed randomSeed(3, OperatorType_GenerateStrandData, 0,
                                seed < 0 ? 65535u : std::min(std::uint32_t(seed), 65535u));
    RandomEngine engine(randomSeed);

    // The samples.
    values.assign(std::size_t(elements) * std::size_t(spp), 0.0f);
    const auto elementsOf = [&](int strand) { return perStrand ? 1 : pointCountOf(strand); };
    switch (method)
    {
    case GenerationMethod_Random:
    {
        std::size_t offset = 0;
        for (int j = 0; j < n; ++j)
        {
            const int strand = strandAt(j);
            const std::size_t count = std::size_t(elementsOf(strand)) * std::size_t(spp);
            engine.Seek(std::uint64_t(std::uint32_t(strand)));
            for (std::size_t k = 0; k < count && offset + k < values.size(); ++k)
            {
                values[offset + k] = engine.NextFloat();
            }
            offset += count;
        }
        break;
    }
    case GenerationMethod_Index:
    {
        std::size_t offset = 0;
        for (int j = 0; j < n; ++j)
        {
            const int e = elementsOf(strandAt(j));
            for (int k = 0; k < e && offset + std::size_t(k) < values.size(); ++k)
            {
                values[offset + std::size_t(k)] = float(offset);
            }
            offset += std::size_t(e) * std::size_t(spp);
        }
        break;
    }
    case GenerationMethod_StrandLength:
    case GenerationMethod_StrandCurviness:
    case GenerationMethod_StrandDistanceToObject:
    case GenerationMethod_IsInsideObject:
    case GenerationMethod_WorldSpacePosition:
    case GenerationMethod_ObjectSpacePosition:
    {
        // Per-vertex blocks start at the listed offsets, or at the strands' own vertices for every strand.
        std::vector<int> blockStarts = firstVertexIndices;
        if (!perStrand && everyStrand)
        {
            blockStarts.assign(std::size_t(n), -1);
            for (int j = 0; j < n; ++j)
            {
                hair.GetStrandFirstVertexIndices(j, 1, &blockStarts[std::size_t(j)]);
            }
        }
        sampled = ParallelFor(0, n,
                              [&](int first, int last) {
                                  SampleStrands(hair, strandIndices, blockStarts, values, spp, perStrand, method,
                                                objectToWorld, first, last);
                              });
        break;
    }
    case GenerationMethod_SeExpr:
        EvaluateExpression(hair, strandIndices, values, spp, perStrand, time);
        break;
    case GenerationMethod_TextureMap:
    {
        if (hair.GetTextureCoordinateChannelCount() <= 0)
        {
            break;
        }
        std::vector<Vector3> coordinates(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
        if (everyStrand)
        {
            if (n > 0)
            {
                hair.GetTextureCoordinates(0, 0, n, coordinates.data(), IHair::StrandDataType::PerStrand);
            }
        }
        else
        {
            for (int j = 0; j < n; ++j)
            {
                const int strand = strandAt(j);
                if (strand >= 0 && strand < strandCount)
                {
                    hair.GetTextureCoordinates(0, strand, 1, &coordinates[std::size_t(j)],
                                               IHair::StrandDataType::PerStrand);
                }
            }
        }
        textureMapSampler_.SetStrandCoordinates(MakeSpan(coordinates));
        std::size_t offset = 0;
        for (int j = 0; j < n; ++j)
        {
            const Vector3 colour = textureMapSampler_.GetColor(j, 0.0f);
            const int e = elementsOf(strandAt(j));
            for (int k = 0; k < e; ++k)
            {
                for (int i = 0; i < spp && offset < values.size(); ++i, ++offset)
                {
                    values[offset] = colour[std::min(i, 2)];
                }
            }
        }
        // The sampler keeps no view of the coordinates beyond this call.
        textureMapSampler_.Reset();
        break;
    }
    default:
        // Constant and unknown methods: every sample stays 0.
        break;
    }
    return sampled;
}

void GuideDataGenerator::SampleStrands(const IHair& hair, Span<const int> strandIndices,
                                       const std::vector<int>& blockStarts, std::vector<float>& values,
                                       int samplesPerElement, bool perStrand, int method,
                                       const StrandTransform& objectToWorld, int first, int last) const
{
    const int spp = samplesPerElement;
    const bool everyStrand = strandIndices.empty();
    const int strandCount = hair.GetStrandCount();
    const bool strandSpace = method == GenerationMethod_StrandLength || method == GenerationMethod_StrandCurviness;
    std::vector<Vector3> points;

    // The reference point of StrandDistanceToObject: the first mesh's first vertex, or its translation.
    Vector3 reference(0.0f, 0.0f, 0.0f);
    if (worldSpaceMeshCount_ > 0)
    {
        // The mesh is not changed; its vertex accessor is not const.
        WorldSpacePolygonMesh& mesh = worldSpaceMeshes_[0];
        reference = mesh.mesh.GetVertexCount() > 0 ? mesh.transform.transformPoint(mesh.mesh.GetVertex(0))
                                                   : mesh.transform.column(3);
    }

    // The r result components of one pass at one point.
    const auto evaluate = [&](const Vector3& point, int pointCount, float* result) -> int
    {
        switch (method)
        {
        case GenerationMethod_StrandLength:
            result[0] = pointCount > 1 ? StrandLength(points, pointCount) : 0.0f;
            return 1;
        case GenerationMethod_StrandCurviness:
            result[0] = pointCount > 1 ? StrandCurviness(points, pointCount) : 0.0f;
            return 1;
        case GenerationMethod_StrandDistanceToObject:
            result[0] = worldSpaceMeshCount_ > 0 ? (point - reference).length() : 0.0f;
            return 1;
        case GenerationMethod_IsInsideObject:
            result[0] = 0.0f;
            for (int k = 0; k < worldSpaceMeshCount_ && k < int(insideTesters_.size()); ++k)
            {
                if (insideTesters_[std::size_t(k)].IsInside(
                        worldSpaceMeshes_[k].inverseTransform.transformPoint(point)))
                {
                    result[0] = 1.0f;
                    break;
                }
            }
            return 1;
        case GenerationMethod_ObjectSpacePosition:
            result[0] = point[0];
            result[1] = point[1];
            result[2] = point[2];
            return 3;
        default:
        {
            const Vector3 world = objectToWorld.transformPoint(point);
            result[0] = world[0];
            result[1] = world[1];
            result[2] = world[2];
            return 3;
        }
        }
    };

    const auto store = [&](std::int64_t element, const float* result, int r)
    {
        for (int i = 0; i < spp; ++i)
        {
            const std::int64_t index = std::int64_t(spp) * element + i;
            if (index >= 0 && index < std::int64_t(values.size()))
            {
                values[std::size_t(index)] = result[std::min(i, r - 1)];
            }
        }
    };

    for (int a = first; a < last; ++a)
    {
        const int f = everyStrand ? a : strandIndices.data()[a];
        int pointCount = 0;
        if (f < 0 || f >= strandCount || !hair.GetStrandPointCounts(f, 1, &pointCount) || pointCount <= 0)
        {
            continue;
        }
        points.resize(std::size_t(pointCount));
        if (!hair.GetStrandPoints(f, 0, pointCount, points.data(),
                                  strandSpace ? CoordinateSpace_Strand : CoordinateSpace_Object))
        {
            continue;
        }
        float result[3] = {0.0f, 0.0f, 0.0f};
        if (perStrand)
        {
            const int r = evaluate(points[0], pointCount, result);
            store(a, result, r);
        }
        else
        {
            const int o = a < int(blockStarts.size()) ? blockStarts[std::size_t(a)] : -1;
            if (o < 0)
            {
                continue;
            }
            for (int k = 0; k < pointCount; ++k)
            {
                // Strand length and curviness have no value at a single point.
                const int r = evaluate(points[std::size_t(k)], 1, result);
                store(std::int64_t(o) + k, result, r);
            }
        }
    }
}

void GuideDataGenerator::EvaluateExpression(const IHair& hair, Span<const int> strandIndices,
                                            std::vector<float>& values, int samplesPerElement, bool perStrand,
                                            float time)
{
    const wchar_t* text = nullptr;
    GetString(Parameter_SeExprValue, text);
    std::string narrow = text != nullptr ? ToNarrowStringLossy(std::wstring_view(text)) : std::string();
    if (narrow.empty())
    {
        narrow = "0";
    }
    std::string problem;
    try
    {
        HvSeExpr expression(narrow);
        expression.BindVariables(hair, samplesPerElement, perStrand, strandIndices);
        expression.SetFrame(double(time));
        expression.SetTextureMap(textureMapSampler_.GetMap());
        if (expression.IsValid())
        {
            std::vector<double> output;
            if (expression.EvaluateAll(output) > 0 || output.empty())
            {
                const std::size_t count = std::min(output.size(), values.size());
                for (std::size_t k = 0; k < count; ++k)
                {
                    values[k] = float(output[k]);
                }
                return;
            }
            problem = "the evaluation failed";
        }
        else
        {
            problem = expression.GetErrorMessage();
        }
    }
    catch (const std::exception& error)
    {
        problem = error.what();
    }
    ZANTIV_LOG_WARNING("Invalid expression \"{}\": {}", narrow, problem);
    std::fill(values.begin(), values.end(), 1.0f);
}

} // namespace Hirsuvel
} // namespace Zantiv
