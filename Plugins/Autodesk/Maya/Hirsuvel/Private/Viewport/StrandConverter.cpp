#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandConverter.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/BackFacingStrandTest.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RenderItemUserData.h"
#include "Private/Hair/HairSelectionStatus.h"

#include <maya/MHWGeometry.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MHWRender::MPxComponentConverter* StrandConverter::Creator()
{
    return new StrandConverter();
}

void StrandConverter::initialize(const MHWRender::MRenderItem& renderItem)
{
    const MDagPath path = renderItem.sourceDagPath();
    const MObject node = path.node();
    IEditGuidesReaders* edit = GetEditGuidesShape(node);
    IHairShapeReaders* readers = GetHairShapeReaders(node);
    const auto* user = dynamic_cast<const RenderItemUserData*>(renderItem.customData());
    if (edit == nullptr || readers == nullptr || user == nullptr || user->indices_.empty())
    {
        return;
    }
    const GuidesEditMode mode = edit->GetEditMode();
    const Hair* hair =
        mode == GuidesEditMode::Root || mode == GuidesEditMode::Brush ? readers->GetOutputHair() : nullptr;
    if (hair == nullptr)
    {
        return;
    }
    StartComponent(MFn::kMeshPolygonComponent);
    BackFacingStrandTest facing;
    if (readers->IgnoresBackfacingStrands())
    {
        facing.Prepare(path);
    }
    const Zantiv::Hirsuvel::HairSelectionStatus status(*hair, false, true, true);
    primitiveToStrand_.assign(user->indices_.size() / 2, -1);
    std::size_t segment = 0;
    for (int strand = 0; strand < status.GetStrandCount(); ++strand)
    {
        const int id = status.GetStrandId(strand);
        if (status.IsStrandHidden(id))
        {
            continue;
        }
        const bool pickable = !status.IsStrandFrozen(id) && !facing.IsBackFacing(*hair, strand);
        const std::size_t segments = std::size_t(std::max(0, int(hair->GetStrandPointCount(strand)) - 1));
        for (std::size_t k = 0; k < segments && segment < primitiveToStrand_.size(); ++k, ++segment)
        {
            primitiveToStrand_[segment] = pickable ? strand : -1;
        }
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
