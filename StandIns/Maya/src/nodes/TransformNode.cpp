// The transform node.
#include "StandIns/Maya/src/nodes/TransformNode.h"

#include <algorithm>
#include <cmath>

#include <maya/MEulerRotation.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MTransformationMatrix.h>

#include "StandIns/Maya/src/graph/PlugAccess.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
/// A double3 attribute whose children are angles, distances (read and written in the UI units) or plain numbers
/// (MFnUnitAttribute::kInvalid); keyable channels (translate, rotate, scale) or not.
MObject Triple(const char* name, const char* brief, MFnUnitAttribute::Type unitType, double defaultValue,
               bool keyable = false)
{
    MFnNumericAttribute numeric;
    MFnUnitAttribute unit;
    MObject children[3];
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
    {
        std::string n = std::string(name) + axes[i], b = std::string(brief) + static_cast<char>('x' + i);
        if (unitType != MFnUnitAttribute::kInvalid)
        {
            children[i] = unit.create(n.c_str(), b.c_str(), unitType, defaultValue);
            unit.setKeyable(keyable);
        }
        else
        {
            children[i] = numeric.create(n.c_str(), b.c_str(), MFnNumericData::kDouble, defaultValue);
            numeric.setKeyable(keyable);
        }
    }
    MObject parent = numeric.create(name, brief, children[0], children[1], children[2]);
    numeric.setKeyable(keyable);
    return parent;
}

double Component(Node& node, const char* name, unsigned i)
{
    Attribute* a = node.findAttribute(name);
    if (!a)
        return 0.0;
    int component = -1;
    Slot* slot = node.scene->evaluate(&node, WholeAttributePath(a), &component);
    return slot ? slot->value.get(i) : 0.0;
}
} // namespace

void* TransformNode::Create()
{
    return new TransformNode();
}

void TransformNode::Initialize()
{
    MObject translate = Triple("translate", "t", MFnUnitAttribute::kDistance, 0.0, true);
    MObject rotate = Triple("rotate", "r", MFnUnitAttribute::kAngle, 0.0, true);
    MObject scale = Triple("scale", "s", MFnUnitAttribute::kInvalid, 1.0, true);
    MObject shear = Triple("shear", "sh", MFnUnitAttribute::kInvalid, 0.0);
    MObject rotatePivot = Triple("rotatePivot", "rp", MFnUnitAttribute::kDistance, 0.0);
    MObject scalePivot = Triple("scalePivot", "sp", MFnUnitAttribute::kDistance, 0.0);
    MObject rotateAxis = Triple("rotateAxis", "ra", MFnUnitAttribute::kAngle, 0.0);
    MFnEnumAttribute enumeration;
    MObject rotateOrder = enumeration.create("rotateOrder", "ro", 0);
    const char* orders[6] = {"xyz", "yzx", "zxy", "xzy", "yxz", "zyx"};
    for (short i = 0; i < 6; ++i)
        enumeration.addField(orders[i], i);
    MFnNumericAttribute numeric;
    MObject inherits = numeric.create("inheritsTransform", "it", MFnNumericData::kBoolean, 1);
    for (const MObject* a :
         {&translate, &rotate, &scale, &shear, &rotatePivot, &scalePivot, &rotateAxis, &rotateOrder, &inherits})
        Add(*a);
    Attribute* matrix = Session::Get().initializingType->findAttribute("matrix");
    Attribute* world = Session::Get().initializingType->findAttribute("worldMatrix");
    Attribute* worldInverse = Session::Get().initializingType->findAttribute("worldInverseMatrix");
    Attribute* inverse = Session::Get().initializingType->findAttribute("inverseMatrix");
    for (const MObject* a :
         {&translate, &rotate, &scale, &shear, &rotatePivot, &scalePivot, &rotateAxis, &rotateOrder, &inherits})
        for (Attribute* target : {matrix, inverse, world, worldInverse})
            Affects(*a, MObject(target->shared_from_this()));
}

TransformChannels ReadTransformChannels(Node& node)
{
    TransformChannels c;
    const std::pair<const char*, double*> triples[] = {
        {"translate", c.translate},     {"rotate", c.rotate},         {"scale", c.scale},          {"shear", c.shear},
        {"rotatePivot", c.rotatePivot}, {"scalePivot", c.scalePivot}, {"rotateAxis", c.rotateAxis}};
    for (const auto& t : triples)
        for (unsigned i = 0; i < 3; ++i)
            t.second[i] = Component(node, t.first, i);
    c.rotateOrder = static_cast<int>(Component(node, "rotateOrder", 0));
    if (c.rotateOrder < 0 || c.rotateOrder > 5)
        c.rotateOrder = 0;
    return c;
}

MStatus WriteTransformChannels(Node& node, const TransformChannels& c)
{
    TransformChannels now = ReadTransformChannels(node);
    const struct
    {
        const char* name;
        const double* wanted;
        const double* current;
    } triples[] = {{"translate", c.translate, now.translate},
                   {"rotate", c.rotate, now.rotate},
                   {"scale", c.scale, now.scale},
                   {"shear", c.shear, now.shear},
                   {"rotatePivot", c.rotatePivot, now.rotatePivot},
                   {"scalePivot", c.scalePivot, now.scalePivot},
                   {"rotateAxis", c.rotateAxis, now.rotateAxis}};
    for (const auto& t : triples)
    {
        Attribute* a = node.findAttribute(t.name);
        // Channels that keep their values are not written (they may be locked).
        if (!a || std::equal(t.wanted, t.wanted + 3, t.current))
            continue;
        Value value = a->makeDefault();
        for (unsigned i = 0; i < 3; ++i)
            value.set(i, t.wanted[i]);
        MStatus status = WritePlug(MPlug(node.self(), WholeAttributePath(a)), value);
        if (!status)
            return status;
    }
    if (c.rotateOrder != now.rotateOrder)
        if (Attribute* a = node.findAttribute("rotateOrder"))
            return WritePlug(MPlug(node.self(), WholeAttributePath(a)),
                             NumericValue(MFnNumericData::kShort, c.rotateOrder));
    return MS::kSuccess;
}

MMatrix ChannelMatrix(const TransformChannels& c)
{
    MTransformationMatrix m;
    m.setTranslation(MVector(c.translate[0], c.translate[1], c.translate[2]), MSpace::kTransform);
    m.setRotation(MEulerRotation(c.rotate[0], c.rotate[1], c.rotate[2],
                                 static_cast<MEulerRotation::RotationOrder>(c.rotateOrder)));
    m.setScale(c.scale, MSpace::kTransform);
    m.setShear(c.shear, MSpace::kTransform);
    m.setRotatePivot(MPoint(c.rotatePivot[0], c.rotatePivot[1], c.rotatePivot[2]), MSpace::kTransform, false);
    m.setScalePivot(MPoint(c.scalePivot[0], c.scalePivot[1], c.scalePivot[2]), MSpace::kTransform, false);
    m.setRotationOrientation(MEulerRotation(c.rotateAxis[0], c.rotateAxis[1], c.rotateAxis[2]).asQuaternion());
    return m.asMatrix();
}

void SetRotationFrom(TransformChannels& c, const MQuaternion& rotation)
{
    constexpr double kPi = 3.14159265358979323846;
    MEulerRotation e = rotation.asEulerRotation().reorder(static_cast<MEulerRotation::RotationOrder>(c.rotateOrder));
    // A rotation has two sets of angles in one order, (a, b, c) and (a + pi, pi - b, c + pi), each open to whole
    // turns: the set nearest the present angles is taken.
    const double candidates[2][3] = {{e.x, e.y, e.z}, {e.x + kPi, kPi - e.y, e.z + kPi}};
    double best[3] = {0, 0, 0};
    double bestDistance = -1.0;
    for (const auto& candidate : candidates)
    {
        double angles[3], distance = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            angles[i] = candidate[i] + 2 * kPi * std::round((c.rotate[i] - candidate[i]) / (2 * kPi));
            distance += std::fabs(angles[i] - c.rotate[i]);
        }
        if (bestDistance < 0 || distance < bestDistance - 1e-12)
        {
            bestDistance = distance;
            std::copy(angles, angles + 3, best);
        }
    }
    std::copy(best, best + 3, c.rotate);
}

TransformChannels ChannelsForMatrix(const TransformChannels& current, const MMatrix& local)
{
    TransformChannels c = current;
    MTransformationMatrix decomposed(local);
    decomposed.getScale(c.scale, MSpace::kTransform);
    decomposed.getShear(c.shear, MSpace::kTransform);
    // The matrix rotates by the rotate axis, then by the rotation.
    MQuaternion axis = MEulerRotation(c.rotateAxis[0], c.rotateAxis[1], c.rotateAxis[2]).asQuaternion();
    SetRotationFrom(c, axis.inverse() * decomposed.rotation());
    // With the rest in place, the translation is what the pivots leave to reach the matrix's.
    for (double& t : c.translate)
        t = 0.0;
    MMatrix withoutTranslation = ChannelMatrix(c);
    for (int i = 0; i < 3; ++i)
        c.translate[i] = local[3][i] - withoutTranslation[3][i];
    return c;
}

MMatrix TransformLocalMatrix(Node& node)
{
    return ChannelMatrix(ReadTransformChannels(node));
}

void RegisterTransformType(Session& session)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = "transform";
    typeDescription.parent = "dagNode";
    typeDescription.apiType = MFn::kTransform;
    typeDescription.kind = MPxNode::kTransformNode;
    typeDescription.creator = &TransformNode::Create;
    typeDescription.initialize = [] { TransformNode::Initialize(); };
    RegisterBuiltinType(session, typeDescription);
}

} // namespace MayaHost
