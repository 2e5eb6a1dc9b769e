// SinkManipulatorNode: the manipulator the sink tool keeps on a surface-comb node. It draws every sink of the
// node's comber with its direction (mirrored copies dark red, the selected sink yellow with its type and mirror
// axis written under it), lets the user pick one through its select-component child, and edits the selected sink
// with a free-point triad (sliding it over the distribution mesh), a direction handle (direct sinks), and two state
// handles that cycle its type and its mirror axis. Each handle gesture and each state click is one undoable sink
// modify. A mesh intersector is built at most once per gesture.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/GestureMeshSnap.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ISlectableComponent.h"

#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MObjectHandle.h>
#include <maya/MPoint.h>
#include <maya/MPxManipContainer.h>
#include <maya/MString.h>
#include <maya/MVector.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SurfaceCombNode;
class SinkManipulatorContext;
namespace Commands
{
class SinkEditCommand;
}

/// One sink as the manipulator draws it, in world space.
struct SinkDisplay
{
    MPoint position;
    MVector direction;
    /// 0 repel, 1 attract, 2 direct.
    int type = 0;
    /// The axis of the sink's copy (for a copy, its own axis); 0 without one.
    int mirrorType = 0;
    /// False for a mirrored copy, which follows its source.
    bool editable = true;
};

class SinkManipulatorNode : public MPxManipContainer, public ISlectableComponent
{
public:
    static constexpr unsigned TypeNumber = 21;
    static constexpr const char* TypeName = "SinkManipulatorNode";

    static void* Create() { return new SinkManipulatorNode(); }
    /// A gesture cut short (the manipulator deleted between its press and release) journals nothing: its
    /// command goes with the manipulator.
    ~SinkManipulatorNode() override;
    static MStatus Initialize() { return MPxManipContainer::initialize(); }

    /// The colour of a sink marker: the selected one, another editable one, a mirrored copy.
    static const MColor& GetSinkColor(bool selected, bool editable);
    /// The labels of a type (0 to 2) and a mirror axis (0 to 3); empty outside them.
    static MString GetTypeLabel(int type);
    static MString GetMirrorLabel(int mirrorType);

    /// Adds the triad, the direction handle, the type and symmetry state handles and the select-component child.
    MStatus createChildren() override;
    /// Binds the manipulator to the node's "dummyManipAttribute" plug; fails (displayed error) without it.
    MStatus connectToDependNode(const MObject& node) override;
    /// A handle gesture: the press starts a new intersector and opens a modify of the selected sink (not of a
    /// mirrored copy); the release drops the intersector and finalises the command (drops it when nothing changed).
    MStatus doPress() override;
    MStatus doRelease() override;
    using MPxManipContainer::doPress;
    using MPxManipContainer::doRelease;

    int GetComponentCount() const override;
    void DrawComponents(const MPxManipulatorNode& manipulator, MHWRender::MUIDrawManager& drawManager,
                        const MHWRender::MFrameContext& frameContext) override;
    void DrawComponentsLegacy(const MPxManipulatorNode& manipulator, M3dView& view, const MDagPath& path,
                              M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    void SelectComponent(M3dView& view, unsigned int handleName, int index) override;

    /// Recomputes the mirrored copies and rebuilds the drawn sinks; a selection the comber no longer has is cleared.
    /// Reads the distribution mesh over the given access, else over the gesture's, else over one of its own.
    void UpdateSinks(TriangleMeshAccess* mesh = nullptr);
    /// Selects the sink of the index (-1: none), shows the handles an editable sink has, and tells the interface
    /// scripts (HvUpdateSelectedSinkGui with the node's name and the index).
    void SetSelectedSink(int index);
    int GetSelectedSink() const { return selected_; }
    /// The tool's gesture intersector: made (not built) when there is none, and dropped.
    void EnsureIntersector() { snap_.Ensure(); }
    void ReleaseIntersector() { snap_.End(); }
    bool HasIntersector() const { return snap_.IsActive(); }
    /// The gesture's access to the node's distribution mesh (opened on first use), for the commands the gesture
    /// runs; null outside a gesture or without a node.
    TriangleMeshAccess* GetGestureMeshAccess();

    void SetSelfHandle(const MObject& self) { selfHandle_ = MObjectHandle(self); }
    const MObjectHandle& GetSelfHandle() const { return selfHandle_; }
    void SetContext(SinkManipulatorContext* context) { context_ = context; }

    SurfaceCombNode* GetNode() const { return node_; }
    const std::vector<SinkDisplay>& GetSinks() const { return sinks_; }
    const MDagPath& GetPositionManip() const { return positionManip_; }
    const MDagPath& GetDirectionManip() const { return directionManip_; }
    const MDagPath& GetTypeManip() const { return typeManip_; }
    const MDagPath& GetSymmetryManip() const { return symmetryManip_; }

private:
    MManipData GetSelectedSinkPosition(unsigned int manipIndex);
    MManipData GetSelectedSinkDirectionEnd(unsigned int manipIndex);
    MManipData GetSelectedSinkType(unsigned int manipIndex);
    MManipData GetSelectedSinkMirrorType(unsigned int manipIndex);
    /// The selected sink's direction in the mesh's object space.
    MVector GetSelectedSinkDirection();
    /// Applies the handles to the gesture's command, or commits a state click as a command of its own; always
    /// answers (0, 0, 0), the dummy plug's value. Never throws.
    MManipData ConvertManipToDummyPlug(unsigned int plugIndex);
    void ApplyHandles();
    void CommitStateClick();
    bool IsEditable(int index) const;
    void ShowHandle(const MDagPath& handle, bool visible);
    void DrawSinkLegacy(M3dView& view, std::size_t index);
    void DrawSink(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext,
                  std::size_t index) const;

    MObjectHandle selfHandle_;
    MDagPath positionManip_;
    MDagPath directionManip_;
    MDagPath typeManip_;
    MDagPath symmetryManip_;
    GestureMeshSnap snap_;
    SurfaceCombNode* node_ = nullptr;
    unsigned int dummyConversionIndex_ = 0;
    std::vector<SinkDisplay> sinks_;
    int selected_ = -1;
    SinkManipulatorContext* context_ = nullptr;
    Commands::SinkEditCommand* command_ = nullptr;
    int lastType_ = 0;
    int lastMirrorType_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
