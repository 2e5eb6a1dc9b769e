// The transform node.
#include "Platform/Maya/src/nodes/TransformNode.h"

#include <maya/MEulerRotation.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MTransformationMatrix.h>

#include "Platform/Maya/src/graph/Scene.h"
#include "Platform/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
/// A double3 attribute whose children are angles, distances (read and written in the UI units) or plain numbers
/// (MFnUnitAttribute::kInvalid).
MObject Triple(const char* name, const char* brief, MFnUnitAttribute::Type unitType, double defaultValue)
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
            unit.setKeyable(true);
        }
        else
        {
            children[i] = numeric.create(n.c_str(), b.c_str(), MFnNumericData::kDouble, defaultValue);
            numeric.setKeyable(true);
        }
    }
    MObject parent = numeric.create(name, brief, children[0], children[1], children[2]);
    numeric.setKeyable(true);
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
    MObject translate = Triple("translate", "t", MFnUnitAttribute::kDistance, 0.0);
    MObject rotate = Triple("rotate", "r", MFnUnitAttribute::kAngle, 0.0);
    MObject scale = Triple("scale", "s", MFnUnitAttribute::kInvalid, 1.0);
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

MMatrix TransformLocalMatrix(Node& node)
{
    MTransformationMatrix m;
    m.setTranslation(
        MVector(Component(node, "translate", 0), Component(node, "translate", 1), Component(node, "translate", 2)),
        MSpace::kTransform);
    int order = static_cast<int>(Component(node, "rotateOrder", 0));
    if (order < 0 || order > 5)
        order = 0;
    m.setRotation(MEulerRotation(Component(node, "rotate", 0), Component(node, "rotate", 1),
                                 Component(node, "rotate", 2), static_cast<MEulerRotation::RotationOrder>(order)));
    double scale[3] = {Component(node, "scale", 0), Component(node, "scale", 1), Component(node, "scale", 2)};
    m.setScale(scale, MSpace::kTransform);
    double shear[3] = {Component(node, "shear", 0), Component(node, "shear", 1), Component(node, "shear", 2)};
    m.setShear(shear, MSpace::kTransform);
    m.setRotatePivot(
        MPoint(Component(node, "rotatePivot", 0), Component(node, "rotatePivot", 1), Component(node, "rotatePivot", 2)),
        MSpace::kTransform, false);
    m.setScalePivot(
        MPoint(Component(node, "scalePivot", 0), Component(node, "scalePivot", 1), Component(node, "scalePivot", 2)),
        MSpace::kTransform, false);
    m.setRotationOrientation(MEulerRotation(Component(node, "rotateAxis", 0), Component(node, "rotateAxis", 1),
                                            Component(node, "rotateAxis", 2))
                                 .asQuaternion());
    return m.asMatrix();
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
