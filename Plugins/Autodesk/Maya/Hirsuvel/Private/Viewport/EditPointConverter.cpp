#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/EditPointConverter.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/BackFacingStrandTest.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RenderItemUserData.h"
#include "Private/Hair/HairSelectionStatus.h"

#include <maya/MHWGeometry.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MHWRender::MPxComponentConverter* EditPointConverter::NonSelectedCreator()
{
    return new EditPointConverter(false);
}

MHWRender::MPxComponentConverter* EditPointConverter::SelectedCreator()
{
    return new EditPointConverter(true);
}

EditPointConverter::EditPointConverter(bool selected)
    : selected_(selected)
{
}

void EditPointConverter::initialize(const MHWRender::MRenderItem& renderItem)
{
    StartComponent(MFn::kCurveEPComponent);
    const MDagPath path = renderItem.sourceDagPath();
    const MObject node = path.node();
    IEditGuidesReaders* edit = GetEditGuidesShape(node);
    IHairShapeReaders* readers = GetHairShapeReaders(node);
    if (edit == nullptr || readers == nullptr ||
        dynamic_cast<const RenderItemUserData*>(renderItem.customData()) == nullptr ||
        edit->GetEditMode() != GuidesEditMode::Strand)
    {
        return;
    }
    const Hair* hair = readers->GetOutputHair();
    if (hair == nullptr)
    {
        return;
    }
    BackFacingStrandTest facing;
    if (readers->IgnoresBackfacingStrands())
    {
        facing.Prepare(path);
    }
    const Zantiv::Hirsuvel::HairSelectionStatus status(*hair, true, true, true);
    for (int strand = 0; strand < status.GetStrandCount(); ++strand)
    {
        const int id = status.GetStrandId(strand);
        if (status.IsStrandHidden(id) || status.IsStrandFrozen(id) || status.IsStrandSelected(id) != selected_)
        {
            continue;
        }
        primitiveToStrand_.push_back(facing.IsBackFacing(*hair, strand) ? -1 : strand);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
