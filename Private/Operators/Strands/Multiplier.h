// The multiplier: turns each chosen strand of a hair into several strands scattered around it. The copies follow
// the source strand's shape, offset sideways in a frame travelling along the strand (random spread and fluff, a
// constant shift), optionally twisted around it, kept at its segment lengths and re-grounded on the distribution
// mesh. Which strands are multiplied is decided by the strand-group pattern and a probability; how many copies by
// a count scaled per strand by a map and a channel. Strands not chosen pass through unchanged.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Core/ParameterContainer.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

/// Its settings are the parameters of the definition "Multiplier"; the inputs that are not parameters (maps,
/// channels, curves) are given through setters. One caller at a time.
class Multiplier : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 20;

    // Parameter indices of the definition "Multiplier" (types and defaults are the definition's).
    enum Parameter
    {
        Parameter_RandomSeed = 0,
        Parameter_StrandGroup = 1, // folded into the pattern by the node
        Parameter_Probability = 2,
        Parameter_Copies = 3,
        Parameter_CopiesViewPercent = 4, // applied to the copy count by the node
        Parameter_SpreadCurve = 5,       // the curve given by SetSpreadCurve is evaluated
        Parameter_SpreadRoot = 6,
        Parameter_SpreadTip = 7,
        Parameter_FluffCurve = 8, // the curve given by SetFluffCurve is evaluated
        Parameter_FluffRoot = 9,
        Parameter_FluffTip = 10,
        Parameter_ShiftCurve = 11, // the curve given by SetShiftCurve is evaluated
        Parameter_ShiftRoot = 12,
        Parameter_ShiftTip = 13,
        Parameter_Twist = 14,      // half turns of the copies around the strand at the tip
        Parameter_TwistCurve = 15, // the curve given by SetTwistCurve is evaluated
        Parameter_StrandGroupPattern = 16,
        Parameter_PreserveStrandLengths = 17,
        Parameter_PreserveOriginalStrand = 18,
        Parameter_ResultStrandGroup = 19,
        Parameter_GroundGenStrands = 20,
    };

    /// The parameters as read at the start of an Apply.
    struct Settings
    {
        std::string strandGroupPattern;
        int randomSeed;
        float probability;
        int copies;
        float spreadRoot;
        float spreadTip;
        float fluffRoot;
        float fluffTip;
        float shiftRoot;
        float shiftTip;
        float twist;
        bool preserveStrandLengths;
        bool preserveOriginalStrand;
        int resultStrandGroup;
        bool groundGenStrands;
    };

    /// The inputs that are not parameters. A missing curve counts as 1 everywhere; a map or channel left unset
    /// scales nothing.
    struct Inputs
    {
        StrandMapMultiplier probabilityMultiplier;
        StrandChannelSelector probabilityChannel;
        StrandMapMultiplier copiesMultiplier;
        StrandChannelSelector copiesChannel;
        const IFunction<float, float>* spreadCurve = nullptr;
        StrandMapMultiplier spreadMultiplier;
        StrandChannelSelector spreadChannel;
        const IFunction<float, float>* fluffCurve = nullptr;
        StrandMapMultiplier fluffMultiplier;
        StrandChannelSelector fluffChannel;
        const IFunction<float, float>* shiftCurve = nullptr;
        StrandMapMultiplier shiftMultiplier;
        StrandChannelSelector shiftChannel;
        const IFunction<float, float>* twistCurve = nullptr;
    };

    /// "Multiplier", id 20, 21 parameters.
    static const Core::OperatorDefinition& GetDefinition();

    Multiplier();

    // Inputs that are not parameters -------------------------------------------------------------------------
    void SetProbabilityMap(const StrandMapMultiplier& map) { inputs_.probabilityMultiplier = map; }
    void SetProbabilityChannel(const StrandChannelSelector& selector) { inputs_.probabilityChannel = selector; }
    void SetCopiesMap(const StrandMapMultiplier& map) { inputs_.copiesMultiplier = map; }
    void SetCopiesChannel(const StrandChannelSelector& selector) { inputs_.copiesChannel = selector; }
    // The curves along the strand (not owned; null: none).
    void SetSpreadCurve(const IFunction<float, float>* curve) { inputs_.spreadCurve = curve; }
    void SetSpreadMap(const StrandMapMultiplier& map) { inputs_.spreadMultiplier = map; }
    void SetSpreadChannel(const StrandChannelSelector& selector) { inputs_.spreadChannel = selector; }
    void SetFluffCurve(const IFunction<float, float>* curve) { inputs_.fluffCurve = curve; }
    void SetFluffMap(const StrandMapMultiplier& map) { inputs_.fluffMultiplier = map; }
    void SetFluffChannel(const StrandChannelSelector& selector) { inputs_.fluffChannel = selector; }
    void SetShiftCurve(const IFunction<float, float>* curve) { inputs_.shiftCurve = curve; }
    void SetShiftMap(const StrandMapMultiplier& map) { inputs_.shiftMultiplier = map; }
    void SetShiftChannel(const StrandChannelSelector& selector) { inputs_.shiftChannel = selector; }
    void SetTwistCurve(const IFunction<float, float>* curve) { inputs_.twistCurve = curve; }

    /// Rebuilds the target (a hair distinct from the source, of the same implementation) from the source: every
    /// per-strand array, the channels (each output strand takes its source strand's values), texture coordinates,
    /// rotation angles and, when both hairs have them, widths. The mesh (may be null) serves vertex-colour channels
    /// and the re-grounding. Reports nothing itself; the tester and the channel accessors report their problems.
    /// A copy count that a map or channel makes negative counts as 0; a chosen strand of one point is copied as it
    /// is.
    void Apply(const IHair& source, IHair& target, const IPolygonMeshSA* mesh);

private:
    Settings ReadSettings() const;

    Inputs inputs_;
};

} // namespace Hirsuvel
} // namespace Zantiv
