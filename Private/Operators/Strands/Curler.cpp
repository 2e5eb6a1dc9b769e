/*
 * Bends hair strands into sine waves or helices by moving each point sideways in its own frame,
 * with an amplitude that grows with the strand's length relative to the longest one. Apply drives
 * the work: it prepares the maps, converts and measures the strands in parallel, binds the
 * channels, then curls ranges of strands in a second parallel pass. That order matters, because
 * the curl reads the lengths, the accessor flags and the shared sine table that the earlier steps
 * leave in members. Within a range, strands of equal point count are collected in batches, and
 * precomputed sines replace per-point ones when every strand has the same wave.
 */
#include "Private/Operators/Strands/Curler.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/CurveTable.h"
#include "Private/Frames/StrandFrameBatch.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/Utilities.h"
#include "Private/NoiseGenerator.h"
#include "Private/Operators/Strands/CurlerLengths.h"
#include "Private/Operators/Strands/CurlerWaveRows.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
constexpr float CurlPi = 3.14159265358979323846f;
// Strands converted to strand space at a time before they are measured.
constexpr int ConversionBlock = 256;
} // namespace

const Core::OperatorDefinition& Curler::GetDefinition()
{
    using namespace Core;
    // A function-local static: built once, on the first call, and shared by every Curler, whose
    // constructor hands it to the parameter container.
    static const OperatorDefinition definition(
        "Curl", OperatorId,
        {ParameterDefinition("waveform", int(WaveformType::Helix), {L"Sine", L"Helix"}),
         ParameterDefinition("magnitude", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
         ParameterDefinition("magnitudeCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("phase", ParameterType_Float, ParameterValue(2.0f), ParameterKind_Distance),
         ParameterDefinition("phaseOffset", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Distance),
         ParameterDefinition("stretch", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Distance),
         ParameterDefinition("isLengthDependent", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("noiseScale", ParameterType_Float, ParameterValue(3.0f), ParameterKind_Distance),
         ParameterDefinition("noiseAmount", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None)});
    return definition;
}

Curler::Curler()
    : ParameterContainer(GetDefinition())
{
}

// Copies the parameters into a plain struct. Apply does this once, so every task of a run works
// from the same values.
Curler::Settings Curler::ReadSettings() const
{
    Settings settings;
    settings.waveform = GetIntValue(Parameter_Waveform);
    settings.magnitude = GetFloatValue(Parameter_Magnitude);
    settings.phase = GetFloatValue(Parameter_Phase);
    settings.phaseOffset = GetFloatValue(Parameter_PhaseOffset);
    settings.stretch = GetFloatValue(Parameter_Stretch);
    settings.isLengthDependent = GetBoolValue(Parameter_IsLengthDependent);
    settings.noiseScale = GetFloatValue(Parameter_NoiseScale);
    settings.noiseAmount = GetFloatValue(Parameter_NoiseAmount);
    return settings;
}

namespace
{
// Reports a wave whose sine is not a number; the wave is then 0.
[[gnu::cold, gnu::noinline]] float ReportNotANumberWave(float sine, float u, const Curler::WaveState& state)
{
    ZANTIV_CHECK(sine == sine);
    ZANTIV_LOG_ERROR("Invalid values {} {} {} {}", state.stretch, u, state.phase, state.angle);
    return 0.0f;
}

// The wave from its sine: sine a magnitude + offset; a NaN sine is reported and gives 0.
inline float WaveFromSine(float sine, float u, float amplitude, const Curler::WaveState& state)
{
    // Only a NaN differs from itself. The test relies on IEEE comparisons, so a build mode that
    // assumes there are no NaNs would remove it.
    if (sine != sine)
    {
        return ReportNotANumberWave(sine, u, state);
    }
    return sine * amplitude * state.magnitude + state.offset;
}

// out[i stride] = (sines[i] a magnitude + offset) - root for i in [first, last), the products and sums of the
// tabled wave in the same order.
void TabledWaveRow(const float* __restrict sines, float a, float magnitude, float offset, float root, int first,
                   int last, float* __restrict out, int stride)
{
    // Entries lie stride apart: with a stride of 4, point 3 goes to out[12]. The output must not
    // overlap the sines, as both are declared __restrict.
    for (int i = first; i < last; ++i)
    {
        out[std::size_t(i) * std::size_t(stride)] = (sines[i] * a * magnitude + offset) - root;
    }
}

static_assert(StrandFrameBatch::Lanes == curlWaveRowLanes, "a wave row holds an offset of every lane of a batch");

// The number of turns up to u is (u * stretch + phase) * u, so stretch tightens the wave towards
// the tip. With phase 2 and stretch 0 a strand gets two even turns, and u = 0.25 gives an argument
// of pi; with stretch 1 the tip reaches three turns. At u = 0 only the angle remains, which is why
// the root's wave is sin(angle).
float WaveSine(float u, const Curler::WaveState& state)
{
    return std::sin((u * state.stretch + state.phase) * 2.0f * CurlPi * u + state.angle);
}
} // namespace

// Gives the raw wave at u, built from the same two helpers as WaveOffsets but without subtracting
// the root's value.
float Curler::Wave(float u, float amplitude, const WaveState& state)
{
    return WaveFromSine(WaveSine(u, state), u, amplitude, state);
}

// Holds when nothing makes the sines differ between strands, so one table per point count can
// serve them all. Magnitude maps and channels are left out on purpose, since they scale the sine
// and don't change it. The flags come from BindChannels, which has to run first. The negated noise
// test treats a NaN amount as no noise, as MakeWaveState does.
bool Curler::HasUniformWaveState(const Settings& settings) const
{
    return !settings.isLengthDependent && !phaseMultiplier_.sampler.HasMap() && !stretchMultiplier_.sampler.HasMap() &&
           !phaseAccessorUsable_ && !stretchAccessorUsable_ && !(settings.noiseAmount >= 0.00001f);
}

// Fills the table with the sines at the evenly spaced fractions of a strand of count points, both
// for the wave and for the wave a quarter turn ahead, and hands back the caller's table.
const Curler::SineTable& Curler::SinesFor(const Settings& settings, int count, SineTable& table) const
{
    // The point count is the only key. A table must not be carried over to other settings unless
    // its count is reset first, as Apply does with the shared one.
    if (table.count == count)
    {
        return table;
    }
    // The state every strand gets when HasUniformWaveState holds.
    const WaveState state = MakeWaveState(settings, Vector3(0.0f, 0.0f, 0.0f), 0);
    WaveState quarter = state;
    // Adding pi / 2 turns the sine into a cosine, the second axis of the helix.
    quarter.angle = state.angle + 0.5f * CurlPi;
    table.count = count;
    table.rootWave = std::sin(state.angle);
    table.rootQuarter = std::sin(quarter.angle);
    // Entry 0 stays 0 and isn't the root's wave, which has its own fields; AppliedPoints never
    // selects point 0, so the entry isn't used.
    table.wave.assign(std::size_t(std::max(count, 0)), 0.0f);
    table.quarter.assign(std::size_t(std::max(count, 0)), 0.0f);
    table.numbers = table.rootWave == table.rootWave && table.rootQuarter == table.rootQuarter;
    for (int i = 1; i < count; ++i)
    {
        // Five points give u = 0.25, 0.5, 0.75 and 1 for i = 1 to 4. With a count of 1 the loop
        // doesn't run, so there is no division by zero.
        const float u = float(i) / float(count - 1);
        table.wave[std::size_t(i)] = WaveSine(u, state);
        table.quarter[std::size_t(i)] = WaveSine(u, quarter);
        // A single NaN clears the flag for good. The branch-free loops are then skipped, and
        // WaveFromSine can report each bad point.
        table.numbers = table.numbers && table.wave[std::size_t(i)] == table.wave[std::size_t(i)] &&
                        table.quarter[std::size_t(i)] == table.quarter[std::size_t(i)];
    }
    return table;
}

// Builds one strand's wave: the settings first, then the map and channel factors for phase and
// stretch, then the noise, which is added last and so isn't scaled by those factors. Without maps,
// channels and noise the coordinate and the strand index have no effect, and callers pass zeros
// for them.
Curler::WaveState Curler::MakeWaveState(const Settings& settings, const Vector3& c, int strand) const
{
    WaveState state{settings.phase, settings.magnitude, settings.stretch, settings.phaseOffset, 0.0f};
    if (phaseMultiplier_.sampler.HasMap())
    {
        state.phase *= phaseMultiplier_.sampler.GetValue(strand, 0.0f, 1.0f);
    }
    if (stretchMultiplier_.sampler.HasMap())
    {
        state.stretch *= stretchMultiplier_.sampler.GetValue(strand, 0.0f, 1.0f);
    }
    if (phaseAccessorUsable_)
    {
        // Phase and stretch are read at index 0 for the whole strand, whereas WaveOffsets reads
        // the magnitude channel at every point.
        state.phase *= phaseAccessor_.GetValue(strand, 0);
    }
    if (stretchAccessorUsable_)
    {
        state.stretch *= stretchAccessor_.GetValue(strand, 0);
    }
    // The same threshold appears in HasUniformWaveState and PrepareMaps. If they drifted apart,
    // noise could be sampled without coordinates or be missed by the shared sine table.
    if (settings.noiseAmount >= 0.00001f)
    {
        const float x = c[0] * settings.noiseScale;
        const float y = c[1] * settings.noiseScale;
        // One noise value drives all three changes, so they vary together. With n = 0.5 and an
        // amount of 1, phase grows by 0.01, the angle by pi / 2 and magnitude by 1.5.
        const float n = NoiseGenerator<float>::GetInstance().GetValue(x, y);
        state.phase += n * 0.02f * settings.noiseAmount;
        state.angle += n * CurlPi * settings.noiseAmount;
        state.magnitude += n * 3.0f * settings.noiseAmount;
        if (state.phase != state.phase)
        {
            ZANTIV_CHECK(state.phase == state.phase);
            ZANTIV_LOG_ERROR("Invalid noise value: {}, ({}, {}), {}, {}", n, c[0], c[1], settings.noiseScale,
                             settings.noiseAmount);
            state.angle = 0.0f;
            state.phase = 0.0f;
        }
    }
    return state;
}

// Curls a single strand without any tables, reading the parameters anew on each call. The relative
// length depends on the longest strand, so the caller supplies it.
void Curler::CurlStrand(const Vector3& textureCoordinate, int strand, float relativeLength,
                        const StrandTransform* frames, Vector3* points, int count) const
{
    CurlStrandWithTable(ReadSettings(), textureCoordinate, strand, relativeLength, frames, points, count, nullptr);
}

// Finds the points whose fraction lies in the applied interval, both ends included, as a half-open
// range. With 5 points and an interval of 0.3 to 0.8, the fractions 0.5 and 0.75 qualify, giving
// first = 2 and last = 4. When none qualifies, first stays at count and last at 0, which callers
// detect as first >= last. The root is never part of the range.
void Curler::AppliedPoints(int count, int& first, int& last) const
{
    // The fractions grow with the index, so the points within the interval follow one another.
    first = count;
    last = 0;
    for (int i = 1; i < count; ++i)
    {
        const float t = float(i) / float(count - 1);
        if (!(t < appliedIntervalStart_ || t > appliedIntervalEnd_))
        {
            first = std::min(first, i);
            last = i + 1;
        }
    }
}

// True when each strand needs just one amplitude for all its points, so the batch can write its
// offsets for every lane together. The answer depends on the settings, the point count and its
// table but not on the strand, which lets RangeCurl keep it per count. The tests must stay in step
// with the curve-free fast path in WaveOffsets.
bool Curler::UsesWholeRows(const Settings& settings, int count, const SineTable* sines) const
{
    return sines != nullptr && sines->count == count && sines->numbers && !settings.isLengthDependent &&
           !magnitudeAccessorUsable_ && !magnitudeMultiplier_.sampler.HasMap() && magnitudeCurve_ == nullptr;
}

// Writes the sideways offsets of the points in [first, last) and leaves the other entries alone.
// Each offset is the wave at the point minus the wave at the root, so a helix passes through the
// root instead of circling it. With angle 0, magnitude 1 and relative length 0.5, a point half a
// turn along gets x = 0 and y = -0.5 - 0.5 = -1.
void Curler::WaveOffsets(const Settings& settings, const Vector3& textureCoordinate, int strand, float relativeLength,
                         const Vector3* points, int count, const std::vector<float>* curveTable, const SineTable* sines,
                         int first, int last, float* x, float* y, int stride) const
{
    const auto at = [stride](int i) { return std::size_t(i) * std::size_t(stride); };
    const WaveState state = MakeWaveState(settings, textureCoordinate, strand);
    WaveState quarter = state;
    quarter.angle = state.angle + 0.5f * CurlPi;
    const bool helix = settings.waveform == int(WaveformType::Helix);
    // Table entry i stands for the fraction i / (count - 1), so a table made for another point
    // count would give the wrong sines.
    const bool tabled = sines != nullptr && sines->count == count;
    // The wave's value at the root, subtracted so that the root never moves.
    const float rootSine = tabled ? sines->rootWave : std::sin(state.angle);
    const float rootCosine = tabled ? sines->rootQuarter : std::sin(quarter.angle);
    // The curve table is indexed by point, which only works while u follows the index; with length
    // dependence u comes from the distance and the curve has to be evaluated.
    const bool useTable = curveTable != nullptr && int(curveTable->size()) == count && !settings.isLengthDependent;
    if (tabled && sines->numbers && !settings.isLengthDependent && !magnitudeAccessorUsable_ &&
        !magnitudeMultiplier_.sampler.HasMap() && (magnitudeCurve_ == nullptr || useTable))
    {
        // Every value per point comes from a table and no sine needs reporting: the same products and sums as
        // below, in a loop without branches.
        const float* curve = magnitudeCurve_ != nullptr ? curveTable->data() : nullptr;
        if (curve == nullptr)
        {
            // One amplitude for every point: whole rows of offsets.
            const float a = relativeLength;
            TabledWaveRow(sines->wave.data(), a, state.magnitude, state.offset,
                          a * state.magnitude * rootSine + state.offset, first, last, x, stride);
            if (helix)
            {
                TabledWaveRow(sines->quarter.data(), a, quarter.magnitude, quarter.offset,
                              a * quarter.magnitude * rootCosine + quarter.offset, first, last, y, stride);
            }
            else
            {
                for (int i = first; i < last; ++i)
                {
                    // A sine wave stays in the plane of the frame's first axis, so it has no
                    // second offset.
                    y[at(i)] = 0.0f;
                }
            }
            return;
        }
        // The curve changes the amplitude from point to point, so the root's term has to be scaled
        // again for each point and can't be taken out of the loop as above.
        for (int i = first; i < last; ++i)
        {
            const float a = curve != nullptr ? relativeLength * curve[i] : relativeLength;
            x[at(i)] = (sines->wave[std::size_t(i)] * a * state.magnitude + state.offset) -
                       (a * state.magnitude * rootSine + state.offset);
            y[at(i)] = helix ? (sines->quarter[std::size_t(i)] * a * quarter.magnitude + quarter.offset) -
                                   (a * quarter.magnitude * rootCosine + quarter.offset)
                             : 0.0f;
        }
        return;
    }
    const Vector3 root = points[0];
    for (int i = first; i < last; ++i)
    {
        float u = float(i) / float(count - 1);
        if (settings.isLengthDependent)
        {
            // Here u is the straight distance from the root in hundreds of units: 50 units give
            // 0.5, and longer strands go beyond 1. The number of turns then depends on real size
            // and not on the strand's own length. The points must still be in their uncurled
            // positions when this is read.
            u = 0.01f * float(std::sqrt(double((points[i] - root).lengthSquared())));
        }
        // The amplitude is a product of factors: relative length, then curve, channel and map
        // where present. Any factor of 0 leaves the point without an offset.
        float a = relativeLength;
        if (magnitudeCurve_ != nullptr)
        {
            a *= useTable ? (*curveTable)[std::size_t(i)] : magnitudeCurve_->Evaluate(u);
        }
        if (magnitudeAccessorUsable_)
        {
            a *= magnitudeAccessor_.GetValue(strand, i);
        }
        if (magnitudeMultiplier_.sampler.HasMap())
        {
            a *= magnitudeMultiplier_.sampler.GetValue(strand, u, 1.0f);
        }
        const float sine = tabled ? sines->wave[std::size_t(i)] : WaveSine(u, state);
        x[at(i)] = WaveFromSine(sine, u, a, state) - (a * state.magnitude * rootSine + state.offset);
        y[at(i)] = 0.0f;
        if (helix)
        {
            const float quarterSine = tabled ? sines->quarter[std::size_t(i)] : WaveSine(u, quarter);
            y[at(i)] = WaveFromSine(quarterSine, u, a, quarter) - (a * quarter.magnitude * rootCosine + quarter.offset);
        }
    }
}

// Curls one strand from frames that are already computed. Either table may be null, in which case
// WaveOffsets evaluates the curve or the sines itself.
void Curler::CurlStrandWithTable(const Settings& settings, const Vector3& textureCoordinate, int strand,
                                 float relativeLength, const StrandTransform* frames, Vector3* points, int count,
                                 const std::vector<float>* curveTable, const SineTable* sines) const
{
    // The fractions divide by count - 1, and a lone point has nothing beyond the root to move.
    if (count < 2)
    {
        return;
    }
    int first = 0;
    int last = 0;
    AppliedPoints(count, first, last);
    if (first >= last)
    {
        return;
    }
    // One allocation holds both axes, x in the first half and y in the second. All offsets are
    // taken before any point is written, because WaveOffsets may measure distances between the
    // points.
    std::vector<float> offsets(2 * std::size_t(count), 0.0f);
    float* x = offsets.data();
    float* y = x + count;
    WaveOffsets(settings, textureCoordinate, strand, relativeLength, points, count, curveTable, sines, first, last, x,
                y, 1);
    for (int i = first; i < last; ++i)
    {
        const StrandTransform& frame = frames[i];
        // The new position comes entirely from the frame: its fourth column is the base, and its
        // first two columns carry the offsets. The old point isn't read, so the frames must have
        // been computed from this strand.
        points[i] = frame.column(3) + frame.column(0) * x[i] + frame.column(1) * y[i];
    }
}

// Falls back to a static zero vector when PrepareMaps loaded no coordinates, as the array may then
// be empty or left from an earlier run. Being static, it can be returned by reference.
const Vector3& Curler::StrandTextureCoordinate(int s) const
{
    static const Vector3 origin(0.0f, 0.0f, 0.0f);
    return readsTextureCoordinates_ ? textureCoordinates_[std::size_t(s)] : origin;
}

// Loads the per-strand texture coordinates that the maps and the noise need. The phase and stretch
// vectors belong to the caller because the samplers receive spans over them; Apply keeps both
// alive until it has reset the samplers.
void Curler::PrepareMaps(IHair& hair, const Settings& settings, std::vector<Vector3>& phaseCoordinates,
                         std::vector<Vector3>& stretchCoordinates)
{
    const int strandCount = hair.GetStrandCount();
    // Noise and the magnitude map share one array, read from the magnitude map's texture channel.
    readsTextureCoordinates_ = settings.noiseAmount >= 0.00001f || magnitudeMultiplier_.sampler.HasMap();
    if (readsTextureCoordinates_)
    {
        textureCoordinates_.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
        hair.GetTextureCoordinates(magnitudeMultiplier_.textureChannel, 0, strandCount, textureCoordinates_.data(),
                                   IHair::StrandDataType::PerStrand);
    }
    const auto prepare = [&](StrandMapMultiplier& multiplier, std::vector<Vector3>& coordinates)
    {
        if (!multiplier.sampler.HasMap())
        {
            return;
        }
        coordinates.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
        hair.GetTextureCoordinates(multiplier.textureChannel, 0, strandCount, coordinates.data(),
                                   IHair::StrandDataType::PerStrand);
        multiplier.sampler.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), strandCount));
    };
    prepare(phaseMultiplier_, phaseCoordinates);
    prepare(stretchMultiplier_, stretchCoordinates);
    if (magnitudeMultiplier_.sampler.HasMap())
    {
        magnitudeMultiplier_.sampler.SetStrandCoordinates(Span<const Vector3>(textureCoordinates_.data(), strandCount));
    }
}

// Gathers point pointers and counts in fixed stack arrays and measures them in groups, so 600
// strands go as 256, 256 and 88. strandLengths_ must already have its full size, since the results
// are written straight into it.
void Curler::MeasureRange(const StrandPoints& strands, int first, int last)
{
    // A conversion block at a time.
    const Vector3* points[ConversionBlock];
    int counts[ConversionBlock];
    for (int block = first; block < last; block += ConversionBlock)
    {
        const int strandCount = std::min(last - block, ConversionBlock);
        for (int k = 0; k < strandCount; ++k)
        {
            const StrandSlice<const Vector3> strand = strands[block + k];
            points[k] = strand.data();
            counts[k] = strand.size();
        }
        MeasureCurlStrands(points, counts, strandCount, &strandLengths_[std::size_t(block)]);
    }
}

// Fills strandLengths_ and longestLength_, and also converts the strands to strand space when
// converting isn't null. Tasks write separate parts of the length array and share only the running
// maximum.
bool Curler::MeasureStrands(StrandPoints& strands, int strandCount, CommonHairSA* converting)
{
    const StrandOffsets& ranges = strands.GetOffsets();
    // Sized only: each task zeroes its strands first, so a strand of a range that threw measures 0.
    strandLengths_.resize(std::size_t(strandCount));
    // The largest length of any block: std::max from 0 in any order of blocks gives the strand-order maximum.
    std::atomic<float> longest{0.0f};
    const bool measured = ParallelFor(
        0, strandCount,
        [&](int first, int last)
        {
            std::fill(strandLengths_.begin() + first, strandLengths_.begin() + last, 0.0f);
            // Block by block, so that the points are measured while the conversion has them in the cache.
            for (int block = first; block < last; block += ConversionBlock)
            {
                const int blockEnd = std::min(last, block + ConversionBlock);
                if (converting != nullptr)
                {
                    // The conversion has to come before the measurement of the same block, which
                    // would otherwise read points in the old space.
                    converting->ConvertStoredStrands(block, blockEnd, CoordinateSpace_Strand, ranges);
                }
                MeasureRange(strands, block, blockEnd);
                float blockLongest = 0.0f;
                for (int s = block; s < blockEnd; ++s)
                {
                    blockLongest = std::max(blockLongest, strandLengths_[std::size_t(s)]);
                }
                float seen = longest.load(std::memory_order_relaxed);
                // A failed exchange reloads seen with the current maximum, so the loop ends once
                // this block no longer beats it. If the block has 7 and another task raises the
                // maximum from 5 to 9 meanwhile, the exchange fails, seen becomes 9 and the 9
                // stays.
                while (blockLongest > seen && !longest.compare_exchange_weak(seen, blockLongest))
                {
                }
            }
        },
        SetUpTaskGrain(strandCount));
    longestLength_ = longest.load();
    return measured;
}

// Connects the optional magnitude, phase and stretch channels. A channel that isn't selected,
// can't be used or fails to initialize leaves its flag false, and the wave code then skips that
// factor instead of failing the whole operator.
void Curler::BindChannels(const IHair& hair)
{
    const IPolygonMeshSA* mesh = distributionMesh_.get();
    const auto bind = [&](StrandChannelAccessor& accessor, const StrandChannelSelector& selector, const char* name)
    {
        if (selector.type == StrandChannelSelector::Type_None)
        {
            return false;
        }
        std::string reason;
        if (!IsChannelUsable(selector, hair, mesh, reason))
        {
            ZANTIV_LOG_WARNING("Curl: the {} channel is ignored because {}", name, reason);
            return false;
        }
        return accessor.Initialize(hair, mesh, selector);
    };
    magnitudeAccessorUsable_ = bind(magnitudeAccessor_, magnitudeChannel_, "magnitude");
    phaseAccessorUsable_ = bind(phaseAccessor_, phaseChannel_, "phase");
    stretchAccessorUsable_ = bind(stretchAccessor_, stretchChannel_, "stretch");
}

// Writes the offsets of all lanes in one go, which works because the lanes share the sines and the
// wave state and differ only in amplitude and root values. Point i's row starts at i * Lanes.
void Curler::WriteWholeRows(const Settings& settings, const WaveState& state, const SineTable& sines,
                            const float* amplitudes, const float* rootWaves, const float* rootQuarters, int first,
                            int last, StrandFrameBatch& batch)
{
    // An empty interval arrives as first = count and last = 0; without this exit the fill below
    // would get a reversed range.
    if (first >= last)
    {
        return;
    }
    // The quarter-turned wave differs from the wave in its angle only, which the table holds.
    WriteCurlWaveRows(sines.wave.data(), amplitudes, rootWaves, state.magnitude, state.offset, first, last,
                      batch.MovingXOffsets(0));
    float* y = batch.MovingYOffsets(0);
    if (settings.waveform == int(WaveformType::Helix))
    {
        WriteCurlWaveRows(sines.quarter.data(), amplitudes, rootQuarters, state.magnitude, state.offset, first, last,
                          y);
        return;
    }
    std::fill(y + std::size_t(first) * StrandFrameBatch::Lanes, y + std::size_t(last) * StrandFrameBatch::Lanes, 0.0f);
}

// The strands of one range, curled a batch at a time: strands wait in a batch of one point count, their wave offsets
// taken, until the batch moves them along their frames (or, with a fixed up vector, computes their frames for the
// strand-by-strand curl).
class Curler::RangeCurl
{
public:
    // Keeps references to the curler, strands and settings, so they must outlive this object.
    // uniformState_ is made for strand 0 and is only used for whole rows, which need a sine table
    // and therefore a wave that is the same for every strand.
    RangeCurl(const Curler& curler, const IHair& hair, StrandPoints& strands, const Settings& settings)
        : curler_(curler)
        , strands_(strands)
        , settings_(settings)
        , uniformWave_(curler.HasUniformWaveState(settings))
        , fixedUp_(hair.UsesFixedFrameUpVector(false))
        , uniformState_(curler.MakeWaveState(settings, Vector3(0.0f, 0.0f, 0.0f), 0))
    {
    }

    /// Adds strand s, of two points or more, to the batch: curls the batch first when it holds strands of another
    /// point count, and after when the strand fills it.
    void Add(int s, const StrandSlice<Vector3>& points, const Vector3& up)
    {
        const int count = points.size();
        int k = batch_.GetStrandCount();
        // A batch holds one point count. With strands of 10, 10 and 12 points, the third first
        // sends off the two waiting ones and then starts a new batch.
        if (k > 0 && batchPoints_ != count)
        {
            CurlBatch();
            k = 0;
        }
        Join(k, s, points, up);
        // Skipped strands leave gaps in the numbering, so each lane remembers its strand's index.
        batched_[k] = s;
        batchPoints_ = count;
        if (batch_.IsFull())
        {
            CurlBatch();
        }
    }

    /// Curls the strands waiting in the batch.
    void CurlBatch()
    {
        const int batchCount = batch_.GetStrandCount();
        if (batchCount == 0)
        {
            return;
        }
        // Without a fixed up vector the offsets are already in the batch, or follow from the
        // lanes' amplitudes, and the batch moves the points itself. Otherwise it only computes the
        // frames, and each strand is curled from them below.
        if (!fixedUp_)
        {
            int firstMoved = 0;
            int lastMoved = 0;
            AppliedPoints(batchPoints_, firstMoved, lastMoved);
            if (wholeRows_)
            {
                WriteWholeRows(settings_, uniformState_, *Sines(batchPoints_), amplitudes_, rootWaves_, rootQuarters_,
                               firstMoved, lastMoved, batch_);
                // The next batch may have another point count, so its strands decide this anew
                // when they join.
                wholeRows_ = false;
            }
            batch_.Move(firstMoved, lastMoved);
        }
        else
        {
            batch_.Compute(true);
        }
        for (int k = 0; k < batchCount; ++k)
        {
            const int s = batched_[k];
            if (fixedUp_)
            {
                const StrandSlice<Vector3> points = strands_.GetWritable(s);
                const int count = points.size();
                curler_.CurlStrandWithTable(settings_, curler_.StrandTextureCoordinate(s), s, RelativeLength(s),
                                            frames_[k].data(), points.data(), count, Magnitudes(count), Sines(count));
            }
            // Stored last on both paths, once the strand's points have their final positions.
            strands_.Store(s);
        }
    }

private:
    // Scales the curl by length: if the longest strand measures 8, one of 2 gets 0.25 and a
    // quarter of the amplitude. MeasureStrands must have finished for all strands.
    float RelativeLength(int s) const
    {
        // With every strand of zero length nothing has a length to curl by.
        return curler_.longestLength_ > 0.0f ? curler_.strandLengths_[std::size_t(s)] / curler_.longestLength_ : 0.0f;
    }

    const std::vector<float>* Magnitudes(int count)
    {
        return curler_.magnitudeCurve_ != nullptr && !settings_.isLengthDependent
                   ? &curveTable_.For(*curler_.magnitudeCurve_, count)
                   : nullptr;
    }

    const SineTable* Sines(int count)
    {
        if (!uniformWave_)
        {
            return nullptr;
        }
        // The table Apply made for the first strand's point count serves every task; other counts get the task's.
        const SineTable& shared = curler_.sharedSines_;
        // The task's own table is refilled whenever the count changes, so a pointer from an
        // earlier call is only good for the count it was asked for.
        return shared.count == count ? &shared : &curler_.SinesFor(settings_, count, sineTable_);
    }

    /// The applied points of a point count and whether its strands take whole rows of the sine table (with its
    /// table), kept for the last count asked: strands of one count follow one another.
    void AppliedPoints(int count, int& firstApplied, int& lastApplied)
    {
        TakeCount(count);
        firstApplied = appliedFirst_;
        lastApplied = appliedLast_;
    }

    void TakeCount(int count)
    {
        // The interval, the sine table and the whole-row decision depend only on the count here,
        // so a run of equal strands works them out once.
        if (count == appliedCount_)
        {
            return;
        }
        curler_.AppliedPoints(count, appliedFirst_, appliedLast_);
        countSines_ = Sines(count);
        countWholeRows_ = curler_.UsesWholeRows(settings_, count, countSines_);
        appliedCount_ = count;
    }

    /// Puts strand s in lane k of the batch, its wave offsets taken.
    bool Join(int k, int s, const StrandSlice<Vector3>& points, const Vector3& up)
    {
        const int count = points.size();
        if (fixedUp_)
        {
            // The batch gets a pointer into this vector and CurlBatch reads the frames from it
            // later, so it must not be resized while the strand is waiting.
            frames_[k].resize(std::size_t(count));
            return batch_.Add(points.data(), count, frames_[k].data(), up);
        }
        int firstMoved = 0;
        int lastMoved = 0;
        AppliedPoints(count, firstMoved, lastMoved);
        if (!batch_.AddMoving(points.data(), count, up))
        {
            return false;
        }
        const SineTable* sines = countSines_;
        if (countWholeRows_)
        {
            // The wave's values at the root, as WaveOffsets takes them.
            const float a = RelativeLength(s);
            amplitudes_[k] = a;
            rootWaves_[k] = a * uniformState_.magnitude * sines->rootWave + uniformState_.offset;
            rootQuarters_[k] = a * uniformState_.magnitude * sines->rootQuarter + uniformState_.offset;
            // One flag is enough for the batch, because its strands share a point count and so all
            // reach the same decision.
            wholeRows_ = true;
            return true;
        }
        // The offsets go directly into lane k of the batch, with a stride of Lanes because the
        // lanes of one point lie side by side.
        curler_.WaveOffsets(settings_, curler_.StrandTextureCoordinate(s), s, RelativeLength(s), points.data(), count,
                            Magnitudes(count), sines, firstMoved, lastMoved, batch_.MovingXOffsets(k),
                            batch_.MovingYOffsets(k), StrandFrameBatch::Lanes);
        return true;
    }

    const Curler& curler_;
    StrandPoints& strands_;
    const Settings& settings_;
    const bool uniformWave_;
    const bool fixedUp_;
    const WaveState uniformState_;
    // Both tables belong to this object and each range makes its own, so tasks can refill them
    // without locking.
    CurveTable curveTable_;
    SineTable sineTable_;
    StrandFrameBatch batch_;
    int batched_[StrandFrameBatch::Lanes];
    int batchPoints_ = 0;
    std::vector<StrandTransform> frames_[StrandFrameBatch::Lanes];
    // A batch whose offsets all come from whole rows of the sine table (UsesWholeRows) keeps each lane's amplitude
    // and root values, and its rows are written for every lane at once before it moves.
    bool wholeRows_ = false;
    // Rows are written for every lane even when the batch isn't full. The zeros give unused lanes
    // defined values, and only lanes with a strand are stored.
    float amplitudes_[StrandFrameBatch::Lanes] = {};
    float rootWaves_[StrandFrameBatch::Lanes] = {};
    float rootQuarters_[StrandFrameBatch::Lanes] = {};
    // No strand has -1 points, so the first request always fills the cached values.
    int appliedCount_ = -1;
    int appliedFirst_ = 0;
    int appliedLast_ = 0;
    const SineTable* countSines_ = nullptr;
    bool countWholeRows_ = false;
};

// Picks the strands of one range that should curl and feeds them to a RangeCurl. Skipped strands
// are never stored and keep their shape, though their lengths still counted towards the longest.
void Curler::CurlRange(const IHair& hair, StrandPoints& strands, const Settings& settings, int first, int last) const
{
    const IPolygonMeshSA* mesh = distributionMesh_.get();
    const HairBaseSA* hairBase = AsHairBase(hair);
    const int perStrandChannels = hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    // The restriction applies only if some strand is selected and a per-strand channel exists;
    // with nothing selected, all strands remain candidates.
    const bool restrict = restrictToFlagged_ && hair.GetSelectedStrandCount() > 0 && perStrandChannels > 0;
    const bool everyGroup = tester_.AllowsEveryGroup();
    RangeCurl curl(*this, hair, strands, settings);
    // Strands a batch ahead are loaded while this one joins its batch: reading a strand's first points otherwise
    // waits on memory.
    constexpr int prefetchDistance = StrandFrameBatch::Lanes;
    for (int s = first; s < last; ++s)
    {
        if (s + prefetchDistance < last)
        {
            strands.PrefetchForWriting(s + prefetchDistance);
        }
        if (!everyGroup && !tester_.IsOperatorApplicableToStrand(s))
        {
            continue;
        }
        if (restrict)
        {
            float flag = 0.0f;
            // Channel 0 holds the flag. A failed read counts as not flagged, so the strand is left
            // alone.
            if (!hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, s, 1, &flag) || flag == 0.0f)
            {
                continue;
            }
        }
        const StrandSlice<Vector3> points = strands.GetWritable(s);
        const int count = points.size();
        // A batch only accepts strands of two points or more, since there must be something beyond
        // the root to move.
        if (count < 2)
        {
            continue;
        }
        const Vector3 up = hairBase != nullptr ? hairBase->GetStrandUpVector(s, mesh, points.data(), count)
                                               : Vector3(0.0f, 0.0f, 1.0f);
        curl.Add(s, points, up);
    }
    // Strands still waiting in a partly filled batch would otherwise never be moved or stored.
    curl.CurlBatch();
}

// Runs the operator on the whole hair and returns whether both parallel passes succeeded. Hair
// without strands counts as success and is left untouched.
bool Curler::Apply(IHair& hair)
{
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return true;
    }
    const Settings settings = ReadSettings();
    std::vector<Vector3> phaseCoordinates;
    std::vector<Vector3> stretchCoordinates;
    PrepareMaps(hair, settings, phaseCoordinates, stretchCoordinates);

    // The hair goes to strand-space storage. A hair whose own array the strand access reads converts each range of
    // strands in the loop that measures them, in the same pass over the points.
    CommonHairSA* convertingBase = dynamic_cast<CommonHairSA*>(&hair);
    const bool convert =
        convertingBase != nullptr && convertingBase->BeginCoordinateSpaceChange(CoordinateSpace_Strand);
    if (convertingBase == nullptr)
    {
        hair.SetCoordinateSpace(CoordinateSpace_Strand);
    }
    // Lengths of all strands, whatever their group.
    StrandPoints strands(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    // Measuring has to finish for all strands before any is curled, because each amplitude is
    // relative to the longest one and the curl changes the points being measured.
    bool done = MeasureStrands(strands, strandCount, convert ? convertingBase : nullptr);
    // Must come before HasUniformWaveState is asked, which reads the flags set here.
    BindChannels(hair);

    tester_.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester_.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    // The sines of the uniform wave for the first strand's point count, which the tasks share; each task builds its
    // own tables for other counts and its curve table: tasks of many strands.
    sharedSines_.count = -1;
    if (HasUniformWaveState(settings) && strands.GetStrandCount() > 0)
    {
        // Filled before the tasks start, after which they only read it. Its count was just reset,
        // so sines from an earlier run with other settings can't be reused.
        SinesFor(settings, strands[0].size(), sharedSines_);
    }
    // The curl runs even if measuring reported a failure; the compound assignment only makes sure
    // that the failure is still returned.
    done &= ParallelFor(
        0, strandCount, [&](int first, int last) { CurlRange(hair, strands, settings, first, last); },
        SetUpTaskGrain(strandCount));

    hair.InvalidateCaches();
    // The samplers were given spans over coordinate vectors local to this function, so they are
    // reset before those vectors go away.
    phaseMultiplier_.sampler.Reset();
    magnitudeMultiplier_.sampler.Reset();
    stretchMultiplier_.sampler.Reset();
    return done;
}

} // namespace Hirsuvel
} // namespace Zantiv
