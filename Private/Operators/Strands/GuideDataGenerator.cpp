// The operator half of the strand data generator: definition, destination set-up, frozen values, remapping and
// writing. The sampling methods are in GuideDataGeneratorSampling.cpp.
#include "Private/Operators/Strands/GuideDataGenerator.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Private/ParallelFor.h"
#include "Private/SaturatingInt.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

constexpr float RangeEpsilon = 1e-5f;

bool IsPositionMethod(int method)
{
    return method == GuideDataGenerator::GenerationMethod_WorldSpacePosition ||
           method == GuideDataGenerator::GenerationMethod_ObjectSpacePosition;
}

// A name of at most 15 characters that no channel of the type bears: the base itself when it is free, else the
// base followed by 1, 2, 3, ... (the base shortened where the number would not fit).
StrandChannelName MakeUniqueChannelName(const IHair& hair, IHair::StrandDataType type, const std::u16string& base)
{
    const int count = std::max(hair.GetStrandChannelCount(type), 0);
    std::vector<StrandChannelName> names(std::size_t(count), StrandChannelName::Empty());
    if (count > 0)
    {
        hair.GetStrandChannelNames(type, 0, count, names.data());
    }
    const auto isFree = [&](const StrandChannelName& candidate)
    {
        for (const StrandChannelName& name : names)
        {
            if (name.ToText() == candidate.ToText())
            {
                return false;
            }
        }
        return true;
    };
    const StrandChannelName plain = StrandChannelName::FromText(base);
    if (isFree(plain))
    {
        return plain;
    }
    const std::size_t room = std::size_t(StrandChannelName::MaximumNameLength - 1);
    for (int number = 1;; ++number)
    {
        const std::string digits = std::to_string(number);
        const std::u16string suffix(digits.begin(), digits.end());
        const std::u16string stem = base.substr(0, std::min(base.size(), room - std::min(room, suffix.size())));
        const StrandChannelName candidate = StrandChannelName::FromText(stem + suffix);
        if (isFree(candidate))
        {
            return candidate;
        }
    }
}

// Makes the hair array behind a destination unshared on this thread (by writing one value back), so that the
// parallel writes that follow never clone it.
void UnshareDestination(IHair& hair, int target, const GuideDataGenerator::TargetChannel& channel)
{
    switch (target)
    {
    case GuideDataGenerator::TargetDataType_ExistingStrandDataChannel:
    case GuideDataGenerator::TargetDataType_NewStrandDataChannel:
    {
        const IHair::StrandDataType type = channel.type == StrandChannelType_PerStrand
                                               ? IHair::StrandDataType::PerStrand
                                               : IHair::StrandDataType::PerVertex;
        float value = 0.0f;
        if (hair.GetStrandChannelData(type, channel.index, 0, 1, &value))
        {
            hair.SetStrandChannelData(type, channel.index, 0, 1, &value);
        }
        break;
    }
    case GuideDataGenerator::TargetDataType_StrandGroups:
    {
        int group = 0;
        if (hair.GetStrandGroups(0, 1, &group))
        {
            hair.SetStrandGroups(0, 1, &group);
        }
        break;
    }
    case GuideDataGenerator::TargetDataType_Widths:
    {
        float width = 0.0f;
        if (hair.GetWidths(0, 1, &width))
        {
            hair.SetWidths(0, 1, &width);
        }
        break;
    }
    case GuideDataGenerator::TargetDataType_StrandRotations:
    {
        float angle = 0.0f;
        if (hair.GetPerStrandRotationAngles(0, 1, &angle))
        {
            hair.SetPerStrandRotationAngles(0, 1, &angle);
        }
        break;
    }
    default:
        // Texture coordinates were written on this thread when the channel was prepared; ids are written serially.
        break;
    }
}

} // namespace

// Everything the write body reads.
struct GuideDataGenerator::WriteContext
{
    int method = 0;
    int target = 0;
    int spp = 1;
    bool perVertex = false;
    IHair::StrandDataType dataType = IHair::StrandDataType::PerStrand;
    Span<const float> values;
    Span<const int> firstVertexIndices;
    const std::vector<int>* strandIndices = nullptr;
    std::vector<float> minimum;
    std::vector<float> range;
    bool useTargetRange = false;
    bool useSourceRange = false;
    float minimumTarget = 0.0f;
    float targetRange = 0.0f;
    float minimumSource = 0.0f;
    float maximumSource = 1.0f;
    int textureChannel = 0;
};

GuideDataGenerator::GuideDataGenerator()
    : ParameterContainer(GetDefinition())
{
}

GuideDataGenerator::~GuideDataGenerator()
{
    textureMapSampler_.Reset();
}

const Core::OperatorDefinition& GuideDataGenerator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "GenerateStrandData", OperatorType_GenerateStrandData,
        {
            ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
            ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
            ParameterDefinition("generationMethod", 0,
                                {L"Constant", L"Random", L"Index", L"StrandLength", L"StrandCurviness",
                                 L"StrandDistanceToObject", L"IsInsideObject", L"WorldSpacePosition",
                                 L"ObjectSpacePosition", L"SeExpr", L"TextureMap"}),
            ParameterDefinition("newChannelName", ParameterType_String, ParameterValue(L"My Channel"),
                                ParameterKind_None),
            ParameterDefinition("useTargetValueRange", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
            ParameterDefinition("minimumTargetValue", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
            ParameterDefinition("maximumTargetValue", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
            ParameterDefinition("useSourceValueRange", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("minimumSourceValue", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
            ParameterDefinition("maximumSourceValue", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
            ParameterDefinition("newChannelType", ParameterType_Int, ParameterValue(0), ParameterKind_None),
            ParameterDefinition("previousValueMultiplier", ParameterType_Float, ParameterValue(0.0f),
                                ParameterKind_None),
            ParameterDefinition("currentValueMultiplier", ParameterType_Float, ParameterValue(1.0f),
                                ParameterKind_None),
            ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
            ParameterDefinition("isStoringValues", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("storedValues", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("sampleValueCount", ParameterType_Int, ParameterValue(1), ParameterKind_None),
            ParameterDefinition("seExprValue", ParameterType_String, ParameterValue(L""), ParameterKind_None),
            ParameterDefinition("targetData", 1,
                                {L"ExistingStrandDataChannel", L"NewStrandDataChannel", L"StrandGroups", L"StrandIds",
                                 L"Widths", L"TextureCoordinates", L"StrandRotations"}),
            ParameterDefinition("storedValueStrandIds", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("storedValueFirstVertexIndices", ParameterType_IntArray, ParameterValue(),
                                ParameterKind_None),
            ParameterDefinition("targetChannelIndex", ParameterType_Int, ParameterValue(0), ParameterKind_None),
        });
    return definition;
}

void GuideDataGenerator::SetWorldSpaceMeshes(WorldSpacePolygonMesh* meshes, int count)
{
    const bool valid = meshes != nullptr && count > 0;
    worldSpaceMeshes_ = valid ? meshes : nullptr;
    worldSpaceMeshCount_ = valid ? count : 0;
}

IHair::StrandDataType GuideDataGenerator::GetTargetDataType() const
{
    std::int32_t target = 0;
    GetInt(Parameter_TargetData, target);
    std::int32_t newChannelType = 0;
    GetInt(Parameter_NewChannelType, newChannelType);
    switch (target)
    {
    case TargetDataType_ExistingStrandDataChannel:
    case TargetDataType_NewStrandDataChannel:
        return targetChannel_.type != StrandChannelType_PerStrand ? IHair::StrandDataType::PerVertex
                                                                  : IHair::StrandDataType::PerStrand;
    case TargetDataType_Widths:
        return IHair::StrandDataType::PerVertex;
    case TargetDataType_StrandGroups:
    case TargetDataType_StrandIds:
    case TargetDataType_TextureCoordinates:
    case TargetDataType_StrandRotations:
        return newChannelType != 0 ? IHair::StrandDataType::PerVertex : IHair::StrandDataType::PerStrand;
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
}

bool GuideDataGenerator::DoEvaluate(IHair& hair, bool& storedValuesChanged, const StrandTransform& objectToWorld,
                                    float time)
{
    if (hair.GetStrandCount() <= 0)
    {
        return true;
    }
    const std::int32_t target = ChooseTarget();
    // Strands are addressed by id when the hair had ids before this evaluation; a hair that receives its first ids
    // now is addressed by index (its new ids are all unset until written).
    const bool addressById = hair.HasStrandIds();
    int spp = 1;
    if (!PrepareDestination(hair, target, spp))
    {
        return false;
    }
    const std::vector<int> applicable = FindApplicableStrands(hair);
    Samples samples;
    if (!TakeSamples(hair, applicable, addressById, spp, objectToWorld, time, samples, storedValuesChanged))
    {
        return false;
    }

    WriteContext context;
    ReadWriteSettings(target, spp, context);
    MeasureSampleRange(samples.values, context);
    std::vector<int> strandIndices;
    if (!FindStrandIndices(hair, samples.ids, addressById, strandIndices))
    {
        return false;
    }
    context.values = MakeSpan(samples.values);
    context.firstVertexIndices = MakeSpan(samples.firstVertexIndices);
    context.strandIndices = &strandIndices;
    return WriteSamples(hair, context);
}

std::int32_t GuideDataGenerator::ChooseTarget() const
{
    std::int32_t target = 0;
    GetInt(Parameter_TargetData, target);
    if (target == TargetDataType_ExistingStrandDataChannel && targetChannel_.type == StrandChannelType_None)
    {
        target = TargetDataType_NewStrandDataChannel;
    }
    if (target < 0 || target > TargetDataType_StrandRotations)
    {
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    return target;
}

bool GuideDataGenerator::PrepareDestination(IHair& hair, std::int32_t target, int& spp)
{
    std::int32_t sampleValueCount = 1;
    GetInt(Parameter_SampleValueCount, sampleValueCount);
    spp = 1;
    switch (target)
    {
    case TargetDataType_ExistingStrandDataChannel:
        if (sampleValueCount < 1)
        {
            ZANTIV_LOG_ERROR("The sample value count must be 1 or more, {} given", sampleValueCount);
            return false;
        }
        spp = sampleValueCount;
        return CheckTargetChannels(hair, sampleValueCount);
    case TargetDataType_NewStrandDataChannel:
        if (sampleValueCount < 1)
        {
            ZANTIV_LOG_ERROR("The sample value count must be 1 or more, {} given", sampleValueCount);
            return false;
        }
        spp = sampleValueCount;
        AddTargetChannels(hair, spp);
        return true;
    case TargetDataType_StrandGroups:
        hair.SetHasStrandGroups(true);
        return true;
    case TargetDataType_StrandIds:
        hair.SetUsesStrandIds(true);
        return true;
    case TargetDataType_Widths:
        hair.SetHasWidths(true);
        return true;
    case TargetDataType_TextureCoordinates:
    {
        std::int32_t channel = 0;
        GetInt(Parameter_TargetChannelIndex, channel);
        if (channel < 0)
        {
            ZANTIV_LOG_ERROR("Invalid texture channel index {}", channel);
            return false;
        }
        if (hair.GetTextureCoordinateChannelCount() <= channel)
        {
            hair.SetTextureCoordinateChannelCount(channel + 1);
        }
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        hair.SetTextureCoordinates(channel, 0, 1, &zero, GetTargetDataType());
        spp = 3;
        return true;
    }
    case TargetDataType_StrandRotations:
        hair.SetUsingPerStrandRotationAngles(true);
        return true;
    default:
        return true;
    }
}

bool GuideDataGenerator::CheckTargetChannels(const IHair& hair, int sampleValueCount) const
{
    const std::int64_t last = std::int64_t(targetChannel_.index) + sampleValueCount - 1;
    const bool exists =
        targetChannel_.index >= 0 && ((targetChannel_.type == StrandChannelType_PerStrand &&
                                       last < hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand)) ||
                                      (targetChannel_.type == StrandChannelType_PerVertex &&
                                       last < hair.GetStrandChannelCount(IHair::StrandDataType::PerVertex)));
    if (!exists)
    {
        ReportCheckFailure(ZANTIV_LOCATION,
                           "targetChannel_.type == StrandChannelType::StrandChannelType_PerStrand && int( "
                           "targetChannel_.index + sampleValueCount - 1 ) < hair.GetStrandChannelCount( "
                           "IHair::StrandDataType::PerStrand ) || targetChannel_.type == "
                           "StrandChannelType::StrandChannelType_PerVertex && int( targetChannel_.index + "
                           "sampleValueCount - 1 ) < hair.GetStrandChannelCount( "
                           "IHair::StrandDataType::PerVertex )",
                           nullptr);
    }
    return exists;
}

void GuideDataGenerator::AddTargetChannels(IHair& hair, int spp)
{
    std::int32_t newChannelType = 0;
    GetInt(Parameter_NewChannelType, newChannelType);
    targetChannel_.type = newChannelType;
    const IHair::StrandDataType type =
        newChannelType == 0 ? IHair::StrandDataType::PerStrand : IHair::StrandDataType::PerVertex;
    targetChannel_.index = hair.GetStrandChannelCount(type);
    hair.SetStrandChannelCount(type, targetChannel_.index + spp);
    const wchar_t* text = nullptr;
    GetString(Parameter_NewChannelName, text);
    std::u16string base;
    for (const wchar_t* c = text; c != nullptr && *c != 0; ++c)
    {
        base.push_back(char16_t(*c));
    }
    if (base.empty())
    {
        base = u"NewChannel";
    }
    for (int i = 0; i < spp; ++i)
    {
        std::u16string name = base;
        if (spp >= 2)
        {
            const std::string number = std::to_string(i + 1);
            name.append(number.begin(), number.end());
        }
        const StrandChannelName unique = MakeUniqueChannelName(hair, type, name);
        hair.SetStrandChannelNames(type, targetChannel_.index + i, 1, &unique);
    }
}

std::vector<int> GuideDataGenerator::FindApplicableStrands(IHair& hair) const
{
    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    const std::string narrowPattern = pattern != nullptr ? ToNarrowString(std::wstring_view(pattern)) : std::string();
    tester.SetAllowedGroupSet(narrowPattern.c_str());
    std::vector<int> applicable;
    tester.GetApplicableStrands(applicable);
    return applicable;
}

bool GuideDataGenerator::TakeSamples(IHair& hair, const std::vector<int>& applicable, bool addressById, int spp,
                                     const StrandTransform& objectToWorld, float time, Samples& samples,
                                     bool& storedValuesChanged)
{
    storedValuesChanged = false;
    bool isStoring = false;
    GetBool(Parameter_IsStoringValues, isStoring);
    const bool hasStored = !entries[Parameter_StoredValues].floatArray.empty();
    if (isStoring && hasStored)
    {
        samples.values = entries[Parameter_StoredValues].floatArray;
        const std::vector<std::int32_t>& storedIds = entries[Parameter_StoredValueStrandIds].intArray;
        samples.ids.assign(storedIds.begin(), storedIds.end());
        samples.firstVertexIndices = entries[Parameter_StoredValueFirstVertexIndices].intArray;
        return true;
    }
    samples.ids.resize(applicable.size());
    if (!applicable.empty())
    {
        if (addressById)
        {
            for (std::size_t k = 0; k < applicable.size(); ++k)
            {
                hair.GetStrandIds(applicable[k], 1, &samples.ids[k]);
            }
        }
        else
        {
            std::copy(applicable.begin(), applicable.end(), samples.ids.begin());
        }
        if (!GenerateSamples(hair, MakeSpan(applicable), samples.values, samples.firstVertexIndices, spp, objectToWorld,
                             time))
        {
            return false;
        }
    }
    if (isStoring)
    {
        SetFloatArray(Parameter_StoredValues, MakeSpan(samples.values));
        const std::vector<std::int32_t> storedIds(samples.ids.begin(), samples.ids.end());
        SetIntArray(Parameter_StoredValueStrandIds, MakeSpan(storedIds));
        SetIntArray(Parameter_StoredValueFirstVertexIndices, MakeSpan(samples.firstVertexIndices));
        storedValuesChanged = true;
    }
    else if (hasStored)
    {
        SetFloatArray(Parameter_StoredValues, Span<const float>());
        SetIntArray(Parameter_StoredValueStrandIds, Span<const std::int32_t>());
        SetIntArray(Parameter_StoredValueFirstVertexIndices, Span<const std::int32_t>());
        storedValuesChanged = true;
    }
    return true;
}

void GuideDataGenerator::ReadWriteSettings(std::int32_t target, int spp, WriteContext& context) const
{
    GetInt(Parameter_GenerationMethod, context.method);
    context.target = target;
    context.spp = spp;
    context.dataType = GetTargetDataType();
    context.perVertex = context.dataType == IHair::StrandDataType::PerVertex;
    GetBool(Parameter_UseTargetValueRange, context.useTargetRange);
    GetBool(Parameter_UseSourceValueRange, context.useSourceRange);
    float maximumTarget = 1.0f;
    GetFloat(Parameter_MinimumTargetValue, context.minimumTarget);
    GetFloat(Parameter_MaximumTargetValue, maximumTarget);
    GetFloat(Parameter_MinimumSourceValue, context.minimumSource);
    GetFloat(Parameter_MaximumSourceValue, context.maximumSource);
    GetInt(Parameter_TargetChannelIndex, context.textureChannel);
    context.targetRange = maximumTarget - context.minimumTarget;
}

void GuideDataGenerator::MeasureSampleRange(const std::vector<float>& values, WriteContext& context)
{
    // The maximum starts below every sample and the minimum at 0 (at the largest float for positions), so that
    // samples of any sign keep their spread.
    const int spp = context.spp;
    context.minimum.assign(std::size_t(spp), 0.0f);
    context.range.assign(std::size_t(spp), 0.0f);
    if (!context.useTargetRange)
    {
        return;
    }
    const std::size_t perComponent = values.size() / std::size_t(spp);
    for (int c = 0; c < spp; ++c)
    {
        float maximum = std::numeric_limits<float>::lowest();
        float minimum = IsPositionMethod(context.method) ? FLT_MAX : 0.0f;
        for (std::size_t k = 0; k < perComponent; ++k)
        {
            const float sample = values[k * std::size_t(spp) + std::size_t(c)];
            maximum = std::max(maximum, sample);
            minimum = std::min(minimum, sample);
        }
        context.minimum[std::size_t(c)] = minimum;
        context.range[std::size_t(c)] = maximum - minimum;
    }
}

bool GuideDataGenerator::FindStrandIndices(const IHair& hair, const std::vector<unsigned>& ids, bool addressById,
                                           std::vector<int>& strandIndices)
{
    strandIndices.assign(ids.size(), -1);
    if (addressById)
    {
        return ids.empty() || hair.GetStrandIndices(ids.data(), int(ids.size()), strandIndices.data());
    }
    const int strandCount = hair.GetStrandCount();
    for (std::size_t k = 0; k < ids.size(); ++k)
    {
        strandIndices[k] = ids[k] < unsigned(strandCount) ? int(ids[k]) : -1;
    }
    return true;
}

bool GuideDataGenerator::WriteSamples(IHair& hair, const WriteContext& context)
{
    const std::vector<int>& strandIndices = *context.strandIndices;
    const int target = context.target;
    if ((target == TargetDataType_ExistingStrandDataChannel || target == TargetDataType_NewStrandDataChannel) &&
        targetChannel_.type != StrandChannelType_PerStrand && targetChannel_.type != StrandChannelType_PerVertex &&
        !strandIndices.empty())
    {
        // A channel of another type cannot receive data.
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    UnshareDestination(hair, target, targetChannel_);
    const int count = int(strandIndices.size());
    if (target == TargetDataType_StrandIds)
    {
        // Ids are kept unique strand by strand: one thread, in list order.
        WriteStrands(hair, context, 0, count);
        return true;
    }
    return ParallelFor(0, count, [&](int first, int last) { WriteStrands(hair, context, first, last); });
}

void GuideDataGenerator::WriteStrands(IHair& hair, const WriteContext& context, int first, int last) const
{
    // Values of the strand's points, one component after another (channels, widths) or point by point (texture
    // coordinates); reused from strand to strand and refilled from the hair for each, so that points without a
    // sample keep their value.
    StrandBuffers buffers;
    for (int p = first; p < last; ++p)
    {
        WriteStrand(hair, context, p, buffers);
    }
}

// The samples of entry p of the strand list written into its strand.
void GuideDataGenerator::WriteStrand(IHair& hair, const WriteContext& context, int p, StrandBuffers& buffers) const
{
    const int m = (*context.strandIndices)[std::size_t(p)];
    if (m < 0)
    {
        return;
    }
    int u = -1;
    int fv = -1;
    if (!hair.GetStrandPointCounts(m, 1, &u) || !hair.GetStrandFirstVertexIndices(m, 1, &fv))
    {
        u = -1;
        fv = -1;
    }
    int start = p;
    int sampleCount = 1;
    if (context.perVertex && !FindVertexSamples(context, p, u, fv, start, sampleCount))
    {
        return;
    }
    ReadStrandBuffers(hair, context, u, fv, buffers);
    for (int k = 0; k < sampleCount; ++k)
    {
        for (int i = 0; i < context.spp; ++i)
        {
            const float v = TargetValue(context, p, start, k, i);
            WriteValue(hair, context, m, u, k, i, v, buffers);
        }
    }
    StoreStrandBuffers(hair, context, m, u, fv, buffers);
}

// Where a strand's per-vertex samples are: from a fixed count per strand, or from the listed first vertices; never
// beyond the strand's points nor the samples. False when the strand has none.
bool GuideDataGenerator::FindVertexSamples(const WriteContext& context, int p, int u, int fv, int& start,
                                           int& sampleCount)
{
    const int samplePointCount = context.values.size() / context.spp;
    const Span<const int>& F = context.firstVertexIndices;
    if (F.empty() || u < 0 || fv < 0)
    {
        return false;
    }
    if (F[0] != 0)
    {
        sampleCount = F[0];
        start = F[0] * p;
    }
    else
    {
        if (p >= F.size())
        {
            return false;
        }
        start = F[p];
        sampleCount = p + 1 < F.size() ? F[p + 1] - F[p] : samplePointCount - F[p];
    }
    sampleCount = std::max(0, std::min(sampleCount, u));
    return true;
}

// The strand's current per-vertex values of the target (or one texture coordinate for a per-strand channel).
void GuideDataGenerator::ReadStrandBuffers(const IHair& hair, const WriteContext& context, int u, int fv,
                                           StrandBuffers& buffers) const
{
    const int spp = context.spp;
    const bool isChannel = context.target == TargetDataType_ExistingStrandDataChannel ||
                           context.target == TargetDataType_NewStrandDataChannel;
    const bool perVertexBuffer =
        context.perVertex &&
        (context.target == TargetDataType_Widths || context.target == TargetDataType_TextureCoordinates ||
         (isChannel && targetChannel_.type == StrandChannelType_PerVertex));
    if (perVertexBuffer)
    {
        buffers.scratch.assign(std::size_t(u) * std::size_t(spp), 0.0f);
        if (context.target == TargetDataType_Widths)
        {
            hair.GetWidths(fv, u, buffers.scratch.data());
        }
        else if (context.target == TargetDataType_TextureCoordinates)
        {
            buffers.coordinates.assign(std::size_t(u), Vector3(0.0f, 0.0f, 0.0f));
            hair.GetTextureCoordinates(context.textureChannel, fv, u, buffers.coordinates.data(), context.dataType);
        }
        else
        {
            for (int i = 0; i < spp; ++i)
            {
                hair.GetStrandChannelData(IHair::StrandDataType::PerVertex, targetChannel_.index + i, fv, u,
                                          buffers.scratch.data() + std::size_t(i) * std::size_t(u));
            }
        }
    }
    else if (context.target == TargetDataType_TextureCoordinates)
    {
        buffers.coordinates.assign(1, Vector3(0.0f, 0.0f, 0.0f));
    }
}

// Component i of sample k of the strand at entry p: the constant, or the sample mapped from the source range or
// by the measured range, then into the target range.
float GuideDataGenerator::TargetValue(const WriteContext& context, int p, int start, int k, int i)
{
    if (context.method == GenerationMethod_Constant)
    {
        return context.minimumTarget;
    }
    if (!(context.method >= GenerationMethod_Random && context.method <= GenerationMethod_TextureMap))
    {
        return 0.0f;
    }
    const int spp = context.spp;
    const int floatCount = context.values.size();
    const std::int64_t s = std::int64_t(i) + std::int64_t(spp) * (context.perVertex ? std::int64_t(start) + k : p);
    const float g = s >= 0 && s < floatCount ? context.values.data()[s] : 0.0f;
    float v = 0.0f;
    if (context.useSourceRange)
    {
        if (g <= context.minimumSource)
        {
            v = 0.0f;
        }
        else if (g >= context.maximumSource)
        {
            v = 1.0f;
        }
        else
        {
            v = (g - context.minimumSource) / (context.maximumSource - context.minimumSource);
        }
    }
    else if (context.useTargetRange)
    {
        const float range = context.range[std::size_t(i)];
        v = range > RangeEpsilon ? (g - context.minimum[std::size_t(i)]) / range : 0.0f;
    }
    else
    {
        v = g;
    }
    if (context.useTargetRange)
    {
        v = v * context.targetRange + context.minimumTarget;
    }
    return v;
}

// One value into its target: per-strand targets are written at once, per-vertex ones into the buffers.
void GuideDataGenerator::WriteValue(IHair& hair, const WriteContext& context, int m, int u, int k, int i, float v,
                                    StrandBuffers& buffers) const
{
    switch (context.target)
    {
    case TargetDataType_ExistingStrandDataChannel:
    case TargetDataType_NewStrandDataChannel:
        if (targetChannel_.type == StrandChannelType_PerStrand)
        {
            hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, targetChannel_.index + i, m, 1, &v);
        }
        else
        {
            buffers.scratch[std::size_t(k) + std::size_t(i) * std::size_t(u)] = v;
        }
        break;
    case TargetDataType_StrandGroups:
    {
        const int group = SaturatingInt(v, 0);
        hair.SetStrandGroups(m, 1, &group);
        break;
    }
    case TargetDataType_StrandIds:
    {
        const unsigned id = unsigned(SaturatingInt(v, 0));
        hair.SetStrandIds(m, 1, &id);
        break;
    }
    case TargetDataType_Widths:
        buffers.scratch[std::size_t(k) + std::size_t(i) * std::size_t(u)] = v;
        break;
    case TargetDataType_TextureCoordinates:
        buffers.coordinates[std::size_t(k)][i] = v;
        break;
    case TargetDataType_StrandRotations:
        hair.SetPerStrandRotationAngles(m, 1, &v);
        break;
    default:
        break;
    }
}

// The strand's buffered arrays in one call each.
void GuideDataGenerator::StoreStrandBuffers(IHair& hair, const WriteContext& context, int m, int u, int fv,
                                            const StrandBuffers& buffers) const
{
    switch (context.target)
    {
    case TargetDataType_Widths:
        if (u > 0)
        {
            hair.SetWidths(fv, u, buffers.scratch.data());
        }
        break;
    case TargetDataType_TextureCoordinates:
        if (context.perVertex)
        {
            if (u > 0)
            {
                hair.SetTextureCoordinates(context.textureChannel, fv, u, buffers.coordinates.data(), context.dataType);
            }
        }
        else
        {
            hair.SetTextureCoordinates(context.textureChannel, m, 1, buffers.coordinates.data(), context.dataType);
        }
        break;
    case TargetDataType_ExistingStrandDataChannel:
    case TargetDataType_NewStrandDataChannel:
        if (targetChannel_.type == StrandChannelType_PerVertex && u > 0)
        {
            for (int i = 0; i < context.spp; ++i)
            {
                hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, targetChannel_.index + i, fv, u,
                                          buffers.scratch.data() + std::size_t(i) * std::size_t(u));
            }
        }
        break;
    default:
        break;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
