// The polyTweakUV node: its output is its input mesh with an offset added to some of the UVs of one UV set (the
// uvTweak array, by UV id; uvSetName names the set, the current one when empty). Moving UVs of a mesh with history
// puts one before the mesh's input.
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
struct PolyTweakUVAttributes
{
    MObject input, uvTweak, uvSetName, output;
} gPolyTweakUV;

class PolyTweakUVNode : public MPxNode
{
public:
    static void* Create() { return new PolyTweakUVNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gPolyTweakUV.output)
            return MS::kUnknownParameter;
        auto mesh = std::make_shared<MeshGeometry>();
        MDataHandle input = block.inputValue(gPolyTweakUV.input);
        if (auto given = GeometryOfHandle<MeshData>(input))
            *mesh = *given;
        std::string name = block.inputValue(gPolyTweakUV.uvSetName).asString().asChar();
        if (UVSet* set = mesh->findUVSet(name.empty() ? mesh->currentUVSet : name))
        {
            MArrayDataHandle tweaks = block.inputArrayValue(gPolyTweakUV.uvTweak);
            for (unsigned i = 0; i < tweaks.elementCount(); ++i, tweaks.next())
            {
                unsigned uv = tweaks.elementIndex();
                if (uv >= set->u.size())
                    continue;
                const float2& offset = tweaks.inputValue().asFloat2();
                set->u[uv] += offset[0];
                set->v[uv] += offset[1];
            }
        }
        SetGeometryOutput<MeshData>(block, gPolyTweakUV.output, mesh);
        return MS::kSuccess;
    }
};
} // namespace

void RegisterPolyTweakUVType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "polyTweakUV";
    description.parent = "dependNode";
    description.creator = &PolyTweakUVNode::Create;
    description.initialize = []
    {
        MFnTypedAttribute typed;
        gPolyTweakUV.input = typed.create("inputPolymesh", "ip", MFnData::kMesh);
        typed.setStorable(false);
        Add(gPolyTweakUV.input);
        MFnNumericAttribute numeric;
        MObject u = numeric.create("uvTweakU", "tu", MFnNumericData::kFloat, 0.0);
        MObject v = numeric.create("uvTweakV", "tv", MFnNumericData::kFloat, 0.0);
        gPolyTweakUV.uvTweak = numeric.create("uvTweak", "uvtk", u, v);
        numeric.setArray(true);
        Add(gPolyTweakUV.uvTweak);
        gPolyTweakUV.uvSetName = typed.create("uvSetName", "uvs", MFnData::kString);
        Add(gPolyTweakUV.uvSetName);
        gPolyTweakUV.output = typed.create("output", "out", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gPolyTweakUV.output);
        Affects(gPolyTweakUV.input, gPolyTweakUV.output);
        Affects(gPolyTweakUV.uvTweak, gPolyTweakUV.output);
        Affects(gPolyTweakUV.uvSetName, gPolyTweakUV.output);
    };
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
