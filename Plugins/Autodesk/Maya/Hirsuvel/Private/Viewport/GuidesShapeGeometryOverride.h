// The Viewport 2.0 geometry override Maya makes for the plug-in's shapes: guides and edit-guides shapes always, hair
// shapes while the legacy viewport display mode is in force. Each update chooses between the hair ribbons and the
// guides display over one display cache; it registers the component converters that pick guides.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeOverrideLogic.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairShapeGeometryOverride.h"

#include <maya/MStatus.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesShapeGeometryOverride : public HairShapeGeometryOverride, public GuidesShapeOverrideLogic
{
public:
    static const MString Classification;
    static const MString RegistrantId;

    static MHWRender::MPxGeometryOverride* Creator(const MObject& shape);
    /// Registers the converters of "nonActiveCP", "activeCP" and "wireframeColorPerVertex" in that order; the
    /// first failure is reported and returned, and the converters registered before it are removed again.
    static MStatus RegisterComponentConverters();
    /// Deregisters them in the same order; the first failure is reported and returned.
    static MStatus DeregisterComponentConverters();

    explicit GuidesShapeGeometryOverride(const MObject& shape);

    /// Hair when the shape is a hair shape whose input carries hair data, guides otherwise; a change of the
    /// choice empties the cache first.
    void updateDG() override;
    void updateRenderItems(const MDagPath& path, MHWRender::MRenderItemList& list) override;
    bool refineSelectionPath(const MHWRender::MSelectionInfo& selectInfo, const MHWRender::MRenderItem& hitItem,
                             MDagPath& path, MObject& components, MSelectionMask& objectMask) override;
    void updateSelectionGranularity(const MDagPath& path, MHWRender::MSelectionContext& selectionContext) override;
    std::int64_t GetMemoryUsage() const override;
    bool FillColorStream(MHWRender::MVertexBuffer& buffer) override;

private:
    bool ShowsHair() const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
