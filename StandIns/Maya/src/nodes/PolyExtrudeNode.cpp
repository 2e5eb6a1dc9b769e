// The polyExtrudeFace node (what polyExtrudeFacet makes): its output is its input mesh with the faces of its
// inputComponents extruded (MeshExtrusion): along their normals by localTranslateZ, moved by translate (object
// space), in `divisions` rows, kept together or apart.
#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/MeshExtrusion.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct ExtrudeAttributes
{
    MObject input, components, keepFacesTogether, divisions, localTranslate, translate, output;
} gExtrude;

/// The faces a component list names (all of them for a complete list).
std::vector<int> ListedFaces(MDataHandle& handle, int polygons)
{
    std::vector<int> faces;
    auto* list = dynamic_cast<ComponentData*>(handle.hostSlot() ? handle.hostSlot()->value.data.get() : nullptr);
    if (!list || list->componentType != MFn::kMeshPolygonComponent)
        return faces;
    if (list->complete)
        for (int f = 0; f < polygons; ++f)
            faces.push_back(f);
    else
        faces.assign(list->indices.begin(), list->indices.end());
    return faces;
}

MVector Double3Of(MDataBlock& block, const MObject& attribute)
{
    const double3& v = block.inputValue(attribute).asDouble3();
    return MVector(v[0], v[1], v[2]);
}

class PolyExtrudeNode : public MPxNode
{
public:
    static void* Create() { return new PolyExtrudeNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gExtrude.output)
            return MS::kUnknownParameter;
        MDataHandle input = block.inputValue(gExtrude.input);
        auto mesh = std::make_shared<MeshGeometry>();
        if (auto given = GeometryOfHandle<MeshData>(input))
            *mesh = *given;
        MDataHandle components = block.inputValue(gExtrude.components);
        ExtrusionSettings settings;
        settings.keepFacesTogether = block.inputValue(gExtrude.keepFacesTogether).asBool();
        settings.divisions = block.inputValue(gExtrude.divisions).asInt();
        settings.distance = Double3Of(block, gExtrude.localTranslate).z;
        settings.offset = Double3Of(block, gExtrude.translate);
        MStatus status = ExtrudeFaces(*mesh, ListedFaces(components, mesh->numPolygons()), settings);
        SetGeometryOutput<MeshData>(block, gExtrude.output, mesh);
        return status;
    }
};

/// A compound of three distances (name + X, Y and Z).
MObject DistanceTriple(const char* name, const char* brief)
{
    MFnUnitAttribute unit;
    const std::string n = name, b = brief;
    MObject x = unit.create((n + "X").c_str(), (b + "x").c_str(), MFnUnitAttribute::kDistance, 0.0);
    MObject y = unit.create((n + "Y").c_str(), (b + "y").c_str(), MFnUnitAttribute::kDistance, 0.0);
    MObject z = unit.create((n + "Z").c_str(), (b + "z").c_str(), MFnUnitAttribute::kDistance, 0.0);
    MFnNumericAttribute numeric;
    MObject triple = numeric.create(name, brief, x, y, z);
    Add(triple);
    return triple;
}

void InitializeExtrude()
{
    MFnTypedAttribute typed;
    gExtrude.input = typed.create("inputPolymesh", "ip", MFnData::kMesh);
    typed.setStorable(false);
    Add(gExtrude.input);
    gExtrude.components = typed.create("inputComponents", "ics", MFnData::kComponentList);
    Add(gExtrude.components);
    MFnNumericAttribute numeric;
    gExtrude.keepFacesTogether = numeric.create("keepFacesTogether", "kft", MFnNumericData::kBoolean, 1);
    Add(gExtrude.keepFacesTogether);
    gExtrude.divisions = numeric.create("divisions", "d", MFnNumericData::kInt, 1);
    numeric.setMin(1);
    numeric.setMax(1000);
    Add(gExtrude.divisions);
    // Of the local translation the host uses the distance along the normals (z).
    gExtrude.localTranslate = DistanceTriple("localTranslate", "lt");
    gExtrude.translate = DistanceTriple("translate", "t");
    gExtrude.output = typed.create("output", "out", MFnData::kMesh);
    typed.setWritable(false);
    typed.setStorable(false);
    Add(gExtrude.output);
    for (const MObject* a : {&gExtrude.input, &gExtrude.components, &gExtrude.keepFacesTogether, &gExtrude.divisions,
                             &gExtrude.localTranslate, &gExtrude.translate})
        Affects(*a, gExtrude.output);
}
} // namespace

void RegisterPolyExtrudeType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "polyExtrudeFace";
    description.parent = "dependNode";
    description.apiType = MFn::kPolyExtrudeFacet;
    description.creator = &PolyExtrudeNode::Create;
    description.initialize = &InitializeExtrude;
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
