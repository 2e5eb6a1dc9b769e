// IEditGuidesCommand: what the guides editor of an edit-guides shape needs of the undoable guide-edit tool command
// that records an edit: the shape it edits, the recorded delta before and after the edit, and Maya's redo and
// finalize steps. The tool command implements it; tests use a fake.
#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace Zantiv::Hirsuvel
{
class GuidesDelta;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IEditGuidesCommand
{
public:
    virtual ~IEditGuidesCommand() = default;

    /// The edit-guides shape the command changes.
    virtual void SetShapeObject(const MObject& shape) = 0;
    /// Copies the shape's recorded delta as the state before the edit.
    virtual MStatus SetBeforeDeltaFromScene() = 0;
    /// The state after the edit becomes the state before it with delta merged in.
    virtual void SetAfterDelta(const Zantiv::Hirsuvel::GuidesDelta& delta) = 0;
    /// Writes the state after the edit into the shape.
    virtual MStatus redoIt() = 0;
    /// Records the command for undo.
    virtual MStatus finalize() = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
