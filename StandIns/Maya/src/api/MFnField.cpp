// The field function set: argument checks, then the field's force from its node's settings.
#include <maya/MFnField.h>
#include <maya/MHostFields.h>

#include <mutex>

#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/nodes/FieldNodes.h"

using namespace MayaHost;

namespace
{
std::mutex gFieldQueryMutex;
MHostFieldQuery gLastFieldQuery;
bool gRecordFieldQueryArrays = false;

void NoteFieldQuery(const MPointArray& point, const MVectorArray& velocity, const MDoubleArray& mass, double deltaTime)
{
    std::lock_guard<std::mutex> lock(gFieldQueryMutex);
    ++gLastFieldQuery.count;
    gLastFieldQuery.pointCount = point.length();
    gLastFieldQuery.deltaTime = deltaTime;
    gLastFieldQuery.velocities = gRecordFieldQueryArrays ? velocity : MVectorArray();
    gLastFieldQuery.masses = gRecordFieldQueryArrays ? mass : MDoubleArray();
}
} // namespace

MHostFieldQuery MHostLastFieldQuery()
{
    std::lock_guard<std::mutex> lock(gFieldQueryMutex);
    return gLastFieldQuery;
}

void MHostRecordFieldQueryArrays(bool on)
{
    std::lock_guard<std::mutex> lock(gFieldQueryMutex);
    gRecordFieldQueryArrays = on;
}

MFnField::MFnField(const MObject& object, MStatus* status)
{
    MStatus s = setObject(object);
    SetStatus(status, s);
}

MFnField::MFnField(const MDagPath& path, MStatus* status)
{
    MStatus s = MFnDagNode::setObject(path);
    SetStatus(status, s);
}

bool MFnField::accepts(const MObject& object) const
{
    return object.hasFn(MFn::kField);
}

MStatus MFnField::getForceAtPoint(const MPointArray& point, const MVectorArray& velocity, const MDoubleArray& mass,
                                  MVectorArray& force, double deltaTime)
{
    const unsigned count = point.length();
    NoteFieldQuery(point, velocity, mass, deltaTime);
    const auto fits = [count](unsigned length) { return length == 0 || length == count; };
    if (!fits(velocity.length()) || !fits(mass.length()) || !fits(force.length()))
        return MS::kInvalidParameter;
    FieldSettings settings;
    const Node* node = NodeOf(object_);
    if (node == nullptr || !node->alive || !ReadFieldSettings(object_, settings))
        return MS::kFailure;
    if (force.length() != count)
        force.setLength(count);
    AddFieldForces(settings, point, mass, force);
    return MS::kSuccess;
}
