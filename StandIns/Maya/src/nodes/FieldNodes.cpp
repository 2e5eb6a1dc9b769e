// The field node types: the abstract field (magnitude, attenuation, maximum distance) and gravityField and
// uniformField, which push along their direction.
#include "StandIns/Maya/src/nodes/FieldNodes.h"

#include <cmath>

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MMatrix.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
class FieldNode : public MPxNode
{
public:
    static void* Create() { return new FieldNode(); }
};

void AddFieldAttributes()
{
    MFnNumericAttribute numeric;
    MFnUnitAttribute unit;
    Add(numeric.create("magnitude", "mag", MFnNumericData::kDouble, 1.0));
    numeric.setKeyable(true);
    Add(numeric.create("attenuation", "att", MFnNumericData::kDouble, 0.0));
    numeric.setKeyable(true);
    Add(unit.create("maxDistance", "max", MFnUnitAttribute::kDistance, -1.0));
    unit.setKeyable(true);
    Add(numeric.create("useMaxDistance", "umd", MFnNumericData::kBoolean, 0));
    numeric.setKeyable(true);
}

/// direction (d) with directionX/Y/Z (dx, dy, dz), 0 by default.
void AddDirectionAttribute()
{
    MFnNumericAttribute numeric;
    MObject children[3];
    const char* longNames[3] = {"directionX", "directionY", "directionZ"};
    const char* shortNames[3] = {"dx", "dy", "dz"};
    for (int i = 0; i < 3; ++i)
    {
        children[i] = numeric.create(longNames[i], shortNames[i], MFnNumericData::kDouble, 0.0);
        numeric.setKeyable(true);
    }
    Add(numeric.create("direction", "d", children[0], children[1], children[2]));
}

void RegisterDirectionalField(Session& session, const char* name, MFn::Type apiType)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = name;
    typeDescription.parent = "field";
    typeDescription.apiType = apiType;
    typeDescription.kind = MPxNode::kTransformNode;
    typeDescription.creator = &FieldNode::Create;
    typeDescription.classification = "drawdb/geometry/dynamics/field";
    typeDescription.initialize = [] { AddDirectionAttribute(); };
    RegisterBuiltinType(session, typeDescription);
}

double ReadFieldDouble(const MObject& node, const char* name)
{
    return MPlug(node, MFnDependencyNode(node).attribute(name)).asDouble();
}
} // namespace

bool ReadFieldSettings(const MObject& field, FieldSettings& settings)
{
    Node* node = NodeOf(field);
    if (node == nullptr || !(node->type->isA("gravityField") || node->type->isA("uniformField")))
        return false;
    settings.magnitude = ReadFieldDouble(field, "magnitude");
    settings.attenuation = ReadFieldDouble(field, "attenuation");
    settings.maxDistance = ReadFieldDouble(field, "maxDistance");
    settings.useMaxDistance = ReadFieldDouble(field, "useMaxDistance") != 0.0;
    MVector direction(ReadFieldDouble(field, "directionX"), ReadFieldDouble(field, "directionY"),
                      ReadFieldDouble(field, "directionZ"));
    const double length = direction.length();
    settings.direction = length > 0.0 ? direction / length : MVector(0.0, 0.0, 0.0);
    MDagPath path;
    MFnDagNode(field).getPath(path);
    const MMatrix world = path.inclusiveMatrix();
    settings.position = MPoint(world[3][0], world[3][1], world[3][2]);
    settings.scalesWithMass = node->type->isA("gravityField");
    return true;
}

void AddFieldForces(const FieldSettings& settings, const MPointArray& points, const MDoubleArray& mass,
                    MVectorArray& force)
{
    const bool withMass = mass.length() == points.length();
    const bool attenuated = settings.attenuation != 0.0;
    for (unsigned i = 0; i < points.length(); ++i)
    {
        double strength = settings.magnitude;
        if (attenuated || settings.useMaxDistance)
        {
            const double distance = (points[i] - settings.position).length();
            if (settings.useMaxDistance && distance > settings.maxDistance)
                continue;
            if (attenuated)
                strength *= std::pow(1.0 + distance, -settings.attenuation);
        }
        if (settings.scalesWithMass && withMass)
            strength *= mass[i];
        force[i] += settings.direction * strength;
    }
}

void RegisterFieldTypes(Session& session)
{
    BuiltinTypeDescription field;
    field.name = "field";
    field.parent = "transform";
    field.apiType = MFn::kField;
    field.kind = MPxNode::kTransformNode;
    field.abstract = true;
    field.initialize = [] { AddFieldAttributes(); };
    RegisterBuiltinType(session, field);
    RegisterDirectionalField(session, "gravityField", MFn::kGravity);
    RegisterDirectionalField(session, "uniformField", MFn::kUniform);
}

} // namespace MayaHost
