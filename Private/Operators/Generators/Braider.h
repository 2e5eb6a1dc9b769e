// The braider: builds a small set of braid strands from nothing, one per strand descriptor, each a sinusoidal path
// around the z axis, so that together they form a curl, a pigtail, a swirl or a five- or six-stem braid.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/IFunction.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

/// Parameters by index: 0 "length", 1 "pointCount", 2 "frequency", 3 "scale", 4 "verticalScale", 5 "phase".
/// The braid guides node keeps one braider, sets the preset, parameters and ramps, then calls Apply.
class Braider : public Core::ParameterContainer
{
public:
    /// The braider's definition is not entered in the operator definition library; this id is used by no other
    /// operator.
    static constexpr Core::OperatorType OperatorId = 39;

    enum Preset : int
    {
        Curl = 0,
        Pigtail = 1,
        Swirl3 = 2,
        Braid5 = 3,
        Braid6 = 4,
    };

    enum Parameter : int
    {
        Length = 0,
        PointCount = 1,
        Frequency = 2,
        Scale = 3,
        VerticalScale = 4,
        Phase = 5,
    };

    /// One strand: x phase a, y phase b, frequency multiplier f, y frequency ratio r.
    struct BraidStrand
    {
        float xPhase;
        float yPhase;
        float frequencyMultiplier;
        float yFrequencyRatio;
    };

    /// Every parameter at its default and the one descriptor of the Curl preset; no ramps.
    Braider();
    ~Braider() override = default;

    static const Core::OperatorDefinition& GetDefinition();

    /// Replaces the descriptors with those of the preset. Another number is reported (no condition text) and
    /// raised as std::logic_error "Assert failed", leaving no descriptor.
    void SetPreset(int preset);

    const std::vector<BraidStrand>& GetStrands() const { return strands_; }

    /// Replaces the hair's strands with one strand of "pointCount" points per descriptor, from z = 0 to
    /// z = "length", in strand space under identity strand transforms, without surface dependency. A point count
    /// below 2 (which the braid node never sets) or one that FindExcessiveCount refuses is refused: the result is
    /// false and the hair is left unchanged.
    bool Apply(IHair& hair) const;

    /// Why "pointCount" points for every descriptor are more than a hair holds (2147483647 points) or than the
    /// memory the process can get ("pointCount: the value ..."); empty when they fit.
    std::string FindExcessiveCount() const;

    /// Ramps over the position along the strand (0 to 1), not owned; null for none.
    const IFunction<float, float>* phaseRamp = nullptr;
    const IFunction<float, float>* scaleRamp = nullptr;

private:
    std::vector<BraidStrand> strands_;
};

} // namespace Hirsuvel
} // namespace Zantiv
