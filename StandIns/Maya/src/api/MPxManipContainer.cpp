// Manipulator containers: base manipulators as transforms under the container, their values, and the conversions
// between those values and plugs.
#include <maya/MFnNumericData.h>
#include <maya/MHostManipulators.h>
#include <maya/MPxManipContainer.h>

#include <cmath>
#include <functional>
#include <unordered_map>

#include "StandIns/Maya/src/api/ManipContainerState.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

namespace MayaHost
{
namespace
{
struct BaseManipEntry
{
    MPxManipContainer* container;
    BaseManipState* state;
};

std::unordered_map<const Node*, BaseManipEntry>& BaseManips()
{
    static std::unordered_map<const Node*, BaseManipEntry> manips;
    return manips;
}

/// The three numbers of a plug with three children.
MStatus ReadPlugTriple(const MPlug& plug, double values[3])
{
    if (plug.isNull() || plug.numChildren() != 3)
        return MStatus(MS::kInvalidParameter, "the plug does not hold three numbers");
    for (unsigned i = 0; i < 3; ++i)
    {
        MStatus status;
        values[i] = plug.child(i).asDouble(&status);
        if (!status)
            return status;
    }
    return MS::kSuccess;
}

MStatus WritePlugTriple(MPlug& plug, const double values[3])
{
    for (unsigned i = 0; i < 3; ++i)
    {
        const MStatus written = plug.child(i).setValue(values[i]);
        if (!written)
            return written;
    }
    return MS::kSuccess;
}

MStatus WriteManipData(MPlug& plug, const MManipData& data)
{
    if (data.isSimple())
        return plug.setValue(data.asDouble());
    MObject object = data.asMObject();
    MStatus status;
    MFnNumericData numbers(object, &status);
    if (status && plug.numChildren() == 3 && numbers.numericType() == MFnNumericData::k3Double)
    {
        double v[3];
        numbers.getData3Double(v[0], v[1], v[2]);
        return WritePlugTriple(plug, v);
    }
    return plug.setValue(object);
}

/// The value slots of a kind of base manipulator, in the order of their indices.
std::vector<ManipValueSlot> SlotsOf(BaseManipKind kind)
{
    switch (kind)
    {
    case BaseManipKind::Rotate:
        return {ManipValueSlot::Rotation, ManipValueSlot::Center};
    case BaseManipKind::FreePointTriad:
        return {ManipValueSlot::Point};
    case BaseManipKind::Direction:
        return {ManipValueSlot::StartPoint, ManipValueSlot::EndPoint, ManipValueSlot::Direction};
    case BaseManipKind::State:
        return {ManipValueSlot::Position, ManipValueSlot::State};
    }
    return {};
}

struct ManipValueRef
{
    BaseManipState* manip = nullptr;
    ManipValueSlot slot = ManipValueSlot::Rotation;
};

ManipValueRef FindValue(MPxManipContainer& container, unsigned manipIndex)
{
    for (auto& manip : container.hostState().baseManips)
    {
        const std::vector<ManipValueSlot> slots = SlotsOf(manip->kind);
        if (manipIndex >= manip->firstIndex && manipIndex < manip->firstIndex + slots.size())
            return {manip.get(), slots[manipIndex - manip->firstIndex]};
    }
    return {};
}

bool IsPointSlot(ManipValueSlot slot)
{
    return slot == ManipValueSlot::Center || slot == ManipValueSlot::Point || slot == ManipValueSlot::StartPoint ||
           slot == ManipValueSlot::EndPoint || slot == ManipValueSlot::Position;
}

/// The value of a slot holding three numbers; false for the state.
bool GetTriple(const ManipValueRef& value, double v[3])
{
    const BaseManipState& m = *value.manip;
    MVector out;
    switch (value.slot)
    {
    case ManipValueSlot::Rotation:
        out = MVector(m.rotation.x, m.rotation.y, m.rotation.z);
        break;
    case ManipValueSlot::Center:
        out = MVector(m.center);
        break;
    case ManipValueSlot::Point:
        out = MVector(m.point);
        break;
    case ManipValueSlot::StartPoint:
        out = MVector(m.startPoint);
        break;
    case ManipValueSlot::EndPoint:
        out = MVector(m.startPoint + m.direction);
        break;
    case ManipValueSlot::Direction:
        out = m.direction;
        break;
    case ManipValueSlot::Position:
        out = MVector(m.position);
        break;
    case ManipValueSlot::State:
        return false;
    }
    v[0] = out.x;
    v[1] = out.y;
    v[2] = out.z;
    return true;
}

/// Sets a slot holding three numbers. Moving the start of a direction keeps its direction; moving its end turns
/// the direction.
void SetTriple(const ManipValueRef& value, const double v[3])
{
    BaseManipState& m = *value.manip;
    const MPoint p(v[0], v[1], v[2]);
    switch (value.slot)
    {
    case ManipValueSlot::Rotation:
        m.rotation = MEulerRotation(v[0], v[1], v[2], m.rotation.order);
        break;
    case ManipValueSlot::Center:
        m.center = p;
        break;
    case ManipValueSlot::Point:
        m.point = p;
        break;
    case ManipValueSlot::StartPoint:
        m.startPoint = p;
        break;
    case ManipValueSlot::EndPoint:
        m.direction = p - m.startPoint;
        break;
    case ManipValueSlot::Direction:
        m.direction = MVector(v[0], v[1], v[2]);
        break;
    case ManipValueSlot::Position:
        m.position = p;
        break;
    case ManipValueSlot::State:
        break;
    }
}

/// A state taken from a conversion's value, kept below the manipulator's number of states.
void SetState(BaseManipState& manip, double value)
{
    const long state = std::lround(value);
    manip.state = state < 0 || manip.maxStates == 0 ? 0u : unsigned(state) % manip.maxStates;
}

void ApplyConversion(const ManipValueRef& value, const MManipData& data)
{
    if (value.slot == ManipValueSlot::State)
    {
        if (data.isSimple())
            SetState(*value.manip, data.asDouble());
        return;
    }
    MFnNumericData numbers(data.asMObject());
    double v[3] = {0.0, 0.0, 0.0};
    if (!data.isSimple() && numbers.getData3Double(v[0], v[1], v[2]))
        SetTriple(value, v);
}

void ReadDirectPlugs(BaseManipState& manip)
{
    double v[3];
    if (!manip.rotationPlug.isNull() && ReadPlugTriple(manip.rotationPlug, v))
        manip.rotation = MEulerRotation(v[0], v[1], v[2], manip.rotation.order);
    if (!manip.centerPlug.isNull() && ReadPlugTriple(manip.centerPlug, v))
        manip.center = MPoint(v[0], v[1], v[2]);
    if (!manip.pointPlug.isNull() && ReadPlugTriple(manip.pointPlug, v))
        manip.point = MPoint(v[0], v[1], v[2]);
    if (!manip.directionPlug.isNull() && ReadPlugTriple(manip.directionPlug, v))
        manip.direction = MVector(v[0], v[1], v[2]);
    MStatus status;
    const double state = manip.statePlug.isNull() ? 0.0 : manip.statePlug.asDouble(&status);
    if (!manip.statePlug.isNull() && status)
        SetState(manip, state);
}

MStatus WriteDirectPlugs(BaseManipState& manip)
{
    const double rotation[3] = {manip.rotation.x, manip.rotation.y, manip.rotation.z};
    const double point[3] = {manip.point.x, manip.point.y, manip.point.z};
    const double direction[3] = {manip.direction.x, manip.direction.y, manip.direction.z};
    MStatus written;
    if (!manip.rotationPlug.isNull())
        written = WritePlugTriple(manip.rotationPlug, rotation);
    if (written && !manip.pointPlug.isNull())
        written = WritePlugTriple(manip.pointPlug, point);
    if (written && !manip.directionPlug.isNull())
        written = WritePlugTriple(manip.directionPlug, direction);
    if (written && !manip.statePlug.isNull())
        written = manip.statePlug.setValue(int(manip.state));
    return written;
}

MStatus NoValue(unsigned manipIndex)
{
    return MStatus(MS::kInvalidParameter, "no manipulator value " + std::to_string(manipIndex) + " of that kind");
}

const char* KindName(BaseManipKind kind)
{
    switch (kind)
    {
    case BaseManipKind::Rotate:
        return "rotate manipulator";
    case BaseManipKind::FreePointTriad:
        return "free-point triad";
    case BaseManipKind::Direction:
        return "direction manipulator";
    case BaseManipKind::State:
        return "state manipulator";
    }
    return "manipulator";
}

/// A container handler's status: kUnknownParameter (the bases' "not handled") is no failure.
MStatus HandledByContainer(const MStatus& status)
{
    return status.statusCode() == MS::kUnknownParameter ? MStatus(MS::kSuccess) : status;
}

MStatus ConversionFailed(const char* what)
{
    return MStatus(MS::kFailure, std::string("A manipulator conversion failed: ") + ExceptionText(what));
}

/// The visible base manipulator of the kind at the path, with its container; a failure otherwise.
MStatus FindDragged(const MDagPath& path, BaseManipKind kind, BaseManipState*& manip, MPxManipContainer*& container)
{
    container = nullptr;
    manip = FindBaseManip(NodeOf(path.node()), &container);
    if (!manip || !container || manip->kind != kind)
        return MStatus(MS::kInvalidParameter, std::string("the path is no ") + KindName(kind));
    if (!manip->visible)
        return MStatus(MS::kInvalidParameter, std::string("the ") + KindName(kind) + " is hidden");
    return MS::kSuccess;
}

/// A drag of a base manipulator as a user's: the container's press, for each step the value set, the plugs
/// written, the container's drag and the values read back, then the container's release (also after a step that
/// failed).
MStatus DragGesture(const MDagPath& path, BaseManipKind kind, unsigned steps,
                    const std::function<void(BaseManipState&, unsigned)>& setStep)
{
    BaseManipState* manip = nullptr;
    MPxManipContainer* container = nullptr;
    const MStatus found = FindDragged(path, kind, manip, container);
    if (!found)
        return found;
    // The children show what the plugs hold when the gesture begins, as after a redraw.
    MStatus status = GuardedCall([&] { return UpdateManipValues(*container); }, ConversionFailed);
    if (status)
        status = GuardedCall([&] { return HandledByContainer(container->doPress()); }, ConversionFailed);
    for (unsigned step = 0; status && step < steps; ++step)
        status = GuardedCall(
            [&]
            {
                setStep(*manip, step);
                MStatus done = WriteManipPlugs(*container);
                if (done)
                    done = HandledByContainer(container->doDrag());
                return done ? UpdateManipValues(*container) : done;
            },
            ConversionFailed);
    const MStatus released = GuardedCall([&] { return HandledByContainer(container->doRelease()); }, ConversionFailed);
    return status ? released : status;
}
} // namespace

BaseManipState* FindBaseManip(const Node* node, MPxManipContainer** container)
{
    auto found = BaseManips().find(node);
    if (found == BaseManips().end())
        return nullptr;
    if (container)
        *container = found->second.container;
    return found->second.state;
}

BaseManipState* BaseManipOf(const MObject& object)
{
    return FindBaseManip(NodeOf(object));
}

BaseManipState* BaseManipOf(const MObject& object, BaseManipKind kind)
{
    BaseManipState* state = BaseManipOf(object);
    return state && state->kind == kind ? state : nullptr;
}

BaseManipState* AttachedManip(const MObject& object, MStatus* status, const BaseManipKind* kind)
{
    BaseManipState* state = kind ? BaseManipOf(object, *kind) : BaseManipOf(object);
    SetStatus(status, state ? MStatus(MS::kSuccess) : UnattachedManip());
    return state;
}

MStatus UnattachedManip()
{
    return MStatus(MS::kInvalidParameter, "no manipulator attached");
}

bool HoldsThreeNumbers(const MPlug& plug)
{
    return !plug.isNull() && plug.numChildren() == 3;
}

MStatus UpdateManipValues(MPxManipContainer& container)
{
    ManipContainerState& state = container.hostState();
    for (auto& manip : state.baseManips)
        ReadDirectPlugs(*manip);
    for (const auto& [manipIndex, callback] : state.manipConversions)
    {
        const MManipData data = (container.*callback)(manipIndex);
        const ManipValueRef value = FindValue(container, manipIndex);
        if (value.manip)
            ApplyConversion(value, data);
    }
    return MS::kSuccess;
}

MStatus WriteManipPlugs(MPxManipContainer& container)
{
    ManipContainerState& state = container.hostState();
    for (auto& manip : state.baseManips)
    {
        const MStatus written = WriteDirectPlugs(*manip);
        if (!written)
            return written;
    }
    for (unsigned plugIndex = 0; plugIndex < state.plugConversions.size(); ++plugIndex)
    {
        auto& conversion = state.plugConversions[plugIndex];
        const MStatus written = WriteManipData(conversion.plug, (container.*conversion.callback)(plugIndex));
        if (!written)
            return written;
    }
    return MS::kSuccess;
}

} // namespace MayaHost

using namespace MayaHost;

MPxManipContainer::MPxManipContainer()
    : state_(std::make_unique<ManipContainerState>())
{
}

MPxManipContainer::~MPxManipContainer()
{
    for (auto& manip : state_->baseManips)
        BaseManips().erase(manip->node.get());
}

MPxManipContainer* MPxManipContainer::newManipulator(const MString& manipName, MObject& manipObject, MStatus* status)
{
    Session& session = Session::Get();
    const NodeType* type = session.findNodeType(manipName.asChar());
    if (!type || type->apiType != MFn::kPluginManipContainer)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, std::string(manipName.asChar()) + " is no container type"));
        return nullptr;
    }
    MStatus made;
    NodePtr node =
        session.scene().createNode(manipName.asChar(), std::string(manipName.asChar()) + "#", nullptr, &made);
    auto* container = node ? dynamic_cast<MPxManipContainer*>(node->user) : nullptr;
    if (!container)
    {
        SetStatus(status, node ? MStatus(MS::kFailure, "the container's creator made another class") : made);
        return nullptr;
    }
    node->doNotWrite = true;
    manipObject = MObject(node);
    const MStatus children =
        GuardedCall([&] { return container->createChildren(); }, [](const char* what)
                    { return MStatus(MS::kFailure, std::string("createChildren failed: ") + ExceptionText(what)); });
    SetStatus(status, children);
    return children ? container : nullptr;
}

MStatus MPxManipContainer::initialize()
{
    return MS::kSuccess;
}

MStatus MPxManipContainer::createChildren()
{
    return MS::kSuccess;
}

MStatus MPxManipContainer::connectToDependNode(const MObject& node)
{
    state_->connectedNode = node;
    return MS::kSuccess;
}

MStatus MPxManipContainer::addMPxManipulatorNode(const MString& manipTypeName, const MString& manipName,
                                                 MPxManipulatorNode*& proxyManip)
{
    proxyManip = nullptr;
    const NodeType* type = Session::Get().findNodeType(manipTypeName.asChar());
    if (!type || type->apiType != MFn::kPluginManipulatorNode)
        return MStatus(MS::kInvalidParameter, std::string(manipTypeName.asChar()) + " is no manipulator type");
    Node* self = NodeOf(thisMObject());
    if (!self)
        return MStatus(MS::kFailure, "the container is no node of the scene");
    MStatus made;
    NodePtr child = self->scene->createNode(manipTypeName.asChar(), manipName.asChar(), self, &made);
    if (!child)
        return made;
    child->doNotWrite = true;
    proxyManip = dynamic_cast<MPxManipulatorNode*>(child->user);
    state_->proxyManips.push_back(child);
    return MS::kSuccess;
}

MStatus MPxManipContainer::doPress()
{
    return MS::kUnknownParameter;
}

MStatus MPxManipContainer::doDrag()
{
    return MS::kUnknownParameter;
}

MStatus MPxManipContainer::doRelease()
{
    return MS::kUnknownParameter;
}

MDagPath MPxManipContainer::addBaseManip(int kind, const MString& manipName)
{
    Node* self = NodeOf(thisMObject());
    if (!self)
        return MDagPath();
    MStatus made;
    NodePtr child = self->scene->createNode("transform", manipName.asChar(), self, &made);
    if (!child)
        return MDagPath();
    child->doNotWrite = true;
    auto manip = std::make_unique<BaseManipState>();
    manip->kind = BaseManipKind(kind);
    manip->node = child;
    manip->firstIndex = state_->nextValueIndex;
    state_->nextValueIndex += unsigned(SlotsOf(manip->kind).size());
    BaseManips()[child.get()] = BaseManipEntry{this, manip.get()};
    state_->baseManips.push_back(std::move(manip));
    MDagPath path;
    MDagPath::getAPathTo(MObject(child), path);
    return path;
}

MDagPath MPxManipContainer::addRotateManip(const MString& manipName, const MString&)
{
    return addBaseManip(int(BaseManipKind::Rotate), manipName);
}

MDagPath MPxManipContainer::addFreePointTriadManip(const MString& manipName, const MString&)
{
    return addBaseManip(int(BaseManipKind::FreePointTriad), manipName);
}

MDagPath MPxManipContainer::addDirectionManip(const MString& manipName, const MString&)
{
    return addBaseManip(int(BaseManipKind::Direction), manipName);
}

MDagPath MPxManipContainer::addStateManip(const MString& manipName, const MString&)
{
    return addBaseManip(int(BaseManipKind::State), manipName);
}

MStatus MPxManipContainer::finishAddingManips()
{
    return UpdateManipValues(*this);
}

unsigned int MPxManipContainer::addManipToPlugConversionCallback(MPlug& plug, manipToPlugConversionCallback callback)
{
    state_->plugConversions.push_back({plug, callback});
    return unsigned(state_->plugConversions.size() - 1);
}

MStatus MPxManipContainer::addPlugToManipConversionCallback(unsigned int manipIndex,
                                                            plugToManipConversionCallback callback)
{
    if (!FindValue(*this, manipIndex).manip)
        return NoValue(manipIndex);
    state_->manipConversions[manipIndex] = callback;
    return MS::kSuccess;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned int manipIndex, MEulerRotation& value)
{
    const ManipValueRef found = FindValue(*this, manipIndex);
    if (!found.manip || found.slot != ManipValueSlot::Rotation)
        return NoValue(manipIndex);
    value = found.manip->rotation;
    return MS::kSuccess;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned int manipIndex, MPoint& value)
{
    const ManipValueRef found = FindValue(*this, manipIndex);
    double v[3];
    if (!found.manip || !IsPointSlot(found.slot) || !GetTriple(found, v))
        return NoValue(manipIndex);
    value = MPoint(v[0], v[1], v[2]);
    return MS::kSuccess;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned int manipIndex, MVector& value)
{
    const ManipValueRef found = FindValue(*this, manipIndex);
    double v[3];
    if (!found.manip || !GetTriple(found, v))
        return NoValue(manipIndex);
    value = MVector(v[0], v[1], v[2]);
    return MS::kSuccess;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned int manipIndex, unsigned int& value)
{
    const ManipValueRef found = FindValue(*this, manipIndex);
    if (!found.manip || found.slot != ManipValueSlot::State)
        return NoValue(manipIndex);
    value = found.manip->state;
    return MS::kSuccess;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned int manipIndex, double& value)
{
    (void)value;
    return NoValue(manipIndex);
}

namespace
{
MStatus ConverterPlug(const ManipContainerState& state, unsigned plugIndex, MPlug& plug)
{
    if (plugIndex >= state.plugConversions.size())
        return MStatus(MS::kInvalidParameter, "no converter plug " + std::to_string(plugIndex));
    plug = state.plugConversions[plugIndex].plug;
    return MS::kSuccess;
}
} // namespace

MStatus MPxManipContainer::getConverterPlugValue(unsigned int plugIndex, double& value)
{
    MPlug plug;
    MStatus status = ConverterPlug(*state_, plugIndex, plug);
    if (status)
        value = plug.asDouble(&status);
    return status;
}

MStatus MPxManipContainer::getConverterPlugValue(unsigned int plugIndex, MVector& value)
{
    MPlug plug;
    double v[3];
    MStatus status = ConverterPlug(*state_, plugIndex, plug);
    if (status)
        status = ReadPlugTriple(plug, v);
    if (status)
        value = MVector(v[0], v[1], v[2]);
    return status;
}

MStatus MPxManipContainer::getConverterPlugValue(unsigned int plugIndex, MPoint& value)
{
    MVector vector;
    const MStatus status = getConverterPlugValue(plugIndex, vector);
    if (status)
        value = MPoint(vector);
    return status;
}

MStatus MPxManipContainer::getConverterPlugValue(unsigned int plugIndex, MEulerRotation& value)
{
    MVector vector;
    const MStatus status = getConverterPlugValue(plugIndex, vector);
    if (status)
        value = MEulerRotation(vector.x, vector.y, vector.z);
    return status;
}

MStatus MHostDragRotateManip(const MDagPath& rotateManip, const MEulerRotation& rotation)
{
    return DragGesture(rotateManip, BaseManipKind::Rotate, 1,
                       [&](BaseManipState& manip, unsigned)
                       { manip.rotation = rotation.reorder(manip.rotation.order); });
}

MStatus MHostDragFreePointTriadManip(const MDagPath& triadManip, const MPointArray& points)
{
    return DragGesture(triadManip, BaseManipKind::FreePointTriad, points.length(),
                       [&](BaseManipState& manip, unsigned step) { manip.point = points[step]; });
}

MStatus MHostDragDirectionManip(const MDagPath& directionManip, const MPointArray& endPoints)
{
    return DragGesture(directionManip, BaseManipKind::Direction, endPoints.length(),
                       [&](BaseManipState& manip, unsigned step)
                       { manip.direction = endPoints[step] - manip.startPoint; });
}

MStatus MHostRefreshManipulators(const MObject& container)
{
    Node* node = NodeOf(container);
    auto* manipContainer = node ? dynamic_cast<MPxManipContainer*>(node->user) : nullptr;
    if (!manipContainer)
        return MStatus(MS::kInvalidParameter, "the object is no manipulator container");
    return GuardedCall([&] { return UpdateManipValues(*manipContainer); }, ConversionFailed);
}

MStatus MHostClickStateManip(const MDagPath& stateManip)
{
    BaseManipState* manip = nullptr;
    MPxManipContainer* container = nullptr;
    const MStatus found = FindDragged(stateManip, BaseManipKind::State, manip, container);
    if (!found)
        return found;
    return GuardedCall(
        [&]
        {
            // The click moves on from the state the plugs give now, as the view shows it.
            MStatus done = UpdateManipValues(*container);
            manip->state = manip->maxStates == 0 ? 0u : (manip->state + 1) % manip->maxStates;
            if (done)
                done = WriteManipPlugs(*container);
            return done ? UpdateManipValues(*container) : done;
        },
        ConversionFailed);
}
