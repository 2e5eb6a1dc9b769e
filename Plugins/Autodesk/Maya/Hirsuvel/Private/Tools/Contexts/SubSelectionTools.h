// The sub-selection tools: for clump hairs and clumps of a clump node, for the strips of a hair-from-mesh-strips
// node and for the faces and edges of a weaver's layout, a context (its names, target and manipulator types and
// selection level), its context command and its undoable tool command (which MEL also runs as "<command> <count>
// <values> <node>").
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SubSelectionEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SubSelectionManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ToolContextCommand.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The names and numbers of one sub-selection tool.
struct SubSelectionToolNames
{
    const char* contextCommand;
    const char* title;
    const char* image;
    const char* targetNodeType;
    const char* manipulatorNodeType;
    int selectionLevel;
    const char* toolCommand;
    const char* guiProcedure;
    int selectionType;
};

/// A sub-selection tool's context, fixed by its names.
template <const SubSelectionToolNames& Names>
class SubSelectionToolContext : public SubSelectionManipulatorContext
{
public:
    static constexpr const char* CommandName = Names.contextCommand;
    static constexpr const char* ToolCommandName = Names.toolCommand;

    SubSelectionToolContext()
        : SubSelectionManipulatorContext(Names.targetNodeType, Names.manipulatorNodeType, Names.selectionLevel)
    {
        setTitleString(Names.title);
        setImage(MString(Names.image) + ".xpm", MPxContext::kImage1);
    }
};

/// A sub-selection tool's edit command, fixed by its names.
template <const SubSelectionToolNames& Names>
class SubSelectionToolCommand : public SubSelectionEditCommand
{
public:
    static void* Create() { return new SubSelectionToolCommand(); }

    SubSelectionToolCommand()
        : SubSelectionEditCommand(Names.toolCommand, Names.guiProcedure, Names.selectionType)
    {
    }
};

inline constexpr SubSelectionToolNames ClumpHairToolNames = {
    "HvClumpHairManipulationTool",
    "Clump Hair Editing Tool",
    "HvClumpHairManipulatorContext",
    "ClumpNode",
    "ClumpHairManipulatorNode",
    1,
    "HvEditClumpHair",
    "HvUpdateSelectedClumpHairGui",
    1,
};
inline constexpr SubSelectionToolNames ClumpToolNames = {
    "HvClumpManipulationTool",
    "Clump Editing Tool",
    "HvClumpManipulatorContext",
    "ClumpNode",
    "ClumpManipulatorNode",
    2,
    "HvEditClump",
    "HvUpdateSelectedClumpGui",
    2,
};
inline constexpr SubSelectionToolNames MeshStripToolNames = {
    "HvMeshStripManipulationTool",
    "Mesh Strip Editting Tool",
    "HvMeshStripManipulatorContext",
    "HairFromMeshStripsNode",
    "MeshStripManipulatorNode",
    0,
    "HvEditMeshStrip",
    "HvUpdateSelectedStripGui",
    0,
};
inline constexpr SubSelectionToolNames WeaverFaceToolNames = {
    "HvWeaverFaceManipulationTool",
    "Weaver Face Editing Tool",
    "HvWeaverFaceManipulatorContext",
    "WeaverNode",
    "WeaverFaceManipulatorNode",
    0,
    "HvEditWeaverFace",
    "HvUpdateSelectedWeaverFaceGui",
    0,
};
// The edge tool shows its target at the edge level while it is active.
inline constexpr SubSelectionToolNames WeaverEdgeToolNames = {
    "HvWeaverEdgeManipulationTool",
    "Weaver Edge Editing Tool",
    "HvWeaverEdgeManipulatorContext",
    "WeaverNode",
    "WeaverEdgeManipulatorNode",
    1,
    "HvEditWeaverEdge",
    "HvUpdateSelectedWeaverEdgeGui",
    1,
};

using ClumpHairManipulatorContext = SubSelectionToolContext<ClumpHairToolNames>;
using ClumpManipulatorContext = SubSelectionToolContext<ClumpToolNames>;
using MeshStripManipulatorContext = SubSelectionToolContext<MeshStripToolNames>;
using ClumpHairManipulatorContextCommand = ToolContextCommand<ClumpHairManipulatorContext>;
using ClumpManipulatorContextCommand = ToolContextCommand<ClumpManipulatorContext>;
using MeshStripManipulatorContextCommand = ToolContextCommand<MeshStripManipulatorContext>;
using ClumpHairEditCommand = SubSelectionToolCommand<ClumpHairToolNames>;
using ClumpEditCommand = SubSelectionToolCommand<ClumpToolNames>;
using StripEditCommand = SubSelectionToolCommand<MeshStripToolNames>;
using WeaverFaceManipulatorContext = SubSelectionToolContext<WeaverFaceToolNames>;
using WeaverEdgeManipulatorContext = SubSelectionToolContext<WeaverEdgeToolNames>;
using WeaverFaceManipulatorContextCommand = ToolContextCommand<WeaverFaceManipulatorContext>;
using WeaverEdgeManipulatorContextCommand = ToolContextCommand<WeaverEdgeManipulatorContext>;
using WeaverFaceEditCommand = SubSelectionToolCommand<WeaverFaceToolNames>;
using WeaverEdgeEditCommand = SubSelectionToolCommand<WeaverEdgeToolNames>;

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
