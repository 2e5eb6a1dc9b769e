#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairQueryCommands.h"

#include "NativeTools/ParallelFor.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairQueryValues.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/QueryResult.h"
#include "Plugins/Hirsuvel/Private/SurfaceDependency.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MBoundingBox.h>
#include <maya/MDoubleArray.h>
#include <maya/MPoint.h>
#include <maya/MPxCommand.h>
#include <maya/MTransformationMatrix.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
using StrandDataType = ::Zantiv::Hirsuvel::IHair::StrandDataType;
using FlagNames = std::initializer_list<std::pair<const char*, const char*>>;

/// The object as a string, then integers, then the flags (short name first), each flag with the argument given.
MSyntax QuerySyntax(int integers, FlagNames flags = {}, MSyntax::MArgType flagArgument = MSyntax::kNoArg)
{
    MSyntax syntax;
    syntax.addArg(MSyntax::kString);
    for (int i = 0; i < integers; ++i)
    {
        syntax.addArg(MSyntax::kLong);
    }
    for (const auto& [shortName, longName] : flags)
    {
        syntax.addFlag(shortName, longName, flagArgument);
    }
    return syntax;
}

MSyntax ChannelSyntax(int integers)
{
    return QuerySyntax(integers, {{"-t", "-type"}}, MSyntax::kLong);
}

void AppendPoints(const std::vector<::Zantiv::Hirsuvel::Vector3>& points)
{
    MPxCommand::clearResult();
    if (points.empty())
    {
        return;
    }
    MDoubleArray numbers(static_cast<unsigned int>(points.size() * 3));
    unsigned int i = 0;
    for (const auto& point : points)
    {
        numbers[i++] = point[0];
        numbers[i++] = point[1];
        numbers[i++] = point[2];
    }
    MPxCommand::setResult(std::move(numbers));
}

/// The texture channel a body reads must exist, whatever kind "-t" checked the index against.
void CheckTextureChannel(const CommonArgs& args)
{
    CheckIndex(args.channelIndex, static_cast<int>(args.Older().GetMappingChannelCount()));
}
} // namespace

// ---- Syntaxes ----------------------------------------------------------------------------------------------------

#define HV_QUERY_SYNTAX(ClassName, ...)                                                                                \
    MSyntax ClassName::CreateSyntax()                                                                                  \
    {                                                                                                                  \
        return __VA_ARGS__;                                                                                            \
    }

HV_QUERY_SYNTAX(GetStrandCount, QuerySyntax(0))
HV_QUERY_SYNTAX(UsesStrandTopology, QuerySyntax(0))
HV_QUERY_SYNTAX(UsesPerStrandTransformations, QuerySyntax(0))
HV_QUERY_SYNTAX(IsUsingPerStrandRotationAngles, QuerySyntax(0))
HV_QUERY_SYNTAX(KeepsSurfaceDependency, QuerySyntax(0))
HV_QUERY_SYNTAX(KeepsGuideDependency, QuerySyntax(0))
HV_QUERY_SYNTAX(UsesTopologyOrientation, QuerySyntax(0))
HV_QUERY_SYNTAX(UsesGlobalPerStrandPointCount, QuerySyntax(0))
HV_QUERY_SYNTAX(GetGlobalStrandPointCount, QuerySyntax(0))
HV_QUERY_SYNTAX(UsesVertexLookupTable, QuerySyntax(0))
HV_QUERY_SYNTAX(GetMappingChannelCount, QuerySyntax(0))
HV_QUERY_SYNTAX(GetStrandIds, QuerySyntax(0))
HV_QUERY_SYNTAX(GetStrandGroups, QuerySyntax(0))
HV_QUERY_SYNTAX(GetStrandTopology, QuerySyntax(1))
HV_QUERY_SYNTAX(GetStrandTransform, QuerySyntax(1))
HV_QUERY_SYNTAX(GetPerStrandRotationAngle, QuerySyntax(1))
HV_QUERY_SYNTAX(GetSurfaceDependency, QuerySyntax(1))
HV_QUERY_SYNTAX(GetGuideDependency, QuerySyntax(1))
HV_QUERY_SYNTAX(GetStrandPointCount, QuerySyntax(1))
HV_QUERY_SYNTAX(GetFirstVertexIndex, QuerySyntax(1))
HV_QUERY_SYNTAX(GetStrandPoint, QuerySyntax(2))
HV_QUERY_SYNTAX(GetStrandPointInObjectCoordinates, QuerySyntax(2))
HV_QUERY_SYNTAX(GetRootChannels, QuerySyntax(0))
HV_QUERY_SYNTAX(GetVertexChannels, QuerySyntax(0))
HV_QUERY_SYNTAX(GetSelectedStrands, QuerySyntax(0))
HV_QUERY_SYNTAX(GetVisibleStrands, QuerySyntax(0))
HV_QUERY_SYNTAX(GetSelectedStrandCount, QuerySyntax(0))
HV_QUERY_SYNTAX(GetSelectedStrandIds, QuerySyntax(0))
HV_QUERY_SYNTAX(GetSelectedStrandIndices, QuerySyntax(0))
HV_QUERY_SYNTAX(GetRootValuesForChannel, QuerySyntax(1))
HV_QUERY_SYNTAX(GetVertexValuesForChannel, QuerySyntax(1))
HV_QUERY_SYNTAX(GetWidths, QuerySyntax(0))
HV_QUERY_SYNTAX(GetBoundingBox, QuerySyntax(0))
HV_QUERY_SYNTAX(GetStrandPoints, QuerySyntax(1))
HV_QUERY_SYNTAX(GetVertexCount, QuerySyntax(0, {{"-abs", "-absolute"}}))
HV_QUERY_SYNTAX(GetVertex, QuerySyntax(1, {{"-f", "-frame"}}, MSyntax::kDouble))
HV_QUERY_SYNTAX(GetVertices, QuerySyntax(0, {{"-os", "-objectSpace"}, {"-ws", "-worldSpace"}}))
HV_QUERY_SYNTAX(GetTextureCoordinate, ChannelSyntax(3))
HV_QUERY_SYNTAX(GetTextureCoordinates, ChannelSyntax(1))
HV_QUERY_SYNTAX(GetPointData, ChannelSyntax(3))

#undef HV_QUERY_SYNTAX

// ---- Counts and flags --------------------------------------------------------------------------------------------

void GetStrandCount::Execute(const Arguments& args)
{
    SetQueryResult(args.Current().GetStrandCount());
}

void UsesStrandTopology::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().UsesStrandTopology());
}

void UsesPerStrandTransformations::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().UsesPerStrandTransformations());
}

void IsUsingPerStrandRotationAngles::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().IsUsingPerStrandRotationAngles());
}

void KeepsSurfaceDependency::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().KeepsSurfaceDependency());
}

void KeepsGuideDependency::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().KeepsGuideDependency());
}

void UsesTopologyOrientation::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().UsesTopologyOrientation());
}

void UsesGlobalPerStrandPointCount::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().UsesGlobalPerStrandPointCount());
}

void GetGlobalStrandPointCount::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetGlobalStrandPointCount());
}

void UsesVertexLookupTable::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().UsesVertexLookupTable());
}

void GetMappingChannelCount::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetMappingChannelCount());
}

void GetSelectedStrandCount::Execute(const Arguments& args)
{
    SetQueryResult(args.Current().GetSelectedStrandCount());
}

// ---- Per-strand arrays -------------------------------------------------------------------------------------------

void GetStrandIds::Execute(const Arguments& args)
{
    SetQueryResult(GetStrandIdsVector(args.Current()));
}

void GetStrandGroups::Execute(const Arguments& args)
{
    SetQueryResult(GetStrandGroupsVector(args.Current()));
}

void GetRootChannels::Execute(const Arguments& args)
{
    SetQueryResult(GetChannelNames(args.Current(), false));
}

void GetVertexChannels::Execute(const Arguments& args)
{
    SetQueryResult(GetChannelNames(args.Current(), true));
}

void GetSelectedStrands::Execute(const Arguments& args)
{
    SetQueryResult(GetStrandSelection(args.Current()));
}

void GetVisibleStrands::Execute(const Arguments& args)
{
    SetQueryResult(GetStrandVisibility(args.Current()));
}

void GetSelectedStrandIds::Execute(const Arguments& args)
{
    SetQueryResult(Commands::GetSelectedStrandIds(args.Current()));
}

void GetSelectedStrandIndices::Execute(const Arguments& args)
{
    SetQueryResult(Commands::GetSelectedStrandIndices(args.Current()));
}

void GetRootValuesForChannel::Execute(const Arguments& args)
{
    SetQueryResult(GetChannelValues(args.Current(), false, args.strandIndex));
}

void GetVertexValuesForChannel::Execute(const Arguments& args)
{
    SetQueryResult(GetChannelValues(args.Current(), true, args.strandIndex));
}

void GetWidths::Execute(const Arguments& args)
{
    SetQueryResult(GetWidthsVector(args.Current()));
}

// ---- One strand --------------------------------------------------------------------------------------------------

void GetStrandTopology::Execute(const Arguments& args)
{
    const auto& topology = args.Older().GetStrandTopology(args.strandIndex);
    MPxCommand::clearResult();
    MPxCommand::appendToResult(topology.firstVertexIndex);
    MPxCommand::appendToResult(topology.pointCount);
}

void GetStrandTransform::Execute(const Arguments& args)
{
    SetResultFromMatrix(MTransformationMatrix(args.Older().GetStrandTransform(args.strandIndex)));
}

void GetPerStrandRotationAngle::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetPerStrandRotationAngle(args.strandIndex));
}

void GetSurfaceDependency::Execute(const Arguments& args)
{
    const auto* dependency = args.Older().GetSurfaceDependency__deprecated(args.strandIndex);
    if (dependency == nullptr)
    {
        throw std::logic_error("The hair keeps no surface dependency");
    }
    const MPoint& position = dependency->barycentricCoordinate;
    SetResultFromNumbers({double(dependency->reserved), double(static_cast<std::uint32_t>(dependency->faceIndex)),
                          position.x, position.y, position.z});
}

void GetGuideDependency::Execute(const Arguments& args)
{
    const auto* dependency = args.Older().GetGuideDependency__deprecated(args.strandIndex);
    if (dependency == nullptr)
    {
        throw std::logic_error("The hair keeps no guide dependency");
    }
    std::vector<double> numbers;
    for (const int guide : dependency->guideIndices)
    {
        numbers.push_back(double(static_cast<std::uint32_t>(guide)));
    }
    for (const float weight : dependency->weights)
    {
        numbers.push_back(weight);
    }
    SetResultFromNumbers(numbers);
}

void GetStrandPointCount::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetStrandPointCount(args.strandIndex));
}

void GetFirstVertexIndex::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetFirstVertexIndex(args.strandIndex));
}

void GetStrandPoint::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetStrandPoint(args.strandIndex, args.pointIndex));
}

void GetStrandPointInObjectCoordinates::Execute(const Arguments& args)
{
    SetQueryResult(args.Older().GetStrandPointInObjectCoordinates(args.strandIndex, args.pointIndex));
}

void GetStrandPoints::Execute(const Arguments& args)
{
    int count = 0;
    if (!args.Current().GetStrandPointCounts(args.strandIndex, 1, &count))
    {
        throw std::logic_error("The strand's point count cannot be read");
    }
    if (count <= 0)
    {
        return;
    }
    std::vector<::Zantiv::Hirsuvel::Vector3> points(static_cast<std::size_t>(count));
    if (!args.Current().GetStrandPoints(args.strandIndex, 0, count, points.data(), 0))
    {
        throw std::logic_error("The strand's points cannot be read");
    }
    AppendPoints(points);
}

// ---- The whole hair ----------------------------------------------------------------------------------------------

void GetBoundingBox::Execute(const Arguments& args)
{
    const MBoundingBox box = args.Older().GetBoundingBox();
    const MPoint low = box.min();
    const MPoint high = box.max();
    SetResultFromNumbers({low.x, low.y, low.z, high.x, high.y, high.z});
}

void GetVertexCount::Execute(const Arguments& args)
{
    SetQueryResult(static_cast<unsigned>(args.Older().GetVertexCount()));
}

void GetVertex::Execute(const Arguments& args)
{
    SetQueryResult(args.useFrame ? args.Older().GetVertex(args.vertexIndex)
                                 : args.Older().GetVertex__deprecated(args.vertexIndex));
}

namespace
{
static_assert(sizeof(::Zantiv::Hirsuvel::Vector3) == 3 * sizeof(float),
              "the vertex array is read as consecutive floats");

/// The hair's own vertex array when it holds the space asked for (or has no strand transforms, so that strand and
/// object space are one); null when the vertices must be converted on the way.
const ::Zantiv::Hirsuvel::Vector3* StoredVerticesInSpace(const Hair& hair, int space)
{
    if (space != hair.GetCoordinateSpace() && hair.HasStrandToObjectTransforms())
    {
        return nullptr;
    }
    return hair.GetStoredVertices();
}

/// x, y and z of each of the vertices, written from out on: the hair's floats widened, in parallel blocks (the
/// copy only reads memory).
void WidenStoredVertices(const ::Zantiv::Hirsuvel::Vector3* vertices, int count, double* out)
{
    constexpr int BlockSize = 16384;
    const float* values = vertices->data();
    const bool widened = ParallelFor(0, (count + BlockSize - 1) / BlockSize,
                                     [&](int firstBlock, int lastBlock)
                                     {
                                         const std::size_t first = std::size_t(firstBlock) * BlockSize * 3;
                                         const std::size_t last =
                                             std::min(std::size_t(lastBlock) * BlockSize, std::size_t(count)) * 3;
                                         std::copy(values + first, values + last, out + first);
                                     });
    if (!widened)
    {
        throw std::logic_error("The vertices cannot be copied");
    }
}

/// x, y and z of each of the vertices read block by block through the hair in the space (object space for world
/// space), world points through the hair's world matrix, written from out on, in parallel blocks. Throws when the
/// hair refuses a block.
void ReadVerticesByBlocks(const CommonArgs& args, int readSpace, bool world, double* out)
{
    const ::Zantiv::Hirsuvel::IHair& hair = args.Current();
    const int count = hair.GetVertexCount();
    // A first read on this thread brings the hair's transforms and look-up tables up to date; the blocks then
    // only read them.
    ::Zantiv::Hirsuvel::Vector3 probe;
    if (!hair.GetVertices(0, 1, &probe, readSpace))
    {
        throw std::logic_error("The vertices cannot be read");
    }
    constexpr int BlockSize = 4096;
    std::atomic<bool> refused{false};
    const auto readBlock = [&](int first, std::vector<::Zantiv::Hirsuvel::Vector3>& block)
    {
        const int size = std::min(BlockSize, count - first);
        if (!hair.GetVertices(first, size, block.data(), readSpace))
        {
            refused.store(true, std::memory_order_relaxed);
            return;
        }
        double* blockOut = out + std::size_t(first) * 3;
        for (int i = 0; i < size; ++i, blockOut += 3)
        {
            const auto& point = block[std::size_t(i)];
            if (!world)
            {
                std::copy_n(point.data(), 3, blockOut);
                continue;
            }
            // World points keep the precision of the hair's floats.
            const MPoint value = MPoint(point[0], point[1], point[2]) * args.worldMatrix;
            blockOut[0] = float(value.x);
            blockOut[1] = float(value.y);
            blockOut[2] = float(value.z);
        }
    };
    const bool ran = ParallelFor(0, (count + BlockSize - 1) / BlockSize,
                                 [&](int firstBlock, int lastBlock)
                                 {
                                     std::vector<::Zantiv::Hirsuvel::Vector3> block(BlockSize);
                                     for (int b = firstBlock; b < lastBlock; ++b)
                                     {
                                         readBlock(b * BlockSize, block);
                                     }
                                 });
    if (!ran || refused.load())
    {
        throw std::logic_error("The vertices cannot be read");
    }
}
} // namespace

void GetVertices::Execute(const Arguments& args)
{
    MPxCommand::clearResult();
    const int count = args.Current().GetVertexCount();
    if (count <= 0)
    {
        return;
    }
    const bool world = args.space == 2;
    const int readSpace =
        args.space == 0 ? ::Zantiv::Hirsuvel::CoordinateSpace_Strand : ::Zantiv::Hirsuvel::CoordinateSpace_Object;
    // The numbers go straight into the result's storage, each written once: setLength leaves them unset.
    MDoubleArray numbers;
    numbers.setLength(static_cast<unsigned int>(count) * 3u);
    if (const auto* stored = world ? nullptr : StoredVerticesInSpace(*args.hair, readSpace))
    {
        WidenStoredVertices(stored, count, &numbers[0]);
    }
    else
    {
        ReadVerticesByBlocks(args, readSpace, world, &numbers[0]);
    }
    MPxCommand::setResult(std::move(numbers));
}

void GetTextureCoordinate::Execute(const Arguments& args)
{
    CheckTextureChannel(args);
    SetQueryResult(args.Older().GetTextureCoordinate(args.strandIndex, args.pointIndex, args.channelIndex));
}

void GetTextureCoordinates::Execute(const Arguments& args)
{
    CheckTextureChannel(args);
    const int count = args.Current().GetStrandCount();
    if (count <= 0)
    {
        return;
    }
    std::vector<::Zantiv::Hirsuvel::Vector3> coordinates(static_cast<std::size_t>(count),
                                                         ::Zantiv::Hirsuvel::Vector3(0, 0, 0));
    args.Current().GetTextureCoordinates(args.channelIndex, 0, count, coordinates.data(), StrandDataType::PerStrand);
    AppendPoints(coordinates);
}

void GetPointData::Execute(const Arguments& args)
{
    const float value = args.hair->GetPointData(args.channelType, args.channelIndex, args.strandIndex, args.pointIndex,
                                                args.Older().GetDistributionMesh());
    SetQueryResult(value);
}

void RegisterHairQueryCommands(MFnPlugin& plugin)
{
    GetStrandCount::Register(plugin);
    UsesStrandTopology::Register(plugin);
    UsesPerStrandTransformations::Register(plugin);
    IsUsingPerStrandRotationAngles::Register(plugin);
    KeepsSurfaceDependency::Register(plugin);
    KeepsGuideDependency::Register(plugin);
    UsesTopologyOrientation::Register(plugin);
    UsesGlobalPerStrandPointCount::Register(plugin);
    GetGlobalStrandPointCount::Register(plugin);
    UsesVertexLookupTable::Register(plugin);
    GetMappingChannelCount::Register(plugin);
    GetStrandIds::Register(plugin);
    GetStrandGroups::Register(plugin);
    GetStrandTopology::Register(plugin);
    GetStrandTransform::Register(plugin);
    GetPerStrandRotationAngle::Register(plugin);
    GetSurfaceDependency::Register(plugin);
    GetGuideDependency::Register(plugin);
    GetStrandPointCount::Register(plugin);
    GetFirstVertexIndex::Register(plugin);
    GetStrandPoint::Register(plugin);
    GetStrandPointInObjectCoordinates::Register(plugin);
    GetRootChannels::Register(plugin);
    GetVertexChannels::Register(plugin);
    GetSelectedStrands::Register(plugin);
    GetVisibleStrands::Register(plugin);
    GetSelectedStrandCount::Register(plugin);
    GetSelectedStrandIds::Register(plugin);
    GetSelectedStrandIndices::Register(plugin);
    GetRootValuesForChannel::Register(plugin);
    GetVertexValuesForChannel::Register(plugin);
    GetWidths::Register(plugin);
    GetBoundingBox::Register(plugin);
    GetStrandPoints::Register(plugin);
    GetVertexCount::Register(plugin);
    GetVertex::Register(plugin);
    GetVertices::Register(plugin);
    GetTextureCoordinate::Register(plugin);
    GetTextureCoordinates::Register(plugin);
    GetPointData::Register(plugin);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
