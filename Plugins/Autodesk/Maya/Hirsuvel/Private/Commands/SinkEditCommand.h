// HvEditSurfaceCombSink: the undoable edit of one sink of a surface-comb node's comber. It adds a sink (-a),
// deletes the one at an index with its mirrored copy (-del) or modifies it (-m) with the values of its flags,
// including its mirrored copy (-styp). It works as the parting edit command does: scripts run it with flags, an
// interactive tool fills its values, calls redoIt as a gesture goes and finalize once, which journals it with its
// final values and the node's name.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ElementEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"

#include <maya/MObjectHandle.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
class SinkManipulatorNode;
class TriangleMeshAccess;
} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

/// One sink as the command writes it: all in the distribution mesh's object space.
struct SinkValues
{
    MPoint position;
    /// Tangent to the surface.
    MVector direction;
    /// A triangle of the mesh accessor's numbering.
    int faceIndex = 0;
    /// Barycentric coordinates (u, v, 1 - u - v) in x, y and z.
    MPoint coordinates{0.0, 0.0, 0.0};
    /// 0 repel, 1 attract, 2 direct.
    int type = 0;
    /// 0 none, 1 mirrored across X, 2 across Y, 3 across Z.
    int mirrorType = 0;

    bool operator==(const SinkValues& other) const
    {
        return position == other.position && direction == other.direction && faceIndex == other.faceIndex &&
               coordinates == other.coordinates && type == other.type && mirrorType == other.mirrorType;
    }
};

/// Gives sink i of the comber a mirrored copy of the mirror type (1 to 3), changes the axis of the copy it has,
/// or with 0 deletes that copy. An index outside the sinks changes nothing. Returns the index of a deleted copy,
/// else -1. Raises std::logic_error for a sink that is itself a copy.
int SetSinkMirrorType(::Zantiv::Hirsuvel::SurfaceComber& comber, int sinkIndex, int mirrorType);

class SinkEditCommand : public ElementEditCommand
{
public:
    static constexpr const char* TypeName = "HvEditSurfaceCombSink";

    SinkEditCommand();

    static void* Create() { return new SinkEditCommand(); }
    static MSyntax CreateSyntax();

    /// Fails, changing nothing, when the node is no surface-comb node or the edit is not possible (an index of no
    /// sink, a modify of a mirrored copy, a triangle outside the mesh, a type or mirror type out of range):
    /// each is reported.
    MStatus redoIt() override;
    /// Fails, changing nothing, when the node is no surface-comb node.
    MStatus undoIt() override;

    // What an interactive tool sets before the first redoIt, besides the operation.
    void SetValues(const SinkValues& values);
    /// The values undo writes back for a modify; when no one sets them, the first redoIt takes the sink's.
    void SetSavedValues(const SinkValues& saved);

    const SinkValues& GetValues() const { return values_; }
    const SinkValues& GetSavedValues() const { return saved_; }

    /// The manipulator whose drawn sinks follow each redo and undo, while its node exists.
    void SetManipulator(SinkManipulatorNode* manipulator);

    /// Sink index of the node as a command writes it back: its direction in object space, a copy as an ordinary
    /// sink, a source with its copy's mirror type. The direction is read over the given access to the node's
    /// distribution mesh, or over one opened for this call when none is given.
    static SinkValues ReadSinkValues(SurfaceCombNode& node, int index, TriangleMeshAccess* mesh = nullptr);

    /// The direction of the values relative to the surface frame at their triangle and coordinates (as the comber
    /// keeps it); the direction as it is when the node has no mesh. Zero, reported, without a surface-comb node.
    MVector GetSinkDirectionInFaceCoordinates(const SinkValues& values) const;

protected:
    MStatus ReadValueFlags(const MArgDatabase& argData) override;
    void AppendValueFlags(MArgList& command) const override;

private:
    SurfaceCombNode* ResolveNode() const;
    MStatus CheckEdit(SurfaceCombNode& node) const;
    void WriteValues(SurfaceCombNode& node, int index, const SinkValues& values) const;
    void DeleteSink(SurfaceCombNode& node, int index) const;
    void Refresh(SurfaceCombNode& node) const;

    SinkValues saved_;
    SinkValues values_;
    /// The deleted sink's slope ramp override, put back by undo.
    SurfaceCombNode::RampOverrideKeys savedRamp_;
    SinkManipulatorNode* manipulator_ = nullptr;
    MObjectHandle manipulatorHandle_;
    /// The distribution mesh while a redo or undo runs (the manipulator's gesture access, or one the edit
    /// opened); null otherwise.
    TriangleMeshAccess* editMesh_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
