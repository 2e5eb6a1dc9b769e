// Values from outside on every operator node and every node that starts a groom: each numeric attribute of each
// node type is set to zero, a negative number, huge and infinite numbers and NaN in a groom stack, and the stack must
// evaluate without an assertion report, with finite points, with the input passed through wherever the node warns
// about the attribute, and without strands lost or collapsed unless the node says so. Enum attributes refuse values
// that name no field, and hair inputs refuse a mesh.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include "NativeTools/AssertManager.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MGlobal.h>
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
    /// MEL run once the node is in the stack: settings that keep the largest usable values of the others quick.
    const char* setUp = "";
    /// The attributes (each between spaces) whose values may take the strands' length away without a word: what
    /// the node is for.
    const char* shortenedBy = "";
};

std::ostream& operator<<(std::ostream& out, const NodeRow& row)
{
    return out << row.type;
}

const NodeRow Rows[] = {
    {"LengthNode", "inputStrands", "outputStrands", NodeRow::Gives::Hair, "", " value maximumValue "},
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
    // At most 99999 points on every side strand: one side strand on each of four strands.
    {"PropagationNode", "inputStrands", "outputStrands", NodeRow::Gives::Hair,
     "setAttr groomHair.renderCount 4; setAttr tested.count 1"},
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
    // The nodes that start a groom, growing from a plane of two triangles: a count beyond what its faces take
    // makes the 20000 roots they hold.
    {"GuidesFromMeshNode", "", "outputGuides", NodeRow::Gives::Hair,
     "polyPlane -n tile -sx 1 -sy 1 -ch 0; connectAttr -f tileShape.outMesh tested.inputMesh"},
    {"HairFromGuidesNode", "guides:inputGuides", "outputHair", NodeRow::Gives::Hair,
     "polyPlane -n tile -sx 1 -sy 1 -ch 0; connectAttr -f tileShape.outMesh tested.distributionMesh"},
    {"GuidesFromCurvesNode", "", "outputGuides", NodeRow::Gives::Hair,
     "curve -d 1 -p 0 0 0 -p 0 4 0 -n curveA; connectAttr curveAShape.worldSpace[0] tested.inputCurve[0]"},
    {"HairFromMeshStripsNode", "", "outputHair", NodeRow::Gives::Hair,
     "polyPlane -n card -w 1 -h 4 -sx 1 -sy 4 -ch 0; connectAttr -f cardShape.outMesh tested.inputMesh[0]"},
    {"DynamicsNode", "inputStrands", "outputStrands", NodeRow::Gives::Hair,
     "connectAttr time1.outTime tested.currentTime"},
    {"BakedHairNode", "", "outputHair"},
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

/// The plug of the attribute, in the first entry of every array it lies in (a ramp entry's position or value, a
/// component of an array entry's vector).
MPlug FirstEntryPlug(const MObject& node, const MObject& attribute)
{
    std::vector<MObject> chain = {attribute};
    for (MObject parent = MFnAttribute(attribute).parent(); !parent.isNull(); parent = MFnAttribute(parent).parent())
    {
        chain.insert(chain.begin(), parent);
    }
    MPlug plug(node, chain.front());
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        if (i > 0)
        {
            plug = plug.child(chain[i]);
        }
        if (MFnAttribute(chain[i]).isArray())
        {
            plug = plug.elementByLogicalIndex(0);
        }
    }
    return plug;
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
        const MPlug plug = FirstEntryPlug(node, attribute);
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

double TotalLength(const Hair& hair)
{
    double total = 0.0;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        const auto points = ReadStrand(hair, s, CoordinateSpace_Object);
        for (std::size_t k = 1; k < points.size(); ++k)
        {
            total += double((points[k] - points[k - 1]).length());
        }
    }
    return total;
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
        // The scripts an installed plug-in sources: the dynamics nodes ask them how the base mesh moves.
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HvMeshUtils.mel"));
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
        ASSERT_TRUE(Mel(row.setUp));
    }

    /// Evaluates the node and what follows it; a failure names the plug, the value and what went wrong.
    void Evaluate(const NodeRow& row, const std::string& what, const std::string& attribute = "")
    {
        const std::string output = std::string("tested.") + row.output;
        const unsigned assertionsBefore = AssertionCount();
        messages.clear();
        // No value may make a node ask for a block of memory beyond any the small groom needs: such a request
        // fails at once here instead of taking the machine's memory.
        const Zantiv::Testing::LargeAllocationGuard guard(LargestAllocation);
        EvaluateOutputs(row, output, what, attribute);
        EXPECT_EQ(guard.RefusedCount(), 0u) << what << ": asked for " << guard.LargestRefused() << " bytes at once";
        for (const auto& [level, text] : messages)
        {
            EXPECT_FALSE(level == 2 && (text.find("bad_alloc") != std::string::npos ||
                                        text.find("Unhandled exception") != std::string::npos))
                << what << ": " << text;
        }
        EXPECT_EQ(AssertionCount(), assertionsBefore) << what << ": assertion reports";
    }

    /// The largest single allocation a node of the small groom may make.
    static constexpr std::size_t LargestAllocation = std::size_t(256) << 20;

private:
    void EvaluateOutputs(const NodeRow& row, const std::string& output, const std::string& what,
                         const std::string& attribute)
    {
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
            if (result != nullptr && input != nullptr)
            {
                ExpectNoSilentLoss(row, what, attribute, *input, *result);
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
    }

    /// Hair that loses strands, or whose strands lose nearly all their length, comes with a word from the node,
    /// unless the attribute is one whose purpose that is.
    void ExpectNoSilentLoss(const NodeRow& row, const std::string& what, const std::string& attribute,
                            const Hair& input, const Hair& result) const
    {
        bool spoke = false;
        for (const auto& [level, text] : messages)
        {
            spoke = spoke || (level >= 1 && text.find("tested") != std::string::npos);
        }
        const double before = TotalLength(input);
        const bool shortens = std::string(row.shortenedBy).find(" " + attribute + " ") != std::string::npos;
        EXPECT_TRUE(spoke || result.GetStrandCount() >= input.GetStrandCount())
            << what << ": " << input.GetStrandCount() - result.GetStrandCount() << " strands lost without a word";
        EXPECT_TRUE(spoke || shortens || before <= 0.0 || TotalLength(result) >= 0.01 * before)
            << what << ": the strands collapsed without a word";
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

/// A count that asks the node's operator for more than a hair, a mesh or the machine holds: the attribute, the value
/// set through the plug, and the name of the case.
struct CountRow
{
    NodeRow node;
    const char* attribute;
    double value;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const CountRow& row)
{
    return out << row.name;
}

const CountRow CountRows[] = {
    {{"NormalizeStrandsNode", "inputStrands", "outputStrands"}, "resolution", 1e30, "NormalizeResolution"},
    {{"NormalizeStrandsNode", "inputStrands", "outputStrands"}, "smoothingIterations", 1e30, "NormalizeIterations"},
    {{"PropagationNode", "inputStrands", "outputStrands"}, "count", 1e30, "PropagationCount"},
    // 6000 side strands on each of the four strands fit at two points each, not at the most points a side strand
    // may have (99999: more than the 2147483647 points a hair holds).
    {{"PropagationNode", "inputStrands", "outputStrands", NodeRow::Gives::Hair, "setAttr tested.count 6000"},
     "verticesPerRootCount",
     99999.0,
     "PropagationPoints"},
    {{"DetailNode", "inputStrands", "outputStrands"}, "viewPointCount", 1e30, "DetailPoints"},
    {{"DetailNode", "inputStrands", "outputStrands"}, "smoothingPointCount", 1e30, "DetailSmoothing"},
    {{"MeshFromStrandsNode", "inputStrands", "outputMesh", NodeRow::Gives::Mesh}, "sideCount", 1e30, "MeshSides"},
    {{"MeshFromStrandsNode", "inputStrands", "outputMesh", NodeRow::Gives::Mesh},
     "mapChannelCount",
     1e30,
     "MeshChannels"},
    {{"BraidGuidesNode", "", "outputGuides"}, "pointCount", 1e30, "BraidPoints"},
    {{"GuidesFromMeshNode", "", "outputGuides"}, "pointCount", 1e30, "GuidesPoints"},
    {{"GuidesFromCurvesNode", "", "outputGuides", NodeRow::Gives::Hair,
      "curve -d 1 -p 0 0 0 -p 0 4 0 -n curveA; connectAttr curveAShape.worldSpace[0] tested.inputCurve[0];"
      "curve -d 1 -p 1 0 0 -p 1 4 0 -n curveB; connectAttr curveBShape.worldSpace[0] tested.inputCurve[1]"},
     "pointCount",
     1e30,
     "CurveGuidesPoints"},
    {{"HairFromMeshStripsNode", "", "outputHair", NodeRow::Gives::Hair,
      "polyPlane -n card -w 1 -h 4 -sx 1 -sy 4 -ch 0; connectAttr -f cardShape.outMesh tested.inputMesh[0]"},
     "pointsPerStrand",
     1e30,
     "StripHairPoints"},
};

class OperatorNodeCounts : public OperatorNodeStack, public ::testing::WithParamInterface<CountRow>
{
protected:
    /// The points of the hair on a plug, or the vertex count of the mesh on it, as a comparable text.
    static std::string Shape(const std::string& output, NodeRow::Gives gives)
    {
        if (gives == NodeRow::Gives::Mesh)
        {
            MObject mesh;
            GetPlugByName(output.c_str()).getValue(mesh);
            return mesh.isNull() ? "no mesh" : std::to_string(MFnMesh(mesh).numVertices());
        }
        const std::shared_ptr<Hair> hair = GetPlugHair(output);
        std::string shape = hair != nullptr ? std::to_string(hair->GetStrandCount()) : "no hair";
        for (int s = 0; hair != nullptr && s < hair->GetStrandCount(); ++s)
        {
            for (const auto& point : ReadStrand(*hair, s, CoordinateSpace_Object))
            {
                shape +=
                    " " + std::to_string(point.x()) + "," + std::to_string(point.y()) + "," + std::to_string(point.z());
            }
        }
        return shape;
    }
    int WarningsNaming(const std::string& text) const
    {
        int count = 0;
        for (const auto& [level, message] : messages)
        {
            count += level == 1 && message.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_P(OperatorNodeCounts, PassTheInputThroughWithOneWarningNamingTheAttributeAndUsableValuesWorkAgain)
{
    const CountRow& row = GetParam();
    MakeNode(row.node);
    const std::string output = std::string("tested.") + row.node.output;
    const std::string before = Shape(output, row.node.gives);
    const std::string input =
        std::string(row.node.input) == "inputStrands" ? Shape("groomHair.outputHair", NodeRow::Gives::Hair) : "";
    MPlug plug = GetPlugByName((std::string("tested.") + row.attribute).c_str());
    double original = 0.0;
    ASSERT_TRUE(plug.getValue(original));

    const unsigned assertionsBefore = AssertionCount();
    messages.clear();
    const Zantiv::Testing::LargeAllocationGuard guard(LargestAllocation);
    ASSERT_TRUE(plug.setValue(row.value));
    const std::string refused = Shape(output, row.node.gives);
    EXPECT_EQ(WarningsNaming(std::string("tested.") + row.attribute + ": the value "), 1);
    EXPECT_EQ(refused, row.node.gives == NodeRow::Gives::Hair && !input.empty() ? input : before);
    EXPECT_EQ(guard.RefusedCount(), 0u);
    EXPECT_EQ(AssertionCount(), assertionsBefore);

    messages.clear();
    ASSERT_TRUE(plug.setValue(original));
    EXPECT_EQ(Shape(output, row.node.gives), before);
    EXPECT_EQ(WarningsNaming(std::string("tested.") + row.attribute), 0);
}

INSTANTIATE_TEST_SUITE_P(BeyondTheMachine, OperatorNodeCounts, ::testing::ValuesIn(CountRows),
                         [](const ::testing::TestParamInfo<CountRow>& info) { return std::string(info.param.name); });

} // namespace OperatorNodeValuesTests
