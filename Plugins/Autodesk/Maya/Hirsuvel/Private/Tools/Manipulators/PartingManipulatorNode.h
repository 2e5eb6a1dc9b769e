// PartingManipulatorNode: the manipulator the parting tool keeps on a hair-from-guides node. It draws every
// parting of the node (the selected one yellow, the others red and pickable through its select-component child)
// and edits the selected one with three handles: a free-point triad that slides its root over the distribution
// mesh (snapping to the closest surface point), a rotate handle, and the threshold bars. Each handle gesture is one
// undoable parting modify, opened at the press with the parting's values and finalised at the release.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/GestureMeshSnap.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ISlectableComponent.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingDisplay.h"

#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxManipContainer.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairFromGuidesNode;
class PartingManipulatorContext;
class PartingThresholdManipulatorNode;
namespace Commands
{
class PartingEditCommand;
}

class PartingManipulatorNode : public MPxManipContainer, public ISlectableComponent
{
public:
    static constexpr unsigned TypeNumber = 24;
    static constexpr const char* TypeName = "PartingManipulatorNode";

    static void* Create() { return new PartingManipulatorNode(); }
    /// A gesture cut short (the manipulator deleted between its press and release) journals nothing: its
    /// command goes with the manipulator.
    ~PartingManipulatorNode() override;
    static MStatus Initialize() { return MPxManipContainer::initialize(); }

    /// The colours of the selected parting (and the threshold bars) and of the others.
    static const MColor& GetPartingColor(bool selected);

    /// Adds the triad, the rotate handle, the threshold bars and the select-component child.
    MStatus createChildren() override;
    /// Binds the manipulator to the node's "dummyManipAttribute" plug, whose conversion carries the handle drags;
    /// fails (displayed error) for a node without it. Nothing is selected afterwards.
    MStatus connectToDependNode(const MObject& node) override;
    /// A handle gesture: the press opens a modify of the selected parting, a threshold-bar drag sets its threshold
    /// (absolute value) and the release finalises it.
    MStatus doPress() override;
    MStatus doDrag() override;
    MStatus doRelease() override;
    using MPxManipContainer::doDrag;
    using MPxManipContainer::doPress;
    using MPxManipContainer::doRelease;

    int GetComponentCount() const override;
    void DrawComponents(const MPxManipulatorNode& manipulator, MHWRender::MUIDrawManager& drawManager,
                        const MHWRender::MFrameContext& frameContext) override;
    void DrawComponentsLegacy(const MPxManipulatorNode& manipulator, M3dView& view, const MDagPath& path,
                              M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    void SelectComponent(M3dView& view, unsigned int handleName, int index) override;

    /// Rebuilds the drawn partings from the node; a selection the node no longer has is cleared.
    void UpdatePartings();
    /// Selects the parting of the index (showing triad, rotate handle and bars) or none for -1 (hiding them).
    void SetSelectedParting(int index);
    int GetSelectedParting() const { return selected_; }

    /// The manipulator's own node and the tool that made it (the source of its commands); set by the tool.
    void SetSelfHandle(const MObject& self) { selfHandle_ = MObjectHandle(self); }
    const MObjectHandle& GetSelfHandle() const { return selfHandle_; }
    void SetContext(PartingManipulatorContext* context) { context_ = context; }

    HairFromGuidesNode* GetNode() const { return node_; }
    const std::vector<PartingDisplay>& GetPartings() const { return partings_; }
    const MDagPath& GetPositionManip() const { return positionManip_; }
    const MDagPath& GetRotationManip() const { return rotationManip_; }
    PartingThresholdManipulatorNode* GetThresholdManip() const { return thresholdManip_; }

private:
    MManipData GetSelectedPartingPosition(unsigned int manipIndex);
    MManipData GetSelectedPartingRotation(unsigned int manipIndex);
    /// Moves the parting of the gesture to the mesh point closest to the triad, turned as the rotate handle;
    /// always answers (0, 0, 0), the dummy plug's value. Never throws.
    MManipData ConvertManipToDummyPlug(unsigned int plugIndex);
    void ApplyHandles();
    void ShowHandles(bool visible);

    MObjectHandle selfHandle_;
    MDagPath positionManip_;
    MDagPath rotationManip_;
    PartingThresholdManipulatorNode* thresholdManip_ = nullptr;
    HairFromGuidesNode* node_ = nullptr;
    std::vector<PartingDisplay> partings_;
    int selected_ = -1;
    PartingManipulatorContext* context_ = nullptr;
    Commands::PartingEditCommand* command_ = nullptr;
    GestureMeshSnap snap_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
