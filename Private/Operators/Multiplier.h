// The multiplier: turns each chosen strand of a hair into several strands scattered around it. The copies follow
// the source strand's shape, offset sideways in a frame travelling along the strand (random spread and fluff, a
// constant shift), optionally twisted around it, kept at its segment lengths and re-grounded on the distribution
// mesh. Which strands are multiplied is decided by the strand-group pattern and a probability; how many copies by
// a count scaled per strand by a map and a channel. Strands not chosen pass through unchanged.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Private/IFunction.h"
#include "Private/StrandChannelSelector.h"
#include "Private/StrandMapSampler.h"

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

/// A plain settings record: the multiplier node fills the fields, then calls Apply. One caller at a time.
class Multiplier
{
public:
    static constexpr Core::OperatorType OperatorId = 20;

    /// "Multiplier", id 20, 21 parameters.
    static const Core::OperatorDefinition& GetDefinition();

    /// Rebuilds the target (a hair distinct from the source, of the same implementation) from the source: every
    /// per-strand array, the channels (each output strand takes its source strand's values), texture coordinates,
    /// rotation angles and, when both hairs have them, widths. The mesh (may be null) serves vertex-colour channels
    /// and the re-grounding. Reports nothing itself; the tester and the channel accessors report their problems.
    /// A copy count that a map or channel makes negative counts as 0; a chosen strand of one point is copied as it
    /// is.
    void Apply(const IHair& source, IHair& target, const IPolygonMeshSA* mesh);

    std::string strandGroupPattern;
    int randomSeed = 1;
    float probability = 1.0f;
    StrandMapMultiplier probabilityMultiplier;
    StrandChannelSelector probabilityChannel;
    int copies = 3;
    StrandMapMultiplier copiesMultiplier;
    StrandChannelSelector copiesChannel;
    /// The spread, fluff and shift curves are set by the node; a missing curve counts as 1 everywhere.
    const IFunction<float, float>* spreadCurve = nullptr;
    StrandMapMultiplier spreadMultiplier;
    StrandChannelSelector spreadChannel;
    float spreadRoot = 0.0f;
    float spreadTip = 3.0f;
    const IFunction<float, float>* fluffCurve = nullptr;
    StrandMapMultiplier fluffMultiplier;
    StrandChannelSelector fluffChannel;
    float fluffRoot = 0.0f;
    float fluffTip = 3.0f;
    const IFunction<float, float>* shiftCurve = nullptr;
    StrandMapMultiplier shiftMultiplier;
    StrandChannelSelector shiftChannel;
    float shiftRoot = 0.0f;
    float shiftTip = 0.0f;
    /// Half turns of the copies around the strand at the tip.
    float twist = 0.0f;
    const IFunction<float, float>* twistCurve = nullptr;
    bool preserveStrandLengths = false;
    bool preserveOriginalStrand = false;
    int resultStrandGroup = 0;
    bool groundGenStrands = false;
};

} // namespace Hirsuvel
} // namespace Zantiv
