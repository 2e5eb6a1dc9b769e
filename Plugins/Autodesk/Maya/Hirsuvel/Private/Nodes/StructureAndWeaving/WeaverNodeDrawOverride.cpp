// Drawing of the weaver node's UV layout.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNodeDrawOverride.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/UserNodeLookup.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"

#include <maya/MUIDrawManager.h>

#include <exception>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const MString WeaverNodeDrawOverride::Classification("drawdb/geometry/WeaverNode");
const MString WeaverNodeDrawOverride::RegistrantId("WeaverNodeDrawOverride");

MHWRender::MPxDrawOverride* WeaverNodeDrawOverride::Creator(const MObject& object)
{
    return new WeaverNodeDrawOverride(object);
}

WeaverNodeDrawOverride::WeaverNodeDrawOverride(const MObject& object)
    : MPxDrawOverride(object, nullptr, true)
    , node_(FindUserNode<WeaverNode>(object))
{
}

MBoundingBox WeaverNodeDrawOverride::boundingBox(const MDagPath&, const MDagPath&) const
{
    return MBoundingBox();
}

bool WeaverNodeDrawOverride::isBounded(const MDagPath&, const MDagPath&) const
{
    return false;
}

void WeaverNodeDrawOverride::FillPoints(const WeaverNode::LayoutSnapshot& layout, const MMatrix& locatorWorld,
                                        WeaverNodeDrawData& data)
{
    data.points.clear();
    std::vector<Geometry::Triangle> triangles;
    layout.uvLayoutMesh.GetTriangles(triangles);
    const int vertexCount = static_cast<int>(layout.uvLayoutMesh.GetVertexCount());
    const MMatrix toLocator = locatorWorld.inverse();
    const double s = layout.uvSpaceScale;
    data.points.setLength(static_cast<unsigned>(triangles.size() * 3));
    unsigned next = 0;
    for (const Geometry::Triangle& triangle : triangles)
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            const int index = triangle[corner];
            if (index < 0 || index >= vertexCount)
            {
                continue;
            }
            const auto& v = layout.uvLayoutMesh.GetVertex(unsigned(index));
            data.points[next++] = MPoint(s * v.y(), s * v.z(), s * v.x(), 1.0) * toLocator;
        }
    }
    data.points.setLength(next);
}

MUserData* WeaverNodeDrawOverride::prepareForDraw(const MDagPath&, const MDagPath&, const MHWRender::MFrameContext&,
                                                  MUserData* oldData)
{
    auto* data = dynamic_cast<WeaverNodeDrawData*>(oldData);
    if (data == nullptr)
    {
        data = new WeaverNodeDrawData();
    }
    if (node_ == nullptr)
    {
        data->points.clear();
        return data;
    }
    try
    {
        MMatrix world;
        GetNodeTransform(node_->thisMObject(), world);
        const WeaverNode::LayoutSnapshot layout = node_->GetLayoutSnapshot();
        data->show = layout.showUVMesh;
        FillPoints(layout, world, *data);
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("Weaver drawing failed: {}", error.what());
        data->points.clear();
    }
    return data;
}

void WeaverNodeDrawOverride::addUIDrawables(const MDagPath&, MHWRender::MUIDrawManager& drawManager,
                                            const MHWRender::MFrameContext&, const MUserData* userData)
{
    const auto* data = dynamic_cast<const WeaverNodeDrawData*>(userData);
    if (data == nullptr || !data->show)
    {
        return;
    }
    drawManager.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
    drawManager.setColor(MColor(1.0f, 0.0f, 0.0f, 0.3f));
    drawManager.mesh(MHWRender::MUIDrawManager::kTriangles, data->points);
    drawManager.endDrawable();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
