// Surface shape UIs: the base operations, the per-node UI the host makes with the type's creator, and the host's
// drawing of a shape through its UI.
#include <maya/MHostLegacyViewport.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MPxSurfaceShapeUI.h>

#include <string>

#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/render/LegacyGl.h"

MPxSurfaceShapeUI::~MPxSurfaceShapeUI() = default;

void MPxSurfaceShapeUI::getDrawRequests(const MDrawInfo&, bool, MDrawRequestQueue&) {}

void MPxSurfaceShapeUI::draw(const MDrawRequest&, M3dView&) const {}

bool MPxSurfaceShapeUI::select(MSelectInfo&, MSelectionList&, MPointArray&) const
{
    return false;
}

bool MPxSurfaceShapeUI::snap(MSnapInfo&) const
{
    return false;
}

bool MPxSurfaceShapeUI::canDrawUV() const
{
    return false;
}

void MPxSurfaceShapeUI::drawUV(M3dView&, const MTextureEditorDrawInfo&) const {}

bool MPxSurfaceShapeUI::selectUV(M3dView&, int, int, int, int, int, bool, MSelectionList&) const
{
    return false;
}

void MPxSurfaceShapeUI::getDrawData(const void* geometry, MDrawData& data)
{
    data.setGeometry(const_cast<void*>(geometry));
}

MPxSurfaceShapeUI* MPxSurfaceShapeUI::surfaceShapeUI(const MDagPath& path, MStatus* status)
{
    MayaHost::Node* node = path.isValid() ? MayaHost::NodeOf(path.node()) : nullptr;
    auto* shape = node ? dynamic_cast<MPxSurfaceShape*>(node->user) : nullptr;
    if (!shape || !node->type->uiCreator)
    {
        MayaHost::SetStatus(status, MStatus(MS::kInvalidParameter, "the path is not a plug-in shape with a UI"));
        return nullptr;
    }
    if (!node->ui)
    {
        node->ui.reset(static_cast<MPxSurfaceShapeUI*>(node->type->uiCreator()));
        if (node->ui)
            node->ui->setSurfaceShape(shape);
    }
    MayaHost::SetStatus(status, node->ui ? MS::kSuccess : MStatus(MS::kFailure, "the UI creator made no UI"));
    return node->ui.get();
}

MStatus MHostDrawLegacyShape(const MDagPath& path, M3dView& view, M3dView::DisplayStyle style,
                             M3dView::DisplayStatus status, MHostViewportImage& image)
{
    MStatus found;
    MPxSurfaceShapeUI* ui = MPxSurfaceShapeUI::surfaceShapeUI(path, &found);
    if (!ui)
        return found;
    std::string error;
    if (!MayaHost::ClearLegacyFramebuffer(view.portWidth(), view.portHeight(), &error))
        return MStatus(MS::kFailure, error);
    const MDrawInfo info(path, view, style, status);
    MDrawRequestQueue queue;
    MStatus drawn = MayaHost::GuardedCall(
        [&]
        {
            ui->getDrawRequests(info, false, queue);
            while (!queue.isEmpty())
            {
                MDrawRequest request = queue.remove();
                M3dView requestView = request.view();
                const MColor color = request.color();
                if (MayaHost::MakeLegacyColorCurrent(color.r, color.g, color.b, color.a))
                    ui->draw(request, requestView);
            }
            return MStatus(MS::kSuccess);
        },
        [](const char* what)
        {
            return MStatus(MS::kFailure,
                           std::string("the shape's legacy drawing failed: ") + (what ? what : "unknown exception"));
        });
    if (!drawn)
        return drawn;
    if (!MayaHost::ReadLegacyFramebuffer(image.width, image.height, image.rgba))
        return MStatus(MS::kFailure, "the legacy viewport could not be read");
    return MS::kSuccess;
}
