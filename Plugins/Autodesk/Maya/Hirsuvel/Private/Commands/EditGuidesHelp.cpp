// The help text of HvEditGuides.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesHelp.h"

#include "Plugins/Autodesk/Maya/MelText.h"

#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
struct HelpEntry
{
    const char* heading;
    const char* description;
    std::vector<const char*> examples;
};

const std::vector<HelpEntry>& HelpEntries()
{
    static const std::vector<HelpEntry> entries = {
        {"-help", "Prints this message again", {}},
        {"-init( -initialize )[int guideCount][int perStrandChannelCount]",
         "Initializes the change \"delta\" with specified guide and strand channel count.This is optional.",
         {}},
        {"-eg( -edit )[int shapeChangeCount] For each change : [int strandId] [int pointCount] For each point : "
         "[Vector3 point]",
         "Records a change to one or more guide shapes in form of an array of points",
         {}},
        {"-eg2( -edit2 )[int shapeChangeCount] For each change : [int strandId] [int meshSurfaceFaceIndex] [Vector3 "
         "meshSurfaceBarycentricCoordinate] [int pointCount] For each point : [Vector3 point]",
         "Records a change to one or more guide shapes in form of an array of points, at specified mesh surface "
         "coordinates.This separate function is needed to account for orientation of the strand during "
         "editing.This ensures subsequent edits will respect the same surface orientation.",
         {}},
        {"-crc( -createRootChannels )[int count] For each : [string channelName]",
         "Creates one or more per - strand channels with specified names",
         {}},
        {"-drc( -deleteRootChannels )[int channelCount] For each : [int onFlag]",
         "Deletes all per - strand channels which have the on flag set",
         {}},
        {"-rcd( -changeRootChannelData )[int channelCount][int strandCount] For each channel : For each strand : "
         "[float value]",
         "Modifies per - strand channel data for all strands",
         {}},
        {"-rcn( -renameRootChannels )[int channelCount] For each : [int channelIndex] [string newChannelName]",
         "Renames specified per - strand channels to specified new names",
         {}},
        {"-cvc( -createVertexChannels )[int count] For each : [string channelName]",
         "Creates one or more per - vertex channels with specified names",
         {}},
        {"-rvc( -renameVertexChannels )[int channelCount] For each : [int channelIndex] [string newChannelName]",
         "Renames specified per - vertex channels to specified new names",
         {}},
        {"-dvc( -deleteVertexChannels )[int channelCount] For each : [int onFlag]",
         "Deletes all per - vertex channels which have the on flag set",
         {}},
        {"-cg( -createGuides )[int count] For each : [int meshFaceIndex] [int firstVertexIndex] [int pointCount] "
         "[Vector3 meshBarycentricCoordinate]",
         "Adds one or more new guides to specified surface position, using specified vertices.New vertices can be "
         "added prior to this command or existing vertices can be reused.",
         {}},
        {"-cv( -createVertices )[int count] For each : [Vector3 position]",
         "Appends specified vertices to the strands vertex array.These can be used in conjunction with - "
         "createGuides flag to add new strands.",
         {}},
        {"-rm( -modifyRoots )[int count] For each : [int guideId] [bool isFaceIndexChanged]( [int faceIndex] )[bool "
         "isBarycentricCoordinateChanged]( [Vector3 barycentricCoordinate] )",
         "Changes the surface coordinate for one or more strand roots.Whether face index or barycentric "
         "coordinates has been changed needs to be specified.If they are not changed then their new values don't "
         "need to be specified.",
         {"Examples :", "HvEditGuides - rm 1 0 1 0.3 0.3 0.3", "HvEditGuides - rm 1 1 25 0"}},
        {"-ds( -deleteStrands )[int strandCount] For each : [int onFlag]",
         "Deletes strands based on whether their on flag is set",
         {"Examples :", "HvEditGuides - ds 10 0 0 0 0 1 1 0 0 1 0"}},
        {"-dg( -deleteStrands2 )[int count] For each : [int strandId]", "Deletes strands by their strand id", {}},
        {"-vcd( -changeVertexChannelData )[int changeCount] For each change : [int strandId] [int "
         "changedChannelCount] For each channel : [int channelIndex] [int pointCount] For each point : [float value]",
         "Modifies per - vertex channel data for one or more strands and channels",
         {"Examples :", "HvEditGuides - vcd 1 15 1 0 2 0.5 0.6"}},
        {"-s( -selectStrands )[int count] For each : [int strandId]",
         "Selects one or more strands by their id",
         {"Example( select strands 15 and 16 ) :", "HvEditGuides - s 2 15 16"}},
        {"-h( -hideStrands )[int count] For each : [int strandId]",
         "Hides one or more strands by their id",
         {"Example( hide strands 15 and 16 ) :", "HvEditGuides - h 2 15 16"}},
        {"-f( -freezeStrands )[int count] For each : [int strandId]",
         "Freezes one or more strands by their id",
         {"Example( freeze strands 15 and 16 ) :", "HvEditGuides - f 2 15 16"}},
        {"-sd( -changeStrandData )[int count] For each : [int strandId] [int channelCount] For each channel : [int "
         "channelIndex] [float value]",
         "Sets per - strand channel data for specified strands and channels",
         {"Example( sets a value of 0.5 for 0th channel of strand 15 ) :", "HvEditGuides - sd 1 15 1 0 0.5"}},
        {"-sg( -changeStrandGroups )[int count] For each : [int strandId] [int strandGroup]",
         "Sets strand groups to specified strands",
         {"Example( assigns group 5 to strand 15 ) :", "HvEditGuides - sg 1 15 5"}},
        {"-sr( -strandRotation )[int count] For each : [int strandId] [float rotationValue]",
         "Sets strand rotations( twists around their stem ) for specified strands",
         {"Example( assigns rotation of 0.2 to strand 15 ) :", "HvEditGuides - sr 1 15 0.2"}},
        {"- cid( -chunkId )[int chunkId]",
         "For internal usage.Executes an internally defined command \"chunk\", for example during brushing "
         "operations.Chunks are used to reduce command size and thus speed up user interactions.",
         {}},
        {"-q",
         "Use in conjunction with chunkId flag to query the \"full\" version of the command for a specific chunk.",
         {}},
        {"-cc",
         "Commits accumulated editing changes.This may be required after multiple previous calls to finalize "
         "any changes.",
         {}},
        {"-v( -version )[int value]",
         "Specifies the current version of the command syntax.Should be absent if not sure( latest version will be "
         "assumed ).Only some older flags require this flag for backward compatibility.",
         {}},
    };
    return entries;
}

MString BuildHelpText()
{
    const std::string rule(123, '-');
    std::string text = "Command syntax: HvEditGuides [-flag(s)] [flagValue1, flagValue2, ...]\n" + rule + "\nFlags:\n";
    const auto& entries = HelpEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
            text += "\n";
        text += std::string(entries[i].heading) + "\n" + entries[i].description + "\n";
        for (const char* example : entries[i].examples)
            text += std::string(example) + "\n";
    }
    text += rule + "\n";
    return MString(text.c_str());
}
} // namespace

const MString& GetEditGuidesHelpText()
{
    static const MString text = BuildHelpText();
    return text;
}

MString GetEditGuidesHelpStatement()
{
    return MString(("print " + ToMelStringLiteral(GetEditGuidesHelpText().asChar()) + ";").c_str());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
