// Base of a plug-in's Viewport 2.0 geometry override: the "data feeder" of one DAG object. The viewport calls it
// in this order for each drawn shape whose classification has a registered creator: updateDG (read the node),
// updateRenderItems (set up the items), addUIDrawables (when hasUIDrawables), populateGeometry (fill the streams
// and index buffers the items' shaders require, when something is dirty) and cleanUp. A call that throws is
// caught and logged; the shape draws nothing in that update.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MHWGeometry.h>
#include <maya/MObject.h>
#include <maya/MSelectionContext.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MViewport2Renderer.h>

namespace MHWRender
{

class MUIDrawManager;
class MFrameContext;

class OPENMAYA_EXPORT MPxGeometryOverride
{
public:
    explicit MPxGeometryOverride(const MObject& obj);
    virtual ~MPxGeometryOverride();

    /// kOpenGL by default; the viewport uses the override only when its API is among them.
    virtual DrawAPI supportedDrawAPIs() const;
    virtual bool hasUIDrawables() const { return false; }
    virtual bool requiresGeometryUpdate() const { return true; }
    virtual bool requiresUpdateRenderItems(const MDagPath&) const { return true; }
    virtual bool supportsEvaluationManagerParallelUpdate() const { return false; }
    virtual bool supportsVP2CustomCaching() const { return true; }
    virtual void updateDG() = 0;
    virtual bool isIndexingDirty(const MRenderItem&) { return true; }
    virtual bool isStreamDirty(const MVertexBufferDescriptor&) { return true; }
    virtual void updateRenderItems(const MDagPath& path, MRenderItemList& list) = 0;
    virtual void addUIDrawables(const MDagPath& path, MUIDrawManager& drawManager, const MFrameContext& frameContext);
    virtual void populateGeometry(const MGeometryRequirements& requirements, const MRenderItemList& renderItems,
                                  MGeometry& data) = 0;
    virtual void cleanUp() = 0;
    /// True keeps the hit (the components may be changed); false drops it.
    virtual bool refineSelectionPath(const MSelectionInfo& selectInfo, const MRenderItem& hitItem, MDagPath& path,
                                     MObject& components, MSelectionMask& objectMask);
    virtual void updateSelectionGranularity(const MDagPath& path, MSelectionContext& selectionContext);
    /// True: the viewport reports each call it makes to handleTraceMessage.
    virtual bool traceCallSequence() const { return false; }
    /// Shows the message as information by default.
    virtual void handleTraceMessage(const MString& message) const;

private:
    MObject object_;
};

} // namespace MHWRender
