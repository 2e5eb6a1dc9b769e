#include "Private/Operators/Strands/Frizzer.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/CurveTable.h"
#include "Private/Frames/StrandFrameBatch.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/HairValueAccess.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/Mesh/PointDistanceMesh.h"
#include "Private/NoiseGenerator.h"
#include "Private/Operators/Strands/FrizzerPoints.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The amount below which a point stays on its frame's origin.
constexpr float frizzMinimumAmount = 0.00001f;

} // namespace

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
    tbb::collaborative_call_once(*distanceMeshOnce_,
                                 [&]
                                 {
                                     distanceMesh_ = std::make_unique<PointDistanceMesh>(
                                         mesh, Geometry::Transform::Identity(), PointDistanceMesh::Use::NearbyAnswers);
                                     builtDistanceMesh_.store(distanceMesh_.get(), std::memory_order_release);
                                 });
    return *distanceMesh_;
}

void Frizzer::LocateRoots(const int* strands, const Vector3* roots, int count, const IPolygonMeshSA& mesh)
{
    int searched[MovedRootBatch];
    Vector3 searchedRoots[MovedRootBatch];
    MeshSurfacePosition* positions[MovedRootBatch];
    PointDistanceMesh::NearbyAnswer* kept[MovedRootBatch];
    InternalHairGrounder::RootState states[MovedRootBatch];
    const PointDistanceMesh& distanceMesh = GetDistanceMesh(mesh);
    for (int first = 0; first < count; first += MovedRootBatch)
    {
        // A root where it was last time keeps the position found then; the others are searched together.
        int n = 0;
        for (int k = first; k < std::min(first + MovedRootBatch, count); ++k)
        {
            const std::size_t s = std::size_t(strands[k]);
            InternalHairGrounder::RootState state = InternalHairGrounder::RootState_NotFound;
            if (locatedRoots_.Recall(s, roots[k], state))
            {
                rootStates_[s] = state;
                continue;
            }
            searched[n] = strands[k];
            searchedRoots[n] = roots[k];
            positions[n] = &rootPositions_[s];
            kept[n++] = &searchedRoots_[s];
        }
        InternalHairGrounder::FindRootPositions(distanceMesh, searchedRoots, n, positions, kept, states);
        for (int k = 0; k < n; ++k)
        {
            rootStates_[std::size_t(searched[k])] = states[k];
            locatedRoots_.Remember(std::size_t(searched[k]), searchedRoots[k], states[k]);
        }
    }
}

void Frizzer::PrepareChannels(const IPolygonMeshSA* distributionMesh)
{
    amountChannel_.PrepareMesh(distributionMesh);
    const auto usable = [&](StrandChannelSelector selector, const char* name)
    {
        std::string reason;
        if (selector.type != StrandChannelSelector::Type_None &&
            !IsChannelUsable(selector, *hair_, distributionMesh, reason))
        {
            ZANTIV_LOG_WARNING("Frizz: the {} channel is ignored because {}", name, reason);
            selector.type = StrandChannelSelector::Type_None;
        }
        return selector;
    };
    usableAmountChannel_ = usable(amountChannel_, "amount");
    usableGroupChannel_ = usable(groupChannel_, "group");
}

void Frizzer::PrepareMapCoordinates(int strandCount, std::vector<Vector3>& coordinates)
{
    if (!amountMap_.sampler.HasMap())
    {
        return;
    }
    coordinates.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    hair_->GetTextureCoordinates(amountMap_.textureChannel, 0, strandCount, coordinates.data(),
                                 IHair::StrandDataType::PerStrand);
    amountMap_.sampler.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), strandCount));
}

void Frizzer::PrepareGrounding(const IPolygonMeshSA* distributionMesh, int strandCount)
{
    rootMoved_.store(false);
    // Strands whose root moves are grounded again; their roots are looked up on the mesh in the strand loop.
    groundsRoots_ =
        distributionMesh != nullptr && hair_->HasSurfaceDependency() && distributionMesh->GetTriangleCount() > 0;
    // The closest-point structure of the last application serves again while the mesh is the same, and so do the
    // roots searched on it.
    if (distanceMesh_ != nullptr && (!groundsRoots_ || !distanceMesh_->Copies(*distributionMesh)))
    {
        distanceMesh_.reset();
    }
    if (distanceMesh_ == nullptr)
    {
        distanceMeshOnce_ = std::make_unique<tbb::collaborative_once_flag>();
    }
    builtDistanceMesh_.store(distanceMesh_.get());
    const std::size_t count = std::size_t(strandCount);
    forgetsSearchedRoots_ = distanceMesh_ == nullptr || searchedRoots_.size() != count;
    if (groundsRoots_ && forgetsSearchedRoots_ && searchedRoots_.size() != count)
    {
        // New arrays are left unset (a large one takes a block the large-block cache kept): every range of the
        // strand loop marks its own strands' states not found and forgets their searches before it starts. The old
        // blocks go back first, for arrays of their sizes to take.
        rootPositions_ = UnsetVector<MeshSurfacePosition>();
        rootStates_ = UnsetVector<std::uint8_t>();
        searchedRoots_ = UnsetVector<PointDistanceMesh::NearbyAnswer>();
        rootPositions_ = MakeUnsetVector<MeshSurfacePosition>(count);
        rootStates_ = MakeUnsetVector<std::uint8_t>(count);
        searchedRoots_ = MakeUnsetVector<PointDistanceMesh::NearbyAnswer>(count);
        locatedRoots_.Renew(count);
    }
}

void Frizzer::PrepareRangeGrounding(int first, int end)
{
    // First, so that a range that fails later still leaves no state of an earlier pass.
    std::fill(rootStates_.begin() + first, rootStates_.begin() + end, InternalHairGrounder::RootState_NotFound);
    if (forgetsSearchedRoots_)
    {
        std::fill(searchedRoots_.begin() + first, searchedRoots_.begin() + end, PointDistanceMesh::NearbyAnswer());
        locatedRoots_.Forget(std::size_t(first), std::size_t(end));
    }
}

bool Frizzer::GroundMovedRoots(HairBaseSA& hairBase, const IPolygonMeshSA* distributionMesh)
{
    bool done = true;
    if (rootMoved_.load() && groundsRoots_)
    {
        InternalHairGrounder::Parameters parameters;
        parameters.firstStrandIndex = 0;
        parameters.moveRootsToSurface = true;
        parameters.distanceMesh = builtDistanceMesh_.load();
        parameters.rootPositions = Span<const MeshSurfacePosition>(rootPositions_.data(), int(rootPositions_.size()));
        parameters.rootStates = Span<const std::uint8_t>(rootStates_.data(), int(rootStates_.size()));
        done = InternalHairGrounder::UpdateSurfaceDependencies(hairBase, distributionMesh, parameters);
    }
    builtDistanceMesh_.store(nullptr);
    return done;
}

void Frizzer::AddOutlierChannel(int strandCount)
{
    IHair& hair = *hair_;
    const int channel = hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    const StrandChannelName name = StrandChannelName::FromWide(
        GetUniqueStrandChannelName(hair, IHair::StrandDataType::PerStrand, OutlierChannelName));
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, channel + 1);
    hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, channel, 1, &name);
    hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, channel, 0, strandCount, outlierValues_.data());
    outlierValues_.clear();
}

void Frizzer::PrepareKeptNoise(const StrandOffsets& layout)
{
    const float scale = GetFloatValue(Parameter_Scale);
    keepsNoise_ = layout.SharesTableWith(keptLayout_) && std::memcmp(&scale, &keptScale_, sizeof(scale)) == 0;
    keptLayout_ = layout;
    keptScale_ = scale;
    if (!keepsNoise_)
    {
        keptNoise_ = UnsetVector<float>();
        keptPhases_ = UnsetVector<double>();
        return;
    }
    const std::size_t values = 2 * std::size_t(std::max(hair_->GetVertexCount(), 0));
    const std::size_t phases = 2 * std::size_t(layout.GetStrandCount());
    if (keptNoise_.size() == values && keptPhases_.size() == phases)
    {
        return;
    }
    try
    {
        keptNoise_.resize(values);
        keptPhases_.assign(phases, std::numeric_limits<double>::quiet_NaN());
    }
    catch (const std::bad_alloc&)
    {
        // The kept noise only saves time: without room for it the strands' noise is evaluated as on a first
        // application.
        keepsNoise_ = false;
        keptNoise_ = UnsetVector<float>();
        keptPhases_ = UnsetVector<double>();
    }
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

    PrepareChannels(distributionMesh);
    std::vector<Vector3> coordinates;
    PrepareMapCoordinates(strandCount, coordinates);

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
    PrepareGrounding(distributionMesh, strandCount);

    StrandPoints strands(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    PrepareKeptNoise(strands.GetOffsets());
    bool done = ParallelFor(
        0, strandCount, [&](int first, int last) { ComputeV2(first, last, distributionMesh, strands); },
        SetUpTaskGrain(strandCount)); // each task reads its ids and builds its point tables
    done &= GroundMovedRoots(*hairBase, distributionMesh);
    if (addOutlierChannel)
    {
        AddOutlierChannel(strandCount);
    }

    hair.InvalidateCaches();
    amountMap_.sampler.Reset();
    return done;
}

// The frizzing of one range of strands: the settings and the random and noise sources read once, then the strands
// in batches of one point count for their frames.
class Frizzer::RangeFrizz
{
public:
    RangeFrizz(Frizzer& frizzer, int first, int end, const IPolygonMeshSA* distributionMesh, StrandPoints& strands)
        : frizzer_(frizzer)
        , hair_(*frizzer.hair_)
        , hairBase_(static_cast<const HairBaseSA&>(*AsHairBase(hair_)))
        , first_(first)
        , end_(end)
        , mesh_(distributionMesh)
        , strands_(strands)
        , seed_(frizzer.GetIntValue(Parameter_RandomSeed))
        , outlierPercent_(frizzer.GetFloatValue(Parameter_OutlierPercent))
        , outlierAmount_(frizzer.GetFloatValue(Parameter_OutlierAmount))
        , amount_(frizzer.GetFloatValue(Parameter_Amount))
        , scale_(frizzer.GetFloatValue(Parameter_Scale))
        , isLengthDependent_(frizzer.GetBoolValue(Parameter_IsLengthDependent))
        , randomSeed_(3, OperatorId, 1, std::uint32_t(seed_))
        , engine_(randomSeed_)
        , phases_(engine_, 0.0f, float(noiseGeneratorPeriod))
        , outlierChance_(outlierPercent_)
        , noise_(NoiseGenerator<double>::GetInstance())
        , sampler_(frizzer.amountMap_.sampler)
        , fixedUp_(hairBase_.UsesFixedFrameUpVectorFlag())
    {
        ReadIds();
        byIndex_ = !isLengthDependent_ && !sampler_.HasMap() &&
                   frizzer.usableAmountChannel_.type == StrandChannelSelector::Type_None;
        groupUsable_ = frizzer.usableGroupChannel_.type != StrandChannelSelector::Type_None &&
                       groupAccessor_.Initialize(hair_, mesh_, frizzer.usableGroupChannel_);
        ZANTIV_REQUIRE(noise_.GetValue(1234.5) == noise_.GetValue(1234.5 + noiseGeneratorPeriod), std::logic_error);
    }

    // Frizzes the admitted strands of the range in order; true when a root moved.
    bool Run();

private:
    // The random draws of one strand: whether it is an outlier and the phases of its two noise signals.
    struct StrandDraw
    {
        bool outlier;
        double phaseA;
        double phaseB;
    };

    void ReadIds();
    // The draws of strand s from the first four words of its random position.
    StrandDraw Draw(int s, const std::uint32_t (&words)[4]) const;
    // The first words of the strands' positions, in words, several strands at a time.
    void DrawWords(const int* strands, int count, std::uint32_t (*words)[4]);
    // Pushes the strand's points off their frames' origins; true when the root moved.
    bool FrizzPoints(int s, const StrandDraw& draw, const StrandSlice<Vector3>& points, const StrandTransform* frames);
    // The same when every point's amount and noise coordinate follow from its index alone (no length dependence,
    // map or amount channel): the noise of all points first, then the points.
    bool FrizzPointsByIndex(const StrandDraw& draw, const StrandSlice<Vector3>& points, const StrandTransform* frames);
    // The noise coordinates (without phase) and amount factors of the points of strands of count points.
    void PreparePointTable(int count);
    void MeasureSegments(const StrandSlice<Vector3>& points, int count);
    // Reads the root as the grounding would, while the strand is at hand (strandRoot is its stored point, or null
    // when the hair must be asked for it), for LocateMovedRoots.
    void AddMovedRoot(int s, const Vector3* strandRoot);
    // Finds the surface positions of the roots AddMovedRoot gathered, side by side.
    void LocateMovedRoots();
    // The root in object space, as the hair's GetStrandPoints gives it, from the range's transforms read at once;
    // false when the strand's root cannot be read.
    bool ObjectSpaceRoot(int s, const Vector3* strandRoot, Vector3& root);
    // Finds the range's transforms for ObjectSpaceRoot (null when they cannot be read).
    void ReadRootTransforms();
    void FrizzStrand(int s, const StrandTransform* frames, const std::uint32_t (&words)[4]);
    void FrizzBatch();
    // Adds strand s to the batch; frizzes the batch first when the strand does not fit in it.
    void Batch(int s, const StrandSlice<Vector3>& points, const Vector3& up);
    // Writes the offsets of the batch's strands of count points (FrizzPointsByIndex's steps, the noise of every
    // strand at a point in one sweep across the lanes) for the batch to move their points by, and notes the points
    // that stay; draws holds the lanes' draws.
    void WriteOffsets(const StrandDraw* draws, int count);
    // The noise of the batch's strands of count points, whose signals have the phases given lane by lane, into the
    // batch's offset rows from the kept noise when every strand's phases are those kept; false, writing nothing,
    // otherwise.
    bool RecallNoise(const double* phasesA, const double* phasesB, int count);
    // Keeps the noise of the batch's strands, as written to the offset rows, with their phases for the next
    // application.
    void KeepNoise(const double* phasesA, const double* phasesB, int count);
    // Where the kept noise of the batch's strands lies, offset floats into each strand's part.
    float* const* KeptNoiseOf(int offset);
    // Asks the processor to start loading the kept noise and phases of strand s (a hint), a batch ahead of
    // RecallNoise. Always inlined: GCC drops a call to a function whose only work is prefetching.
    __attribute__((always_inline)) void PrefetchKeptNoise(int s) const;
    // Notes the points of the batch's strands (of count points) whose amount keeps them where they are.
    void NoteStayingPoints(int count, const float* strandAmounts);
    // Frizzes a batch of strands whose points the batch moves along their frames (FrizzPointsByIndex's points, the
    // frames never stored).
    void MoveBatch();

    Frizzer& frizzer_;
    IHair& hair_;
    const HairBaseSA& hairBase_;
    const int first_;
    const int end_;
    const IPolygonMeshSA* mesh_;
    StrandPoints& strands_;
    const int seed_;
    const float outlierPercent_;
    const float outlierAmount_;
    const float amount_;
    const float scale_;
    const bool isLengthDependent_;
    std::vector<unsigned> ids_;
    bool hasIds_ = false;
    // Every strand's draws come from the first words of its position (its id or index): whether it is an outlier
    // from word 0, its phases from words 1 and 2. The engine only serves the phase distribution's set-up.
    const RandomSeed randomSeed_;
    RandomEngine engine_;
    UniformFloatDistribution phases_;
    const ChanceThreshold outlierChance_;
    std::uint64_t positions_[StrandFrameBatch::Lanes];
    std::uint32_t words_[StrandFrameBatch::Lanes][4];
    StrandChannelAccessor groupAccessor_;
    bool groupUsable_ = false;
    const NoiseGenerator<double>& noise_;
    const StrandMapSampler& sampler_;
    const bool fixedUp_;
    std::vector<float> segmentLengths_;
    CurveTable curveTable_;
    // Whether FrizzPointsByIndex serves, and its tables for strands of pointTableCount_ points.
    bool byIndex_ = false;
    int pointTableCount_ = -1;
    std::vector<double> noiseOffsets_;
    std::vector<float> amountFactors_;
    std::vector<float> noiseA_;
    std::vector<float> noiseB_;
    // The strand-to-object transforms of the range, found when a root first moves: where the hair keeps them, or
    // else copied into rootTransformCopy_; rootTransformsRead_ tells whether that was tried, and a null
    // rootTransforms_ that the strands' own reads serve.
    bool rootTransformsRead_ = false;
    const StrandTransform* rootTransforms_ = nullptr;
    std::vector<StrandTransform> rootTransformCopy_;
    // Whether a root of this range moved, told to the shared flag once at the end: a store per strand from every
    // thread would make the flag's cache line travel between them.
    bool rootMoved_ = false;
    // Strands wait in a batch of one point count for their frames (the same as the hair's own vertex frames).
    StrandFrameBatch batch_;
    int batched_[StrandFrameBatch::Lanes];
    std::vector<StrandTransform> frames_[StrandFrameBatch::Lanes];
    // With byIndex_ and the strands' own up vectors the batch moves the points itself (AddMoving): the points of
    // each lane, their count, and the points whose amount keeps them where they are, with their values.
    bool movesPoints_ = false;
    Vector3* movingPoints_[StrandFrameBatch::Lanes] = {};
    int movingCount_ = 0;
    struct StayingPoint
    {
        Vector3* at;
        Vector3 value;
    };
    std::vector<StayingPoint> staying_;
    // The moved roots of a few batches, in object space, waiting for their surface positions: located together,
    // their searches overlap their waits for memory.
    int movedStrands_[MovedRootBatch];
    Vector3 movedRoots_[MovedRootBatch];
    int movedCount_ = 0;
    // The batch's strands' parts of the kept noise, for KeptNoiseOf.
    float* keptStrandNoise_[StrandFrameBatch::Lanes] = {};
};

void Frizzer::RangeFrizz::ReadIds()
{
    const int rangeCount = end_ - first_;
    hasIds_ = hair_.HasStrandIds();
    if (!hasIds_)
    {
        return;
    }
    ids_.assign(std::size_t(rangeCount), 0u);
    if (!hair_.GetStrandIds(first_, rangeCount, ids_.data()))
    {
        for (int k = 0; k < rangeCount; ++k)
        {
            ids_[std::size_t(k)] = unsigned(first_ + k);
        }
    }
}

void Frizzer::RangeFrizz::DrawWords(const int* strands, int count, std::uint32_t (*words)[4])
{
    for (int k = 0; k < count; ++k)
    {
        const int s = strands[k];
        positions_[k] = hasIds_ ? ids_[std::size_t(s - first_)] : unsigned(s);
    }
    randomSeed_.GetFirstWords(positions_, count, words);
}

Frizzer::RangeFrizz::StrandDraw Frizzer::RangeFrizz::Draw(int s, const std::uint32_t (&words)[4]) const
{
    StrandDraw draw;
    draw.outlier = outlierChance_.Holds(words[0]);
    if (groupUsable_)
    {
        const double g = double(groupAccessor_.GetValue(s, 0));
        const double seedValue = double(seed_);
        draw.phaseA = g * 10.715 + 50.713 + seedValue * 10.171;
        draw.phaseB = g * 10.541 + 30.614 + seedValue * 20.721;
    }
    else
    {
        draw.phaseA = double(phases_.FromWord(words[1]));
        draw.phaseB = double(phases_.FromWord(words[2]));
    }
    return draw;
}

void Frizzer::RangeFrizz::MeasureSegments(const StrandSlice<Vector3>& points, int count)
{
    segmentLengths_.resize(std::size_t(count - 1));
    for (int k = 1; k < count; ++k)
    {
        segmentLengths_[std::size_t(k - 1)] = (points[k] - points[k - 1]).length();
    }
}

void Frizzer::RangeFrizz::PreparePointTable(int count)
{
    if (count == pointTableCount_)
    {
        return;
    }
    pointTableCount_ = count;
    const IFunction<float, float>* amountCurve = frizzer_.amountCurve_;
    const std::vector<float>* curveValues = amountCurve != nullptr ? &curveTable_.For(*amountCurve, count) : nullptr;
    noiseOffsets_.resize(std::size_t(count));
    amountFactors_.resize(std::size_t(count));
    noiseA_.resize(std::size_t(count));
    noiseB_.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const float u = float(i) / float(count - 1);
        noiseOffsets_[std::size_t(i)] = double(scale_ * u);
        float m = 1.0f;
        if (curveValues != nullptr)
        {
            m *= (*curveValues)[std::size_t(i)];
        }
        amountFactors_[std::size_t(i)] = m;
    }
}

bool Frizzer::RangeFrizz::FrizzPointsByIndex(const StrandDraw& draw, const StrandSlice<Vector3>& points,
                                             const StrandTransform* frames)
{
    const int count = points.size();
    PreparePointTable(count);
    // The loops read locals only: the points they write could otherwise alias this object's members.
    const NoiseGenerator<double>& noise = noise_;
    const double phaseA = draw.phaseA;
    const double phaseB = draw.phaseB;
    const float strandAmount = draw.outlier ? outlierAmount_ : amount_;
    const double* offsets = noiseOffsets_.data();
    const float* factors = amountFactors_.data();
    float* noiseA = noiseA_.data();
    float* noiseB = noiseB_.data();
    // Every point's noise is independent of the others: computed in one sweep, the evaluations overlap.
    noise.GetValuesAt(offsets, count, phaseA, phaseB, noiseA, noiseB);
    PlaceFrizzPoints(frames, count, strandAmount, factors, noiseA, noiseB, points.data());
    return !(strandAmount * factors[0] < frizzMinimumAmount);
}

bool Frizzer::RangeFrizz::FrizzPoints(int s, const StrandDraw& draw, const StrandSlice<Vector3>& points,
                                      const StrandTransform* frames)
{
    if (byIndex_)
    {
        return FrizzPointsByIndex(draw, points, frames);
    }
    const int count = strands_.GetPointCount(s);
    const bool isLengthDependent = isLengthDependent_;
    const IFunction<float, float>* amountCurve = frizzer_.amountCurve_;
    const StrandChannelSelector amountChannel = frizzer_.usableAmountChannel_;
    const bool sampled = sampler_.HasMap(); // without a map every point takes the default, 1
    const float scale = scale_;
    const float strandAmount = draw.outlier ? outlierAmount_ : amount_;
    // The loop reads locals only: the points it writes could otherwise alias this object's members.
    const NoiseGenerator<double>& noise = noise_;
    const StrandMapSampler& sampler = sampler_;
    const HairBaseSA& hairBase = hairBase_;
    const IPolygonMeshSA* mesh = mesh_;
    const double phaseA = draw.phaseA;
    const double phaseB = draw.phaseB;
    if (isLengthDependent)
    {
        MeasureSegments(points, count);
    }
    const float* segmentLengths = segmentLengths_.data();
    // Along the points' fractions the curve repeats for every strand of the same point count.
    const std::vector<float>* curveValues =
        amountCurve != nullptr && !isLengthDependent ? &curveTable_.For(*amountCurve, count) : nullptr;
    bool rootMoved = false;
    float walked = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float u = float(i) / float(count - 1);
        float t = u;
        if (isLengthDependent)
        {
            if (i > 0)
            {
                walked += segmentLengths[i - 1];
            }
            t = 0.02f * walked;
        }
        float m = sampled ? sampler.GetValue(s, u, 1.0f) : 1.0f;
        if (amountCurve != nullptr)
        {
            m *= curveValues != nullptr ? (*curveValues)[std::size_t(i)] : amountCurve->Evaluate(t);
        }
        const StrandTransform& frame = frames[i];
        const float w = scale * t;
        const float noiseA = float(noise.GetValue(double(w) + phaseA));
        const float noiseB = float(noise.GetValue(double(w) + phaseB));
        if (amountChannel.type != StrandChannelSelector::Type_None)
        {
            m *= hairBase.GetPointData(amountChannel.type, amountChannel.index, s, i, mesh);
        }
        const float a = strandAmount * m;
        const Vector3 origin = frame.column(3);
        if (a < frizzMinimumAmount)
        {
            points[i] = origin;
            continue;
        }
        points[i] = origin + frame.column(0) * (a * noiseA) + frame.column(1) * (a * noiseB);
        if (i == 0)
        {
            rootMoved = true;
        }
    }
    return rootMoved;
}

bool Frizzer::RangeFrizz::ObjectSpaceRoot(int s, const Vector3* strandRoot, Vector3& root)
{
    if (strandRoot == nullptr)
    {
        return hair_.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object);
    }
    // The points are stored in strand space; without transforms the stored point is the object-space one.
    if (!hairBase_.HasStrandToObjectTransforms())
    {
        root = *strandRoot;
        return true;
    }
    if (!rootTransformsRead_)
    {
        rootTransformsRead_ = true;
        ReadRootTransforms();
    }
    if (rootTransforms_ == nullptr)
    {
        return hair_.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object);
    }
    StrandTransform repaired;
    root = GetObjectSpaceConversion(rootTransforms_[s - first_], repaired).transformPoint(*strandRoot);
    return true;
}

void Frizzer::RangeFrizz::ReadRootTransforms()
{
    const int count = end_ - first_;
    try
    {
        // The strand loop writes points only, so transforms read where they lie stay valid through it.
        rootTransforms_ = hairBase_.GetStrandToObjectTransformsInPlace(first_, count);
        if (rootTransforms_ != nullptr)
        {
            return;
        }
        rootTransformCopy_.resize(std::size_t(count));
        if (hairBase_.GetStrandToObjectTransforms(first_, count, rootTransformCopy_.data()))
        {
            rootTransforms_ = rootTransformCopy_.data();
        }
    }
    catch (const std::exception&)
    {
        rootTransforms_ = nullptr;
    }
}

void Frizzer::RangeFrizz::AddMovedRoot(int s, const Vector3* strandRoot)
{
    Vector3 root(0.0f, 0.0f, 0.0f);
    if (frizzer_.groundsRoots_ && ObjectSpaceRoot(s, strandRoot, root))
    {
        if (movedCount_ == MovedRootBatch)
        {
            LocateMovedRoots();
        }
        movedStrands_[movedCount_] = s;
        movedRoots_[movedCount_++] = root;
    }
}

void Frizzer::RangeFrizz::LocateMovedRoots()
{
    if (movedCount_ > 0)
    {
        frizzer_.LocateRoots(movedStrands_, movedRoots_, movedCount_, *mesh_);
        movedCount_ = 0;
    }
}

void Frizzer::RangeFrizz::FrizzStrand(int s, const StrandTransform* frames, const std::uint32_t (&words)[4])
{
    const StrandDraw draw = Draw(s, words);
    if (!frizzer_.outlierValues_.empty() && draw.outlier)
    {
        frizzer_.outlierValues_[std::size_t(s)] = 1.0f;
    }
    const StrandSlice<Vector3> points = strands_.GetWritable(s);
    if (points.empty())
    {
        return;
    }
    const bool strandRootMoved = FrizzPoints(s, draw, points, frames);
    const bool stored = strands_.Store(s);
    if (strandRootMoved)
    {
        rootMoved_ = true;
        AddMovedRoot(s, stored ? &points[0] : nullptr);
    }
}

void Frizzer::RangeFrizz::WriteOffsets(const StrandDraw* draws, int count)
{
    constexpr int lanes = StrandFrameBatch::Lanes;
    const int strands = batch_.GetStrandCount();
    // Local copies: the offsets written below could otherwise alias them.
    double phasesA[lanes];
    double phasesB[lanes];
    float strandAmounts[lanes];
    for (int k = 0; k < strands; ++k)
    {
        phasesA[k] = draws[k].phaseA;
        phasesB[k] = draws[k].phaseB;
        strandAmounts[k] = draws[k].outlier ? outlierAmount_ : amount_;
    }
    // Unused lanes repeat the first strand's draws: the rows go through every lane at once, their offsets stay
    // those of a strand, and what stays is found from the used lanes alone.
    std::fill(phasesA + strands, phasesA + lanes, phasesA[0]);
    std::fill(phasesB + strands, phasesB + lanes, phasesB[0]);
    std::fill(strandAmounts + strands, strandAmounts + lanes, strandAmounts[0]);
    // A point's offsets of every lane lie side by side (MovingXOffsets), as the noise of a point across phases.
    static_assert(lanes == frizzOffsetRowLength, "a row of offsets holds a point of every lane");
    float* x = batch_.MovingXOffsets(0);
    float* y = batch_.MovingYOffsets(0);
    if (!RecallNoise(phasesA, phasesB, count))
    {
        noise_.GetValuesAcrossPhases(noiseOffsets_.data(), count, phasesA, lanes, x, lanes);
        noise_.GetValuesAcrossPhases(noiseOffsets_.data(), count, phasesB, lanes, y, lanes);
        KeepNoise(phasesA, phasesB, count);
    }
    if (ScaleFrizzOffsets(x, y, count, strandAmounts, amountFactors_.data()))
    {
        NoteStayingPoints(count, strandAmounts);
    }
}

namespace
{
bool SamePhase(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}
} // namespace

bool Frizzer::RangeFrizz::RecallNoise(const double* phasesA, const double* phasesB, int count)
{
    if (!frizzer_.keepsNoise_)
    {
        return false;
    }
    const int strands = batch_.GetStrandCount();
    const double* keptPhases = frizzer_.keptPhases_.data();
    for (int k = 0; k < strands; ++k)
    {
        const std::size_t s = std::size_t(batched_[k]);
        if (!SamePhase(keptPhases[2 * s], phasesA[k]) || !SamePhase(keptPhases[2 * s + 1], phasesB[k]))
        {
            return false;
        }
    }
    GatherFrizzOffsetRows(KeptNoiseOf(0), strands, count, batch_.MovingXOffsets(0));
    GatherFrizzOffsetRows(KeptNoiseOf(count), strands, count, batch_.MovingYOffsets(0));
    return true;
}

float* const* Frizzer::RangeFrizz::KeptNoiseOf(int offset)
{
    float* kept = frizzer_.keptNoise_.data();
    const StrandOffsets& layout = strands_.GetOffsets();
    for (int k = 0; k < batch_.GetStrandCount(); ++k)
    {
        keptStrandNoise_[k] = kept + 2 * std::size_t(layout.GetFirstVertex(batched_[k])) + std::size_t(offset);
    }
    return keptStrandNoise_;
}

inline void Frizzer::RangeFrizz::PrefetchKeptNoise(int s) const
{
    if (!frizzer_.keepsNoise_ || !movesPoints_)
    {
        return;
    }
    const StrandOffsets& layout = strands_.GetOffsets();
    const char* kept =
        reinterpret_cast<const char*>(frizzer_.keptNoise_.data() + 2 * std::size_t(layout.GetFirstVertex(s)));
    const std::size_t size = 2 * std::size_t(std::max(layout.GetPointCount(s), 0)) * sizeof(float);
    for (std::size_t offset = 0; offset < size; offset += 64)
    {
        __builtin_prefetch(kept + offset);
    }
    if (size > 0)
    {
        __builtin_prefetch(kept + size - 1);
    }
    __builtin_prefetch(frizzer_.keptPhases_.data() + 2 * std::size_t(s));
}

void Frizzer::RangeFrizz::KeepNoise(const double* phasesA, const double* phasesB, int count)
{
    if (!frizzer_.keepsNoise_)
    {
        return;
    }
    const int strands = batch_.GetStrandCount();
    ScatterFrizzOffsetRows(batch_.MovingXOffsets(0), strands, count, KeptNoiseOf(0));
    ScatterFrizzOffsetRows(batch_.MovingYOffsets(0), strands, count, KeptNoiseOf(count));
    for (int k = 0; k < strands; ++k)
    {
        const std::size_t s = std::size_t(batched_[k]);
        frizzer_.keptPhases_[2 * s] = phasesA[k];
        frizzer_.keptPhases_[2 * s + 1] = phasesB[k];
    }
}

void Frizzer::RangeFrizz::NoteStayingPoints(int count, const float* strandAmounts)
{
    for (int i = 0; i < count; ++i)
    {
        for (int k = 0; k < batch_.GetStrandCount(); ++k)
        {
            if (strandAmounts[k] * amountFactors_[std::size_t(i)] < frizzMinimumAmount)
            {
                Vector3* point = movingPoints_[k] + i;
                staying_.push_back(StayingPoint{point, *point});
            }
        }
    }
}

void Frizzer::RangeFrizz::MoveBatch()
{
    const int batchCount = batch_.GetStrandCount();
    if (batchCount == 0)
    {
        return;
    }
    const int count = movingCount_;
    PreparePointTable(count);
    DrawWords(batched_, batchCount, words_);
    StrandDraw draws[StrandFrameBatch::Lanes] = {};
    for (int k = 0; k < batchCount; ++k)
    {
        const int s = batched_[k];
        draws[k] = Draw(s, words_[k]);
        if (!frizzer_.outlierValues_.empty() && draws[k].outlier)
        {
            frizzer_.outlierValues_[std::size_t(s)] = 1.0f;
        }
    }
    WriteOffsets(draws, count);
    batch_.Move(0, count);
    // A point whose amount keeps it on its frame's origin keeps the value it had.
    for (const StayingPoint& point : staying_)
    {
        *point.at = point.value;
    }
    staying_.clear();
    for (int k = 0; k < batchCount; ++k)
    {
        const int s = batched_[k];
        const bool stored = strands_.Store(s);
        const float strandAmount = draws[k].outlier ? outlierAmount_ : amount_;
        if (!(strandAmount * amountFactors_[0] < frizzMinimumAmount))
        {
            rootMoved_ = true;
            AddMovedRoot(s, stored ? movingPoints_[k] : nullptr);
        }
    }
}

void Frizzer::RangeFrizz::Batch(int s, const StrandSlice<Vector3>& points, const Vector3& up)
{
    const int count = points.size();
    if (movesPoints_)
    {
        if (!batch_.AddMoving(points.data(), count, up))
        {
            FrizzBatch();
            batch_.AddMoving(points.data(), count, up);
        }
        const int k = batch_.GetStrandCount() - 1;
        movingPoints_[k] = points.data();
        movingCount_ = count;
        batched_[k] = s;
    }
    else
    {
        int k = batch_.GetStrandCount();
        frames_[k].resize(std::size_t(count));
        if (!batch_.Add(points.data(), count, frames_[k].data(), up))
        {
            FrizzBatch();
            k = 0;
            frames_[k].resize(std::size_t(count));
            batch_.Add(points.data(), count, frames_[k].data(), up);
        }
        batched_[k] = s;
    }
    if (batch_.IsFull())
    {
        FrizzBatch();
    }
}

void Frizzer::RangeFrizz::FrizzBatch()
{
    if (movesPoints_)
    {
        MoveBatch();
        return;
    }
    const int batchCount = batch_.GetStrandCount();
    batch_.Compute(fixedUp_);
    DrawWords(batched_, batchCount, words_);
    for (int k = 0; k < batchCount; ++k)
    {
        FrizzStrand(batched_[k], frames_[k].data(), words_[k]);
    }
}

bool Frizzer::RangeFrizz::Run()
{
    movesPoints_ = byIndex_ && !fixedUp_;
    // Strands are loaded a batch ahead: their first read (for the up vector) would otherwise wait on memory.
    constexpr int prefetchDistance = StrandFrameBatch::Lanes;
    for (int s = first_; s < end_; ++s)
    {
        if (s + prefetchDistance < end_)
        {
            strands_.PrefetchForWriting(s + prefetchDistance);
            PrefetchKeptNoise(s + prefetchDistance);
        }
        const int count = strands_.GetPointCount(s);
        if (count < 2 || !frizzer_.tester_.IsOperatorApplicableToStrand(s))
        {
            continue;
        }
        const StrandSlice<Vector3> points = strands_.GetWritable(s);
        if (points.empty())
        {
            // Nothing to frizz, but the strand is still drawn as an outlier or not.
            std::uint32_t words[1][4];
            DrawWords(&s, 1, words);
            FrizzStrand(s, nullptr, words[0]);
            continue;
        }
        const Vector3 up =
            fixedUp_ ? Vector3(0.0f, 1.0f, 0.0f) : hairBase_.GetStrandUpVector(s, mesh_, points.data(), count);
        Batch(s, points, up);
    }
    FrizzBatch();
    LocateMovedRoots();
    return rootMoved_;
}

void Frizzer::ComputeV2(int first, int end, const IPolygonMeshSA* distributionMesh, StrandPoints& strands)
{
    if (end - first <= 0)
    {
        return;
    }
    if (groundsRoots_)
    {
        PrepareRangeGrounding(first, end);
    }
    RangeFrizz range(*this, first, end, distributionMesh, strands);
    if (range.Run())
    {
        rootMoved_.store(true);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
