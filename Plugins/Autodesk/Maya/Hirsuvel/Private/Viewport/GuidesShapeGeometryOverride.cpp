#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeGeometryOverride.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/EditPointConverter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandConverter.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MDrawRegistry.h>
#include <maya/MPxData.h>
#include <maya/MPxSurfaceShape.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using namespace MHWRender;

const MString GuidesShapeGeometryOverride::Classification("drawdb/geometry/GuidesShape");
const MString GuidesShapeGeometryOverride::RegistrantId("GuidesShapeGeometryOverride");

MPxGeometryOverride* GuidesShapeGeometryOverride::Creator(const MObject& shape)
{
    return new GuidesShapeGeometryOverride(shape);
}

GuidesShapeGeometryOverride::GuidesShapeGeometryOverride(const MObject& shape)
    : HairShapeGeometryOverride(shape)
    , GuidesShapeOverrideLogic(shape)
{
    common_.pointVertexCount_ = 1;
}

bool GuidesShapeGeometryOverride::ShowsHair() const
{
    if (!IsNodeOfType(shape_, HairShapeTypeNumber))
    {
        return false;
    }
    IHairShapeReaders* readers = GetHairShapeReaders(shape_);
    MPxData* input = readers != nullptr ? readers->GetInputHairData() : nullptr;
    return input != nullptr && input->typeId() == GetMTypeId<HairData>();
}

void GuidesShapeGeometryOverride::updateDG()
{
    const bool guides = !ShowsHair();
    if (guides != common_.isGuides_)
    {
        common_.Reset();
        common_.pointVertexCount_ = 1;
        common_.isGuides_ = guides;
        // The hair shown before the guides may come back unchanged: it must be built again.
        hairStamp_ = 0;
    }
    if (guides)
    {
        GuidesShapeOverrideLogic::updateDG(common_, GetSurfaceShape(shape_));
    }
    else
    {
        UpdateHair();
    }
}

void GuidesShapeGeometryOverride::updateRenderItems(const MDagPath& path, MRenderItemList& list)
{
    RenderItemSequence items;
    for (int i = 0; i < list.length(); ++i)
    {
        items.push_back(list.itemAt(i));
    }
    const std::size_t known = items.size();
    GuidesShapeOverrideLogic::updateRenderItems(common_, path, items);
    for (std::size_t i = known; i < items.size(); ++i)
    {
        list.append(items[i]);
    }
}

bool GuidesShapeGeometryOverride::refineSelectionPath(const MSelectionInfo& selectInfo, const MRenderItem& hitItem,
                                                      MDagPath& path, MObject& components, MSelectionMask& objectMask)
{
    if (!common_.isGuides_)
    {
        return MPxGeometryOverride::refineSelectionPath(selectInfo, hitItem, path, components, objectMask);
    }
    RefineSelectionPath(common_, components);
    return true;
}

void GuidesShapeGeometryOverride::updateSelectionGranularity(const MDagPath& path, MSelectionContext& selectionContext)
{
    if (!common_.isGuides_)
    {
        MPxGeometryOverride::updateSelectionGranularity(path, selectionContext);
        return;
    }
    UpdateSelectionGranularity(common_, path, selectionContext);
}

std::int64_t GuidesShapeGeometryOverride::GetMemoryUsage() const
{
    return GuidesShapeOverrideLogic::GetMemoryUsage() + common_.GetMemoryUsage();
}

bool GuidesShapeGeometryOverride::FillColorStream(MVertexBuffer& buffer)
{
    return GuidesShapeOverrideLogic::FillColorStream(common_, buffer);
}

MStatus GuidesShapeGeometryOverride::RegisterComponentConverters()
{
    MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(
        MDrawRegistry::registerComponentConverter(HairAndGuidesShapeCommon::NonActiveControlPointItemName,
                                                  EditPointConverter::NonSelectedCreator),
        "MHWRender::MDrawRegistry::registerComponentConverter( "
        "HairAndGuidesShapeCommon::NonActiveControlPointItemName, "
        "EditPointConverter::NonSelectedCreator )");
    if (!status)
    {
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS_TEXT(
        MDrawRegistry::registerComponentConverter(HairAndGuidesShapeCommon::ActiveControlPointItemName,
                                                  EditPointConverter::SelectedCreator),
        "MHWRender::MDrawRegistry::registerComponentConverter( HairAndGuidesShapeCommon::ActiveControlPointItemName, "
        "EditPointConverter::SelectedCreator )");
    if (!status)
    {
        // A failed registration leaves none of the three behind, so that an unload and a new load start clean.
        MDrawRegistry::deregisterComponentConverter(HairAndGuidesShapeCommon::NonActiveControlPointItemName);
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS_TEXT(
        MDrawRegistry::registerComponentConverter(HairAndGuidesShapeCommon::WireframeColorPerVertexItemName,
                                                  StrandConverter::Creator),
        "MHWRender::MDrawRegistry::registerComponentConverter( "
        "HairAndGuidesShapeCommon::WireframeColorPerVertexItemName, StrandConverter::Creator )");
    if (!status)
    {
        MDrawRegistry::deregisterComponentConverter(HairAndGuidesShapeCommon::NonActiveControlPointItemName);
        MDrawRegistry::deregisterComponentConverter(HairAndGuidesShapeCommon::ActiveControlPointItemName);
    }
    return status;
}

MStatus GuidesShapeGeometryOverride::DeregisterComponentConverters()
{
    MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(
        MDrawRegistry::deregisterComponentConverter(HairAndGuidesShapeCommon::NonActiveControlPointItemName),
        "MHWRender::MDrawRegistry::deregisterComponentConverter( "
        "HairAndGuidesShapeCommon::NonActiveControlPointItemName )");
    if (!status)
    {
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS_TEXT(
        MDrawRegistry::deregisterComponentConverter(HairAndGuidesShapeCommon::ActiveControlPointItemName),
        "MHWRender::MDrawRegistry::deregisterComponentConverter( HairAndGuidesShapeCommon::ActiveControlPointItemName "
        ")");
    if (!status)
    {
        return status;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(
        MDrawRegistry::deregisterComponentConverter(HairAndGuidesShapeCommon::WireframeColorPerVertexItemName),
        "MHWRender::MDrawRegistry::deregisterComponentConverter( "
        "HairAndGuidesShapeCommon::WireframeColorPerVertexItemName )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
