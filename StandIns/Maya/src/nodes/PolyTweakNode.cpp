// The polyTweak node: its output is its input mesh with an offset added to some of its vertices (the tweak array,
// by vertex index, in object space). Moving vertices of a mesh with history puts one before the mesh's input.
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct PolyTweakAttributes
{
    MObject input, tweak, output;
} gPolyTweak;

class PolyTweakNode : public MPxNode
{
public:
    static void* Create() { return new PolyTweakNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gPolyTweak.output)
            return MS::kUnknownParameter;
        MDataHandle input = block.inputValue(gPolyTweak.input);
        auto mesh = std::make_shared<MeshGeometry>();
        if (auto given = GeometryOfHandle<MeshData>(input))
            *mesh = *given;
        MArrayDataHandle tweaks = block.inputArrayValue(gPolyTweak.tweak);
        for (unsigned i = 0; i < tweaks.elementCount(); ++i, tweaks.next())
        {
            unsigned vertex = tweaks.elementIndex();
            if (vertex >= mesh->points().size())
                continue;
            const float3& offset = tweaks.inputValue().asFloat3();
            MFloatPoint& p = mesh->editPoints()[vertex];
            p = MFloatPoint(p.x + offset[0], p.y + offset[1], p.z + offset[2]);
        }
        SetGeometryOutput<MeshData>(block, gPolyTweak.output, mesh);
        return MS::kSuccess;
    }
};
} // namespace

void RegisterPolyTweakType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "polyTweak";
    description.parent = "dependNode";
    description.creator = &PolyTweakNode::Create;
    description.initialize = []
    {
        MFnTypedAttribute typed;
        gPolyTweak.input = typed.create("inputPolymesh", "ip", MFnData::kMesh);
        typed.setStorable(false);
        Add(gPolyTweak.input);
        MFnNumericAttribute numeric;
        MObject x = numeric.create("tweakX", "tx", MFnNumericData::kFloat, 0.0);
        MObject y = numeric.create("tweakY", "ty", MFnNumericData::kFloat, 0.0);
        MObject z = numeric.create("tweakZ", "tz", MFnNumericData::kFloat, 0.0);
        gPolyTweak.tweak = numeric.create("tweak", "tk", x, y, z);
        numeric.setArray(true);
        Add(gPolyTweak.tweak);
        gPolyTweak.output = typed.create("output", "out", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gPolyTweak.output);
        Affects(gPolyTweak.input, gPolyTweak.output);
        Affects(gPolyTweak.tweak, gPolyTweak.output);
    };
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
