#include "Private/Operators/Strands/Lengthener.h"

#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Maps/SampledStrandLoop.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& Lengthener::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Length", OperatorId,
        {ParameterDefinition("value", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("randomize", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Amount),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("minimumValue", ParameterType_Float, ParameterValue(0.001f), ParameterKind_Amount),
         ParameterDefinition("maximumValue", ParameterType_Float, ParameterValue(99999.0f), ParameterKind_Amount),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("useScaling", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("setAbsoluteLength", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

Lengthener::Lengthener()
    : ParameterContainer(GetDefinition())
{
}

namespace
{
// Resamples or scales the points p into q with ratio f (see Apply).
void ChangeLength(const Vector3* p, Vector3* q, int count, float f, bool useScaling)
{
    if (useScaling)
    {
        q[0] = p[0];
        for (int i = 1; i < count; ++i)
        {
            q[i] = p[0] + (p[i] - p[0]) * f;
        }
        return;
    }
    const int last = count - 1;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) * f;
        // Compared as floats first, so that huge ratios never overflow the integer conversion.
        const float whole = t > 0.0f ? std::floor(t) : 0.0f;
        if (whole > float(last))
        {
            q[i] = p[last] + (p[last] - p[last - 1]) * (t - float(last));
        }
        else if (whole == float(last))
        {
            q[i] = p[last];
        }
        else
        {
            const int w = int(whole);
            const float a = t - whole;
            q[i] = p[w] * (1.0f - a) + p[w + 1] * a;
        }
    }
}
// The length settings of one Apply, read once, and the steps that change one strand.
struct LengthChange
{
    const IHair& hair;
    const HairBaseSA* hairBase;
    const StrandMapSampler& sampler;
    const StrandChannelSelector& channel;
    const IPolygonMeshSA* distributionMesh;
    float value;
    float randomize;
    float minimum;
    float maximum;
    bool useScaling;
    bool setAbsoluteLength;
    RandomSeed randomSeed;

    // The strand's length value: the value less its random share, times the map and the channel, clamped; with
    // setAbsoluteLength the ratio that gives a strand of that length. False when it is not a number or not finite.
    bool StrandValue(int s, StrandSlice<const Vector3> points, float& v) const
    {
        v = value;
        if (randomize > 0.0f)
        {
            const float r = randomSeed.GetFloatAt(GetStrandRandomKey(hair, s));
            v = v - r * randomize * (setAbsoluteLength ? value : 1.0f);
        }
        if (sampler.HasMap())
        {
            v = v * sampler.GetValue(s, 0.0f, 1.0f);
        }
        if (channel.type != StrandChannelSelector::Type_None)
        {
            v = v * hairBase->GetPointData(channel.type, channel.index, s, 0, distributionMesh);
        }
        if (v < minimum)
        {
            v = minimum;
        }
        if (v > maximum)
        {
            v = maximum;
        }
        if (std::isnan(v))
        {
            return false;
        }
        if (setAbsoluteLength)
        {
            const int count = points.size();
            double length = 0.0;
            for (int i = 1; i < count; ++i)
            {
                length += std::sqrt(double((points[i] - points[i - 1]).lengthSquared()));
            }
            v = length > 0.0 && count >= 2 ? float(double(v) / length) : 0.0f;
        }
        return std::isfinite(v);
    }
};
} // namespace

bool Lengthener::Apply(IHair& hair, const IPolygonMeshSA* distributionMesh)
{
    hair_ = &hair;
    std::vector<Vector3> coordinates;
    StrandMapSampler& sampler = valueMultiplier_.sampler;
    ReadMapCoordinates(hair, coordinates);
    const StrandChannelSelector channel = UsableValueChannel(hair, distributionMesh);

    tester_.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester_.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    const LengthChange change{hair,
                              AsHairBase(hair),
                              sampler,
                              channel,
                              distributionMesh,
                              GetFloatValue(Parameter_Value),
                              GetFloatValue(Parameter_Randomize),
                              GetFloatValue(Parameter_MinimumValue),
                              GetFloatValue(Parameter_MaximumValue),
                              GetBoolValue(Parameter_UseScaling),
                              GetBoolValue(Parameter_SetAbsoluteLength),
                              RandomSeed(3, OperatorId, 0, std::uint32_t(GetIntValue(Parameter_RandomSeed)))};
    const int strandCount = hair.GetStrandCount();
    // The host gives the map's colours on this thread, block by block; meanwhile a worker makes the vertex array
    // the hair's own (a copy when it is shared with the input), and then the strands of the blocks fetched are
    // changed.
    std::optional<StrandPoints> writable;
    std::atomic<int> notANumber{0};
    const bool done = SampledParallelFor(
        sampler, MakeSpan(coordinates), strandCount,
        [&] { writable.emplace(hair, hair.GetCoordinateSpace(), StrandPoints::Writable); },
        [&](int first, int last)
        {
            StrandPoints& strands = *writable;
            std::vector<Vector3> changed;
            for (int s = first; s < last; ++s)
            {
                const StrandSlice<Vector3> points = strands.GetWritable(s);
                if (!tester_.IsOperatorApplicableToStrand(s) || points.empty())
                {
                    continue;
                }
                float v = 0.0f;
                if (!change.StrandValue(s, StrandSlice<const Vector3>(points.data(), points.size()), v))
                {
                    ++notANumber;
                    continue;
                }
                changed.resize(std::size_t(points.size()));
                ChangeLength(points.data(), changed.data(), points.size(), v, change.useScaling);
                std::copy(changed.begin(), changed.end(), points.begin());
                strands.Store(s);
            }
        });
    if (notANumber.load() > 0)
    {
        ZANTIV_LOG_WARNING("Length: {} strands keep their length because their length value is not a number",
                           notANumber.load());
    }
    hair.InvalidateCaches();
    sampler.Reset();
    return done;
}

void Lengthener::ReadMapCoordinates(const IHair& hair, std::vector<Vector3>& coordinates) const
{
    const int strandCount = hair.GetStrandCount();
    if (!valueMultiplier_.sampler.HasMap() || strandCount <= 0)
    {
        return;
    }
    coordinates.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    hair.GetTextureCoordinates(valueMultiplier_.textureChannel, 0, strandCount, coordinates.data(),
                               IHair::StrandDataType::PerStrand);
}

StrandChannelSelector Lengthener::UsableValueChannel(const IHair& hair, const IPolygonMeshSA* distributionMesh)
{
    valueChannel_.PrepareMesh(distributionMesh);
    StrandChannelSelector channel = valueChannel_;
    if (channel.type == StrandChannelSelector::Type_None || hair.GetStrandCount() <= 0)
    {
        return channel;
    }
    std::string reason;
    if (AsHairBase(hair) == nullptr)
    {
        reason = "the hair cannot give channel values";
    }
    if (AsHairBase(hair) == nullptr || !IsChannelUsable(channel, hair, distributionMesh, reason))
    {
        ZANTIV_LOG_WARNING("Length: the value channel is ignored because {}", reason);
        channel.type = StrandChannelSelector::Type_None;
    }
    return channel;
}

} // namespace Hirsuvel
} // namespace Zantiv
