// What the plant-guide, draw-strands and rotate-strand tools share: the selected edit-guides shape behind a node,
// the change kinds they track, and dropping a tool command whose gesture recorded nothing.
#pragma once

#include "Private/GuideEditing/GuidesChangeTypes.h"

#include <maya/MObject.h>

namespace Zantiv::Plugins
{
class PolygonMeshSA;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditGuidesShape;
class MayaGuidesEditor;
namespace Commands
{
class EditGuidesCommand;
}

/// What the guide tools' context commands show when they have made no context yet.
inline constexpr const char* NoToolContextError = "No tool context instance was found!";

/// The edit-guides shape of the node; null for a null node. Throws std::logic_error "editGuidesShape != nullptr"
/// (after reporting it) for a node that is no edit-guides shape.
EditGuidesShape* GetToolShape(const MObject& node);
/// The distribution mesh of the shape's output guides (no edit is opened to read it); null when they have none or
/// its access is not valid.
const PolygonMeshSA* GetOutputDistributionMesh(EditGuidesShape& shape);
/// The change kinds, in the order shapes, roots, selection states, strand data, rotation.
Zantiv::Hirsuvel::GuidesChangeTypes ChangeKinds(bool shape, bool roots, bool selection, bool data, bool rotation);
/// Ends the editor's tracking without a commit, detaches the command and deletes it (null is allowed).
void AbandonToolEdit(MayaGuidesEditor& editor, Commands::EditGuidesCommand* command);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
