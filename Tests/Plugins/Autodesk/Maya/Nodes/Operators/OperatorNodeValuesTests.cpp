// Values from outside on every operator node: each numeric attribute of each node type is set to zero, a negative
// number, huge and infinite numbers and NaN in a groom stack, and the stack must evaluate without an assertion
// report, with finite points, and with the input passed through wherever the node warns about the attribute. Enum
// attributes refuse values that name no field, and hair inputs refuse a mesh.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include "NativeTools/AssertManager.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace OperatorNodeValuesTests
{
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;

/// How a node type sits in the stack: its hair input (empty for a node that makes its own), its output, and what it
/// gives: hair, a mesh, or something the stack does not read back as geometry.
struct NodeRow
{
    const char* type;
    /// The input, fed from the groom's hair, or from its guides when it begins with "guides:".
    const char* input;
    const char* output;
    enum class Gives
    {
        Hair,
        Mesh,
        Other
    } gives = Gives::Hair;
};

std::ostream& operator<<(std::ostream& out, const NodeRow& row)
{
    return out << row.type;
}

const NodeRow Rows[] = {
    {"LengthNode", "inputStrands", "outputStrands"},
    {"ChangeWidthNode", "inputStrands", "outputStrands"},
    {"FrizzNode", "inputStrands", "outputStrands"},
    {"CurlNode", "inputStrands", "outputStrands"},
    {"DetailNode", "inputStrands", "outputStrands"},
    {"BraidGuidesNode", "", "outputGuides"},
    {"GravityNode", "inputStrands", "outputStrands"},
    {"ClumpNode", "inputStrands", "outputStrands"},
    {"MergeNode", "inputStrands", "outputStrands"},
    {"MeshFromStrandsNode", "inputStrands", "outputMesh", NodeRow::Gives::Mesh},
    {"MultiplierNode", "inputStrands", "outputStrands"},
    {"NormalizeStrandsNode", "inputStrands", "outputStrands"},
    {"OscillatorNode", "inputStrands", "outputStrands"},
    {"PropagationNode", "inputStrands", "outputStrands"},
    {"PushAwayFromSurfaceNode", "inputStrands", "outputStrands"},
    {"RenderSettingsNode", "", "outputRenderSettings", NodeRow::Gives::Other},
    {"ResolveCollisionsNode", "inputStrands", "outputStrands"},
    {"RotateNode", "inputStrands", "outputStrands"},
    {"ScatterNode", "inputStrands", "outputStrands"},
    {"ShellsNode", "inputStrands", "outputStrands"},
    {"StrandChannelTextureNode", "guides:inputGuides", "outColor", NodeRow::Gives::Other},
    {"SurfaceCombNode", "inputStrands", "outputStrands"},
    {"SymmetryNode", "inputStrands", "outputStrands"},
    {"TransferNormalsNode", "", "outputMesh", NodeRow::Gives::Mesh},
    {"AdoptExternalGuidesNode", "inputStrands", "outputStrands"},
    {"ContainerNode", "inputStrands", "outputStrands"},
    {"GenerateStrandDataNode", "inputStrands", "outputStrands"},
    {"GroundStrandsNode", "inputStrands", "outputStrands"},
    {"GuideClusterNode", "inputStrands", "outputStrands"},
    {"HairClusterNode", "inputStrands", "outputStrands"},
    {"WeaverNode", "", "outputGuides"},
    {"WeavePatternNode", "", "outputStack", NodeRow::Gives::Other},
};

const double Values[] = {0.0,
                         -1.0,
                         1e30,
                         -1e30,
                         std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()};

/// The attributes every node has from Maya (dependency nodes, DAG shapes, locators): not the node's own.
std::set<std::string> MayaOwnedAttributeNames()
{
    std::set<std::string> names = {"localPositionX", "localPositionY",  "localPositionZ", "worldPositionX",
                                   "worldPositionY", "worldPositionZ",  "localScaleX",    "localScaleY",
                                   "localScaleZ",    "underWorldObject"};
    EXPECT_TRUE(Mel("createNode transform -n mayaOwnedPlace; createNode mesh -n mayaOwnedShape -p mayaOwnedPlace"));
    for (const char* node : {"mayaOwnedPlace", "mayaOwnedShape"})
    {
        MFnDependencyNode fn(GetDepNodeByName(node));
        for (unsigned i = 0; i < fn.attributeCount(); ++i)
        {
            names.insert(MFnAttribute(fn.attribute(i)).name().asChar());
        }
    }
    EXPECT_TRUE(Mel("delete mayaOwnedPlace"));
    return names;
}

/// The plugs of the node's own single numeric values: numbers, components of numeric compounds, enumerations,
/// units, and the numbers of each ramp's first entry. Booleans and values the node computes are left out.
std::vector<MPlug> NumericPlugs(const MObject& node, const std::set<std::string>& skipped)
{
    std::vector<MPlug> plugs;
    MFnDependencyNode fn(node);
    for (unsigned i = 0; i < fn.attributeCount(); ++i)
    {
        const MObject attribute = fn.attribute(i);
        MFnAttribute attributeFn(attribute);
        if (skipped.count(attributeFn.name().asChar()) != 0 || !attributeFn.isWritable() || attributeFn.isArray())
        {
            continue;
        }
        const MFn::Type kind = attribute.apiType();
        const bool number = kind == MFn::kNumericAttribute &&
                            MFnNumericAttribute(attribute).unitType() != MFnNumericData::kBoolean &&
                            MFnCompoundAttribute(attribute).numChildren() == 0;
        const bool enumeration = kind == MFn::kEnumAttribute;
        const bool unit = kind == MFn::kDoubleAngleAttribute || kind == MFn::kDoubleLinearAttribute ||
                          kind == MFn::kTimeAttribute || kind == MFn::kUnitAttribute;
        if (!number && !enumeration && !unit)
        {
            continue;
        }
        const MObject parent = attributeFn.parent();
        MPlug plug(node, attribute);
        if (!parent.isNull() && MFnAttribute(parent).isArray())
        {
            // A ramp entry's position or value: its first entry.
            MPlug entry = MPlug(node, parent).elementByLogicalIndex(0);
            plug = entry.child(attribute);
        }
        if (plug.isNull() || plug.isDestination())
        {
            continue;
        }
        plugs.push_back(plug);
    }
    return plugs;
}

bool IsFinite(const Hair& hair)
{
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        for (const auto& point : ReadStrand(hair, s, CoordinateSpace_Object))
        {
            if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z()))
            {
                return false;
            }
        }
    }
    return true;
}

bool SamePoints(const Hair& a, const Hair& b)
{
    if (a.GetStrandCount() != b.GetStrandCount())
    {
        return false;
    }
    for (int s = 0; s < a.GetStrandCount(); ++s)
    {
        if (ReadStrand(a, s, CoordinateSpace_Object) != ReadStrand(b, s, CoordinateSpace_Object))
        {
            return false;
        }
    }
    return true;
}

bool MeshIsFinite(const std::string& plugName)
{
    MObject value;
    if (!GetPlugByName(plugName.c_str()).getValue(value) || value.isNull())
    {
        return true;
    }
    MStatus status;
    MFnMesh mesh(value, &status);
    MPointArray points;
    if (!status || !mesh.getPoints(points))
    {
        return true;
    }
    for (unsigned i = 0; i < points.length(); ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
        {
            return false;
        }
    }
    return true;
}

unsigned AssertionCount()
{
    Zantiv::AssertManager* manager = *Zantiv::AssertManager::Instance();
    return manager != nullptr ? static_cast<unsigned>(manager->GetFailureCount()) : 0u;
}

class OperatorNodeStack : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // A small groom on a sphere: guides, hair from them, then the node under test and a frizz after it.
        ASSERT_TRUE(Mel("polySphere -n ball -r 2 -sx 8 -sy 6 -ch 0;"
                        "createNode GuidesFromMeshNode -n guides; connectAttr ballShape.outMesh guides.inputMesh;"
                        "createNode HairFromGuidesNode -n groomHair; setAttr groomHair.renderCount 40;"
                        "connectAttr ballShape.outMesh groomHair.distributionMesh;"
                        "connectAttr guides.outputGuides groomHair.inputGuides;"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    /// The node under test, wired into the stack, with the sphere on every mesh input it has.
    void MakeNode(const NodeRow& row)
    {
        ASSERT_TRUE(Mel(std::string("createNode ") + row.type + " -n tested"));
        MFnDependencyNode fn(GetDepNodeByName("tested"));
        const std::string input = row.input;
        if (input.rfind("guides:", 0) == 0)
        {
            ASSERT_TRUE(Mel("connectAttr guides.outputGuides tested." + input.substr(7)));
        }
        else if (!input.empty())
        {
            ASSERT_TRUE(Mel("connectAttr groomHair.outputHair tested." + input));
        }
        if (fn.hasAttribute("inputHairGuides"))
        {
            ASSERT_TRUE(Mel("connectAttr guides.outputGuides tested.inputHairGuides"));
        }
        for (const char* mesh : {"distributionMesh", "inputMesh", "referenceMesh", "targetMesh"})
        {
            if (fn.hasAttribute(mesh))
            {
                Mel(std::string("connectAttr ballShape.outMesh tested.") + mesh);
            }
        }
        if (row.gives == NodeRow::Gives::Hair)
        {
            // A groom ends in a hair shape: nodes that work in the shape's space look for it.
            ASSERT_TRUE(Mel(std::string("createNode FrizzNode -n after; connectAttr tested.") + row.output +
                            " after.inputStrands; createNode transform -n groomPlace;"
                            "createNode HairShape -n groomShape -p groomPlace;"
                            "connectAttr after.outputStrands groomShape.inputHair"));
        }
    }

    /// Evaluates the node and what follows it; a failure names the plug, the value and what went wrong.
    void Evaluate(const NodeRow& row, const std::string& what, const std::string& attribute = "")
    {
        const std::string output = std::string("tested.") + row.output;
        const unsigned assertionsBefore = AssertionCount();
        messages.clear();
        if (row.gives == NodeRow::Gives::Hair)
        {
            const std::shared_ptr<Hair> result = GetPlugHair(output);
            const std::shared_ptr<Hair> after = GetPlugHair("after.outputStrands");
            if (result != nullptr)
            {
                EXPECT_TRUE(IsFinite(*result)) << what << ": points that are not finite";
            }
            if (after != nullptr)
            {
                EXPECT_TRUE(IsFinite(*after)) << what << ": the frizz after it makes points that are not finite";
            }
            const std::shared_ptr<Hair> input =
                std::string(row.input) == "inputStrands" ? GetPlugHair("groomHair.outputHair") : nullptr;
            const bool warned = !attribute.empty() && Shown(1, "tested." + attribute);
            if (result != nullptr && input != nullptr && warned)
            {
                EXPECT_TRUE(SamePoints(*result, *input)) << what << ": warned, but the input did not pass through";
            }
        }
        else
        {
            MObject value;
            GetPlugByName(output.c_str()).getValue(value);
            if (row.gives == NodeRow::Gives::Mesh)
            {
                EXPECT_TRUE(MeshIsFinite(output)) << what << ": mesh points that are not finite";
            }
        }
        EXPECT_EQ(AssertionCount(), assertionsBefore) << what << ": assertion reports";
    }
};

class OperatorNodeValues : public OperatorNodeStack, public ::testing::WithParamInterface<NodeRow>
{
};

TEST_P(OperatorNodeValues, NumericAttributesTakeOutsideValuesWithoutAssertionsOrNonFinitePoints)
{
    const NodeRow& row = GetParam();
    const std::set<std::string> skipped = MayaOwnedAttributeNames();
    MakeNode(row);
    Evaluate(row, "the node as made");
    const std::vector<MPlug> plugs = NumericPlugs(GetDepNodeByName("tested"), skipped);
    EXPECT_FALSE(plugs.empty() && std::string(row.type) != "MergeNode" && std::string(row.type) != "ShellsNode");
    for (const MPlug& plug : plugs)
    {
        const std::string name = plug.partialName(false, false, false, false, false, true).asChar();
        double original = 0.0;
        ASSERT_TRUE(plug.getValue(original)) << name;
        for (const double value : Values)
        {
            const std::string what = std::string(row.type) + "." + name + " = " + std::to_string(value);
            MPlug(plug).setValue(value);
            Evaluate(row, what, name);
            MPlug(plug).setValue(original);
        }
    }
}

TEST_F(OperatorNodeStack, AHugeCurlPassesTheHairThroughWithOneWarningAndRefusesAMeshAndAnEnumWithoutField)
{
    MakeNode(NodeRow{"CurlNode", "inputStrands", "outputStrands"});
    const unsigned assertionsBefore = AssertionCount();
    messages.clear();
    ASSERT_TRUE(Mel("setAttr tested.magnitude 1e30"));
    const std::shared_ptr<Hair> input = GetPlugHair("groomHair.outputHair");
    const std::shared_ptr<Hair> curled = GetPlugHair("tested.outputStrands");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(curled, nullptr);
    GetPlugHair("after.outputStrands");
    EXPECT_TRUE(SamePoints(*curled, *input)) << "the hair passes through, nothing collapses";
    int warnings = 0;
    for (const auto& [level, text] : messages)
    {
        warnings += level == 1 && text.find("tested.magnitude") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(AssertionCount(), assertionsBefore);

    // A mesh is no hair: the connection is refused and the hair input keeps its source.
    EXPECT_FALSE(Mel("connectAttr -f ballShape.outMesh tested.inputStrands"));
    MPlugArray sources;
    GetPlugByName("tested.inputStrands").connectedTo(sources, true, false);
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_EQ(std::string(sources[0].name().asChar()), "groomHair.outputHair");

    // An enumeration takes only its fields.
    EXPECT_FALSE(Mel("setAttr tested.waveform 7"));
    EXPECT_FALSE(Mel("setAttr tested.waveform -1"));
    EXPECT_TRUE(Mel("setAttr tested.waveform 0"));
}

INSTANTIATE_TEST_SUITE_P(EveryOperatorNode, OperatorNodeValues, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<NodeRow>& info) { return std::string(info.param.type); });

} // namespace OperatorNodeValuesTests
