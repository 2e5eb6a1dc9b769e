#include "Private/Operators/Multiplier.h"

#include "NativeTools/Random.h"
#include "Private/CurveManipulator.h"
#include "Private/HairBaseSA.h"
#include "Private/IHair.h"
#include "Private/InternalHairGrounder.h"
#include "Private/Operators/ScatterData.h"
#include "Private/PolylineFrames.h"
#include "Private/StrandChannelAccessor.h"
#include "Private/StrandGroupApplicationTester.h"
#include "Private/StrandIdUtilities.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using StrandDataType = IHair::StrandDataType;

// The sample of a mapped value at a root coordinate: 1 without a map or without texture coordinates.
float MapFactor(const StrandMapMultiplier& map, bool hasCoordinates, const Vector3& root)
{
    return map.sampler.HasMap() && hasCoordinates ? map.sampler.Sample(root, nullptr) : 1.0f;
}

float CurveValue(const IFunction<float, float>* curve, float t)
{
    return curve != nullptr ? curve->Evaluate(t) : 1.0f;
}

// An accessor over a channel choice; unusable (value 1) when nothing is chosen.
struct ChannelReader
{
    StrandChannelAccessor accessor;
    bool active = false;

    ChannelReader(const IHair& hair, const IPolygonMeshSA* mesh, const StrandChannelSelector& selector)
    {
        active = selector.type != StrandChannelSelector::Type_None && accessor.Initialize(hair, mesh, selector);
    }
    float Get(int strand, int point) const { return active ? accessor.GetValue(strand, point) : 1.0f; }
};

} // namespace

const Core::OperatorDefinition& Multiplier::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Multiplier", OperatorId,
        {ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("probability", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("copies", ParameterType_Int, ParameterValue(3), ParameterKind_None),
         ParameterDefinition("copiesViewPercent", ParameterType_Int, ParameterValue(100), ParameterKind_None),
         ParameterDefinition("spreadCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("spreadRoot", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("spreadTip", ParameterType_Float, ParameterValue(3.0f), ParameterKind_None),
         ParameterDefinition("fluffCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("fluffRoot", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("fluffTip", ParameterType_Float, ParameterValue(3.0f), ParameterKind_None),
         ParameterDefinition("shiftCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("shiftRoot", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("shiftTip", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("twist", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("twistCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("preserveStrandLengths", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("preserveOriginalStrand", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("resultStrandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("groundGenStrands", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

void Multiplier::Apply(const IHair& source, IHair& target, const IPolygonMeshSA* mesh)
{
    // 1. Structure flags.
    target.SetUsesStrandTopology(source.UsesStrandTopology());
    target.SetHasStrandToObjectTransforms(source.HasStrandToObjectTransforms());
    target.SetHasSurfaceDependency(source.HasSurfaceDependency());
    target.SetHasGuideDependency(source.HasGuideDependency());
    const HairBaseSA* sourceBase = dynamic_cast<const HairBaseSA*>(&source);
    HairBaseSA* targetBase = dynamic_cast<HairBaseSA*>(&target);
    if (sourceBase != nullptr && targetBase != nullptr)
    {
        targetBase->SetUsesTopologyOrientation(sourceBase->UsesTopologyOrientation());
    }
    target.SetUsingPerStrandRotationAngles(source.IsUsingPerStrandRotationAngles());

    // 2. Preparation.
    StrandMapMultiplier* maps[5] = {&probabilityMultiplier, &copiesMultiplier, &spreadMultiplier, &fluffMultiplier,
                                    &shiftMultiplier};
    for (StrandMapMultiplier* map : maps)
    {
        map->sampler.PrepareContext();
    }
    StrandGroupApplicationTester tester;
    tester.Set(&source);
    tester.SetAllowedGroupSet(strandGroupPattern.c_str());

    // 3. Source layout.
    const int s = source.GetStrandCount();
    const std::size_t size = std::size_t(std::max(s, 0));
    std::vector<int> pointCounts(size, 0);
    std::vector<int> firstVertices(size, 0);
    if (s > 0)
    {
        source.GetStrandPointCounts(0, s, pointCounts.data());
        source.GetStrandFirstVertexIndices(0, s, firstVertices.data());
    }
    const int textureChannels = source.GetTextureCoordinateChannelCount();
    std::vector<Vector3> roots(size, Vector3(0.0f, 0.0f, 0.0f));
    bool hasRoots = false;
    if (textureChannels > 0 && s > 0)
    {
        hasRoots = source.GetTextureCoordinates(0, 0, s, roots.data(), StrandDataType::PerStrand);
    }
    std::vector<unsigned> keys(size, 0u);
    for (int i = 0; i < s; ++i)
    {
        keys[std::size_t(i)] = GetStrandIdOrIndex(source, i);
    }

    // 4 and 5. Choosing and counting.
    RandomEngine streamA(RandomSeed(3, OperatorId, 0, std::uint32_t(randomSeed)));
    const ChannelReader probabilityReader(source, mesh, probabilityChannel);
    const ChannelReader copiesReader(source, mesh, copiesChannel);
    std::vector<int> outputCounts(size, 1);
    std::vector<std::uint8_t> passThrough(size, 1);
    std::vector<int> firstOutputs(size, 0);
    long long outputStrands = 0;
    long long outputVertices = 0;
    bool anyMultiplied = false;
    for (int i = 0; i < s; ++i)
    {
        const std::size_t si = std::size_t(i);
        bool chosen = false;
        if (tester.IsOperatorApplicableToStrand(i))
        {
            const float p =
                probabilityReader.Get(i, 0) * probability * MapFactor(probabilityMultiplier, hasRoots, roots[si]);
            streamA.Seek(keys[si]);
            chosen = streamA.Chance(p);
        }
        int c = 1;
        if (chosen)
        {
            c = copies;
            if (copiesMultiplier.sampler.HasMap() && hasRoots)
            {
                c = int(copiesMultiplier.sampler.Sample(roots[si], nullptr) * float(c));
            }
            if (copiesReader.active)
            {
                c = int(copiesReader.Get(i, 0) * float(c));
            }
            // A negative count would corrupt the running sums: it removes the strand like a count of 0.
            c = std::max(c, 0);
        }
        outputCounts[si] = c;
        passThrough[si] = chosen ? 0 : 1;
        firstOutputs[si] = int(outputStrands);
        outputStrands += c;
        outputVertices += (long long)c * pointCounts[si];
        anyMultiplied = anyMultiplied || c > 1;
    }

    // 6. Target sizes.
    if (!source.UsesStrandTopology())
    {
        target.SetGlobalStrandPointCount(source.GetGlobalStrandPointCount());
    }
    target.SetUsesStrandIds(source.HasStrandIds());
    target.SetHasStrandGroups(source.HasStrandGroups() || anyMultiplied);
    int channelCounts[2] = {0, 0};
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        channelCounts[int(type)] = CopyChannelLayout(source, target, type);
    }
    const int n = int(outputStrands);
    target.SetStrandCount(n);
    target.SetVertexCount(int(outputVertices));

    // 7. Source arrays.
    const int sourceVertices = source.GetVertexCount();
    std::vector<StrandDataType> textureTypes(std::size_t(textureChannels), StrandDataType::PerStrand);
    std::vector<std::vector<Vector3>> sourceTextures(static_cast<std::size_t>(textureChannels));
    for (int channel = 0; channel < textureChannels; ++channel)
    {
        textureTypes[std::size_t(channel)] = source.GetTextureCoordinateChannelDataType(channel);
        const int count = textureTypes[std::size_t(channel)] == StrandDataType::PerStrand ? s : sourceVertices;
        sourceTextures[std::size_t(channel)].assign(std::size_t(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
        if (count > 0)
        {
            source.GetTextureCoordinates(channel, 0, count, sourceTextures[std::size_t(channel)].data(),
                                         textureTypes[std::size_t(channel)]);
        }
    }
    const bool hasSurface = source.HasSurfaceDependency();
    const bool hasGuides = source.HasGuideDependency();
    const bool hasTransforms = source.HasStrandToObjectTransforms();
    const bool hasIds = source.HasStrandIds();
    const bool hasGroups = source.HasStrandGroups();
    const bool hasAngles = source.IsUsingPerStrandRotationAngles();
    std::vector<MeshSurfacePosition> surfaces(hasSurface ? size : 0);
    std::vector<GuideDependency> guides(hasGuides ? size : 0);
    std::vector<StrandTransform> transforms(hasTransforms ? size : 0);
    std::vector<int> groups(size, 0);
    std::vector<float> angles(hasAngles ? size : 0, 0.0f);
    if (s > 0)
    {
        if (hasSurface)
        {
            source.GetSurfaceDependencies(0, s, surfaces.data());
        }
        if (hasGuides)
        {
            source.GetGuideDependencies(0, s, guides.data());
        }
        if (hasTransforms)
        {
            source.GetStrandToObjectTransforms(0, s, transforms.data());
        }
        if (hasGroups)
        {
            source.GetStrandGroups(0, s, groups.data());
        }
        if (hasAngles)
        {
            source.GetPerStrandRotationAngles(0, s, angles.data());
        }
    }

    // 8. Per-output arrays.
    const std::size_t outputSize = std::size_t(std::max(n, 0));
    std::vector<StrandTopology> outTopologies;
    outTopologies.reserve(outputSize);
    std::vector<MeshSurfacePosition> outSurfaces;
    std::vector<GuideDependency> outGuides;
    std::vector<StrandTransform> outTransforms;
    std::vector<unsigned> outIds;
    std::vector<int> outGroups;
    std::vector<float> outAngles;
    std::vector<std::vector<Vector3>> outTextures(static_cast<std::size_t>(textureChannels));
    int vertexOffset = 0;
    for (int i = 0; i < s; ++i)
    {
        const std::size_t si = std::size_t(i);
        const int count = pointCounts[si];
        for (int k = 0; k < outputCounts[si]; ++k)
        {
            outTopologies.push_back(StrandTopology{vertexOffset, count});
            vertexOffset += count;
            if (hasSurface)
            {
                MeshSurfacePosition position = surfaces[si];
                // A strand hanging on another hangs on the first output of its parent, copies included.
                if (position.IsOnStrand())
                {
                    const int parent = position.faceIndex;
                    position.faceIndex = parent >= 0 && parent < s ? firstOutputs[std::size_t(parent)] : -1;
                }
                outSurfaces.push_back(position);
            }
            if (hasGuides)
            {
                outGuides.push_back(guides[si]);
            }
            if (hasTransforms)
            {
                outTransforms.push_back(transforms[si]);
            }
            if (hasIds)
            {
                outIds.push_back(unsigned(HashIntPair(int(keys[si]), k)));
            }
            outGroups.push_back(k == 0 ? groups[si] : resultStrandGroup);
            if (hasAngles)
            {
                outAngles.push_back(angles[si]);
            }
            for (int channel = 0; channel < textureChannels; ++channel)
            {
                const std::vector<Vector3>& values = sourceTextures[std::size_t(channel)];
                std::vector<Vector3>& out = outTextures[std::size_t(channel)];
                if (textureTypes[std::size_t(channel)] == StrandDataType::PerStrand)
                {
                    out.push_back(values[si]);
                }
                else
                {
                    out.insert(out.end(), values.begin() + firstVertices[si],
                               values.begin() + firstVertices[si] + count);
                }
            }
        }
    }

    // 9. Writing the arrays.
    if (n > 0)
    {
        if (target.UsesStrandTopology())
        {
            target.SetStrandTopologies(0, n, outTopologies.data());
        }
        if (target.HasSurfaceDependency())
        {
            target.SetSurfaceDependencies(0, n, outSurfaces.data());
        }
        if (target.HasGuideDependency())
        {
            target.SetGuideDependencies(0, n, outGuides.data());
        }
        if (target.HasStrandToObjectTransforms())
        {
            target.SetStrandToObjectTransforms(0, n, outTransforms.data());
        }
        if (target.HasStrandIds())
        {
            target.SetStrandIds(0, n, outIds.data());
        }
        if (target.HasStrandGroups())
        {
            target.SetStrandGroups(0, n, outGroups.data());
        }
        if (hasAngles)
        {
            target.SetPerStrandRotationAngles(0, n, outAngles.data());
        }
    }
    if (textureChannels > 0)
    {
        target.SetTextureCoordinateChannelCount(textureChannels);
        for (int channel = 0; channel < textureChannels; ++channel)
        {
            const std::vector<Vector3>& values = outTextures[std::size_t(channel)];
            target.SetTextureCoordinates(channel, 0, int(values.size()), values.data(),
                                         textureTypes[std::size_t(channel)]);
        }
    }
    // Channel values: every output takes its source strand's values.
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        const bool perStrand = type == StrandDataType::PerStrand;
        const int sourceCount = perStrand ? s : sourceVertices;
        std::vector<float> values(std::size_t(std::max(sourceCount, 0)), 0.0f);
        std::vector<float> out;
        for (int channel = 0; channel < channelCounts[int(type)]; ++channel)
        {
            if (sourceCount > 0)
            {
                source.GetStrandChannelData(type, channel, 0, sourceCount, values.data());
            }
            out.clear();
            for (int i = 0; i < s; ++i)
            {
                const std::size_t si = std::size_t(i);
                for (int k = 0; k < outputCounts[si]; ++k)
                {
                    if (perStrand)
                    {
                        out.push_back(values[si]);
                    }
                    else
                    {
                        out.insert(out.end(), values.begin() + firstVertices[si],
                                   values.begin() + firstVertices[si] + pointCounts[si]);
                    }
                }
            }
            if (!out.empty())
            {
                target.SetStrandChannelData(type, channel, 0, int(out.size()), out.data());
            }
        }
    }

    // 10. Points.
    const ChannelReader spreadReader(source, mesh, spreadChannel);
    const ChannelReader fluffReader(source, mesh, fluffChannel);
    const ChannelReader shiftReader(source, mesh, shiftChannel);
    RandomEngine streamB(RandomSeed(3, OperatorId, 1, std::uint32_t(randomSeed)));
    const bool copyWidths = source.HasWidths() && target.HasWidths();
    std::vector<Vector3> points;
    std::vector<Vector3> reference;
    std::vector<Vector3> placed;
    std::vector<float> widths;
    PolylineFrames frames;
    bool rootsMoved = false;
    int o = 0;
    const float pi = 3.1415927f;
    for (int i = 0; i < s; ++i)
    {
        const std::size_t si = std::size_t(i);
        const int count = pointCounts[si];
        streamB.Seek(keys[si]);
        points.resize(std::size_t(std::max(count, 0)));
        if (count > 0)
        {
            source.GetStrandPoints(i, 0, count, points.data(), CoordinateSpace_Strand);
        }
        if (preserveStrandLengths)
        {
            reference = points;
        }
        frames.Set(MakeSpan(points));
        if (copyWidths && count > 0)
        {
            widths.resize(std::size_t(count));
            source.GetWidths(firstVertices[si], count, widths.data());
        }
        const float spreadFactor = MapFactor(spreadMultiplier, hasRoots, roots[si]);
        const float fluffFactor = MapFactor(fluffMultiplier, hasRoots, roots[si]);
        const float shiftFactor = MapFactor(shiftMultiplier, hasRoots, roots[si]);
        for (int k = 0; k < outputCounts[si]; ++k)
        {
            const float r1 = streamB.NextSignedFloat() * 0.5f;
            const float r2 = streamB.NextSignedFloat() * 0.5f;
            const bool turnBack = streamB.NextBool();
            placed = points;
            const bool generated = !passThrough[si] && !(preserveOriginalStrand && k == 0) && count > 1;
            if (generated)
            {
                float step = twist * pi / float(count - 1);
                if (turnBack)
                {
                    step = -step;
                }
                for (int j = 0; j < count; ++j)
                {
                    const float t = float(j) / float(count - 1);
                    const StrandTransform frame = frames.GetTransformAt(t);
                    Vector3 x = frame.column(0);
                    Vector3 y = frame.column(1);
                    if (j > 0)
                    {
                        const float theta = step * float(j) * CurveValue(twistCurve, t);
                        const float c = std::cos(theta);
                        const float sn = std::sin(theta);
                        const Vector3 turnedX = x * c + y * sn;
                        y = x * -sn + y * c;
                        x = turnedX;
                    }
                    float spread =
                        ((1.0f - t) * spreadRoot + t * spreadTip) * spreadFactor * CurveValue(spreadCurve, t);
                    float fluff = ((1.0f - t) * fluffRoot + t * fluffTip) * fluffFactor * CurveValue(fluffCurve, t);
                    float shift = ((1.0f - t) * shiftRoot + t * shiftTip) * shiftFactor * CurveValue(shiftCurve, t);
                    if (spreadReader.active)
                    {
                        spread *= spreadReader.Get(i, j);
                    }
                    if (fluffReader.active)
                    {
                        fluff *= fluffReader.Get(i, j);
                    }
                    if (shiftReader.active)
                    {
                        shift *= shiftReader.Get(i, j);
                    }
                    const float u = spread * r1 + shift;
                    const float v = fluff * r2;
                    placed[std::size_t(j)] = frame.column(3) + x * u + y * v;
                    if (j == 0 && (u != 0.0f || v != 0.0f))
                    {
                        rootsMoved = true;
                    }
                }
                if (preserveStrandLengths)
                {
                    CurveManipulator::ApplyToCurve(MakeSpan(reference), placed, false);
                }
            }
            if (count > 0)
            {
                target.SetStrandPoints(o, 0, count, placed.data(), CoordinateSpace_Strand);
            }
            if (copyWidths && count > 0)
            {
                int first = -1;
                if (target.GetStrandFirstVertexIndices(o, 1, &first) && first >= 0)
                {
                    target.SetWidths(first, count, widths.data());
                }
            }
            ++o;
        }
    }

    // 11. Reset the maps.
    for (StrandMapMultiplier* map : maps)
    {
        map->sampler.Reset();
    }

    // 12. Re-grounding.
    if (groundGenStrands && rootsMoved && targetBase != nullptr)
    {
        InternalHairGrounder::Parameters parameters;
        parameters.firstStrandIndex = 0;
        parameters.moveRootsToSurface = true;
        if (preserveOriginalStrand)
        {
            parameters.applyToRoot.assign(outputSize, true);
            for (int i = 0; i < s; ++i)
            {
                if (outputCounts[std::size_t(i)] > 0)
                {
                    parameters.applyToRoot[std::size_t(firstOutputs[std::size_t(i)])] = false;
                }
            }
        }
        InternalHairGrounder::UpdateSurfaceDependencies(*targetBase, mesh, parameters);
    }
    target.InvalidateCaches();
}

} // namespace Hirsuvel
} // namespace Zantiv
