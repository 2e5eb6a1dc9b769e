#include "Private/Operators/Frizzer.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/CurveTable.h"
#include "Private/HairBaseSA.h"
#include "Private/HairValueAccess.h"
#include "Private/InternalHairGrounder.h"
#include "Private/NoiseGenerator.h"
#include "Private/Operators/OperatorUtilities.h"
#include "Private/ParallelFor.h"
#include "Private/PointDistanceMesh.h"
#include "Private/StrandChannelAccessor.h"
#include "Private/StrandFrameBatch.h"
#include "Private/StrandPoints.h"

#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& Frizzer::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Frizz", OperatorId,
        {ParameterDefinition("amount", ParameterType_Float, ParameterValue(20.0f), ParameterKind_Amount),
         ParameterDefinition("amountCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("scale", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
         ParameterDefinition("outlierPercent", ParameterType_Float, ParameterValue(0.1f), ParameterKind_Amount),
         ParameterDefinition("outlierAmount", ParameterType_Float, ParameterValue(5.0f), ParameterKind_Amount),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("isLengthDependent", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("addOutlierChannel", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

Frizzer::Frizzer(IHair& hair, const IFunction<float, float>* amountCurve)
    : ParameterContainer(GetDefinition())
    , hair_(&hair)
    , amountCurve_(amountCurve)
{
}

Frizzer::~Frizzer() = default;

const PointDistanceMesh& Frizzer::GetDistanceMesh(const IPolygonMeshSA& mesh)
{
    if (const PointDistanceMesh* built = builtDistanceMesh_.load(std::memory_order_acquire))
    {
        return *built;
    }
    std::lock_guard<std::mutex> guard(distanceMeshMutex_);
    if (distanceMesh_ == nullptr)
    {
        distanceMesh_ = std::make_unique<PointDistanceMesh>(mesh, Geometry::Transform::Identity());
        builtDistanceMesh_.store(distanceMesh_.get(), std::memory_order_release);
    }
    return *distanceMesh_;
}

bool Frizzer::Apply(const IPolygonMeshSA* distributionMesh)
{
    IHair& hair = *hair_;
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return true;
    }
    HairBaseSA* hairBase = AsHairBase(hair);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("Frizz: the strands cannot be frizzed because the hair is not a hair base object");
        return true;
    }
    // The vertex frames are computed per strand in the loop, from the same points and up vectors as the hair's own.
    hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    hair.ValidateVertexStrandIndices();

    amountChannel_.PrepareMesh(distributionMesh);
    const auto usable = [&](StrandChannelSelector selector, const char* name)
    {
        std::string reason;
        if (selector.type != StrandChannelSelector::Type_None &&
            !IsChannelUsable(selector, hair, distributionMesh, reason))
        {
            ZANTIV_LOG_WARNING("Frizz: the {} channel is ignored because {}", name, reason);
            selector.type = StrandChannelSelector::Type_None;
        }
        return selector;
    };
    usableAmountChannel_ = usable(amountChannel_, "amount");
    usableGroupChannel_ = usable(groupChannel_, "group");

    std::vector<Vector3> coordinates;
    if (amountMap_.sampler.HasMap())
    {
        coordinates.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
        hair.GetTextureCoordinates(amountMap_.textureChannel, 0, strandCount, coordinates.data(),
                                   IHair::StrandDataType::PerStrand);
        amountMap_.sampler.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), strandCount));
    }

    tester_.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester_.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    hair.SetCoordinateSpace(CoordinateSpace_Strand);
    const bool addOutlierChannel = GetBoolValue(Parameter_AddOutlierChannel);
    outlierValues_.clear();
    if (addOutlierChannel)
    {
        outlierValues_.assign(std::size_t(strandCount), 0.0f);
    }
    rootMoved_.store(false);
    // Strands whose root moves are grounded again; their roots are looked up on the mesh in the strand loop.
    groundsRoots_ =
        distributionMesh != nullptr && hair.HasSurfaceDependency() && distributionMesh->GetTriangleCount() > 0;
    // The closest-point structure of the last application serves again while the mesh is the same.
    if (distanceMesh_ != nullptr && (!groundsRoots_ || !distanceMesh_->Copies(*distributionMesh)))
    {
        distanceMesh_.reset();
    }
    builtDistanceMesh_.store(distanceMesh_.get());
    if (groundsRoots_)
    {
        rootPositions_.resize(std::size_t(strandCount));
        rootStates_.assign(std::size_t(strandCount), InternalHairGrounder::RootState_NotFound);
    }

    StrandPoints strands(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    bool done =
        ParallelFor(0, strandCount, [&](int first, int last) { ComputeV2(first, last, distributionMesh, strands); });

    if (rootMoved_.load() && groundsRoots_)
    {
        InternalHairGrounder::Parameters parameters;
        parameters.firstStrandIndex = 0;
        parameters.moveRootsToSurface = true;
        parameters.distanceMesh = builtDistanceMesh_.load();
        parameters.rootPositions = &rootPositions_;
        parameters.rootStates = &rootStates_;
        done &= InternalHairGrounder::UpdateSurfaceDependencies(*hairBase, distributionMesh, parameters);
    }
    builtDistanceMesh_.store(nullptr);

    if (addOutlierChannel)
    {
        const int channel = hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
        const StrandChannelName name = StrandChannelName::FromWide(
            GetUniqueStrandChannelName(hair, IHair::StrandDataType::PerStrand, OutlierChannelName));
        hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, channel + 1);
        hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, channel, 1, &name);
        hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, channel, 0, strandCount, outlierValues_.data());
        outlierValues_.clear();
    }

    hair.InvalidateCaches();
    amountMap_.sampler.Reset();
    return done;
}

void Frizzer::ComputeV2(int first, int end, const IPolygonMeshSA* distributionMesh, StrandPoints& strands)
{
    IHair& hair = *hair_;
    const HairBaseSA& hairBase = static_cast<const HairBaseSA&>(*AsHairBase(hair));
    const int rangeCount = end - first;
    if (rangeCount <= 0)
    {
        return;
    }
    std::vector<unsigned> ids;
    const bool hasIds = hair.HasStrandIds();
    if (hasIds)
    {
        ids.assign(std::size_t(rangeCount), 0u);
        if (!hair.GetStrandIds(first, rangeCount, ids.data()))
        {
            for (int k = 0; k < rangeCount; ++k)
            {
                ids[std::size_t(k)] = unsigned(first + k);
            }
        }
    }

    const int seed = GetIntValue(Parameter_RandomSeed);
    const float outlierPercent = GetFloatValue(Parameter_OutlierPercent);
    const float outlierAmount = GetFloatValue(Parameter_OutlierAmount);
    const float amount = GetFloatValue(Parameter_Amount);
    const float scale = GetFloatValue(Parameter_Scale);
    const bool isLengthDependent = GetBoolValue(Parameter_IsLengthDependent);

    RandomEngine engine(RandomSeed(3, OperatorId, 1, std::uint32_t(seed)));
    UniformFloatDistribution phases(engine, 0.0f, float(noiseGeneratorPeriod));
    StrandChannelAccessor groupAccessor;
    const bool groupUsable = usableGroupChannel_.type != StrandChannelSelector::Type_None &&
                             groupAccessor.Initialize(hair, distributionMesh, usableGroupChannel_);

    const NoiseGenerator<double>& noise = NoiseGenerator<double>::GetInstance();
    ZANTIV_REQUIRE(noise.GetValue(1234.5) == noise.GetValue(1234.5 + noiseGeneratorPeriod), std::logic_error);

    const StrandMapSampler& sampler = amountMap_.sampler;
    const bool sampled = sampler.HasMap(); // without a map every point takes the default, 1
    const double seedValue = double(seed);
    std::vector<float> segmentLengths;
    CurveTable curveTable;
    // Whether a root of this range moved, told to the shared flag once at the end: a store per strand from every
    // thread would make the flag's cache line travel between them.
    bool rootMoved = false;
    const auto frizzStrand = [&](int s, const StrandTransform* frames)
    {
        const int count = strands.GetPointCount(s);
        engine.Seek(hasIds ? ids[std::size_t(s - first)] : unsigned(s));
        const bool outlier = engine.Chance(outlierPercent);
        if (!outlierValues_.empty() && outlier)
        {
            outlierValues_[std::size_t(s)] = 1.0f;
        }
        bool strandRootMoved = false;
        double phaseA = 0.0;
        double phaseB = 0.0;
        if (groupUsable)
        {
            const double g = double(groupAccessor.GetValue(s, 0));
            phaseA = g * 10.715 + 50.713 + seedValue * 10.171;
            phaseB = g * 10.541 + 30.614 + seedValue * 20.721;
        }
        else
        {
            phaseA = double(phases());
            phaseB = double(phases());
        }
        const StrandSlice<Vector3> points = strands.GetWritable(s);
        if (points.empty())
        {
            return;
        }
        if (isLengthDependent)
        {
            segmentLengths.resize(std::size_t(count - 1));
            for (int k = 1; k < count; ++k)
            {
                segmentLengths[std::size_t(k - 1)] = (points[k] - points[k - 1]).length();
            }
        }
        // Along the points' fractions the curve repeats for every strand of the same point count.
        const std::vector<float>* curveValues =
            amountCurve_ != nullptr && !isLengthDependent ? &curveTable.For(*amountCurve_, count) : nullptr;
        float walked = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const float u = float(i) / float(count - 1);
            float t = u;
            if (isLengthDependent)
            {
                if (i > 0)
                {
                    walked += segmentLengths[std::size_t(i - 1)];
                }
                t = 0.02f * walked;
            }
            float m = sampled ? sampler.GetValue(s, u, 1.0f) : 1.0f;
            if (amountCurve_ != nullptr)
            {
                m *= curveValues != nullptr ? (*curveValues)[std::size_t(i)] : amountCurve_->Evaluate(t);
            }
            const StrandTransform& frame = frames[i];
            const float w = scale * t;
            const float noiseA = float(noise.GetValue(double(w) + phaseA));
            const float noiseB = float(noise.GetValue(double(w) + phaseB));
            if (usableAmountChannel_.type != StrandChannelSelector::Type_None)
            {
                m *= hairBase.GetPointData(usableAmountChannel_.type, usableAmountChannel_.index, s, i,
                                           distributionMesh);
            }
            const float a = (outlier ? outlierAmount : amount) * m;
            const Vector3 origin = frame.column(3);
            if (a < 0.00001f)
            {
                points[i] = origin;
                continue;
            }
            points[i] = origin + frame.column(0) * (a * noiseA) + frame.column(1) * (a * noiseB);
            if (i == 0)
            {
                strandRootMoved = true;
            }
        }
        strands.Store(s);
        if (strandRootMoved)
        {
            rootMoved = true;
            // The root as the grounding would read it, while the strand is at hand.
            Vector3 root(0.0f, 0.0f, 0.0f);
            if (groundsRoots_ && hair.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object))
            {
                rootStates_[std::size_t(s)] = InternalHairGrounder::FindRootPosition(
                    GetDistanceMesh(*distributionMesh), *distributionMesh, root, rootPositions_[std::size_t(s)]);
            }
        }
    };

    // Strands wait in a batch of one point count for their frames (the same as the hair's own vertex frames), then
    // are frizzed in order.
    const bool fixedUp = hairBase.UsesFixedFrameUpVectorFlag();
    StrandFrameBatch batch;
    int batched[StrandFrameBatch::Lanes];
    std::vector<StrandTransform> frames[StrandFrameBatch::Lanes];
    const auto frizzBatch = [&]
    {
        const int batchCount = batch.GetStrandCount();
        batch.Compute(fixedUp);
        for (int k = 0; k < batchCount; ++k)
        {
            frizzStrand(batched[k], frames[k].data());
        }
    };
    for (int s = first; s < end; ++s)
    {
        const int count = strands.GetPointCount(s);
        if (count < 2 || !tester_.IsOperatorApplicableToStrand(s))
        {
            continue;
        }
        const StrandSlice<Vector3> points = strands.GetWritable(s);
        if (points.empty())
        {
            // Nothing to frizz, but the strand is still drawn as an outlier or not.
            frizzStrand(s, nullptr);
            continue;
        }
        const Vector3 up =
            fixedUp ? Vector3(0.0f, 1.0f, 0.0f) : hairBase.GetStrandUpVector(s, distributionMesh, points.data(), count);
        int k = batch.GetStrandCount();
        frames[k].resize(std::size_t(count));
        if (!batch.Add(points.data(), count, frames[k].data(), up))
        {
            frizzBatch();
            k = 0;
            frames[k].resize(std::size_t(count));
            batch.Add(points.data(), count, frames[k].data(), up);
        }
        batched[k] = s;
        if (batch.IsFull())
        {
            frizzBatch();
        }
    }
    frizzBatch();
    if (rootMoved)
    {
        rootMoved_.store(true);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
