// Data helpers shared by the computes of stack nodes: the render settings reaching a node, an operator's
// strand-group pattern, mesh value source codes, the quad-split fix of distribution meshes, and the lists of input
// meshes that collision-style operators read through mesh adapters.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include "Geometry/Native/Matrix.h"
#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/StrandChannelSelector.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>

#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

/// One input mesh of an operator: its adapter and its object-to-world transform.
struct PolygonMeshMayaInstance
{
    PolygonMeshMaya* mesh = nullptr;
    Geometry::Matrix<3, 4, float> transform;
};

/// The three parallel lists the caller owns while the operator runs.
struct InputMeshLists
{
    std::vector<std::unique_ptr<Plugins::MeshAccessHandle>> accesses;
    std::vector<std::unique_ptr<PolygonMeshMaya>> meshes;
    std::vector<PolygonMeshMayaInstance> instances;
};

/// The render settings on the node's "inputRenderSettings" plug, kept alive by the holder; an empty holder after
/// a reported failure (no such node or plug).
SharedData<RenderSettingsData> GetRenderSettings(const MObject& node);

/// The pattern attribute's text when not empty, else the group attribute's integer in decimal ("" for 0). A group
/// value that is no number is reported and thrown as std::logic_error "handle.isNumeric()".
std::string GetStrandGroupPattern(MDataBlock& block, const MObject& groupAttribute, const MObject& patternAttribute);

/// 0 or less: none; 1 to 999: per-strand channel value - 1; 1001 to 1999: per-vertex channel value - 1001; 2001
/// and more: vertex-colour set value - 2001. 1000 and 2000 (which would name channel -1) give none.
MeshValueSource MakeMeshValueSource(int value);

/// The channel selector of a channel attribute's value in the block (decoded as MakeMeshValueSource). Throws
/// std::logic_error "handle.isNumeric()" (after reporting it) when the value is no number.
::Zantiv::Hirsuvel::StrandChannelSelector GetChannelSelector(MDataBlock& block, const MObject& channelAttribute);

/// Gives the attribute's output hair data a new empty hair; other data is left alone. Throws std::logic_error
/// "status" (after reporting it) when the data block refuses the handle.
void ResetOutputHair(MDataBlock& block, const MObject& hairAttribute);

/// The hair's distribution mesh as the core's mesh view over its access; null when the hair has none or its access
/// is not valid. The view reads through the access that the hair holds open: use it while the hair keeps its mesh.
std::unique_ptr<PolygonMeshMaya> MakeDistributionMeshView(const Hair& hair);

/// Sets the mesh's "quadSplit" from 2 to 0, unless a file is being read.
void FixMeshQuadSplit(const MObject& mesh);

/// Opens a read-only access over the mesh and appends it, its adapter and {adapter, transform} to the lists.
void AppendPolygonMeshMaya(InputMeshLists& lists, const MObject& mesh, const Geometry::Matrix<3, 4, float>& transform);

/// Appends every mesh of the input array attribute (empty elements skipped), each with the transform times its
/// element's geometry matrix. Throws std::logic_error "status" (after reporting it) when the array cannot be read.
void GetInputMeshes(MDataBlock& block, const MObject& arrayAttribute, InputMeshLists& lists,
                    const Geometry::Matrix<3, 4, float>& transform);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
