// Base of a plug-in's Viewport 2.0 sub-scene override: the override of one DAG object owns its render items, kept in
// a container the viewport gives it, and the vertex and index buffers it hands to each item. Every frame the
// viewport asks requiresUpdate and, when it answers true, calls update; the items in the container (enabled, with
// geometry and a shader) are then drawn. A call that throws is caught and logged; the shape draws nothing in that
// frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>
#include <maya/MHWGeometry.h>
#include <maya/MObject.h>
#include <maya/MSelectionContext.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MViewport2Renderer.h>

namespace MHWRender
{

class MFrameContext;
class MUIDrawManager;

/// The render items of one sub-scene override, owned by the container (deleted when removed or with it).
class OPENMAYA_EXPORT MSubSceneContainer
{
public:
    /// Walks the items in the order they were added; get one with getIterator, give it back with destroy.
    class OPENMAYA_EXPORT Iterator
    {
    public:
        /// The next item, or null at the end.
        MRenderItem* next();
        void reset() { position_ = 0; }
        void destroy();

    private:
        friend class MSubSceneContainer;
        explicit Iterator(MSubSceneContainer& container)
            : container_(container)
        {
        }
        ~Iterator() = default;
        MSubSceneContainer& container_;
        size_t position_ = 0;
    };

    MSubSceneContainer() = default;
    ~MSubSceneContainer();
    MSubSceneContainer(const MSubSceneContainer&) = delete;
    MSubSceneContainer& operator=(const MSubSceneContainer&) = delete;

    /// The container takes the item; false for null, an item already held, or a name already taken.
    bool add(MRenderItem* item);
    /// Deletes the item of that name; false when there is none.
    bool remove(const MString& name);
    /// Null when no item has that name.
    MRenderItem* find(const MString& name);
    const MRenderItem* find(const MString& name) const;
    unsigned int count() const { return static_cast<unsigned int>(items_.size()); }
    /// Deletes every item.
    void clear();
    Iterator* getIterator();

    // Host side: the items in the order they were added.
    const std::vector<MRenderItem*>& hostItems() const { return items_; }

private:
    std::vector<MRenderItem*> items_;
};

class OPENMAYA_EXPORT MPxSubSceneOverride
{
public:
    explicit MPxSubSceneOverride(const MObject& obj);
    virtual ~MPxSubSceneOverride();

    /// kOpenGL by default; the viewport uses the override only when its API is among them.
    virtual DrawAPI supportedDrawAPIs() const;
    /// Whether update must run for this frame.
    virtual bool requiresUpdate(const MSubSceneContainer& container, const MFrameContext& frameContext) const = 0;
    virtual void update(MSubSceneContainer& container, const MFrameContext& frameContext) = 0;
    /// True asks for another update in the next frame whatever requiresUpdate says.
    virtual bool furtherUpdateRequired(const MFrameContext& frameContext);
    virtual bool areUIDrawablesDirty() const { return true; }
    virtual bool hasUIDrawables() const { return false; }
    virtual void addUIDrawables(MUIDrawManager& drawManager, const MFrameContext& frameContext);
    /// The path a hit of the item selects; false keeps the hit off the selection.
    virtual bool getSelectionPath(const MRenderItem& renderItem, MDagPath& dagPath) const;
    /// The instance a hit of the item selects when the object has several; false when it cannot tell.
    virtual bool getInstancedSelectionPath(const MRenderItem& renderItem, const MIntersection& intersection,
                                           MDagPath& dagPath) const;
    virtual void updateSelectionGranularity(const MDagPath& path, MSelectionContext& selectionContext);

    /// Gives the item the buffers (by the names its shader's streams ask for), the index buffer and the bounds. The
    /// buffers stay the override's: they must outlive the association. Fails with kInvalidParameter for a null
    /// buffer in the array (the item keeps its geometry).
    MStatus setGeometryForRenderItem(MRenderItem& renderItem, const MVertexBufferArray& vertexBuffers,
                                     const MIndexBuffer& indexBuffer, const MBoundingBox* objectBox);

private:
    MObject object_;
};

} // namespace MHWRender
