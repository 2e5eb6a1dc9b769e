// Shared steps of the guide tools.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"

#include <maya/MFnDependencyNode.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

EditGuidesShape* GetToolShape(const MObject& node)
{
    if (node.isNull())
        return nullptr;
    MStatus status;
    MFnDependencyNode fn(node, &status);
    auto* shape = status ? dynamic_cast<EditGuidesShape*>(fn.userNode()) : nullptr;
    if (shape == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "editGuidesShape != nullptr", nullptr);
        throw std::logic_error("editGuidesShape != nullptr");
    }
    return shape;
}

const PolygonMeshSA* GetOutputDistributionMesh(EditGuidesShape& shape)
{
    const Hair* guides = shape.GetOutputHair();
    const auto* mesh =
        guides != nullptr ? dynamic_cast<const PolygonMeshSA*>(guides->GetDistributionMeshView()) : nullptr;
    return mesh != nullptr && IsMeshAccessValid(mesh->GetAccess()) ? mesh : nullptr;
}

Zantiv::Hirsuvel::GuidesChangeTypes ChangeKinds(bool shape, bool roots, bool selection, bool data, bool rotation)
{
    Zantiv::Hirsuvel::GuidesChangeTypes kinds;
    kinds.shape = shape;
    kinds.roots = roots;
    kinds.selection = selection;
    kinds.data = data;
    kinds.rotation = rotation;
    return kinds;
}

void AbandonToolEdit(MayaGuidesEditor& editor, Commands::EditGuidesCommand* command)
{
    if (editor.IsTrackingChanges())
        editor.RevertChanges();
    if (editor.GetCommand() == command)
        editor.SetCommand(nullptr, false);
    delete command;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
