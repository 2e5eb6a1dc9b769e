#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SinkEditCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ToolCommandFlags.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SinkManipulatorNode.h"

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Assert.h"
#include "NativeTools/AssertManager.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Hair/Utilities.h"

#include <maya/M3dView.h>
#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>

#include <optional>
#include <string>
#include <type_traits>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{
using ::Zantiv::Hirsuvel::StrandTransform;
using ::Zantiv::Hirsuvel::SurfaceComber;
using ::Zantiv::Hirsuvel::Vector3;

enum GivenSinkValue : unsigned
{
    GivenPosition = 1,
    GivenDirection = 2,
    GivenFace = 4,
    GivenCoordinates = 8,
    GivenType = 16,
    GivenMirrorType = 32,
    GivenAll = 63
};

void Report(const char* condition, const std::string& message)
{
    AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION, condition, message.c_str());
}

MVector ToHostVector(const Vector3& v)
{
    return MVector(v[0], v[1], v[2]);
}

Vector3 ToFloatVector(const MVector& v)
{
    return Vector3(float(v.x), float(v.y), float(v.z));
}

/// The number of triangles of a distribution mesh; 0 without one.
int SinkMeshTriangleCount(MeshAccessPointer mesh)
{
    return IsMeshAccessValid(mesh) ? GetTriangleCount(mesh) : 0;
}

/// The surface frame at a point of a distribution mesh; none without a mesh or on no triangle of it.
std::optional<StrandTransform> SinkSurfaceFrame(MeshAccessPointer mesh, int face, const MPoint& coordinates)
{
    if (!IsMeshAccessValid(mesh) || face < 0 || face >= GetTriangleCount(mesh))
    {
        return std::nullopt;
    }
    const PolygonMeshMaya view(mesh);
    return ::Zantiv::Hirsuvel::GetSurfaceTransform(view, face, ToFloatVector(coordinates), nullptr);
}

/// The distribution mesh of one redo or undo, in the command's slot until the edit returns: the gesture's access
/// of a manipulator that holds one (a drag step then reads no mesh of its own), else one opened here.
class SinkEditMeshScope
{
public:
    SinkEditMeshScope(MeshAccessPointer& slot, SinkManipulatorNode* manipulator, SurfaceCombNode& node)
        : slot_(slot)
    {
        slot_ = manipulator != nullptr ? manipulator->GetGestureMeshAccess() : nullptr;
        if (slot_ == nullptr)
        {
            own_.emplace(node.GetInputMesh(), true);
            slot_ = own_->GetAccess();
        }
    }
    ~SinkEditMeshScope() { slot_ = nullptr; }
    SinkEditMeshScope(const SinkEditMeshScope&) = delete;
    SinkEditMeshScope& operator=(const SinkEditMeshScope&) = delete;

private:
    MeshAccessPointer& slot_;
    std::optional<MeshAccessHandle> own_;
};
} // namespace

int SetSinkMirrorType(SurfaceComber& comber, int sinkIndex, int mirrorType)
{
    if (sinkIndex < 0 || sinkIndex >= comber.GetSinkCount())
    {
        return -1;
    }
    const int copy = comber.GetMirroredSinkIndex(sinkIndex);
    int deleted = -1;
    if (mirrorType != SurfaceComber::None)
    {
        if (copy == -1)
        {
            comber.AddMirroredSink(mirrorType, sinkIndex);
        }
        else
        {
            comber.SetSinkMirrorType(copy, mirrorType);
        }
    }
    else if (copy != -1)
    {
        ZANTIV_REQUIRE(copy > sinkIndex, std::logic_error);
        comber.DeleteSink(copy);
        deleted = copy;
    }
    comber.ClearCache();
    return deleted;
}

SinkEditCommand::SinkEditCommand()
{
    setCommandString(TypeName);
}

MSyntax SinkEditCommand::CreateSyntax()
{
    MSyntax syntax = CreateOperationSyntax("-addsink");
    syntax.addFlag("-p", "-position", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
    syntax.addFlag("-d", "-direction", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
    syntax.addFlag("-f", "-faceId", MSyntax::kLong);
    syntax.addFlag("-c", "-coordinates", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
    syntax.addFlag("-typ", "-type", MSyntax::kUnsigned);
    syntax.addFlag("-styp", "-symmetryType", MSyntax::kUnsigned);
    return syntax;
}

void SinkEditCommand::SetValues(const SinkValues& values)
{
    values_ = values;
    givenValues_ = GivenAll;
}

void SinkEditCommand::SetSavedValues(const SinkValues& saved)
{
    saved_ = saved;
    savedSet_ = true;
}

MStatus SinkEditCommand::ReadValueFlags(const MArgDatabase& argData)
{
    const auto readTriple = [&](const char* flag, GivenSinkValue given, auto& value) -> MStatus
    {
        MVector read;
        ZANTIV_RETURN_ON_FLAG_FAILURE(ReadToolFlagTriple(argData, flag, read));
        value = std::remove_reference_t<decltype(value)>(read.x, read.y, read.z);
        givenValues_ |= given;
        return MS::kSuccess;
    };
    const auto readInt = [&](const char* flag, GivenSinkValue given, int& value) -> MStatus
    {
        ZANTIV_RETURN_ON_FLAG_FAILURE(ReadToolFlag(argData, flag, 0, value));
        givenValues_ |= given;
        return MS::kSuccess;
    };
    if (argData.isFlagSet("-p"))
        ZANTIV_RETURN_ON_FLAG_FAILURE(readTriple("-p", GivenPosition, values_.position));
    if (argData.isFlagSet("-d"))
        ZANTIV_RETURN_ON_FLAG_FAILURE(readTriple("-d", GivenDirection, values_.direction));
    if (argData.isFlagSet("-f"))
        ZANTIV_RETURN_ON_FLAG_FAILURE(readInt("-f", GivenFace, values_.faceIndex));
    if (argData.isFlagSet("-c"))
        ZANTIV_RETURN_ON_FLAG_FAILURE(readTriple("-c", GivenCoordinates, values_.coordinates));
    if (argData.isFlagSet("-typ"))
        ZANTIV_RETURN_ON_FLAG_FAILURE(readInt("-typ", GivenType, values_.type));
    if (argData.isFlagSet("-styp"))
        ZANTIV_RETURN_ON_FLAG_FAILURE(readInt("-styp", GivenMirrorType, values_.mirrorType));
    return MS::kSuccess;
}

SurfaceCombNode* SinkEditCommand::ResolveNode() const
{
    MStatus status;
    MFnDependencyNode function(node_, &status);
    return status ? dynamic_cast<SurfaceCombNode*>(function.userNode()) : nullptr;
}

MVector SinkEditCommand::GetSinkDirectionInFaceCoordinates(const SinkValues& values) const
{
    SurfaceCombNode* node = ResolveNode();
    if (node == nullptr)
    {
        Report("surfaceCombNode != nullptr", "");
        return MVector::zero;
    }
    std::optional<MeshAccessHandle> own;
    if (editMesh_ == nullptr)
    {
        own.emplace(node->GetInputMesh(), true);
    }
    const std::optional<StrandTransform> frame =
        SinkSurfaceFrame(own ? own->GetAccess() : editMesh_, values.faceIndex, values.coordinates);
    if (!frame)
    {
        return values.direction;
    }
    StrandTransform toFace;
    Geometry::InvertTransform(toFace, *frame, true);
    // A direction: only the 3 x 3 part applies.
    return ToHostVector(toFace.transformVector(ToFloatVector(values.direction)));
}

SinkValues SinkEditCommand::ReadSinkValues(SurfaceCombNode& node, int index, TriangleMeshAccess* mesh)
{
    std::optional<MeshAccessHandle> own;
    if (mesh == nullptr)
    {
        own.emplace(node.GetInputMesh(), true);
        mesh = own->GetAccess();
    }
    SurfaceComber& comber = node.GetSurfaceComber();
    SinkValues values;
    values.position = ToMPoint(comber.GetSinkPosition(index));
    Vector3 barycentric;
    comber.GetSinkSurfacePosition(index, values.faceIndex, barycentric);
    values.coordinates = MPoint(barycentric[0], barycentric[1], barycentric[2]);
    const std::optional<StrandTransform> frame = SinkSurfaceFrame(mesh, values.faceIndex, values.coordinates);
    const Vector3 stored = comber.GetSinkDirection(index);
    values.direction = ToHostVector(frame ? frame->transformVector(stored) : stored);
    values.type = comber.GetSinkType(index);
    // A copy comes back as an ordinary sink; a source brings its copy back.
    values.mirrorType = comber.IsMirroredSink(index) ? SurfaceComber::None : comber.GetSinkMirroring(index);
    return values;
}

void SinkEditCommand::WriteValues(SurfaceCombNode& node, int index, const SinkValues& values) const
{
    SurfaceComber& comber = node.GetSurfaceComber();
    comber.SetSinkPosition(index, ToFloatVector(values.position));
    comber.SetSinkPoint(index, ToFloatVector(values.direction));
    comber.SetSinkDirection(index, ToFloatVector(GetSinkDirectionInFaceCoordinates(values)));
    comber.SetSinkSurfacePosition(index, values.faceIndex, ToFloatVector(values.coordinates));
    comber.SetSinkType(index, values.type);
    const int deletedCopy = SetSinkMirrorType(comber, index, values.mirrorType);
    if (deletedCopy != -1)
    {
        node.DeleteRampOverride(deletedCopy);
    }
}

void SinkEditCommand::DeleteSink(SurfaceCombNode& node, int index) const
{
    SurfaceComber& comber = node.GetSurfaceComber();
    const int copy = comber.IsMirroredSink(index) ? -1 : comber.GetMirroredSinkIndex(index);
    comber.DeleteSink(index);
    // The overrides follow the sinks the comber moved down: the sink's own, then its copy's.
    node.DeleteRampOverride(index);
    if (copy != -1)
    {
        node.DeleteRampOverride(copy - 1);
    }
}

MStatus SinkEditCommand::CheckEdit(SurfaceCombNode& node) const
{
    SurfaceComber& comber = node.GetSurfaceComber();
    if ((delete_ || modify_) && (index_ < 0 || index_ >= comber.GetSinkCount()))
    {
        Report("0 <= index && index < sinkCount", "no sink " + std::to_string(index_) + " to edit");
        return MS::kFailure;
    }
    if (modify_ && comber.IsMirroredSink(index_))
    {
        Report("!IsMirroredSink( index )", "sink " + std::to_string(index_) + " is a mirrored copy; edit its source");
        return MS::kFailure;
    }
    if (add_ || modify_)
    {
        const SinkValues& v = values_;
        const bool checkFace = add_ || (givenValues_ & GivenFace) != 0;
        if (checkFace && (v.faceIndex < 0 || v.faceIndex >= SinkMeshTriangleCount(editMesh_)))
        {
            Report("0 <= faceIndex && faceIndex < triangleCount",
                   "no triangle " + std::to_string(v.faceIndex) + " on the distribution mesh");
            return MS::kFailure;
        }
        if (v.type < SurfaceComber::Repel || v.type > SurfaceComber::Direct || v.mirrorType < SurfaceComber::None ||
            v.mirrorType > SurfaceComber::Z)
        {
            Report("type <= 2 && mirrorType <= 3", "sink type " + std::to_string(v.type) + " or mirror type " +
                                                       std::to_string(v.mirrorType) + " out of range");
            return MS::kFailure;
        }
    }
    return MS::kSuccess;
}

MStatus SinkEditCommand::redoIt()
{
    SurfaceCombNode* node = ResolveNode();
    if (node == nullptr)
    {
        return MS::kFailure;
    }
    const SinkEditMeshScope mesh(editMesh_, manipulatorHandle_.isValid() ? manipulator_ : nullptr, *node);
    return RunCommandBody(
        [&]() -> MStatus
        {
            SurfaceComber& comber = node->GetSurfaceComber();
            if ((delete_ || modify_) && !savedSet_ && index_ >= 0 && index_ < comber.GetSinkCount())
            {
                SetSavedValues(ReadSinkValues(*node, index_, editMesh_));
                if (modify_ && !add_ && givenValues_ != GivenAll)
                {
                    const unsigned given = givenValues_;
                    const SinkValues named = values_;
                    values_ = saved_;
                    values_.position = (given & GivenPosition) ? named.position : values_.position;
                    values_.direction = (given & GivenDirection) ? named.direction : values_.direction;
                    values_.faceIndex = (given & GivenFace) ? named.faceIndex : values_.faceIndex;
                    values_.coordinates = (given & GivenCoordinates) ? named.coordinates : values_.coordinates;
                    values_.type = (given & GivenType) ? named.type : values_.type;
                    values_.mirrorType = (given & GivenMirrorType) ? named.mirrorType : values_.mirrorType;
                }
            }
            const MStatus checked = CheckEdit(*node);
            if (!checked)
            {
                return checked;
            }
            if (add_ && index_ == -1)
            {
                index_ = comber.AddSink();
            }
            if (add_ || modify_)
            {
                WriteValues(*node, index_, values_);
            }
            if (delete_ && index_ != -1)
            {
                savedRamp_ = node->GetRampOverride(index_);
                DeleteSink(*node, index_);
            }
            Refresh(*node);
            return MS::kSuccess;
        });
}

MStatus SinkEditCommand::undoIt()
{
    SurfaceCombNode* node = ResolveNode();
    if (node == nullptr)
    {
        return MS::kFailure;
    }
    const SinkEditMeshScope mesh(editMesh_, manipulatorHandle_.isValid() ? manipulator_ : nullptr, *node);
    return RunCommandBody(
        [&]() -> MStatus
        {
            SurfaceComber& comber = node->GetSurfaceComber();
            if (add_ && index_ != -1)
            {
                DeleteSink(*node, index_);
                index_ = -1;
            }
            if (delete_)
            {
                index_ = comber.AddSink();
            }
            if (delete_ || modify_)
            {
                WriteValues(*node, index_, saved_);
            }
            if (delete_)
            {
                node->RestoreRampOverride(index_, savedRamp_);
            }
            Refresh(*node);
            return MS::kSuccess;
        });
}

void SinkEditCommand::SetManipulator(SinkManipulatorNode* manipulator)
{
    manipulator_ = manipulator;
    manipulatorHandle_ = manipulator != nullptr ? manipulator->GetSelfHandle() : MObjectHandle();
}

void SinkEditCommand::Refresh(SurfaceCombNode& node) const
{
    node.GetSurfaceComber().ClearCache();
    node.IncrementUpdateCounter();
    if (manipulator_ != nullptr && manipulatorHandle_.isValid())
    {
        manipulator_->UpdateSinks(editMesh_);
    }
    M3dView::active3dView().refresh(false, false);
}

void SinkEditCommand::AppendValueFlags(MArgList& command) const
{
    command.addArg(MString("-p"));
    command.addArg(values_.position);
    command.addArg(MString("-d"));
    command.addArg(values_.direction);
    command.addArg(MString("-f"));
    command.addArg(values_.faceIndex);
    command.addArg(MString("-c"));
    command.addArg(values_.coordinates);
    command.addArg(MString("-typ"));
    command.addArg(values_.type);
    command.addArg(MString("-styp"));
    command.addArg(values_.mirrorType);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
