// Frizzer: the operator "Frizz". It roughens strands: every point of an admitted strand is pushed sideways, in the
// plane across the strand, by two smooth one-dimensional noise signals running along the strand, with per-strand
// phases drawn from the strand's id (or from a group channel, so that strands with equal values frizz alike). A
// random share of strands are outliers with their own amplitude, which can be marked in a per-strand channel.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/Mesh/RootPositionMemo.h"
#include "Private/StrandGroupApplicationTester.h"

#include <tbb/collaborative_call_once.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class HairBaseSA;
class StrandPoints;

class Frizzer : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 3;
    static constexpr const wchar_t* OutlierChannelName = L"FrizzOutliers";

    // Parameter indices of the definition "Frizz" (types and defaults are the definition's).
    enum Parameter
    {
        Parameter_Amount = 0,
        Parameter_AmountCurve = 1, // the curve given at construction is evaluated
        Parameter_Scale = 2,
        Parameter_OutlierPercent = 3, // a probability, 0..1
        Parameter_OutlierAmount = 4,
        Parameter_RandomSeed = 5,
        Parameter_StrandGroup = 6, // folded into the pattern by hosts
        Parameter_StrandGroupPattern = 7,
        Parameter_IsLengthDependent = 8,
        Parameter_AddOutlierChannel = 9,
    };

    // The hair and the curve (may be null) are not owned and must outlive the operator.
    Frizzer(IHair& hair, const IFunction<float, float>* amountCurve);

    static const Core::OperatorDefinition& GetDefinition();

    void SetAmountMap(const StrandMapMultiplier& multiplier) { amountMap_ = multiplier; }
    void SetAmountChannel(const StrandChannelSelector& selector) { amountChannel_ = selector; }
    void SetGroupChannel(const StrandChannelSelector& selector) { groupChannel_ = selector; }

    // Frizzes the hair in place, leaving it in strand-space storage; regrounds it when a root moved. The hair must
    // be a hair base object (otherwise nothing happens, with a warning). Never throws for bad input: a channel the
    // hair or mesh cannot give is ignored with a warning. With "addOutlierChannel" a per-strand channel named
    // "FrizzOutliers" (or "FrizzOutliers1", ... when taken) holds 1 for outliers and 0 for other strands. False
    // when a range of strands threw while frizzed or regrounded (reported; the other strands are done), true
    // otherwise.
    bool Apply(const IPolygonMeshSA* distributionMesh);

    // The per-strand work over [first, end) on the hair's points in strand space; called by Apply only. Reports a
    // broken noise generator and raises std::logic_error.
    void ComputeV2(int first, int end, const IPolygonMeshSA* distributionMesh, StrandPoints& strands);

    ~Frizzer() override;

private:
    class RangeFrizz;

    // How many moved roots a range locates at once.
    static constexpr int MovedRootBatch = 64;

    // The steps of Apply.
    void PrepareChannels(const IPolygonMeshSA* distributionMesh);
    void PrepareMapCoordinates(int strandCount, std::vector<Vector3>& coordinates);
    void PrepareGrounding(const IPolygonMeshSA* distributionMesh, int strandCount);
    // Clears what the grounding keeps of the strands [first, end) that this application must not take from the
    // last one; each range of the strand loop does it for its own strands before it starts.
    void PrepareRangeGrounding(int first, int end);
    bool GroundMovedRoots(HairBaseSA& hairBase, const IPolygonMeshSA* distributionMesh);
    void AddOutlierChannel(int strandCount);
    // Decides whether this application keeps the batches' noise (see keptNoise_), for strands laid out as given.
    void PrepareKeptNoise(const StrandOffsets& layout);

    // The closest-point structure of the mesh, built on first use (thread-safe: threads that wait for it help to
    // build it) and kept for later applications to the same mesh.
    const PointDistanceMesh& GetDistanceMesh(const IPolygonMeshSA& mesh);
    // The states of the moved roots of strands[k], given in object space in roots[k], into rootStates_ with their
    // surface positions in rootPositions_; what the searches found is kept for the next application. Thread-safe
    // for distinct strands.
    void LocateRoots(const int* strands, const Vector3* roots, int count, const IPolygonMeshSA& mesh);

    IHair* hair_;
    const IFunction<float, float>* amountCurve_;
    StrandMapMultiplier amountMap_;
    StrandChannelSelector amountChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector groupChannel_{StrandChannelSelector::Type_None, 0};
    StrandGroupApplicationTester tester_;
    std::vector<float> outlierValues_;
    std::atomic<bool> rootMoved_{false};
    // The grounding of the roots that move, found in the strand loop while each strand is at hand: the mesh's
    // closest-point structure (built by the first strand that needs it, kept while the mesh's vertices and
    // triangles stay the same) and one position and state per strand (InternalHairGrounder::RootState), kept from
    // one application to the next.
    bool groundsRoots_ = false;
    std::unique_ptr<tbb::collaborative_once_flag> distanceMeshOnce_;
    std::unique_ptr<PointDistanceMesh> distanceMesh_;
    std::atomic<const PointDistanceMesh*> builtDistanceMesh_{nullptr};
    // The per-strand arrays are made unset and cleared range by range in the strand loop (a position is read only
    // where its state says grounded).
    UnsetVector<MeshSurfacePosition> rootPositions_;
    UnsetVector<std::uint8_t> rootStates_;
    // What the kept closest-point structure last found for each strand's root: a root that moved little since (a
    // parameter edit moves the roots little or not at all) is often answered without a search. A new structure
    // (the mesh changed) or a new strand count forgets them all.
    UnsetVector<PointDistanceMesh::NearbyAnswer> searchedRoots_;
    // The roots located on the kept structure, with their states: a root where it was is not searched again.
    RootPositionMemo locatedRoots_;
    // Whether the strand loop forgets searchedRoots_ and locatedRoots_ for this application.
    bool forgetsSearchedRoots_ = false;
    // The noise of the strands the batches frizz by index, kept from one application to the next while the strand
    // layout (the hair's table of it) and the scale stay the same, as when a host evaluates the stack again after a
    // parameter change upstream: per vertex its two signals' values before the amounts (strand s's first signal at
    // twice its first vertex, the second after it), valid for a strand whose phases are still those in
    // keptPhases_ (two per strand, NaN until written): 8 bytes a point and 16 a strand. Kept from the second
    // application to the same layout on, so that a hair frizzed once pays nothing for it; without room for them
    // the application evaluates the noise as a first one does.
    StrandOffsets keptLayout_;
    float keptScale_ = 0.0f;
    bool keepsNoise_ = false;
    UnsetVector<float> keptNoise_;
    UnsetVector<double> keptPhases_;
    // The channels as usable for this application (an unusable choice becomes none).
    StrandChannelSelector usableAmountChannel_;
    StrandChannelSelector usableGroupChannel_;
};

} // namespace Hirsuvel
} // namespace Zantiv
