// The normalize strands operator: makes neighbouring strands run in similar directions. Every segment keeps its
// length and takes, wholly or partly, the average direction of the hair around it; roots never move. The grid
// version rasterises all segment directions into a sparse vector grid (normalised and optionally smoothed) and
// reads it back at every point; the nearest-strand version averages, layer by layer, the directions of the
// nearest strands.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/StrandGroupApplicationTester.h"

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

/// Parameters by index (see Parameter). Works in place on the hair, on the calling thread. One caller at a time.
class NormalizeStrands : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 32;

    enum Parameter : int
    {
        StrandGroupPattern = 0,
        Resolution = 1,
        SmoothingRadius = 2,
        SmoothingIterations = 3,
        Amount = 4,
        GridSize = 5,
        Version = 6,
        Radius = 7,
        NearestCount = 8,
    };

    NormalizeStrands();
    ~NormalizeStrands() override;

    static const Core::OperatorDefinition& GetDefinition();

    /// The amount channel (none by default) and the amount multiplier (no map by default).
    void SetAmountChannel(const StrandChannelSelector& selector) { amountChannel_ = selector; }
    void SetAmountMultiplier(const StrandMapSampler& sampler) { amountMultiplier_ = sampler; }

    /// "version" 0 runs ApplyV1, any other value ApplyV2; returns that version's result.
    bool Apply(IHair& hair, const IPolygonMeshSA* mesh, bool& gridSizeChanged);

    /// The grid version. Sets gridSizeChanged when it replaced a "gridSize" of 0 or less by the largest extent of
    /// the hair's bounding box (stored back into the parameter). Leaves the hair in object space. Segments whose
    /// sampled direction is (almost) zero keep their own direction; their number is logged once as a warning. A map
    /// set on the amount multiplier of a hair without texture coordinates is left out with a warning. A smoothing
    /// radius beyond the extent of the grid works as that extent (the mean then spans the grid either way).
    /// False, with the points unchanged and the reason in GetRefusal, when the voxels "resolution" makes are too
    /// small to index the hair's points or their grid would need more memory than the process can get, or when the
    /// smoothing would take more than MaximumOperatorSteps; else true. Raises what OpenVDB's one-time
    /// initialisation raises.
    bool ApplyV1(IHair& hair, const IPolygonMeshSA* mesh, bool& gridSizeChanged);

    /// The nearest-strand version. False, with an Error logged and the hair unchanged, when the hair has fewer
    /// strands than min("nearestCount", 1000) (a count below 1 counts as 1) or when its strands do not all have the
    /// point count of strand 0. Where the neighbours' directions cancel, a segment keeps its own direction.
    bool ApplyV2(IHair& hair, const IPolygonMeshSA* mesh, bool& gridSizeChanged);

    /// Why the last ApplyV1 left the points unchanged, starting with the parameter that asked too much
    /// ("resolution: the value ..."); empty after a run that changed them.
    const std::string& GetRefusal() const { return refusal_; }

private:
    struct GridPass;

    IHair* hair_ = nullptr;
    StrandChannelSelector amountChannel_{StrandChannelSelector::Type_None, 0};
    StrandMapSampler amountMultiplier_;
    StrandGroupApplicationTester strandGroupTester_;
    HairSelectionStatus selectionStatus_;
    std::string refusal_;
};

} // namespace Hirsuvel
} // namespace Zantiv
