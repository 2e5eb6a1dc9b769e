// The scatter operator: definition, distribution and the shape methods that place whole reference hairs. The
// method that splits reference hairs into tufts is in ScatterSeparation.cpp.
#include "Private/Operators/Strands/Scatter.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Frames/LinearInterpolation.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/Utilities.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/Operators/Strands/ScatterData.h"
#include "Private/SaturatingInt.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& Scatter::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Scatter", OperatorId,
        {ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("useBaseStrandShape", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("distributionMethod", 0, {L"Random", L"Channel", L"Map"}),
         ParameterDefinition("ignoredStrandsChannels", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("ignoredStrandsTextureCoordinates", ParameterType_Bool, ParameterValue(true),
                             ParameterKind_None),
         ParameterDefinition("perVertexChannels", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("perVertexTextureCoordinates", ParameterType_Bool, ParameterValue(true),
                             ParameterKind_None),
         ParameterDefinition("perStrandChannels", 3, {L"None", L"Input", L"Scattered", L"Both"}),
         ParameterDefinition("perStrandTextureCoordinates", 3, {L"Drop", L"FromBase", L"FromScattered", L"Both"}),
         ParameterDefinition("separatePerStrandTextureCoordinates", ParameterType_Bool, ParameterValue(false),
                             ParameterKind_None),
         ParameterDefinition("separatePerVertexTextureCoordinates", ParameterType_Bool, ParameterValue(false),
                             ParameterKind_None),
         ParameterDefinition("targetWidthMethod", 2, {L"Reference", L"InputWidth", L"Proportional"}),
         ParameterDefinition("textureCoordinateGenerationMethod", 0,
                             {L"None", L"CopyReference", L"CopyInput", L"Atlas"}),
         ParameterDefinition("textureAtlasGenerationMethod", 0, {L"PerReferenceHair", L"PerStrandGroup", L"Channel"}),
         ParameterDefinition("textureAtlasScalingMethod", 1, {L"None", L"Reference", L"Input"}),
         ParameterDefinition("textureAtlasMaxIslandCount", ParameterType_Int, ParameterValue(2), ParameterKind_None),
         ParameterDefinition("useInputStrandGroups", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("outputShapeMethod", 1, {L"Reference", L"Input", L"AdoptInputShape", L"EnvelopAverage"})});
    return definition;
}

Scatter::Scatter()
    : ParameterContainer(GetDefinition())
{
}

Scatter::~Scatter() = default;

bool Scatter::Apply(const IHair& input, const std::vector<const IHair*>& references, IHair& output,
                    const IPolygonMeshSA* mesh)
{
    auto getInt = [this](int index)
    {
        std::int32_t value = 0;
        GetInt(index, value);
        return int(value);
    };
    auto getBool = [this](int index)
    {
        bool value = false;
        GetBool(index, value);
        return value;
    };
    ScatterData::Settings settings;
    settings.ignoredStrandsChannels = getBool(IgnoredStrandsChannels);
    settings.ignoredStrandsTextureCoordinates = getBool(IgnoredStrandsTextureCoordinates);
    settings.perVertexChannels = getBool(PerVertexChannels);
    settings.perVertexTextureCoordinates = getBool(PerVertexTextureCoordinates);
    settings.perStrandChannels = getInt(PerStrandChannels);
    settings.perStrandTextureCoordinates = getInt(PerStrandTextureCoordinates);
    settings.separatePerStrandTextureCoordinates = getBool(SeparatePerStrandTextureCoordinates);
    settings.separatePerVertexTextureCoordinates = getBool(SeparatePerVertexTextureCoordinates);
    settings.textureCoordinateGenerationMethod = getInt(TextureCoordinateGenerationMethodParameter);
    settings.atlas = settings.textureCoordinateGenerationMethod == Atlas;
    settings.textureAtlasGenerationMethod = getInt(TextureAtlasGenerationMethodParameter);
    settings.textureAtlasScalingMethod = getInt(TextureAtlasScalingMethodParameter);
    settings.textureAtlasMaxIslandCount = getInt(TextureAtlasMaxIslandCount);
    settings.useInputStrandGroups = getBool(UseInputStrandGroups);
    ScatterData data(input, references, settings);

    switch (getInt(OutputShapeMethodParameter))
    {
    case Reference:
        return ApplyWithoutSeparation(data, input, references, output, mesh, false, false);
    case Input:
        return ApplyWithSeparation(data, input, references, output, mesh);
    case AdoptInputShape:
        return ApplyWithoutSeparation(data, input, references, output, mesh, true, false);
    case EnvelopAverage:
        return ApplyWithoutSeparation(data, input, references, output, mesh, true, true);
    default:
        ZANTIV_LOG_ERROR("Unknown output shape method");
        return false;
    }
}

std::vector<int>& Scatter::GetDistribution(const IHair& input, std::vector<int>& table, int maxCount,
                                           const IPolygonMeshSA* mesh)
{
    ZANTIV_REQUIRE(maxCount > 0, std::logic_error);
    std::int32_t method = Random;
    GetInt(DistributionMethodParameter, method);
    const wchar_t* pattern = nullptr;
    GetString(StrandGroupPattern, pattern);
    StrandGroupApplicationTester tester;
    tester.Set(&input);
    tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    const int strandCount = input.GetStrandCount();
    table.assign(std::size_t(std::max(strandCount, 0)), -1);
    auto limit = [maxCount](float value)
    {
        int entry = SaturatingInt(double(maxCount) * double(value));
        entry = std::min(entry, maxCount - 1);
        return entry < 1 ? 0 : entry;
    };
    switch (method)
    {
    case Random:
    {
        std::int32_t seed = 1;
        GetInt(RandomSeed, seed);
        RandomEngine engine(Zantiv::RandomSeed(3, OperatorId, 0, std::uint32_t(seed)));
        UniformIntDistribution distribution(engine, maxCount);
        for (int s = 0; s < strandCount; ++s)
        {
            const int value = int(distribution());
            if (tester.IsOperatorApplicableToStrand(s))
            {
                table[std::size_t(s)] = value;
            }
        }
        break;
    }
    case Channel:
    {
        const HairBaseSA* base = AsHairBase(input);
        if (distributionChannel_.type == StrandChannelSelector::Type_None || base == nullptr)
        {
            break;
        }
        distributionChannel_.PrepareMesh(mesh);
        for (int s = 0; s < strandCount; ++s)
        {
            if (tester.IsOperatorApplicableToStrand(s))
            {
                table[std::size_t(s)] =
                    limit(base->GetPointData(distributionChannel_.type, distributionChannel_.index, s, 0, mesh));
            }
        }
        break;
    }
    case Map:
    {
        StrandMapSampler& sampler = distributionMap_.sampler;
        if (!sampler.HasMap())
        {
            break;
        }
        std::vector<Vector3> coordinates;
        if (!ReadStrandTextureCoordinates(input, distributionMap_.textureChannel, coordinates))
        {
            ZANTIV_LOG_WARNING("The distribution map is left out: the hair has no texture coordinates");
            break;
        }
        sampler.SetStrandCoordinates(MakeSpan(coordinates));
        for (int s = 0; s < strandCount; ++s)
        {
            if (tester.IsOperatorApplicableToStrand(s))
            {
                table[std::size_t(s)] = limit(sampler.GetValue(s, 0.0f, 1.0f));
            }
        }
        sampler.Reset();
        break;
    }
    default:
        break;
    }
    return table;
}

int Scatter::IslandFromChannel(const IHair& input, int strand, const IPolygonMeshSA* mesh, bool limit) const
{
    const HairBaseSA* base = AsHairBase(input);
    if (textureAtlasChannel_.type == StrandChannelSelector::Type_None || base == nullptr)
    {
        return 0;
    }
    std::int32_t maximum = 2;
    GetInt(TextureAtlasMaxIslandCount, maximum);
    const float value = base->GetPointData(textureAtlasChannel_.type, textureAtlasChannel_.index, strand, 0, mesh);
    int island = SaturatingInt(double(maximum) * double(value));
    if (limit)
    {
        island = std::max(std::min(island, maximum - 1), 0);
    }
    return island;
}

void Scatter::RecordAtlasIsland(ScatterData& data, const IHair& input, int inputStrand, int referenceIndex,
                                const Geometry::Vector2& scale, const IPolygonMeshSA* mesh,
                                bool limitChannelIslands) const
{
    const ScatterData::Settings& settings = data.GetSettings();
    if (!settings.atlas)
    {
        return;
    }
    const std::size_t out = std::size_t(data.outputStrandIndex_);
    if (settings.textureAtlasScalingMethod != NoScaling)
    {
        data.atlasScales_[out] = scale;
    }
    int island = 0;
    switch (settings.textureAtlasGenerationMethod)
    {
    case PerReferenceHair:
        island = referenceIndex;
        break;
    case PerStrandGroup:
        if (input.HasStrandGroups())
        {
            const bool result = input.GetStrandGroups(inputStrand, 1, &island);
            ZANTIV_REQUIRE(result, std::logic_error);
        }
        break;
    default:
        island = IslandFromChannel(input, inputStrand, mesh, limitChannelIslands);
        break;
    }
    data.islandNumbers_[out] = island;
}

void GetBraidCentersAndTransform(const StrandPoints& strands, const std::vector<MeshSurfacePosition>& dependencies,
                                 bool hasDependencies, bool envelop, std::vector<Vector3>& centers,
                                 StrandTransform& transform)
{
    const int strandCount = strands.GetStrandCount();
    std::vector<Vector3> sums;
    std::vector<int> counts;
    if (!envelop)
    {
        sums.assign(2, Vector3(0.0f, 0.0f, 0.0f));
        counts.assign(2, 0);
    }
    for (int s = 0; s < strandCount; ++s)
    {
        if (hasDependencies && std::size_t(s) < dependencies.size() &&
            IsPropagatedSurfacePosition(dependencies[std::size_t(s)]))
        {
            continue;
        }
        const StrandSlice<const Vector3> points = strands[s];
        if (points.empty())
        {
            continue;
        }
        if (envelop)
        {
            if (sums.size() < std::size_t(points.size()))
            {
                sums.resize(std::size_t(points.size()), Vector3(0.0f, 0.0f, 0.0f));
                counts.resize(std::size_t(points.size()), 0);
            }
            for (int k = 0; k < points.size(); ++k)
            {
                sums[std::size_t(k)] += points[k];
                ++counts[std::size_t(k)];
            }
        }
        else if (points.size() >= 2)
        {
            sums[0] += points.front();
            sums[1] += points.back();
            ++counts[0];
            ++counts[1];
        }
    }
    const std::vector<Vector3>& accumulatedPoints = sums;
    ZANTIV_REQUIRE(accumulatedPoints.size() > 1, std::logic_error);
    centers.assign(sums.size(), Vector3(0.0f, 0.0f, 0.0f));
    for (std::size_t k = 0; k < sums.size(); ++k)
    {
        if (counts[k] > 0)
        {
            centers[k] = sums[k] / float(counts[k]);
        }
    }
    Vector3 direction = centers[1] - centers[0];
    const float length = direction.length();
    direction = std::abs(length) < 1e-6f ? Vector3(0.0f, 0.0f, 1.0f) : direction / length;
    transform = StrandTransform::LookAt(Vector3(0.0f, 0.0f, 0.0f), direction, Vector3(0.0f, 0.0f, 1.0f));
}

// One run of the methods that place whole reference hairs: each input strand that the distribution gives a
// reference is replaced by a copy of every strand of it, placed by the input strand's transform ("Reference") or
// along the input strand's frames about the reference's centre line (adopted shape, enveloped average). What is
// read of a reference is read at its first use; input strands the distribution leaves out are copied.
struct Scatter::PlacementPass
{
    // What the placement reads of a reference.
    struct ReferenceShape
    {
        std::unique_ptr<StrandPoints> points; // object space
        std::vector<MeshSurfacePosition> dependencies;
        bool hasDependencies = false;
        std::vector<Vector3> centers;
        StrandTransform braid = StrandTransform::Identity();
    };

    PlacementPass(Scatter& op_, ScatterData& data_, const IHair& input_, const std::vector<const IHair*>& references_,
                  const IPolygonMeshSA* mesh_, bool adopt_, bool envelop_)
        : op(op_)
        , data(data_)
        , input(input_)
        , references(references_)
        , mesh(mesh_)
        , adopt(adopt_)
        , envelop(envelop_)
        , inputBase(AsHairBase(input_))
        , shapes(references_.size())
    {
    }

    // The references' extents and root strand lengths where a scaled atlas needs them. False for a null
    // reference (reported).
    bool MeasureReferences()
    {
        const ScatterData::Settings& settings = data.GetSettings();
        scaledAtlas = settings.atlas && settings.textureAtlasScalingMethod != NoScaling;
        extents.assign(references.size(), 1.0f);
        rootLengths.assign(references.size(), 1.0f);
        for (std::size_t r = 0; r < references.size(); ++r)
        {
            const IHair* reference = references[r];
            if (!data.NoteReference(reference))
            {
                return false;
            }
            if (!scaledAtlas)
            {
                continue;
            }
            // A cache refresh: the reference's transforms follow its own surface positions.
            if (HairBaseSA* base = const_cast<HairBaseSA*>(AsHairBase(*reference)))
            {
                base->UpdateStrandTransformationsIfNeeded(mesh, true);
            }
            const Geometry::Box<3, float> box = reference->GetBoundingBox();
            const float z = box.max()[2] - box.min()[2];
            const float x = box.max()[0] - box.min()[0];
            extents[r] = std::max(z, x);
            const HairBaseSA* base = AsHairBase(*reference);
            rootLengths[r] = base != nullptr ? base->GetStrandLength(0, nullptr) : 0.0f;
        }
        return true;
    }

    // Input strand s becomes unit table[s] (a whole reference), or stays itself (-1).
    void CountOutput(const std::vector<int>& table)
    {
        const int strandCount = input.GetStrandCount();
        std::vector<int> pointCounts(std::size_t(strandCount), 0);
        input.GetStrandPointCounts(0, strandCount, pointCounts.data());
        std::vector<int> referenceStrandCounts(references.size(), 0);
        std::vector<int> referenceVertexCounts(references.size(), 0);
        for (std::size_t r = 0; r < references.size(); ++r)
        {
            referenceStrandCounts[r] = references[r]->GetStrandCount();
            referenceVertexCounts[r] = references[r]->GetVertexCount();
        }
        data.CountAndPrepare(table, pointCounts, referenceStrandCounts, referenceVertexCounts);
    }

    void ReadInputStrands(const std::vector<int>& table)
    {
        if (std::any_of(table.begin(), table.end(), [](int e) { return e < 0; }))
        {
            copiedStrands = std::make_unique<StrandPoints>(input, CoordinateSpace_Object);
        }
        if (adopt)
        {
            inputStrands = std::make_unique<StrandPoints>(input, CoordinateSpace_Strand);
        }
    }

    void CopyInputStrand(int s)
    {
        const bool result = data.CopyInputStrand(input, *copiedStrands, s, input.GetStrandCount());
        ZANTIV_REQUIRE(result, std::logic_error);
    }

    const ReferenceShape& Shape(int e)
    {
        ReferenceShape& shape = shapes[std::size_t(e)];
        if (shape.points == nullptr)
        {
            const IHair& reference = *references[std::size_t(e)];
            const int referenceStrands = reference.GetStrandCount();
            shape.points = std::make_unique<StrandPoints>(reference, CoordinateSpace_Object);
            shape.dependencies.assign(std::size_t(referenceStrands),
                                      MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
            shape.hasDependencies = reference.GetSurfaceDependencies(0, referenceStrands, shape.dependencies.data());
            if (adopt)
            {
                GetBraidCentersAndTransform(*shape.points, shape.dependencies, shape.hasDependencies, envelop,
                                            shape.centers, shape.braid);
            }
        }
        return shape;
    }

    // Input strand s replaced by every strand of reference e. False when a strand's parent cannot be found
    // (logged).
    bool PlaceReference(int s, int e)
    {
        const IHair& reference = *references[std::size_t(e)];
        const int referenceStrands = reference.GetStrandCount();
        if (referenceStrands <= 0)
        {
            return true;
        }
        const ReferenceShape& shape = Shape(e);
        parentOut.assign(std::size_t(referenceStrands), -1);
        if (adopt)
        {
            ComputeInputFrames(s);
        }
        const StrandTransform transform = InputTransform(s, shape.hasDependencies);
        const Geometry::Vector2 scale = AtlasScale(s, e);
        const MeshSurfacePosition inputPosition = ReadSurfacePosition(input, s);
        for (int i = 0; i < referenceStrands; ++i)
        {
            const int out = data.outputStrandIndex_;
            parentOut[std::size_t(i)] = out;
            const int first = shape.points->GetOffsets().GetFirstVertex(i);
            const int count = shape.points->GetPointCount(i);
            if (data.widthsUsed_ && count > 0)
            {
                reference.GetWidths(first, count, data.widths_.data() + data.outputVertexOffset_);
            }
            data.CopyStrandGroup(input, s, reference, i);
            const MeshSurfacePosition& dependency = shape.dependencies[std::size_t(i)];
            const bool propagated = shape.hasDependencies && IsPropagatedSurfacePosition(dependency);
            PlacePoints(shape, (*shape.points)[i], count, transform, dependency, propagated);
            MeshSurfacePosition position = inputPosition;
            if (propagated)
            {
                const int parent = dependency.faceIndex;
                if (parent < 0 || parent >= referenceStrands || parentOut[std::size_t(parent)] == -1)
                {
                    ZANTIV_LOG_ERROR("Internal error: Cannot find new parent strand");
                    return false;
                }
                position = dependency;
                position.faceIndex = parentOut[std::size_t(parent)];
            }
            op.RecordAtlasIsland(data, input, s, e, scale, mesh, false);
            data.AddScatteredStrand(input, reference, s, i, first, count, position);
        }
        return true;
    }

    // The point frames of input strand s, for the adopted shapes.
    void ComputeInputFrames(int s)
    {
        const StrandSlice<const Vector3> inputPoints = (*inputStrands)[s];
        frames.resize(std::size_t(inputPoints.size()));
        const Vector3 up = inputBase != nullptr ? inputBase->GetStrandUpVector(s, mesh) : Vector3(0.0f, 0.0f, 1.0f);
        ComputeStrandPointFrames(inputPoints.data(), inputPoints.size(), frames.data(), up,
                                 input.UsesFixedFrameUpVector(false));
    }

    // The input strand's transform; placed on a reference with surface positions, its axes turn (y, z, x).
    StrandTransform InputTransform(int s, bool referenceHasDependencies) const
    {
        StrandTransform transform = StrandTransform::Identity();
        if (!input.GetStrandToObjectTransforms(s, 1, &transform))
        {
            transform = StrandTransform::Identity();
        }
        if (!adopt && referenceHasDependencies)
        {
            const StrandTransform old = transform;
            transform.setColumn(0, old.column(1));
            transform.setColumn(1, old.column(2));
            transform.setColumn(2, old.column(0));
        }
        return transform;
    }

    Geometry::Vector2 AtlasScale(int s, int e) const
    {
        if (!scaledAtlas)
        {
            return Geometry::Vector2(1.0f, 1.0f);
        }
        const int method = data.GetSettings().textureAtlasScalingMethod;
        if (method == ScaleByReference)
        {
            return Geometry::Vector2(extents[std::size_t(e)], rootLengths[std::size_t(e)]);
        }
        if (method == ScaleByInput)
        {
            const float length = inputBase != nullptr ? inputBase->GetStrandLength(s, nullptr) : 0.0f;
            return Geometry::Vector2(length * extents[std::size_t(e)] / rootLengths[std::size_t(e)], length);
        }
        return Geometry::Vector2(1.0f, 1.0f);
    }

    // A reference strand's count points at the output cursor: moved by the transform, or carried along the input
    // strand's frames at their place on the centre line (a one-point strand at the start of the input strand). A
    // strand whose points cannot be read is placed from zeros.
    void PlacePoints(const ReferenceShape& shape, StrandSlice<const Vector3> points, int count,
                     const StrandTransform& transform, const MeshSurfacePosition& dependency, bool propagated)
    {
        Vector3* placed = data.vertices_.data() + data.outputVertexOffset_;
        const bool readable = points.size() == count;
        const std::vector<Vector3>& centers = shape.centers;
        for (int j = 0; j < count; ++j)
        {
            const Vector3 p = readable ? points[j] : Vector3(0.0f, 0.0f, 0.0f);
            if (!adopt)
            {
                placed[j] = transform.transformPoint(p);
                continue;
            }
            const float position =
                propagated ? dependency.barycentricCoordinate[0] : (count > 1 ? float(j) / float(count - 1) : 0.0f);
            const Vector3 center =
                envelop && !propagated
                    ? centers[std::size_t(j)]
                    : Geometry::GetLinearlyInterpolatedValue(centers.data(), int(centers.size()), position);
            const StrandTransform frame =
                frames.empty() ? StrandTransform::Identity()
                               : Geometry::GetLinearlyInterpolatedValue(frames.data(), int(frames.size()), position);
            placed[j] = (transform * frame * shape.braid).transformPoint(p - center);
        }
    }

    Scatter& op;
    ScatterData& data;
    const IHair& input;
    const std::vector<const IHair*>& references;
    const IPolygonMeshSA* mesh;
    const bool adopt;
    const bool envelop;
    const HairBaseSA* inputBase;
    bool scaledAtlas = false;
    std::vector<float> extents;
    std::vector<float> rootLengths;
    std::vector<ReferenceShape> shapes;
    std::unique_ptr<StrandPoints> copiedStrands; // object space, when some input strand is copied
    std::unique_ptr<StrandPoints> inputStrands;  // strand space, for the adopted shapes
    std::vector<StrandTransform> frames;
    std::vector<int> parentOut;
};

bool Scatter::ApplyWithoutSeparation(ScatterData& data, const IHair& input, const std::vector<const IHair*>& references,
                                     IHair& output, const IPolygonMeshSA* mesh, bool adopt, bool envelop)
{
    if (references.empty())
    {
        return false;
    }
    data.rotationAnglesUsed_ = input.IsUsingPerStrandRotationAngles();
    data.strandGroupsUsed_ = input.HasStrandGroups();
    data.widthsUsed_ = false;
    PlacementPass pass(*this, data, input, references, mesh, adopt, envelop);
    if (!pass.MeasureReferences())
    {
        return false;
    }
    const int strandCount = input.GetStrandCount();
    if (strandCount == 0)
    {
        ZANTIV_LOG_WARNING("Empty reference object");
        return false;
    }
    std::vector<int> table;
    GetDistribution(input, table, int(references.size()), mesh);
    pass.CountOutput(table);
    pass.ReadInputStrands(table);
    for (int s = 0; s < strandCount; ++s)
    {
        const int e = table[std::size_t(s)];
        if (e < 0)
        {
            pass.CopyInputStrand(s);
        }
        else if (!pass.PlaceReference(s, e))
        {
            return false;
        }
    }
    data.CopyOutput(output, CoordinateSpace_Object, false, mesh);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
