// The viewport's retained state: one geometry or sub-scene override per drawn shape (made from the draw registry by
// the shape's classification), its render items and the geometry it filled (a sub-scene override keeps its items in
// a container and gives each its own buffers). An update runs the override calls in Maya's order; the OpenGL
// renderer, the playblast and the region pick draw what it holds.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MHWGeometry.h>
#include <maya/MPxGeometryOverride.h>
#include <maya/MPxSubSceneOverride.h>

namespace MayaHost
{

class Node;

/// One shape the viewport draws with a geometry override or a sub-scene override (one of the two is set).
struct DrawnShape
{
    std::weak_ptr<Node> node;
    std::unique_ptr<MHWRender::MPxGeometryOverride> override;
    std::unique_ptr<MHWRender::MPxSubSceneOverride> subScene;
    MHWRender::MRenderItemList items;
    MHWRender::MSubSceneContainer container;
    /// The sub-scene override asked for an update in the next frame.
    bool furtherUpdate = false;
    MHWRender::MGeometry geometry;
    /// Every visible instance; the items are set up for the first.
    std::vector<MDagPath> paths;
    /// The last update ran without a failing call: the shape is drawn.
    bool drawable = false;
    /// The geometry holds a complete fill (populateGeometry ran and did not fail).
    bool populated = false;

    /// The items the renderer draws: the item list's, or the container's for a sub-scene override.
    std::vector<MHWRender::MRenderItem*> drawnItems();
    MHWRender::DrawAPI supportedDrawAPIs() const;
};

class Viewport
{
public:
    static Viewport& Get();

    /// Runs the update of every visible shape with a registered geometry override; returns the drawable ones in
    /// DAG order. Without a renderer nothing is updated.
    std::vector<DrawnShape*> update();
    /// Destroys every override.
    void reset();

private:
    DrawnShape* shapeFor(const MDagPath& path);
    void updateShape(DrawnShape& shape);
    void updateSubScene(DrawnShape& shape);
    void dropDeletedShapes();

    std::map<const Node*, std::unique_ptr<DrawnShape>> shapes_;
};

/// The geometry override creator registered for the node's classification, or null.
MHWRender::MPxGeometryOverride* CreateGeometryOverride(const Node& node, const MObject& object);
/// The override that draws the host's own shapes (meshes, NURBS curves) when no plug-in registered one; null for
/// other nodes (BuiltinShapeOverrides.cpp).
MHWRender::MPxGeometryOverride* CreateBuiltinShapeOverride(const Node& node, const MObject& object);
/// The sub-scene override creator registered for the node's classification, or null.
MHWRender::MPxSubSceneOverride* CreateSubSceneOverride(const Node& node, const MObject& object);

} // namespace MayaHost
