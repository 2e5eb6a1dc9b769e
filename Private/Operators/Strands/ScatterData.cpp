#include "Private/Operators/Strands/ScatterData.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using StrandDataType = IHair::StrandDataType;

bool IsPerStrandType(StrandDataType type)
{
    return type == StrandDataType::PerStrand;
}

} // namespace

bool IsSurfacePositionSet(const MeshSurfacePosition& position)
{
    for (int k = 0; k < 3; ++k)
    {
        const float c = position.barycentricCoordinate[k];
        if (std::isnan(c) || c == std::numeric_limits<float>::infinity())
        {
            return false;
        }
    }
    return true;
}

bool IsPropagatedSurfacePosition(const MeshSurfacePosition& position)
{
    return IsSurfacePositionSet(position) && position.barycentricCoordinate[2] < -0.5f;
}

unsigned GetStrandIdOrIndex(const IHair& hair, int strand)
{
    unsigned id = unsigned(strand);
    if (hair.HasStrandIds() && hair.GetStrandIds(strand, 1, &id))
    {
        return id;
    }
    return unsigned(strand);
}

MeshSurfacePosition ReadSurfacePosition(const IHair& hair, int strand)
{
    MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
    if (!hair.GetSurfaceDependencies(strand, 1, &position))
    {
        position = MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)};
    }
    return position;
}

float ReadRotationAngle(const IHair& hair, int strand)
{
    float angle = 0.0f;
    if (!hair.GetPerStrandRotationAngles(strand, 1, &angle))
    {
        angle = 0.0f;
    }
    return angle;
}

ScatterData::ScatterData(const IHair& input, const std::vector<const IHair*>& references, const Settings& settings)
    : input_(&input)
    , references_(references)
    , settings_(settings)
    , plans_(8)
{
}

void ScatterData::Prepare(int inputStrandCount)
{
    const std::size_t strands = std::size_t(std::max(outputStrandCount_, 0));
    const std::size_t vertices = std::size_t(std::max(outputVertexCount_, 0));
    vertices_.assign(vertices, Vector3(0.0f, 0.0f, 0.0f));
    topologies_.assign(strands, StrandTopology{0, 0});
    surfaceDependencies_.assign(strands, MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
    strandIds_.assign(strands, 0u);
    widths_.assign(widthsUsed_ ? vertices : 0, 1.0f);
    rotationAngles_.assign(rotationAnglesUsed_ ? strands : 0, 0.0f);
    strandGroups_.assign(strandGroupsUsed_ ? strands : 0, 0);
    inputToOutput_.assign(std::size_t(std::max(inputStrandCount, 0)), -1);
    islandNumbers_.assign(settings_.atlas ? strands : 0, 0);
    atlasScales_.assign(settings_.atlas && settings_.textureAtlasScalingMethod != 0 ? strands : 0,
                        Geometry::Vector2(1.0f, 1.0f));
    outputVertexOffset_ = 0;
    outputStrandIndex_ = 0;
}

bool ScatterData::NoteReference(const IHair* reference)
{
    if (reference == nullptr)
    {
        ZANTIV_CHECK(reference != nullptr);
        ZANTIV_LOG_WARNING("Internal error: null reference object");
        return false;
    }
    widthsUsed_ = widthsUsed_ || reference->HasWidths();
    rotationAnglesUsed_ = rotationAnglesUsed_ || reference->IsUsingPerStrandRotationAngles();
    strandGroupsUsed_ = strandGroupsUsed_ || reference->HasStrandGroups();
    return true;
}

void ScatterData::CountAndPrepare(const std::vector<int>& table, const std::vector<int>& inputPointCounts,
                                  const std::vector<int>& unitStrandCounts, const std::vector<int>& unitVertexCounts)
{
    long long strands = 0;
    long long vertices = 0;
    for (std::size_t k = 0; k < table.size(); ++k)
    {
        const int e = table[k];
        if (e < 0)
        {
            strands += 1;
            vertices += inputPointCounts[k];
        }
        else
        {
            strands += unitStrandCounts[std::size_t(e)];
            vertices += unitVertexCounts[std::size_t(e)];
        }
    }
    outputStrandCount_ = int(strands);
    outputVertexCount_ = int(vertices);
    Prepare(int(table.size()));
}

void ScatterData::CopyStrandGroup(const IHair& input, int inputStrand, const IHair& reference, int referenceStrand)
{
    if (strandGroupsUsed_)
    {
        int& group = strandGroups_[std::size_t(outputStrandIndex_)];
        const bool result = settings_.useInputStrandGroups ? input.GetStrandGroups(inputStrand, 1, &group)
                                                           : reference.GetStrandGroups(referenceStrand, 1, &group);
        ZANTIV_REQUIRE(result, std::logic_error);
    }
}

int ScatterData::SourceKey(const IHair& source) const
{
    if (&source == input_)
    {
        return -1;
    }
    for (std::size_t k = 0; k < references_.size(); ++k)
    {
        if (references_[k] == &source)
        {
            return int(k);
        }
    }
    return int(references_.size());
}

const IHair* ScatterData::SourceOf(int key) const
{
    if (key < 0)
    {
        return input_;
    }
    return std::size_t(key) < references_.size() ? references_[std::size_t(key)] : nullptr;
}

void ScatterData::RecordCopy(const IHair& source, int sourceFirst, int destinationFirst, int count, int plan)
{
    if (plan < 1 || plan > 8 || count <= 0)
    {
        return;
    }
    std::vector<Run>& runs = plans_[std::size_t(plan - 1)][SourceKey(source)];
    if (!runs.empty())
    {
        Run& last = runs.back();
        if (last.sourceFirst + last.count == sourceFirst && last.destinationFirst + last.count == destinationFirst)
        {
            last.count += count;
            return;
        }
    }
    runs.push_back(Run{sourceFirst, destinationFirst, count});
}

bool ScatterData::CopyInputStrand(const IHair& input, const StrandPoints& inputPoints, int strand, int inputStrandCount)
{
    const StrandOffsets& offsets = inputPoints.GetOffsets();
    bool result = offsets.IsReadable(strand);
    ZANTIV_REQUIRE(result, std::logic_error);
    const int first = offsets.GetFirstVertex(strand);
    const int count = offsets.GetPointCount(strand);
    const StrandSlice<const Vector3> points = inputPoints[strand];
    result = outputVertexOffset_ + count <= int(vertices_.size()) && points.size() == count;
    ZANTIV_REQUIRE(result, std::logic_error);
    std::copy(points.begin(), points.end(), vertices_.begin() + outputVertexOffset_);

    MeshSurfacePosition position = ReadSurfacePosition(input, strand);
    if (IsPropagatedSurfacePosition(position))
    {
        const int parent = position.faceIndex;
        if (parent < 0 || parent >= inputStrandCount || inputToOutput_[std::size_t(parent)] == -1)
        {
            ZANTIV_LOG_ERROR("Internal error: Cannot find old parent strand for skipped strand");
            return false;
        }
        position.faceIndex = inputToOutput_[std::size_t(parent)];
    }
    const std::size_t out = std::size_t(outputStrandIndex_);
    topologies_[out] = StrandTopology{outputVertexOffset_, count};
    surfaceDependencies_[out] = position;
    strandIds_[out] = unsigned(HashIntTriple(int(GetStrandIdOrIndex(input, strand)), 0, 0));
    if (rotationAnglesUsed_)
    {
        rotationAngles_[out] = ReadRotationAngle(input, strand);
    }
    if (widthsUsed_ && count > 0)
    {
        result = input.GetWidths(first, count, widths_.data() + outputVertexOffset_);
        ZANTIV_REQUIRE(result, std::logic_error);
    }
    if (strandGroupsUsed_)
    {
        result = input.GetStrandGroups(strand, 1, &strandGroups_[out]);
        ZANTIV_REQUIRE(result, std::logic_error);
    }
    if (settings_.ignoredStrandsChannels)
    {
        RecordCopy(input, strand, outputStrandIndex_, 1, Plan_PerStrandChannels);
        RecordCopy(input, first, outputVertexOffset_, count, Plan_PerVertexChannels);
    }
    if (settings_.ignoredStrandsTextureCoordinates)
    {
        RecordCopy(input, strand, outputStrandIndex_, 1, Plan_PerStrandTextureCoordinates);
        RecordCopy(input, first, outputVertexOffset_, count, Plan_PerVertexTextureCoordinates);
    }
    inputToOutput_[std::size_t(strand)] = outputStrandIndex_;
    outputVertexOffset_ += count;
    ++outputStrandIndex_;
    return true;
}

void ScatterData::AddScatteredStrand(const IHair& input, const IHair& reference, int inputStrand, int referenceStrand,
                                     int referenceFirstVertex, int pointCount,
                                     const MeshSurfacePosition& surfacePosition)
{
    const std::size_t out = std::size_t(outputStrandIndex_);
    topologies_[out] = StrandTopology{outputVertexOffset_, pointCount};
    surfaceDependencies_[out] = surfacePosition;
    strandIds_[out] = unsigned(
        HashIntPair(int(GetStrandIdOrIndex(input, inputStrand)), int(GetStrandIdOrIndex(reference, referenceStrand))));
    const int perStrandChannels = settings_.perStrandChannels;
    if (perStrandChannels == 1 || perStrandChannels == 3)
    {
        RecordCopy(input, inputStrand, outputStrandIndex_, 1, Plan_PerStrandChannels);
    }
    if (perStrandChannels == 2 || perStrandChannels == 3)
    {
        RecordCopy(reference, referenceStrand, outputStrandIndex_, 1, Plan_PerStrandChannels);
    }
    const int perStrandTexture = settings_.perStrandTextureCoordinates;
    if (perStrandTexture == 1 || perStrandTexture == 3)
    {
        RecordCopy(input, inputStrand, outputStrandIndex_, 1, Plan_PerStrandTextureCoordinates);
    }
    if (perStrandTexture == 2 || perStrandTexture == 3)
    {
        RecordCopy(reference, referenceStrand, outputStrandIndex_, 1,
                   settings_.separatePerStrandTextureCoordinates ? Plan_SeparatePerStrandTextureCoordinates
                                                                 : Plan_PerStrandTextureCoordinates);
    }
    if (settings_.perVertexChannels)
    {
        RecordCopy(reference, referenceFirstVertex, outputVertexOffset_, pointCount, Plan_PerVertexChannels);
    }
    if (settings_.perVertexTextureCoordinates)
    {
        RecordCopy(reference, referenceFirstVertex, outputVertexOffset_, pointCount,
                   settings_.separatePerVertexTextureCoordinates ? Plan_SeparatePerVertexTextureCoordinates
                                                                 : Plan_PerVertexTextureCoordinates);
    }
    const int generation = settings_.textureCoordinateGenerationMethod;
    if (generation == 1 || generation == 3)
    {
        RecordCopy(reference, referenceStrand, outputStrandIndex_, 1, Plan_GeneratedPerStrandTextureCoordinates);
        RecordCopy(reference, referenceFirstVertex, outputVertexOffset_, pointCount,
                   Plan_GeneratedPerVertexTextureCoordinates);
    }
    else if (generation == 2)
    {
        RecordCopy(input, inputStrand, outputStrandIndex_, 1, Plan_GeneratedPerStrandTextureCoordinates);
    }
    outputVertexOffset_ += pointCount;
    ++outputStrandIndex_;
}

void ScatterData::CopyOutput(IHair& output, int space, bool strandTransforms, const IPolygonMeshSA* mesh)
{
    ZANTIV_REQUIRE(outputStrandIndex_ == outputStrandCount_, std::logic_error);
    ZANTIV_REQUIRE(outputVertexOffset_ == outputVertexCount_, std::logic_error);
    const int strands = outputStrandCount_;
    const int vertices = outputVertexCount_;

    output.SetUsesStrandTopology(true);
    output.SetUsesStrandIds(true);
    output.SetHasGuideDependency(false);
    output.SetCoordinateSpace(space);
    if (HairBaseSA* base = dynamic_cast<HairBaseSA*>(&output))
    {
        // The points are given in this space: no conversion of the hair's old points.
        base->SetCoordinateSpaceValue(space);
    }
    output.SetHasStrandToObjectTransforms(strandTransforms);
    output.SetStrandCount(strands);
    output.SetVertexCount(vertices);
    bool result = true;
    if (vertices > 0)
    {
        output.SetVertices(0, vertices, vertices_.data(), space);
    }
    if (strands > 0)
    {
        output.SetStrandTopologies(0, strands, topologies_.data());
        output.SetSurfaceDependencies(0, strands, surfaceDependencies_.data());
        output.SetStrandIds(0, strands, strandIds_.data());
    }
    output.SetHasWidths(widthsUsed_);
    if (widthsUsed_ && vertices > 0)
    {
        result = output.SetWidths(0, vertices, widths_.data());
        ZANTIV_REQUIRE(result, std::logic_error);
    }
    output.SetHasStrandGroups(strandGroupsUsed_);
    if (strandGroupsUsed_ && strands > 0)
    {
        result = output.SetStrandGroups(0, strands, strandGroups_.data());
        ZANTIV_REQUIRE(result, std::logic_error);
    }
    output.SetUsingPerStrandRotationAngles(rotationAnglesUsed_);
    if (rotationAnglesUsed_ && strands > 0)
    {
        result = output.SetPerStrandRotationAngles(0, strands, rotationAngles_.data());
        ZANTIV_REQUIRE(result, std::logic_error);
    }

    CopySelectedChannelDataToOutput(output, StrandDataType::PerStrand, strands);
    CopySelectedChannelDataToOutput(output, StrandDataType::PerVertex, vertices);

    output.InvalidateCaches();
    // The transforms of the new strands are built from the distribution mesh and the surface positions. The hair
    // offers no way to mark them as never computed, so they are computed here when a mesh is at hand.
    if (strandTransforms && strands > 0)
    {
        if (HairBaseSA* base = dynamic_cast<HairBaseSA*>(&output))
        {
            base->UpdateStrandTransformationsFromDistributionMesh(mesh, 0, -1, mesh != nullptr, false);
        }
    }

    output.SetTextureCoordinateChannelCount(0);
    switch (settings_.textureCoordinateGenerationMethod)
    {
    case 1:
        CopySelectedTextureDataToOutput(Plan_GeneratedPerStrandTextureCoordinates, output, StrandDataType::PerStrand,
                                        strands);
        CopySelectedTextureDataToOutput(Plan_GeneratedPerVertexTextureCoordinates, output, StrandDataType::PerVertex,
                                        vertices);
        break;
    case 2:
        CopySelectedTextureDataToOutput(Plan_GeneratedPerStrandTextureCoordinates, output, StrandDataType::PerStrand,
                                        strands);
        break;
    case 3:
        CreateTextureAtlas(output, Plan_GeneratedPerVertexTextureCoordinates, StrandDataType::PerVertex);
        break;
    default:
        break;
    }
}

void ScatterData::CopySelectedChannelDataToOutput(IHair& output, StrandDataType type, int count) const
{
    const auto& plan = plans_[std::size_t(IsPerStrandType(type) ? Plan_PerStrandChannels : Plan_PerVertexChannels) - 1];
    std::vector<StrandChannelName> names;
    std::vector<std::vector<float>> values;
    for (const auto& entry : plan)
    {
        const IHair* source = SourceOf(entry.first);
        if (source == nullptr)
        {
            continue;
        }
        const int channelCount = source->GetStrandChannelCount(type);
        std::vector<StrandChannelName> sourceNames(std::size_t(channelCount), StrandChannelName::Empty());
        bool result = channelCount == 0 || source->GetStrandChannelNames(type, 0, channelCount, sourceNames.data());
        ZANTIV_REQUIRE(result, std::logic_error);
        for (int channel = 0; channel < channelCount; ++channel)
        {
            const std::u16string name = sourceNames[std::size_t(channel)].ToText();
            std::size_t target = 0;
            while (target < names.size() && names[target].ToText() != name)
            {
                ++target;
            }
            if (target == names.size())
            {
                names.push_back(sourceNames[std::size_t(channel)]);
                values.emplace_back(std::size_t(std::max(count, 0)), 0.0f);
            }
            for (const Run& run : entry.second)
            {
                result = run.destinationFirst + run.count <= int(values[target].size()) &&
                         source->GetStrandChannelData(type, channel, run.sourceFirst, run.count,
                                                      values[target].data() + run.destinationFirst);
                ZANTIV_REQUIRE(result, std::logic_error);
            }
        }
    }
    output.SetStrandChannelCount(type, int(names.size()));
    if (!names.empty())
    {
        bool result = output.SetStrandChannelNames(type, 0, int(names.size()), names.data());
        ZANTIV_REQUIRE(result, std::logic_error);
        for (std::size_t channel = 0; channel < names.size(); ++channel)
        {
            result = output.SetStrandChannelData(type, int(channel), 0, count, values[channel].data());
            ZANTIV_REQUIRE(result, std::logic_error);
        }
    }
}

std::vector<std::vector<Vector3>> ScatterData::GetSelectedTextureCoordinatesByChannel(int plan, StrandDataType type,
                                                                                      int count) const
{
    std::vector<std::vector<Vector3>> channels;
    if (plan < 1 || plan > 8)
    {
        return channels;
    }
    for (const auto& entry : plans_[std::size_t(plan - 1)])
    {
        const IHair* source = SourceOf(entry.first);
        if (source == nullptr)
        {
            continue;
        }
        const int channelCount = source->GetTextureCoordinateChannelCount();
        int k = 0;
        for (int channel = 0; channel < channelCount; ++channel)
        {
            if (source->GetTextureCoordinateChannelDataType(channel) != type)
            {
                continue;
            }
            if (std::size_t(k) == channels.size())
            {
                channels.emplace_back(std::size_t(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
            }
            std::vector<Vector3>& target = channels[std::size_t(k)];
            for (const Run& run : entry.second)
            {
                const bool result = run.destinationFirst + run.count <= int(target.size()) &&
                                    source->GetTextureCoordinates(channel, run.sourceFirst, run.count,
                                                                  target.data() + run.destinationFirst, type);
                ZANTIV_REQUIRE(result, std::logic_error);
            }
            ++k;
        }
    }
    return channels;
}

void ScatterData::CopySelectedTextureDataToOutput(int plan, IHair& output, StrandDataType type, int count) const
{
    const std::vector<std::vector<Vector3>> channels = GetSelectedTextureCoordinatesByChannel(plan, type, count);
    const int base = output.GetTextureCoordinateChannelCount();
    output.SetTextureCoordinateChannelCount(base + int(channels.size()));
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        const bool result =
            output.SetTextureCoordinates(base + int(i), 0, int(channels[i].size()), channels[i].data(), type);
        ZANTIV_REQUIRE(result, std::logic_error);
    }
}

std::vector<std::pair<int, Vector3>>
ScatterData::LayOutIslandsInGrid(const std::map<int, std::vector<std::pair<int, Geometry::Vector2>>>& islands)
{
    std::vector<std::pair<int, Vector3>> layout;
    const int k = int(islands.size());
    if (k == 0)
    {
        return layout;
    }
    const int columns = int(std::floor(std::sqrt(double(k - 1)))) + 1;
    const int rows = (k - 1) / columns + 1;
    int q = 0;
    for (const auto& island : islands)
    {
        const float column = float(q % columns);
        const float row = float(q / columns);
        for (const auto& entry : island.second)
        {
            const float u = (entry.second[0] + (column * 1.02f + 0.01f)) * (0.98039216f / float(columns));
            const float v = (entry.second[1] + (row * 1.02f + 0.01f)) * (0.98039216f / float(rows));
            layout.emplace_back(entry.first, Vector3(u, v, 0.0f));
        }
        ++q;
    }
    return layout;
}

void ScatterData::CreateTextureAtlas(IHair& output, int plan, StrandDataType type) const
{
    const int count = IsPerStrandType(type) ? output.GetStrandCount() : output.GetVertexCount();
    const std::vector<std::vector<Vector3>> channels = GetSelectedTextureCoordinatesByChannel(plan, type, count);
    const bool scaled = settings_.textureAtlasScalingMethod != 0;
    for (std::size_t c = 0; c < channels.size(); ++c)
    {
        const std::vector<Vector3>& coordinates = channels[c];
        std::map<int, std::vector<std::pair<int, Geometry::Vector2>>> islands;
        for (int i = 0; i < outputStrandCount_; ++i)
        {
            const int island = std::size_t(i) < islandNumbers_.size() ? islandNumbers_[std::size_t(i)] : 0;
            if (IsPerStrandType(type))
            {
                islands[island].emplace_back(
                    i, Geometry::Vector2(coordinates[std::size_t(i)][0], coordinates[std::size_t(i)][1]));
                continue;
            }
            const Geometry::Vector2 scale = scaled && std::size_t(i) < atlasScales_.size()
                                                ? atlasScales_[std::size_t(i)]
                                                : Geometry::Vector2(1.0f, 1.0f);
            const StrandTopology& topology = topologies_[std::size_t(i)];
            for (int v = topology.firstVertexIndex; v < topology.firstVertexIndex + topology.pointCount; ++v)
            {
                islands[island].emplace_back(v, Geometry::Vector2(coordinates[std::size_t(v)][0] * scale[0],
                                                                  coordinates[std::size_t(v)][1] * scale[1]));
            }
        }
        std::vector<std::pair<int, Vector3>> layout;
        if (scaled)
        {
            TextureIslandGroups groups;
            for (const auto& island : islands)
            {
                TextureIsland& part = groups[island.first][0];
                for (const auto& entry : island.second)
                {
                    part.points.push_back(entry.second);
                    part.indices.push_back(entry.first);
                }
            }
            for (const AtlasCoordinate& coordinate : GenerateTextureAtlas(groups, true))
            {
                layout.emplace_back(coordinate.index, Vector3(coordinate.u, coordinate.v, coordinate.w));
            }
        }
        else
        {
            layout = LayOutIslandsInGrid(islands);
        }
        if (layout.empty())
        {
            ZANTIV_LOG_WARNING("Cannot generate texture atlas for channel {}", c);
            continue;
        }
        std::vector<Vector3> packed(std::size_t(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
        for (const auto& entry : layout)
        {
            if (entry.first >= 0 && entry.first < count)
            {
                packed[std::size_t(entry.first)] = entry.second;
            }
        }
        const int channel = output.GetTextureCoordinateChannelCount();
        output.SetTextureCoordinateChannelCount(channel + 1);
        const bool result = output.SetTextureCoordinates(channel, 0, count, packed.data(), type);
        ZANTIV_REQUIRE(result, std::logic_error);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
