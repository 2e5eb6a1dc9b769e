// The oscillator: a cheap secondary motion of strands over time. Each strand is one damped spring: its tip is
// displaced across the strand from where the animated strand puts it, the displacement lags behind the strand's
// motion, is pulled by gravity and force fields, springs back and loses energy; the strand is then bent towards the
// displacement so that its tip turns by the displacement's length in radians. The springs' states live from one
// step to the next.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/HairSimulatorBase.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/StrandGroupApplicationTester.h"

#include <unordered_set>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class HairBaseSA;
class IHair;
class IPolygonMeshSA;
class StrandPoints;

/// Parameters by index (see Parameter). Lives in its node between evaluations; the node makes a new one when time
/// moves backwards or the hair's topology changes. One caller at a time; Step runs its per-strand work in parallel
/// and asks the force fields for the step's forces on its own thread first.
class Oscillator : public HairSimulatorBase, public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 35;

    enum Parameter : int
    {
        StrandGroupPattern = 0,
        Amount = 1,
        Damping = 2,
        TimeScale = 3,
        Stiffness = 4,
        Inertia = 5,
        Gravity = 6,
        IterationCount = 7,
    };

    /// One strand's spring: tip position (in the reference transform's space), velocity and displacement.
    struct StrandState
    {
        Vector3 tip;
        Vector3 velocity;
        Vector3 displacement;
    };

    Oscillator();
    ~Oscillator() override;

    /// "Oscillator", id 35.
    static const Core::OperatorDefinition& GetDefinition();

    /// Advances the springs by the time step (seconds) and bends the strands of the hair in place, in object space
    /// (the hair stays in object space). The reference transform maps object space into the space of the
    /// dynamics. States are made afresh (at rest at the current tips) when their number differs from the strand
    /// count. False, moving no point, for a negative time step; false too when a range of strands threw (reported;
    /// the other strands are moved). Skips strands the pattern rejects, hidden and frozen
    /// strands (by id, or by index for a hair without ids), strands without points and strands whose root and tip
    /// are closer than 0.0001.
    bool Step(IHair& hair, const StrandTransform& referenceTransform, float timeStep, double currentTime,
              const IPolygonMeshSA* mesh, bool parallel);

    /// The per-strand body of Step over [first, end); called by Step only.
    void UpdateStrands(int first, int end, float timeStep, const IPolygonMeshSA* mesh);

    const std::vector<StrandState>& GetStates() const { return states_; }

    /// Multiplier maps (sampled at the strands' texture coordinates of channel 0) and channels, set by the node.
    StrandMapSampler amountMap;
    StrandMapSampler dampingMap;
    StrandMapSampler stiffnessMap;
    StrandMapSampler inertiaMap;
    StrandChannelSelector amountChannel{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector dampingChannel{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector stiffnessChannel{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector inertiaChannel{StrandChannelSelector::Type_None, 0};

private:
    // A strand's amount, damping, stiffness and inertia: the settings scaled by their maps and channels.
    struct StrandResponse
    {
        float amount;
        float damping;
        float stiffness;
        float inertia;
    };
    StrandResponse ResponseOf(int strand, const HairBaseSA* base, const IPolygonMeshSA* mesh) const;
    // The sum of the force fields' forces on every strand's tip (in the reference space) at the velocity it
    // starts the step with, for a step of stepSeconds; asked on the calling thread, before the parallel loop.
    // Empty without a field.
    void GatherFieldForces(const IHair& hair, int strandCount, float stepSeconds, double currentTime);
    // Advances the strand's spring by the iterations of one step of h seconds each, the field force acting over
    // each of them, and stores its new state; returns the displacement across the root-to-tip axis.
    Vector3 AdvanceSpring(StrandState& state, const Vector3& tip, const Vector3& axis, const StrandResponse& response,
                          float h, const Vector3& fieldForce) const;

    float amount_ = 1.0f;
    float damping_ = 0.3f;
    float timeScale_ = 1.0f;
    float stiffness_ = 1.0f;
    float inertia_ = 0.1f;
    Vector3 gravity_{0.0f, 0.0f, 0.0f};
    int iterationCount_ = 4;
    StrandTransform reference_;
    StrandTransform inverseReference_;
    std::vector<StrandState> states_;
    // Per strand, this step's force of the fields (empty without a field).
    std::vector<Vector3> fieldForces_;
    std::vector<Vector3> textureCoordinates_;
    // The hair's points in object space while Step runs.
    StrandPoints* strands_ = nullptr;
    StrandGroupApplicationTester strandGroupTester_;
    std::unordered_set<unsigned> hiddenStrandIds_;
    std::unordered_set<unsigned> frozenStrandIds_;
};

} // namespace Hirsuvel
} // namespace Zantiv
