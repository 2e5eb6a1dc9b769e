#include "Private/Operators/Strands/WidthChanger.h"

#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& WidthChanger::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "ChangeWidth", OperatorId,
        {ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("width", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
         ParameterDefinition("widthCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("randomize", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Amount),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("useAbsoluteLength", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("useLongestStrandLength", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("absoluteLength", ParameterType_Float, ParameterValue(50.0f), ParameterKind_Distance)});
    return definition;
}

WidthChanger::WidthChanger()
    : ParameterContainer(GetDefinition())
{
}

// One Apply: the strand topology, the settings, the usable channels and maps, the curve table and the strands'
// lengths, then the widths of every admitted strand.
struct WidthChanger::Pass
{
    Pass(WidthChanger& changer, IHair& changed, const IPolygonMeshSA* mesh)
        : op(changer)
        , hair(changed)
        , distributionMesh(mesh)
        , hairBase(AsHairBase(changed))
    {
    }

    bool ReadTopology();
    void ReadSettings();
    void PrepareChannels();
    void PrepareMaps();
    void PrepareTester();
    void BuildCurveTable();
    bool MeasureStrands();
    bool WriteWidths();
    void WriteStrandWidths(int s, std::vector<float>& widths, std::vector<float>& channelValues) const;
    void ReadChannelValues(int s, int start, int count, std::vector<float>& channelValues) const;

    WidthChanger& op;
    IHair& hair;
    const IPolygonMeshSA* distributionMesh;
    const HairBaseSA* hairBase;

    int strandCount = 0;
    std::vector<int> pointCounts;
    std::vector<int> firstVertices;

    RandomSeed randomSeed{3, OperatorId, 0, 0};
    float width = 0.0f;
    float randomize = 0.0f;
    bool useAbsoluteLength = false;
    bool useLongestStrandLength = false;
    float absoluteLength = 0.0f;

    StrandChannelSelector widthChannel{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector randomizeChannel{StrandChannelSelector::Type_None, 0};
    std::vector<Vector3> coordinates;
    bool widthMapUsable = false;
    bool randomizeMapUsable = false;
    StrandGroupApplicationTester tester;
    const IFunction<float, float>* curve = nullptr;
    std::vector<float> curveTable;

    // Segment lengths of every strand, laid out like the vertices (entry m of a strand: the length before point
    // m), and the length that the distances are measured against.
    std::vector<float> distances;
    float referenceLength = 0.0f;
};

bool WidthChanger::Apply(IHair& hair, const IPolygonMeshSA* distributionMesh)
{
    hair.SetHasWidths(true);
    Pass pass(*this, hair, distributionMesh);
    if (!pass.ReadTopology())
    {
        return true;
    }
    pass.ReadSettings();
    pass.PrepareChannels();
    pass.PrepareMaps();
    pass.PrepareTester();
    pass.BuildCurveTable();
    bool done = pass.MeasureStrands();
    done &= pass.WriteWidths();
    widthMultiplier_.Reset();
    randomizeMultiplier_.Reset();
    return done;
}

// False, changing nothing, for a hair without strands or with a topology that cannot be read (a warning).
bool WidthChanger::Pass::ReadTopology()
{
    strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return false;
    }
    pointCounts.assign(std::size_t(strandCount), 0);
    firstVertices.assign(std::size_t(strandCount), 0);
    if (!hair.GetStrandPointCounts(0, strandCount, pointCounts.data()) ||
        !hair.GetStrandFirstVertexIndices(0, strandCount, firstVertices.data()))
    {
        ZANTIV_LOG_WARNING("ChangeWidth: the strand topology cannot be read, the widths are not changed");
        return false;
    }
    return true;
}

void WidthChanger::Pass::ReadSettings()
{
    randomSeed = RandomSeed(3, OperatorId, 0, std::uint32_t(op.GetIntValue(Parameter_RandomSeed)));
    width = op.GetFloatValue(Parameter_Width);
    randomize = op.GetFloatValue(Parameter_Randomize);
    useAbsoluteLength = op.GetBoolValue(Parameter_UseAbsoluteLength);
    useLongestStrandLength = op.GetBoolValue(Parameter_UseLongestStrandLength);
    absoluteLength = op.GetFloatValue(Parameter_AbsoluteLength);
    curve = op.widthCurve_;
}

// The channels that the hair (or mesh) can give; the others are ignored with a warning.
void WidthChanger::Pass::PrepareChannels()
{
    if (distributionMesh != nullptr)
    {
        distributionMesh->GetTriangleCount();
        distributionMesh->IsTextureCoordinateChannelValid(0);
        op.widthChannel_.PrepareMesh(distributionMesh);
        op.randomizeChannel_.PrepareMesh(distributionMesh);
    }
    const auto usable = [&](StrandChannelSelector& selector, const char* name)
    {
        if (selector.type == StrandChannelSelector::Type_None)
        {
            return;
        }
        std::string reason = "the hair cannot give channel values";
        if (hairBase == nullptr || !IsChannelUsable(selector, hair, distributionMesh, reason))
        {
            ZANTIV_LOG_WARNING("ChangeWidth: the {} channel is ignored because {}", name, reason);
            selector.type = StrandChannelSelector::Type_None;
        }
    };
    widthChannel = op.widthChannel_;
    randomizeChannel = op.randomizeChannel_;
    usable(widthChannel, "width");
    usable(randomizeChannel, "randomize");
}

// Maps are looked up at the strands' texture coordinates; without any the maps cannot be sampled and are left out
// rather than turning every width to 0.
void WidthChanger::Pass::PrepareMaps()
{
    widthMapUsable = op.widthMultiplier_.HasMap();
    randomizeMapUsable = op.randomizeMultiplier_.HasMap();
    if (hair.GetTextureCoordinateChannelCount() > 0 && ReadStrandTextureCoordinates(hair, 0, coordinates))
    {
        const Span<const Vector3> view(coordinates.data(), int(coordinates.size()));
        op.widthMultiplier_.SetStrandCoordinates(view);
        op.randomizeMultiplier_.SetStrandCoordinates(view);
    }
    else if (widthMapUsable || randomizeMapUsable)
    {
        ZANTIV_LOG_WARNING("ChangeWidth: the hair has no texture coordinates, so its width maps are not applied");
        widthMapUsable = false;
        randomizeMapUsable = false;
    }
}

void WidthChanger::Pass::PrepareTester()
{
    tester.Set(&hair);
    const wchar_t* pattern = nullptr;
    op.GetString(Parameter_StrandGroupPattern, pattern);
    tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());
}

// The curve at the point fractions of the first strand's point count, used by every strand of that count.
void WidthChanger::Pass::BuildCurveTable()
{
    const int firstPointCount = pointCounts[0];
    if (curve != nullptr && firstPointCount > 0)
    {
        curveTable.resize(std::size_t(firstPointCount));
        for (int k = 0; k < firstPointCount; ++k)
        {
            curveTable[std::size_t(k)] =
                curve->Evaluate(firstPointCount > 1 ? float(k) / float(firstPointCount - 1) : 0.0f);
        }
    }
}

// The distances along every strand and the reference length, for widths by absolute length; false when a range
// of strands threw (reported).
bool WidthChanger::Pass::MeasureStrands()
{
    referenceLength = absoluteLength;
    if (!useAbsoluteLength)
    {
        return true;
    }
    distances.assign(std::size_t(hair.GetVertexCount()), 0.0f);
    std::vector<float> strandLengths(std::size_t(strandCount), 0.0f);
    const StrandPoints strands(hair, hair.GetCoordinateSpace());
    const bool measured =
        ParallelFor(0, strandCount,
                    [&](int first, int last)
                    {
                        for (int s = first; s < last; ++s)
                        {
                            const int count = pointCounts[std::size_t(s)];
                            const int start = firstVertices[std::size_t(s)];
                            if (count <= 0 || start < 0 || std::size_t(start) + std::size_t(count) > distances.size())
                            {
                                continue;
                            }
                            const StrandSlice<const Vector3> points = strands[s];
                            if (points.size() != count)
                            {
                                continue;
                            }
                            double sum = 0.0;
                            for (int m = 1; m < count; ++m)
                            {
                                sum += double((points[m] - points[m - 1]).length());
                                distances[std::size_t(start + m)] = float(sum);
                            }
                            strandLengths[std::size_t(s)] = float(sum);
                        }
                    });
    if (useLongestStrandLength)
    {
        referenceLength = FLT_MIN;
        for (float length : strandLengths)
        {
            referenceLength = std::max(referenceLength, length);
        }
    }
    return measured;
}

bool WidthChanger::Pass::WriteWidths()
{
    PrepareWidthsForWriting(hair);
    return ParallelFor(0, strandCount,
                       [&](int first, int last)
                       {
                           std::vector<float> widths;
                           std::vector<float> channelValues;
                           for (int s = first; s < last; ++s)
                           {
                               WriteStrandWidths(s, widths, channelValues);
                           }
                       });
}

void WidthChanger::Pass::ReadChannelValues(int s, int start, int count, std::vector<float>& channelValues) const
{
    channelValues.clear();
    switch (widthChannel.type)
    {
    case StrandChannelSelector::Type_PerStrand:
        channelValues.assign(1, 0.0f);
        hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, widthChannel.index, s, 1, channelValues.data());
        break;
    case StrandChannelSelector::Type_PerVertex:
        channelValues.assign(std::size_t(count), 0.0f);
        hair.GetStrandChannelData(IHair::StrandDataType::PerVertex, widthChannel.index, start, count,
                                  channelValues.data());
        break;
    case StrandChannelSelector::Type_VertexColor:
        channelValues.assign(1, hairBase->GetPointData(StrandChannelSelector::Type_VertexColor, widthChannel.index, s,
                                                       0, distributionMesh));
        break;
    default:
        break;
    }
}

// The widths of one strand, when the pattern admits it and its range fits: the base width lowered at random, then
// shaped by the curve, the width map and the width channel.
void WidthChanger::Pass::WriteStrandWidths(int s, std::vector<float>& widths, std::vector<float>& channelValues) const
{
    if (!tester.IsOperatorApplicableToStrand(s))
    {
        return;
    }
    const int count = pointCounts[std::size_t(s)];
    const int start = firstVertices[std::size_t(s)];
    if (count <= 0 || start < 0 || (useAbsoluteLength && std::size_t(start) + std::size_t(count) > distances.size()))
    {
        return;
    }
    ReadChannelValues(s, start, count, channelValues);
    const float r = randomize > 0.0f ? randomSeed.GetFloatAt(GetStrandRandomKey(hair, s)) : 0.0f;
    widths.resize(std::size_t(count));
    const bool useTable = !useAbsoluteLength && int(curveTable.size()) == count;
    for (int m = 0; m < count; ++m)
    {
        float t = count > 1 ? float(m) / float(count - 1) : 0.0f;
        if (useAbsoluteLength)
        {
            t = std::min(distances[std::size_t(start + m)] / referenceLength, 1.0f);
        }
        float w = width;
        if (randomize > 0.0f)
        {
            float o = randomize;
            if (randomizeMapUsable)
            {
                o *= op.randomizeMultiplier_.GetValue(s, t, 1.0f);
            }
            if (randomizeChannel.type != StrandChannelSelector::Type_None)
            {
                o *= hairBase->GetPointData(randomizeChannel.type, randomizeChannel.index, s, 0, distributionMesh);
            }
            w = w - r * o * width;
        }
        if (curve != nullptr)
        {
            w = w * (useTable ? curveTable[std::size_t(m)] : curve->Evaluate(t));
        }
        if (widthMapUsable)
        {
            w = w * op.widthMultiplier_.GetValue(s, t, 1.0f);
        }
        if (!channelValues.empty())
        {
            w = w * (channelValues.size() == 1 ? channelValues[0] : channelValues[std::size_t(m)]);
        }
        widths[std::size_t(m)] = w;
    }
    hair.SetWidths(start, count, widths.data());
}

} // namespace Hirsuvel
} // namespace Zantiv
