// Curler: curls strands. Every point after the root is pushed sideways in its own point frame by a sine wave that
// runs along the strand ("Sine"), or by a sine and a cosine wave on two perpendicular axes, which winds the strand
// into a helix ("Helix"). Frequency, growth, starting angle and amplitude vary per strand by maps and channels, the
// amplitude also by a ramp along the strand, and a smooth noise over the strands' texture coordinates perturbs
// them; long strands curl more. A plain configuration object whose definition "Curl" serves the host node's
// parameter container and groom templates.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Private/IFunction.h"
#include "Private/IHair.h"
#include "Private/IPolygonMeshSA.h"
#include "Private/StrandChannelAccessor.h"
#include "Private/StrandChannelSelector.h"
#include "Private/StrandGroupApplicationTester.h"
#include "Private/StrandMapSampler.h"

#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class Curler
{
public:
    static constexpr Core::OperatorType OperatorId = 0;

    enum class WaveformType : int
    {
        Sine = 0,
        Helix = 1,
    };

    // Parameter indices of the definition "Curl".
    enum Parameter
    {
        Parameter_Waveform = 0,           // enumeration "Sine", "Helix"; default 1
        Parameter_Magnitude = 1,          // float 1
        Parameter_MagnitudeCurve = 2,     // float array
        Parameter_Phase = 3,              // float 2
        Parameter_PhaseOffset = 4,        // float 0
        Parameter_Stretch = 5,            // float 0
        Parameter_IsLengthDependent = 6,  // bool false
        Parameter_NoiseScale = 7,         // float 3
        Parameter_NoiseAmount = 8,        // float 1
        Parameter_StrandGroupPattern = 9, // wide string ""
    };

    // The per-strand wave.
    struct WaveState
    {
        float phase;
        float magnitude;
        float stretch;
        float angle;
        float offset;
    };

    static const Core::OperatorDefinition& GetDefinition();

    // Curls the hair in place; it is switched to strand-space storage (and stays so) when it has strands. Never
    // throws for bad input: a NaN wave or noise value is reported and replaced by 0; a channel the hair or mesh
    // cannot give is ignored with a warning. One-point strands and zero-length strands are left as they are.
    void Apply(IHair& hair);

    // Moves points 1 .. count - 1 of one strand (see Apply); frames and points are the strand's, in strand space.
    void CurlStrand(const Vector3& textureCoordinate, int strand, float relativeLength, const StrandTransform* frames,
                    Vector3* points, int count) const;

    // sin((u stretch + phase) 2 pi u + angle) a magnitude + offset; a NaN sine is reported and gives 0.
    static float Wave(float u, float amplitude, const WaveState& state);

    // Settings the host sets directly (defaults equal the definition's) --------------------------------------
    std::shared_ptr<const IPolygonMeshSA> distributionMesh_;
    bool isLengthDependent_ = false;
    float appliedIntervalStart_ = 0.0f;
    float appliedIntervalEnd_ = 1.0f;
    float phase_ = 2.0f;
    float magnitude_ = 1.0f;
    float stretch_ = 0.0f;
    float phaseOffset_ = 0.0f;
    float noiseScale_ = 3.0f;
    float noiseAmount_ = 1.0f;
    int waveform_ = int(WaveformType::Helix);
    std::string strandGroupPattern_;
    StrandMapMultiplier phaseMultiplier_;
    StrandMapMultiplier magnitudeMultiplier_;
    StrandMapMultiplier stretchMultiplier_;
    StrandChannelSelector magnitudeChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector phaseChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector stretchChannel_{StrandChannelSelector::Type_None, 0};
    // Not owned; evaluated concurrently.
    const IFunction<float, float>* magnitudeCurve_ = nullptr;
    // Only strands flagged in per-strand channel 0 are curled while the hair has selected strands.
    bool restrictToFlagged_ = true;

private:
    // CurlStrand with the magnitude curve read from a table of its values at the point fractions (used when the
    // table has one value per point and the wave follows point indices).
    void CurlStrandWithTable(const Vector3& textureCoordinate, int strand, float relativeLength,
                             const StrandTransform* frames, Vector3* points, int count,
                             const std::vector<float>* curveTable) const;
    WaveState MakeWaveState(const Vector3& textureCoordinate, int strand) const;

    std::vector<Vector3> textureCoordinates_;
    StrandChannelAccessor magnitudeAccessor_;
    StrandChannelAccessor phaseAccessor_;
    StrandChannelAccessor stretchAccessor_;
    bool magnitudeAccessorUsable_ = false;
    bool phaseAccessorUsable_ = false;
    bool stretchAccessorUsable_ = false;
    std::vector<float> strandLengths_;
    float longestLength_ = 0.0f;
    StrandGroupApplicationTester tester_;
};

} // namespace Hirsuvel
} // namespace Zantiv
