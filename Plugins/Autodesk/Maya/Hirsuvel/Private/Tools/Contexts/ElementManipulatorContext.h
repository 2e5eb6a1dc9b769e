// ElementManipulatorContext: what the parting and sink tools share. While the tool is on, every selected node of
// its type carries one manipulator of the tool's kind (made anew at each change of the selection, a warning for
// each selected node of another type); the last one made is the one presses and the Delete key act on. A press
// picks the node's distribution mesh under the pointer; a drag follows the pointer on the tangent plane of the
// pressed face.
#pragma once

#include "Plugins/Autodesk/Maya/LegacySupportSelectionContext.h"
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <maya/MEvent.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPxManipContainer.h>
#include <maya/MVector.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ElementManipulatorContext : public LegacySupportSelectionContext
{
public:
    /// The context-command modes.
    enum Mode
    {
        AddMode = 0,
        ModifyMode = 1
    };

    ~ElementManipulatorContext() override;

    /// Makes the manipulators and follows the selection until toolOffCleanup.
    void toolOnSetup(MEvent& event) override;
    /// Stops following the selection, forgets the gesture and deletes the manipulators.
    void toolOffCleanup() override;

    /// Deletes the manipulators and makes one for each selected node of the tool's type. Never throws (the
    /// selection callback runs it): a failure is reported and keeps the manipulators made so far.
    void UpdateManipulators();

    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    /// The node the last manipulator was made for; null when there is none.
    const MObject& GetTarget() const { return target_; }

protected:
    struct ToolNames
    {
        /// The node type the tool works on, and the warning for each selected node of another type.
        const char* nodeType;
        const char* wrongTypeWarning;
        /// The manipulator type made for each node.
        const char* manipulatorType;
    };

    /// Where a press met the distribution mesh: a triangle of the mesh access and its barycentric coordinates
    /// (u, v, 1 - u - v).
    struct SurfacePick
    {
        int triangle = 0;
        MVector coordinates;
    };

    ElementManipulatorContext(const ToolNames& names, const MString& title, const MString& imageName);

    /// A manipulator was made for the node: it learns its own node and this tool before it is connected.
    virtual void ManipulatorMade(MPxManipContainer& manipulator, const MObject& manipObject) = 0;
    /// It was connected (successfully or not) and is now the one presses act on.
    virtual void ManipulatorConnected(MPxManipContainer& manipulator) = 0;
    /// The manipulators are gone; the tool forgets the one it held.
    virtual void ManipulatorsDropped() = 0;

    /// Casts the event's ray into the mesh (in the space of the matrix, the mesh's object-to-world one); on a hit
    /// the press point and face normal are kept for the drag. False for a null mesh or a miss.
    bool PickSurface(MEvent& event, const MObject& mesh, const MMatrix& matrix, SurfacePick& pick);
    /// Where the event's ray meets the tangent plane of the pressed face, less the press point, in the mesh's
    /// object space. False when the ray is parallel to the plane (|normal . ray| <= 1e-4) or meets it behind the
    /// eye.
    bool DragOnTangentPlane(MEvent& event, const MMatrix& matrix, MVector& drag) const;

    MPoint pressPoint_;
    MVector faceNormal_;

private:
    void MakeManipulators();
    /// Run before the scene goes: the manipulators and the target go; the tool keeps following the selection.
    void DropSceneObjects();

    ToolNames names_;
    MObject target_;
    ScopedCallback<void()> selectionCallback_;
    SceneClosingCallback sceneClosing_;
    int mode_ = AddMode;
};

/// A unit vector perpendicular to the unit normal (the axis least along it, projected).
MVector AnyTangent(const MVector& normal);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
