// Curler: curls strands. Every point after the root is pushed sideways in its own point frame by a sine wave that
// runs along the strand ("Sine"), or by a sine and a cosine wave on two perpendicular axes, which winds the strand
// into a helix ("Helix"). Frequency, growth, starting angle and amplitude vary per strand by maps and channels, the
// amplitude also by a ramp along the strand, and a smooth noise over the strands' texture coordinates perturbs
// them; long strands curl more. Its settings are the parameters of the definition "Curl"; the inputs that are not
// parameters (mesh, maps, channels, curve) are given through setters.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/StrandGroupApplicationTester.h"

#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class CommonHairSA;
class StrandFrameBatch;
class StrandPoints;

class Curler : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 0;

    enum class WaveformType : int
    {
        Sine = 0,
        Helix = 1,
    };

    // Parameter indices of the definition "Curl" (types and defaults are the definition's).
    enum Parameter
    {
        Parameter_Waveform = 0, // a WaveformType
        Parameter_Magnitude = 1,
        Parameter_MagnitudeCurve = 2, // the curve given by SetMagnitudeCurve is evaluated
        Parameter_Phase = 3,
        Parameter_PhaseOffset = 4,
        Parameter_Stretch = 5,
        Parameter_IsLengthDependent = 6,
        Parameter_NoiseScale = 7,
        Parameter_NoiseAmount = 8,
        Parameter_StrandGroupPattern = 9,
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

    Curler();

    // Inputs that are not parameters ---------------------------------------------------------------------------
    // The distribution mesh (may be null) gives up vectors and mesh channels.
    void SetDistributionMesh(std::shared_ptr<const IPolygonMeshSA> mesh) { distributionMesh_ = std::move(mesh); }
    // Only points whose fraction along the strand lies in [start, end] move; [0, 1] at first.
    void SetAppliedInterval(float start, float end)
    {
        appliedIntervalStart_ = start;
        appliedIntervalEnd_ = end;
    }
    void SetPhaseMap(const StrandMapMultiplier& multiplier) { phaseMultiplier_ = multiplier; }
    void SetMagnitudeMap(const StrandMapMultiplier& multiplier) { magnitudeMultiplier_ = multiplier; }
    void SetStretchMap(const StrandMapMultiplier& multiplier) { stretchMultiplier_ = multiplier; }
    const StrandMapMultiplier& GetMagnitudeMap() const { return magnitudeMultiplier_; }
    void SetMagnitudeChannel(const StrandChannelSelector& selector) { magnitudeChannel_ = selector; }
    void SetPhaseChannel(const StrandChannelSelector& selector) { phaseChannel_ = selector; }
    void SetStretchChannel(const StrandChannelSelector& selector) { stretchChannel_ = selector; }
    // The magnitude ramp along the strand (not owned, evaluated concurrently; null: none).
    void SetMagnitudeCurve(const IFunction<float, float>* curve) { magnitudeCurve_ = curve; }
    // With it on (the default), only strands flagged in per-strand channel 0 are curled while the hair has
    // selected strands.
    void SetRestrictToFlagged(bool on) { restrictToFlagged_ = on; }

    // Curls the hair in place; it is switched to strand-space storage (and stays so) when it has strands. Never
    // throws for bad input: a NaN wave or noise value is reported and replaced by 0; a channel the hair or mesh
    // cannot give is ignored with a warning. One-point strands and zero-length strands are left as they are. False
    // when a range of strands threw (reported; the other strands are curled), true otherwise.
    bool Apply(IHair& hair);

    // Moves points 1 .. count - 1 of one strand (see Apply); frames and points are the strand's, in strand space.
    void CurlStrand(const Vector3& textureCoordinate, int strand, float relativeLength, const StrandTransform* frames,
                    Vector3* points, int count) const;

    // sin((u stretch + phase) 2 pi u + angle) a magnitude + offset; a NaN sine is reported and gives 0.
    static float Wave(float u, float amplitude, const WaveState& state);

    // The sines of the wave and of its quarter-turned twin at the point fractions of one point count, and of their
    // angles at the root, for strands that all share one wave state: a loop over such strands takes the sines once
    // per point count. One table per thread; it is rebuilt in place when the count changes.
    struct SineTable
    {
        int count = -1;
        std::vector<float> wave;
        std::vector<float> quarter;
        float rootWave = 0.0f;
        float rootQuarter = 0.0f;
        bool numbers = false; // no sine is NaN
    };

private:
    // The parameters as read at the start of a curl.
    struct Settings
    {
        int waveform;
        float magnitude;
        float phase;
        float phaseOffset;
        float stretch;
        bool isLengthDependent;
        float noiseScale;
        float noiseAmount;
    };
    Settings ReadSettings() const;

    // CurlStrand with the magnitude curve read from a table of its values at the point fractions (used when the
    // table has one value per point and the wave follows point indices).
    // sines, when given, holds the wave's sines for count points (the wave state is then that of every strand).
    void CurlStrandWithTable(const Settings& settings, const Vector3& textureCoordinate, int strand,
                             float relativeLength, const StrandTransform* frames, Vector3* points, int count,
                             const std::vector<float>* curveTable, const SineTable* sines = nullptr) const;
    // The offsets of points first .. last - 1 of a strand along their frames' X and Y axes (point i's at
    // x[i stride] and y[i stride]; the others are left alone), from its points before any is curled; the other
    // arguments as for CurlStrandWithTable.
    void WaveOffsets(const Settings& settings, const Vector3& textureCoordinate, int strand, float relativeLength,
                     const Vector3* points, int count, const std::vector<float>* curveTable, const SineTable* sines,
                     int first, int last, float* x, float* y, int stride) const;
    // Whether WaveOffsets takes every offset of strands of count points from the sine table with one amplitude per
    // strand (its whole-row case), so that WriteWholeRows can give a batch's offsets at once.
    bool UsesWholeRows(const Settings& settings, int count, const SineTable* sines) const;
    // The offsets of points first .. last - 1 of every lane of batch in the whole-row case, as WaveOffsets gives
    // them: lane k's amplitude (relative length) amplitudes[k], its wave's and quarter wave's values at the root
    // rootWaves[k] and rootQuarters[k]; state is every strand's wave state. Nothing when first >= last.
    static void WriteWholeRows(const Settings& settings, const WaveState& state, const SineTable& sines,
                               const float* amplitudes, const float* rootWaves, const float* rootQuarters, int first,
                               int last, StrandFrameBatch& batch);
    // The points 1 .. count - 1 within the applied interval: first .. last - 1 (first >= last when none is).
    void AppliedPoints(int count, int& first, int& last) const;
    WaveState MakeWaveState(const Settings& settings, const Vector3& textureCoordinate, int strand) const;
    // Whether every strand has the same wave state: no phase or stretch map or channel, no noise, and a wave that
    // follows the point indices.
    bool HasUniformWaveState(const Settings& settings) const;
    // The sines of the uniform wave state for count points (see SineTable).
    const SineTable& SinesFor(const Settings& settings, int count, SineTable& table) const;

    // Apply's phases, in order. The strands' texture coordinates for the maps (the phase and stretch coordinates
    // are kept by the caller while the samplers read them); the magnitude coordinates, which the wave noise reads
    // too, are read only when the noise or the magnitude map uses them.
    void PrepareMaps(IHair& hair, const Settings& settings, std::vector<Vector3>& phaseCoordinates,
                     std::vector<Vector3>& stretchCoordinates);
    // Strand s's texture coordinate as PrepareMaps read it; the origin when nothing uses them.
    const Vector3& StrandTextureCoordinate(int s) const;
    // Every strand's length and the longest; converting, when given, stores each range in strand space first. False
    // when a range threw (reported).
    bool MeasureStrands(StrandPoints& strands, int strandCount, CommonHairSA* converting);
    // The lengths of strands first .. last - 1 into strandLengths_ (those of fewer than two points are left alone).
    void MeasureRange(const StrandPoints& strands, int first, int last);
    // The magnitude, phase and stretch channels the hair and mesh can give (the others warned about).
    void BindChannels(const IHair& hair);
    // Curls the strands first .. last - 1 that pass the group and flag tests, batched by point count for their
    // frames.
    void CurlRange(const IHair& hair, StrandPoints& strands, const Settings& settings, int first, int last) const;
    // The batches of one CurlRange call.
    class RangeCurl;

    std::shared_ptr<const IPolygonMeshSA> distributionMesh_;
    float appliedIntervalStart_ = 0.0f;
    float appliedIntervalEnd_ = 1.0f;
    StrandMapMultiplier phaseMultiplier_;
    StrandMapMultiplier magnitudeMultiplier_;
    StrandMapMultiplier stretchMultiplier_;
    StrandChannelSelector magnitudeChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector phaseChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector stretchChannel_{StrandChannelSelector::Type_None, 0};
    const IFunction<float, float>* magnitudeCurve_ = nullptr;
    bool restrictToFlagged_ = true;

    std::vector<Vector3> textureCoordinates_;
    bool readsTextureCoordinates_ = false;
    StrandChannelAccessor magnitudeAccessor_;
    StrandChannelAccessor phaseAccessor_;
    StrandChannelAccessor stretchAccessor_;
    bool magnitudeAccessorUsable_ = false;
    bool phaseAccessorUsable_ = false;
    bool stretchAccessorUsable_ = false;
    std::vector<float> strandLengths_;
    float longestLength_ = 0.0f;
    // The uniform wave's sines for the first strand's point count, made by Apply for every task (count -1: none).
    SineTable sharedSines_;
    StrandGroupApplicationTester tester_;
};

} // namespace Hirsuvel
} // namespace Zantiv
