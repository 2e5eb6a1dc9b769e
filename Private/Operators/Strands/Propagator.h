// The propagation operator: grows side strands out of the strands of a hair, like leaflets along a stem. Side
// strands leave their base strand at positions along it, spread around it on a number of sides, and are shaped by
// twist, fanning and length settings, each with a curve along the base strand and a random part; every side can
// override these. The layout (which base strand, where, which side, which id) is cached and reused while only shape
// settings change.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/CurveDiagramData.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

/// Lives in its node between evaluations; one caller at a time.
class Propagator : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 21;

    enum Parameter : int
    {
        GenerationMethod = 0,
        Count = 1,
        VerticesPerRootCount = 2,
        StrandGroup = 3,
        CountPerStrand = 4,
        RandomSeed = 5,
        LowRange = 6,
        HighRange = 7,
        LengthRelativeToBaseStrand = 8,
        FaceSurface = 9,
        SideCount = 10,
        Twist = 11,
        TwistRandomness = 12,
        TwistCurve = 13,
        Fanning = 14,
        FanningRandomness = 15,
        FanningCurve = 16,
        Length = 17,
        LengthRandomness = 18,
        LengthCurve = 19,
        DistributionCurve = 20,
        ResultStrandGroup = 21,
        StrandGroupPattern = 22,
        OperatorIdParameter = 23,
        PerStrandSideIndices = 24,
        StrandSideTwistCurveKnotCounts = 25,
        StrandSideTwistCurvesPositionsCounts = 26,
        StrandSideTwistCurvesValues = 27,
        StrandSideTwistCurvesInterpolations = 28,
        StrandSideFanningCurveKnotCounts = 29,
        StrandSideFanningCurvesPositions = 30,
        StrandSideFanningCurvesValues = 31,
        StrandSideFanningCurvesInterpolations = 32,
        StrandSideLengthCurveKnotCounts = 33,
        StrandSideLengthCurvesPositions = 34,
        StrandSideLengthCurvesValues = 35,
        StrandSideLengthCurvesInterpolations = 36,
        StrandSideDistributionCurveKnotCounts = 37,
        StrandSideDistributionCurvesPositions = 38,
        StrandSideDistributionCurvesValues = 39,
        StrandSideDistributionCurvesInterpolations = 40,
        PerStrandSideTwists = 41,
        PerStrandSideTwistsRandomness = 42,
        PerStrandSideFannings = 43,
        PerStrandSideFanningsRandomness = 44,
        PerStrandSideLengths = 45,
        PerStrandSideLengthsRandomness = 46,
        DistributionChannel = 47,
        TextureMappingMethodParameter = 48,
    };

    enum RootGenerationMethod : int
    {
        Uniform = 0,
        Random = 1,
        PerVertex = 2,
    };

    enum TextureMappingMethod : int
    {
        None = 0,
        InheritFromBaseStrand = 1,
        FlatMap = 2,
    };

    /// One side's overrides; an empty knot list means the operator's curve of that kind.
    struct StrandSideSettings
    {
        float twist = 0.0f;
        float twistRandomness = 0.0f;
        float fanning = 0.0f;
        float fanningRandomness = 0.0f;
        float length = 0.0f;
        float lengthRandomness = 0.0f;
        std::vector<CurveDiagramData::Knot> twistKnots;
        std::vector<CurveDiagramData::Knot> fanningKnots;
        std::vector<CurveDiagramData::Knot> lengthKnots;
        std::vector<CurveDiagramData::Knot> distributionKnots;
    };

    Propagator();
    ~Propagator() override;

    static const Core::OperatorDefinition& GetDefinition();

    /// The 23 per-side parameter ids 24 to 46, built once.
    static const std::set<int>& GetCurveParameterIds();

    /// For "operatorId" only: 0 is replaced by the process-wide next operator id, and a value at or above it moves
    /// the next id past the value, so every propagation operator gets an id of its own. The counter is safe to use
    /// from several threads at once. Every other parameter is stored as the container stores it.
    void SetInt(int index, std::int32_t value) override;

    /// The side's settings (side numbers are 1-based); with create, a missing side is added with the operator's
    /// six values and empty knot lists; otherwise null when missing.
    StrandSideSettings* GetSideCurves(int side, bool create);
    StrandSideSettings* FindSideCurves(int side);
    /// Removes the side's settings and drops the layout; false when there were none.
    bool EraseSideCurves(int side);
    /// The settings' knot list of a kind by its knot-count parameter (25 twist, 29 fanning, 33 length, 37
    /// distribution); another index is reported and raised as std::logic_error "Assert failed".
    std::vector<CurveDiagramData::Knot>& GetKnotsVector(int knotCountParameter, StrandSideSettings& settings) const;
    const std::map<int, StrandSideSettings>& GetSideSettings() const { return sides_; }

    void InvalidateSideStrands() { layoutValid_ = false; }

    /// Rebuilds the side map from the per-side parameters, then empties parameters 24 and 41 to 46. Knot arrays
    /// too short for their counts are reported and raised as std::out_of_range before the map is touched.
    void LoadSideCurvesFromParameters();
    /// Writes the side map into the per-side parameters, sides in ascending order.
    void SaveSideCurvesToParameters();

    /// Computes the layout of the side strands; true.
    bool PrepareSideStrands(IHair& hair, const IPolygonMeshSA* mesh);

    /// Appends the side strands to the hair (in strand space, hanging on their base strands) and shapes them.
    /// Requires "sideCount" >= 1 and "verticesPerRootCount" >= 2 (smaller values are taken as 1 and 2). Base
    /// strand ids that cannot be mapped back to indices log the warning "Cannot retrieve strand indices from ids"
    /// and leave the side strands unshaped. False, with the hair unchanged and the reason in GetRefusal, when the
    /// side strands the settings ask for (every candidate kept) would need more strands or points than a hair holds
    /// or more memory than the process can get (see FindExcessiveCount); else true.
    bool Apply(IHair& hair, const IPolygonMeshSA* mesh);

    /// Why the side strands "count" and "verticesPerRootCount" ask for on the hair are more than a hair holds
    /// (2147483647 strands or points) or than the memory the process can still get, starting with the parameter
    /// ("count: the value ..."): "verticesPerRootCount" when the side strands would fit at two points each, else
    /// "count". Empty when they fit.
    std::string FindExcessiveCount(const IHair& hair) const;
    /// The reason the last Apply left the hair unchanged; empty after one that grew it.
    const std::string& GetRefusal() const { return refusal_; }

    // Inputs from the host (not owned; null when absent).
    const IFunction<float, float>* twistCurve = nullptr;
    const IFunction<float, float>* fanningCurve = nullptr;
    const IFunction<float, float>* lengthCurve = nullptr;
    const IFunction<float, float>* distributionCurve = nullptr;
    StrandChannelSelector distributionChannel;
    StrandMapSampler distributionMap;

    // The layout.
    int GetBaseStrandCount() const { return baseStrandCount_; }
    int GetSideStrandCount() const { return sideStrandCount_; }
    const std::vector<unsigned>& GetSideSources() const { return sideSources_; }
    const std::vector<float>& GetSidePositions() const { return sidePositions_; }
    const std::vector<int>& GetSideStrandIds() const { return sideStrandIds_; }
    const std::vector<int>& GetSideIndices() const { return sideIndices_; }

private:
    struct SideLayoutPass; // one layout of the side strands
    struct SideStrandPass; // one run of Apply over the side strands

    // Apply's first phases: the layout rebuilt when the hair's topology changed; the hair grown to hold the side
    // strands (strand space, strand topology, surface positions). False when the hair then has no strands.
    void RefreshLayout(IHair& hair, const IPolygonMeshSA* mesh);
    bool GrowForSideStrands(IHair& hair, const IPolygonMeshSA* mesh);

    int baseVertexCount_ = 0;
    int sideVertexCount_ = 0;
    int totalVertexCount_ = 0;
    int baseStrandCount_ = 0;
    int sideStrandCount_ = 0;
    int totalStrandCount_ = 0;
    std::vector<unsigned> sideSources_;
    std::vector<float> sidePositions_;
    std::vector<int> sideStrandIds_;
    std::vector<int> sideIndices_;
    std::uint64_t topologyHash_ = 0;
    bool layoutValid_ = false;
    std::map<int, StrandSideSettings> sides_;
    std::string refusal_;
};

} // namespace Hirsuvel
} // namespace Zantiv
