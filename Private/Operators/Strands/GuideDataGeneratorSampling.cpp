// The sampling half of the strand data generator: the values of each generation method for a list of strands.
#include "Private/Operators/Strands/GuideDataGenerator.h"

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

// The strands one sampling pass reads: the listed ones, or every strand of the hair.
class DataSampleStrands
{
public:
    DataSampleStrands(const IHair& hair, Span<const int> strandIndices)
        : hair_(hair)
        , strandIndices_(strandIndices)
        , everyStrand_(strandIndices.empty())
        , strandCount_(hair.GetStrandCount())
        , count_(everyStrand_ ? std::max(strandCount_, 0) : strandIndices.size())
    {
    }

    int Count() const { return count_; }
    bool EveryStrand() const { return everyStrand_; }
    int StrandCount() const { return strandCount_; }
    int StrandAt(int j) const { return everyStrand_ ? j : strandIndices_.data()[j]; }

    // 0 for a strand outside the hair or whose count cannot be read.
    int PointCountOf(int strand) const
    {
        int count = 0;
        if (strand < 0 || strand >= strandCount_ || !hair_.GetStrandPointCounts(strand, 1, &count) || count < 0)
        {
            return 0;
        }
        return count;
    }

    int ElementsOf(int strand, bool perStrand) const { return perStrand ? 1 : PointCountOf(strand); }

private:
    const IHair& hair_;
    Span<const int> strandIndices_;
    bool everyStrand_;
    int strandCount_;
    int count_;
};

// The element count: one per strand, or one per point; for per-point elements of a strand list also the running
// element offset of each listed strand.
std::int64_t CountSampleElements(const IHair& hair, const DataSampleStrands& strands, bool perStrand,
                                 std::vector<int>& firstVertexIndices)
{
    const int n = strands.Count();
    if (perStrand)
    {
        return n;
    }
    if (strands.EveryStrand())
    {
        return std::max(hair.GetVertexCount(), 0);
    }
    std::int64_t elements = 0;
    firstVertexIndices.reserve(std::size_t(n));
    for (int j = 0; j < n; ++j)
    {
        firstVertexIndices.push_back(int(elements));
        elements += strands.PointCountOf(strands.StrandAt(j));
    }
    return elements;
}

// Draws every sample of a strand from the stream placed at the strand's index.
void FillRandomSamples(const DataSampleStrands& strands, bool perStrand, int spp, RandomEngine& engine,
                       std::vector<float>& values)
{
    std::size_t offset = 0;
    for (int j = 0; j < strands.Count(); ++j)
    {
        const int strand = strands.StrandAt(j);
        const std::size_t count = std::size_t(strands.ElementsOf(strand, perStrand)) * std::size_t(spp);
        engine.Seek(std::uint64_t(std::uint32_t(strand)));
        for (std::size_t k = 0; k < count && offset + k < values.size(); ++k)
        {
            values[offset + k] = engine.NextFloat();
        }
        offset += count;
    }
}

// The first sample of each element of a strand's block is the block's offset; the others stay 0.
void FillIndexSamples(const DataSampleStrands& strands, bool perStrand, int spp, std::vector<float>& values)
{
    std::size_t offset = 0;
    for (int j = 0; j < strands.Count(); ++j)
    {
        const int e = strands.ElementsOf(strands.StrandAt(j), perStrand);
        for (int k = 0; k < e && offset + std::size_t(k) < values.size(); ++k)
        {
            values[offset + std::size_t(k)] = float(offset);
        }
        offset += std::size_t(e) * std::size_t(spp);
    }
}

// Writes the r result components into the spp samples of one element, repeating the last component.
void StoreElementSamples(std::vector<float>& values, int spp, std::int64_t element, const float* result, int r)
{
    for (int i = 0; i < spp; ++i)
    {
        const std::int64_t index = std::int64_t(spp) * element + i;
        if (index >= 0 && index < std::int64_t(values.size()))
        {
            values[std::size_t(index)] = result[std::min(i, r - 1)];
        }
    }
}

// The result components of one geometry method at one point.
class GeometrySampleEvaluator
{
public:
    GeometrySampleEvaluator(int method, GuideDataGenerator::WorldSpacePolygonMesh* meshes, int meshCount,
                            const std::vector<Geometry::PolygonMeshInsideTester>& insideTesters,
                            const StrandTransform& objectToWorld)
        : method_(method)
        , meshes_(meshes)
        , meshCount_(meshCount)
        , insideTesters_(insideTesters)
        , objectToWorld_(objectToWorld)
    {
        // StrandDistanceToObject measures from the first mesh's first vertex, or its translation.
        if (meshCount_ > 0)
        {
            // The mesh is not changed; its vertex accessor is not const.
            GuideDataGenerator::WorldSpacePolygonMesh& mesh = meshes_[0];
            reference_ = mesh.mesh.GetVertexCount() > 0 ? mesh.transform.transformPoint(mesh.mesh.GetVertex(0))
                                                        : mesh.transform.column(3);
        }
    }

    // Writes the components at point (points holding the strand's pointCount points for length and curviness)
    // and returns their count.
    int operator()(const std::vector<Vector3>& points, const Vector3& point, int pointCount, float* result) const
    {
        switch (method_)
        {
        case GuideDataGenerator::GenerationMethod_StrandLength:
            result[0] = pointCount > 1 ? StrandLength(points, pointCount) : 0.0f;
            return 1;
        case GuideDataGenerator::GenerationMethod_StrandCurviness:
            result[0] = pointCount > 1 ? StrandCurviness(points, pointCount) : 0.0f;
            return 1;
        case GuideDataGenerator::GenerationMethod_StrandDistanceToObject:
            result[0] = meshCount_ > 0 ? (point - reference_).length() : 0.0f;
            return 1;
        case GuideDataGenerator::GenerationMethod_IsInsideObject:
            result[0] = 0.0f;
            for (int k = 0; k < meshCount_ && k < int(insideTesters_.size()); ++k)
            {
                if (insideTesters_[std::size_t(k)].IsInside(meshes_[k].inverseTransform.transformPoint(point)))
                {
                    result[0] = 1.0f;
                    break;
                }
            }
            return 1;
        case GuideDataGenerator::GenerationMethod_ObjectSpacePosition:
            result[0] = point[0];
            result[1] = point[1];
            result[2] = point[2];
            return 3;
        default:
        {
            const Vector3 world = objectToWorld_.transformPoint(point);
            result[0] = world[0];
            result[1] = world[1];
            result[2] = world[2];
            return 3;
        }
        }
    }

private:
    int method_;
    GuideDataGenerator::WorldSpacePolygonMesh* meshes_;
    int meshCount_;
    const std::vector<Geometry::PolygonMeshInsideTester>& insideTesters_;
    const StrandTransform& objectToWorld_;
    Vector3 reference_{0.0f, 0.0f, 0.0f};
};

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
    const DataSampleStrands strands(hair, strandIndices);
    const bool perStrand = GetTargetDataType() == IHair::StrandDataType::PerStrand;
    const std::int64_t elements = CountSampleElements(hair, strands, perStrand, firstVertexIndices);

    std::int32_t method = 0;
    GetInt(Parameter_GenerationMethod, method);
    if (method == GenerationMethod_IsInsideObject)
    {
        PrepareInsideTesters();
    }
    std::int32_t seed = 1;
    GetInt(Parameter_RandomSeed, seed);
    const RandomSeed randomSeed(3, OperatorType_GenerateStrandData, 0,
                                seed < 0 ? 65535u : std::min(std::uint32_t(seed), 65535u));
    RandomEngine engine(randomSeed);

    values.assign(std::size_t(elements) * std::size_t(spp), 0.0f);
    switch (method)
    {
    case GenerationMethod_Random:
        FillRandomSamples(strands, perStrand, spp, engine, values);
        return true;
    case GenerationMethod_Index:
        FillIndexSamples(strands, perStrand, spp, values);
        return true;
    case GenerationMethod_StrandLength:
    case GenerationMethod_StrandCurviness:
    case GenerationMethod_StrandDistanceToObject:
    case GenerationMethod_IsInsideObject:
    case GenerationMethod_WorldSpacePosition:
    case GenerationMethod_ObjectSpacePosition:
        return SampleStrandGeometry(hair, strandIndices, firstVertexIndices, values, spp, perStrand, method,
                                    objectToWorld);
    case GenerationMethod_SeExpr:
        EvaluateExpression(hair, strandIndices, values, spp, perStrand, time);
        return true;
    case GenerationMethod_TextureMap:
        SampleTextureMap(hair, strandIndices, values, spp, perStrand);
        return true;
    default:
        // Constant and unknown methods: every sample stays 0.
        return true;
    }
}

// Inside testers over the meshes, with the inverse transforms.
void GuideDataGenerator::PrepareInsideTesters()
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

// The methods measured on the strands' points, in parallel over the strands.
bool GuideDataGenerator::SampleStrandGeometry(const IHair& hair, Span<const int> strandIndices,
                                              const std::vector<int>& firstVertexIndices, std::vector<float>& values,
                                              int samplesPerElement, bool perStrand, int method,
                                              const StrandTransform& objectToWorld) const
{
    // Per-vertex blocks start at the listed offsets, or at the strands' own vertices for every strand.
    const int n = DataSampleStrands(hair, strandIndices).Count();
    std::vector<int> blockStarts = firstVertexIndices;
    if (!perStrand && strandIndices.empty())
    {
        blockStarts.assign(std::size_t(n), -1);
        for (int j = 0; j < n; ++j)
        {
            hair.GetStrandFirstVertexIndices(j, 1, &blockStarts[std::size_t(j)]);
        }
    }
    return ParallelFor(0, n,
                       [&](int first, int last)
                       {
                           SampleStrands(hair, strandIndices, blockStarts, values, samplesPerElement, perStrand, method,
                                         objectToWorld, first, last);
                       });
}

// Every sample of a strand takes the map's colour at the strand's first texture coordinates, component by
// component (the third repeated); nothing without texture coordinates.
void GuideDataGenerator::SampleTextureMap(const IHair& hair, Span<const int> strandIndices, std::vector<float>& values,
                                          int samplesPerElement, bool perStrand)
{
    if (hair.GetTextureCoordinateChannelCount() <= 0)
    {
        return;
    }
    const int spp = samplesPerElement;
    const DataSampleStrands strands(hair, strandIndices);
    const int n = strands.Count();
    std::vector<Vector3> coordinates(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
    if (strands.EveryStrand())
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
            const int strand = strands.StrandAt(j);
            if (strand >= 0 && strand < strands.StrandCount())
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
        const int e = strands.ElementsOf(strands.StrandAt(j), perStrand);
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
    const GeometrySampleEvaluator evaluate(method, worldSpaceMeshes_, worldSpaceMeshCount_, insideTesters_,
                                           objectToWorld);
    std::vector<Vector3> points;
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
            const int r = evaluate(points, points[0], pointCount, result);
            StoreElementSamples(values, spp, a, result, r);
            continue;
        }
        const int o = a < int(blockStarts.size()) ? blockStarts[std::size_t(a)] : -1;
        if (o < 0)
        {
            continue;
        }
        for (int k = 0; k < pointCount; ++k)
        {
            // Strand length and curviness have no value at a single point.
            const int r = evaluate(points, points[std::size_t(k)], 1, result);
            StoreElementSamples(values, spp, std::int64_t(o) + k, result, r);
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
