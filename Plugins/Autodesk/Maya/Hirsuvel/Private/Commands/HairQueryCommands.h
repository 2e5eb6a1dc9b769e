// The forty read-only hair query commands, each registered as "Hv" followed by its class name. Each names a hair
// shape or a hair plug first, then its integer arguments (strand, point, vertex or channel index) and flags; the
// frame (TemplateCommand) checks the indices against the hair's counts.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/TemplateCommand.h"

#include "Private/Hair/IHair.h"

#include <maya/MFnPlugin.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

/// The two per-channel value queries: their one integer is a channel index, checked against the per-strand
/// (Vertex false) or per-vertex data channel count and kept in strandIndex.
template <bool Vertex>
struct ChannelValueArgs : CommonArgs
{
    void Parse(const MArgDatabase& argDb)
    {
        using StrandDataType = ::Zantiv::Hirsuvel::IHair::StrandDataType;
        unsigned index = 0;
        ParseHair(argDb, index);
        strandIndex = ReadIndexArgument(
            argDb, index,
            Current().GetStrandChannelCount(Vertex ? StrandDataType::PerVertex : StrandDataType::PerStrand));
    }
};

#define HV_HAIR_QUERY(ClassName, Args)                                                                                 \
    inline constexpr char name##ClassName[] = #ClassName;                                                              \
    class ClassName : public TemplateCommand<ClassName, name##ClassName, Args>                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        static MSyntax CreateSyntax();                                                                                 \
        void Execute(const Args& args) override;                                                                       \
    };

HV_HAIR_QUERY(GetStrandCount, CommandArgs<1>)
HV_HAIR_QUERY(UsesStrandTopology, CommandArgs<1>)
HV_HAIR_QUERY(UsesPerStrandTransformations, CommandArgs<1>)
HV_HAIR_QUERY(IsUsingPerStrandRotationAngles, CommandArgs<1>)
HV_HAIR_QUERY(KeepsSurfaceDependency, CommandArgs<1>)
HV_HAIR_QUERY(KeepsGuideDependency, CommandArgs<1>)
HV_HAIR_QUERY(UsesTopologyOrientation, CommandArgs<1>)
HV_HAIR_QUERY(UsesGlobalPerStrandPointCount, CommandArgs<1>)
HV_HAIR_QUERY(GetGlobalStrandPointCount, CommandArgs<1>)
HV_HAIR_QUERY(UsesVertexLookupTable, CommandArgs<1>)
HV_HAIR_QUERY(GetMappingChannelCount, CommandArgs<1>)
HV_HAIR_QUERY(GetStrandIds, CommandArgs<1>)
HV_HAIR_QUERY(GetStrandGroups, CommandArgs<1>)
HV_HAIR_QUERY(GetStrandTopology, CommandArgs<3>)
HV_HAIR_QUERY(GetStrandTransform, CommandArgs<3>)
HV_HAIR_QUERY(GetPerStrandRotationAngle, CommandArgs<3>)
HV_HAIR_QUERY(GetSurfaceDependency, CommandArgs<3>)
HV_HAIR_QUERY(GetGuideDependency, CommandArgs<3>)
HV_HAIR_QUERY(GetStrandPointCount, CommandArgs<3>)
HV_HAIR_QUERY(GetFirstVertexIndex, CommandArgs<3>)
HV_HAIR_QUERY(GetStrandPoint, CommandArgs<7>)
HV_HAIR_QUERY(GetStrandPointInObjectCoordinates, CommandArgs<7>)
HV_HAIR_QUERY(GetRootChannels, CommandArgs<1>)
HV_HAIR_QUERY(GetVertexChannels, CommandArgs<1>)
HV_HAIR_QUERY(GetSelectedStrands, CommandArgs<1>)
HV_HAIR_QUERY(GetVisibleStrands, CommandArgs<1>)
HV_HAIR_QUERY(GetSelectedStrandCount, CommandArgs<1>)
HV_HAIR_QUERY(GetSelectedStrandIds, CommandArgs<1>)
HV_HAIR_QUERY(GetSelectedStrandIndices, CommandArgs<1>)
HV_HAIR_QUERY(GetRootValuesForChannel, ChannelValueArgs<false>)
HV_HAIR_QUERY(GetVertexValuesForChannel, ChannelValueArgs<true>)
HV_HAIR_QUERY(GetWidths, CommandArgs<1>)
HV_HAIR_QUERY(GetBoundingBox, CommandArgs<1>)
HV_HAIR_QUERY(GetStrandPoints, CommandArgs<3>)
HV_HAIR_QUERY(GetVertexCount, GetVertexCountArgs)
HV_HAIR_QUERY(GetVertex, GetVertexArgs)
HV_HAIR_QUERY(GetVertices, GetVerticesArgs)
HV_HAIR_QUERY(GetTextureCoordinate, CommandArgs<23>)
HV_HAIR_QUERY(GetTextureCoordinates, CommandArgs<17>)
HV_HAIR_QUERY(GetPointData, CommandArgs<23>)

#undef HV_HAIR_QUERY

/// Registers the forty queries in their order.
void RegisterHairQueryCommands(MFnPlugin& plugin);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
