// The viewport's retained state: one geometry override per drawn shape (made from the draw registry by the
// shape's classification), its render items and the geometry it filled. An update runs the override calls in
// Maya's order; the OpenGL renderer, the playblast and the region pick draw what it holds.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MHWGeometry.h>
#include <maya/MPxGeometryOverride.h>

namespace MayaHost
{

class Node;

/// One shape the viewport draws with a geometry override.
struct DrawnShape
{
    std::weak_ptr<Node> node;
    std::unique_ptr<MHWRender::MPxGeometryOverride> override;
    MHWRender::MRenderItemList items;
    MHWRender::MGeometry geometry;
    /// Every visible instance; the items are set up for the first.
    std::vector<MDagPath> paths;
    /// The last update ran without a failing call: the shape is drawn.
    bool drawable = false;
    /// The geometry holds a complete fill (populateGeometry ran and did not fail).
    bool populated = false;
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
    void dropDeletedShapes();

    std::map<const Node*, std::unique_ptr<DrawnShape>> shapes_;
};

/// The geometry override creator registered for the node's classification, or null.
MHWRender::MPxGeometryOverride* CreateGeometryOverride(const Node& node, const MObject& object);

} // namespace MayaHost
