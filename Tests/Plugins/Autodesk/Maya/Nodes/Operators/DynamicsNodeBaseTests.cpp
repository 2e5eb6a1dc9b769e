// The dynamics node base on test nodes that run its steps as the dynamics nodes do: connected elements visited by
// position and read by logical index, collision meshes classified (all transform-animated for the hair dynamics
// node), swapped colliders and non-field nodes, the base mesh's updates by animation type, and a node
// without a simulator.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/HairSimulatorBase.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include "NativeTools/StringTools.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MHostFaults.h>

#include <utility>

namespace DynamicsNodeBaseTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairTestSupport::ExpectNear;
using Zantiv::Geometry::Matrix;
using Zantiv::Hirsuvel::HairSimulatorBase;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;
using Transform = Matrix<3, 4, float>;

/// A dynamics node with a plain simulator whose compute runs the base's steps in the dynamics nodes' order:
/// meshes, fields, a reset when the set changed, then the per-evaluation update.
class TestDynamicsNode : public DynamicsNodeBase
{
public:
    static void* Create() { return new TestDynamicsNode(); }
    static MStatus Initialize()
    {
        std::map<std::int32_t, MObject> parameters;
        return CommonAttributes::InitializeWithTable(Attributes, Ports, AttributeTable{}, parameters);
    }
    std::string GetOperatorName() const override { return "TestDynamics"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    HairSimulatorBase* GetSimulator() override { return withSimulator ? &simulator : nullptr; }
    const CommonAttributes& GetCommonAttributes() const override { return Attributes; }
    Transform GetWorldTransform() const override { return world; }
    MStatus Compute(MDataBlock& data, const Hair&, Hair&) override
    {
        SetMeshesClean(data);
        SetForceFieldsClean(data);
        if (GetSimulator() != nullptr && IsMeshSetChanged())
        {
            ResetSimulatorMeshesAndFields(data);
            SetMeshSetChanged(false);
            ++resets;
        }
        UpdateTransforms(data);
        return MS::kSuccess;
    }

    static CommonAttributes Attributes;
    static StrandsPorts Ports;
    HairSimulatorBase simulator;
    bool withSimulator = true;
    Transform world = Transform::Identity();
    int resets = 0;
};
DynamicsNodeBase::CommonAttributes TestDynamicsNode::Attributes;
StrandsOperatorNode::StrandsPorts TestDynamicsNode::Ports;

using PlainNode = TestDynamicsNode;

/// A mesh "name" (transform) with its shape "nameShape": a plane of (s + 1)^2 vertices, made by a creator node so
/// that it counts as deformed when `deformed`, else without history.
void MakePlane(const std::string& name, int s, bool deformed)
{
    const std::string size = " -w 2 -h 2 -sx " + std::to_string(s) + " -sy " + std::to_string(s);
    ASSERT_TRUE(Mel("polyPlane -n " + name + size + (deformed ? " -ch 1" : " -ch 0")));
}

class DynamicsNodeBaseTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HvMeshUtils.mel"));
        ASSERT_TRUE(
            Zantiv::Testing::RegisterTestNode<PlainNode>("DynamicsTestNodes", "testDynamicsNode", MTypeId(0x7f00, 70)));
        node = Create<PlainNode>("testDynamicsNode", "dyn");
        ASSERT_NE(node, nullptr);
    }

    template <class T>
    static T* Create(const std::string& type, const std::string& name)
    {
        if (!Mel("createNode " + type + " -n " + name))
        {
            return nullptr;
        }
        auto hair = std::make_shared<Hair>();
        HairTestSupport::FillHair(*hair, {{{0, 0, 0}, {0, 1, 0}}}, Zantiv::Hirsuvel::CoordinateSpace_Object);
        SetPlugHair(name + ".inputStrands", hair);
        return dynamic_cast<T*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
    }

    /// Evaluates the node's output.
    static void Evaluate(const std::string& name = "dyn") { ASSERT_NE(GetPlugHair(name + ".outputStrands"), nullptr); }

    PlainNode* node = nullptr;
};

TEST_F(DynamicsNodeBaseTest, ElementsAreVisitedByPositionAndReadByLogicalIndex)
{
    MakePlane("small", 1, false);
    MakePlane("large", 2, false);
    MakePlane("stale", 3, false);
    // Element 0 held a mesh once and is then left without a connection; 3 and 5 hold the meshes.
    ASSERT_TRUE(Mel("connectAttr staleShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    Evaluate();
    ASSERT_TRUE(Mel("disconnectAttr staleShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    ASSERT_TRUE(Mel("connectAttr smallShape.worldMesh[0] dyn.collisionMeshArray[3]"));
    ASSERT_TRUE(Mel("connectAttr largeShape.worldMesh[0] dyn.collisionMeshArray[5]"));
    std::vector<std::pair<unsigned, unsigned>> visited;
    node->TraverseConnectedArrayAttributeObjects(PlainNode::Attributes.CollisionMeshesArrayAttribute,
                                                 [&](const MObject& source, unsigned position, unsigned logical)
                                                 {
                                                     EXPECT_TRUE(source.hasFn(MFn::kMesh));
                                                     visited.emplace_back(position, logical);
                                                     return true;
                                                 });
    // The unconnected element 0 keeps its place in the list; its position is not passed on.
    const std::vector<std::pair<unsigned, unsigned>> expected = {{1u, 3u}, {2u, 5u}};
    EXPECT_EQ(visited, expected);

    Evaluate();
    const auto& meshes = node->simulator.CollisionMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->mesh.GetVertexCount(), 4u) << "element 3 read, not the stale first one";
    EXPECT_EQ(meshes[1]->mesh.GetVertexCount(), 9u);
    EXPECT_EQ(meshes[1]->mesh.GetFaceCount(), 8u) << "triangles";
}

TEST_F(DynamicsNodeBaseTest, GappedElementsArePositionsZeroAndOne)
{
    MakePlane("a", 1, false);
    MakePlane("b", 2, false);
    ASSERT_TRUE(Mel("connectAttr aShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    ASSERT_TRUE(Mel("connectAttr bShape.worldMesh[0] dyn.collisionMeshArray[5]"));
    std::vector<std::pair<unsigned, unsigned>> visited;
    node->TraverseConnectedArrayAttributeObjects(PlainNode::Attributes.CollisionMeshesArrayAttribute,
                                                 [&](const MObject&, unsigned position, unsigned logical)
                                                 {
                                                     visited.emplace_back(position, logical);
                                                     return true;
                                                 });
    const std::vector<std::pair<unsigned, unsigned>> expected = {{0u, 0u}, {1u, 5u}};
    EXPECT_EQ(visited, expected);
    EXPECT_THROW(node->TraverseConnectedArrayAttributeObjects(PlainNode::Attributes.CollisionMeshesArrayAttribute,
                                                              [](const MObject&, unsigned, unsigned) { return false; }),
                 std::logic_error);
}

TEST_F(DynamicsNodeBaseTest, CollidersAreClassifiedAndAllAnimatedForTheHairDynamicsNode)
{
    // The hair dynamics node, with the simulation library of the build.
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PluginLoadPath = Zantiv::ToWideString(HV_PLUGINS_DIR);
    ASSERT_TRUE(Mel("currentTime 1"));
    auto* hairDynamics = Create<DynamicsNodeBase>("DynamicsNode", "hd");
    ASSERT_NE(hairDynamics, nullptr);
    ASSERT_TRUE(Mel("connectAttr time1.outTime hd.currentTime"));
    MakePlane("still", 1, false);
    MakePlane("moving", 1, false);
    ASSERT_TRUE(Mel("createNode transform -n driver; connectAttr driver.translateX moving.translateX"));
    MakePlane("bent", 1, true);
    ASSERT_TRUE(Mel("connectAttr driver.translateY bent.translateY"));
    for (const char* target : {"dyn", "hd"})
    {
        for (const char* mesh : {"still", "moving", "bent"})
        {
            ASSERT_TRUE(
                Mel(std::string("connectAttr -na ") + mesh + "Shape.worldMesh[0] " + target + ".collisionMeshArray"));
        }
        Evaluate(target);
    }
    ASSERT_TRUE(Mel("currentTime 2"));
    Evaluate("hd");
    ASSERT_NE(hairDynamics->GetSimulator(), nullptr);
    const auto& hairDynamicsMeshes = hairDynamics->GetSimulator()->CollisionMeshes();
    struct Case
    {
        std::size_t mesh;
        MeshAnimationType plain;
    };
    const Case cases[] = {{0, MeshAnimationType::Static},
                          {1, MeshAnimationType::Animated},
                          {2, MeshAnimationType::Deformed}}; // deformed wins over animated
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mesh);
        ASSERT_EQ(node->simulator.CollisionMeshes().size(), 3u);
        EXPECT_EQ(node->simulator.CollisionMeshes()[c.mesh]->animationType, c.plain);
        ASSERT_EQ(hairDynamicsMeshes.size(), 3u);
        EXPECT_EQ(hairDynamicsMeshes[c.mesh]->animationType, MeshAnimationType::Animated);
    }
}

TEST_F(DynamicsNodeBaseTest, ASwappedColliderChangesTheMeshSet)
{
    MakePlane("first", 1, false);
    MakePlane("second", 2, false);
    ASSERT_TRUE(Mel("connectAttr firstShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    Evaluate();
    EXPECT_EQ(node->resets, 1) << "the first evaluation builds the set";
    ASSERT_TRUE(Mel("setAttr first.translateX 3"));
    Evaluate();
    EXPECT_EQ(node->resets, 1) << "a moved collider is the same set";
    ASSERT_TRUE(Mel("disconnectAttr firstShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    ASSERT_TRUE(Mel("connectAttr secondShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    Evaluate();
    EXPECT_EQ(node->resets, 2) << "another collider of the same count";
    ASSERT_EQ(node->simulator.CollisionMeshes().size(), 1u);
    EXPECT_EQ(node->simulator.CollisionMeshes()[0]->mesh.GetVertexCount(), 9u);
}

TEST_F(DynamicsNodeBaseTest, OnlyFieldNodesBecomeForceFields)
{
    ASSERT_TRUE(Mel("createNode gravityField -n g; connectAttr g.message dyn.forceFields[0]"));
    Evaluate();
    ASSERT_EQ(node->simulator.ForceFields().size(), 1u);
    const int resets = node->resets;
    ASSERT_TRUE(Mel("createNode transform -n other; connectAttr other.message dyn.forceFields[1]"));
    Evaluate();
    EXPECT_FALSE(node->AreForceFieldsDirty());
    EXPECT_EQ(node->simulator.ForceFields().size(), 1u);
    EXPECT_EQ(node->resets, resets) << "the same number of fields is the same set";
    ASSERT_TRUE(Mel("createNode uniformField -n u; connectAttr u.message dyn.forceFields[2]"));
    Evaluate();
    EXPECT_EQ(node->simulator.ForceFields().size(), 2u);
    EXPECT_EQ(node->resets, resets + 1);
}

TEST_F(DynamicsNodeBaseTest, TheBaseMeshTakesTheAttributesTypeWithoutABaseShape)
{
    ASSERT_TRUE(Mel("setAttr dyn.baseMeshAnimType 2"));
    Evaluate();
    ASSERT_NE(node->simulator.GetBaseMesh(), nullptr);
    EXPECT_EQ(node->simulator.GetBaseMesh()->animationType, MeshAnimationType::Deformed);
    EXPECT_EQ(node->simulator.GetBaseMesh()->mesh.GetVertexCount(), 0u) << "no distribution mesh, no geometry";
}

TEST_F(DynamicsNodeBaseTest, TheBaseMeshFollowsItsAnimationTypeAndCollidersAlwaysFollow)
{
    // The mesh straight from its creator, whose subdivisions change its geometry.
    ASSERT_TRUE(Mel("polyPlane -n base -w 2 -h 2 -sx 1 -sy 1 -ch 1; connectAttr polyPlane1.output "
                    "dyn.distributionMesh"));
    MakePlane("collider", 1, false);
    ASSERT_TRUE(Mel("connectAttr colliderShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    Transform moved = Transform::Identity();
    moved(0, 3) = 4.0f;
    struct Case
    {
        MeshAnimationType type;
        bool transformFollows;
        bool geometryFollows;
    };
    const Case cases[] = {{MeshAnimationType::Static, false, false},
                          {MeshAnimationType::Animated, true, false},
                          {MeshAnimationType::Deformed, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(Mel("setAttr polyPlane1.subdivisionsWidth 1"));
        node->world = Transform::Identity();
        node->SetMeshSetChanged(true);
        ASSERT_TRUE(Mel("dgdirty dyn.outputStrands"));
        Evaluate();
        const auto base = node->simulator.GetBaseMesh();
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->animationType, MeshAnimationType::Static)
            << "the creator node is neither animated nor deformed";
        ASSERT_EQ(base->mesh.GetVertexCount(), 4u);
        base->animationType = c.type;

        node->world = moved;
        const int height = static_cast<int>(c.type) + 1;
        ASSERT_TRUE(
            Mel("setAttr polyPlane1.subdivisionsWidth 2; setAttr collider.translateZ " + std::to_string(height)));
        Evaluate();
        EXPECT_EQ(node->simulator.GetBaseMesh(), base) << "updated in place";
        EXPECT_EQ(base->transform(0, 3), c.transformFollows ? 4.0f : 0.0f);
        EXPECT_EQ(base->mesh.GetVertexCount(), c.geometryFollows ? 6u : 4u);
        EXPECT_EQ(node->simulator.CollisionMeshes()[0]->transform(2, 3), float(height));
    }
}

TEST_F(DynamicsNodeBaseTest, UpdateBaseMeshReadsTheDistributionMesh)
{
    ASSERT_TRUE(Mel("polyPlane -n base -w 2 -h 2 -sx 2 -sy 1 -ch 0; connectAttr baseShape.worldMesh[0] "
                    "dyn.distributionMesh"));
    MDataBlock block = node->forceCache();
    node->UpdateBaseMesh(block);
    const auto base = node->simulator.GetBaseMesh();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->mesh.GetVertexCount(), 6u);
    EXPECT_EQ(base->animationType, MeshAnimationType::Static);
    EXPECT_EQ(base->transform, Transform::Identity());
    base->animationType = MeshAnimationType::Deformed;
    node->UpdateBaseMesh(block);
    EXPECT_EQ(node->simulator.GetBaseMesh(), base);
    EXPECT_EQ(base->animationType, MeshAnimationType::Deformed) << "type and transform stay";
}

TEST_F(DynamicsNodeBaseTest, WithoutASimulatorNothingIsGathered)
{
    node->withSimulator = false;
    MakePlane("collider", 1, false);
    ASSERT_TRUE(Mel("connectAttr colliderShape.worldMesh[0] dyn.collisionMeshArray[0]"));
    ASSERT_TRUE(Mel("createNode gravityField -n g; connectAttr g.message dyn.forceFields[0]"));
    Evaluate();
    EXPECT_TRUE(node->AreMeshesDirty());
    EXPECT_TRUE(node->AreForceFieldsDirty());
    EXPECT_TRUE(node->IsMeshSetChanged());
    EXPECT_EQ(node->resets, 0);
    EXPECT_TRUE(node->simulator.CollisionMeshes().empty());
}

TEST_F(DynamicsNodeBaseTest, ThePhysicsEngineCountIsTheNodesAndReadOnly)
{
    int count = -1;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr dyn.physicsEngineCount", count));
    EXPECT_EQ(count, 0);
    Mel("setAttr dyn.physicsEngineCount 3");
    ASSERT_TRUE(MGlobal::executeCommand("getAttr dyn.physicsEngineCount", count));
    EXPECT_EQ(count, 0) << "the node's own count, whatever a script sets";
    EXPECT_FALSE(MPlug(GetDepNodeByName("dyn"), PlainNode::Attributes.PhysicsEngineCountAttribute).isWritable());
    EXPECT_EQ(node->schedulingType(), MPxNode::kGloballySerial);
}

TEST_F(DynamicsNodeBaseTest, TheAttributeEditorScriptsSourceAndMakeNoControlsHeadless)
{
    for (const char* script : {"/AEDynamics.mel", "/AEDynamicsNodeTemplate.mel"})
    {
        ASSERT_TRUE(MGlobal::sourceFile((std::string(HV_PLUGIN_SCRIPTS_DIR) + script).c_str())) << script;
    }
    EXPECT_TRUE(Mel("AEDynamicsNodeTemplate \"dyn\""));
    EXPECT_TRUE(Mel("AEDynamicsRecordButtonsNew \"dyn.hasRecordedData\""));
    MString node;
    ASSERT_TRUE(MGlobal::executeCommand("AEDynamicsNodeOfPlug \"dyn.hasRecordedData\"", node));
    EXPECT_EQ(std::string(node.asChar()), "dyn");
}

class DynamicsNodeSetUpTest : public Zantiv::Testing::PluginTest
{
};

TEST_F(DynamicsNodeSetUpTest, AFailedSharedAttributeFailsTheRegistrationWithoutThrowing)
{
    using FailingNode = TestDynamicsNode;
    FailingNode::Attributes = {};
    Zantiv::Testing::CheckRecorder checks;
    MObject pluginObject = MHostCreatePlugin("DynamicsSetUp");
    MFnPlugin plugin(pluginObject);
    MHostFailAttributeCall("addAttribute", "forceFields");
    MStatus registered;
    EXPECT_NO_THROW(registered = plugin.registerNode("failingDynamicsNode", MTypeId(0x7f00, 72), &FailingNode::Create,
                                                     &FailingNode::Initialize));
    MHostClearAttributeFaults();
    EXPECT_FALSE(registered) << "the set-up failure is the registration's";
    EXPECT_EQ(checks.LastCondition(), "addAttribute( attributes.ForceFieldsAttribute ): injected failure");
    EXPECT_FALSE(FailingNode::Attributes.BaseMeshAnimTypeAttribute.isNull()) << "made before the failure";
    EXPECT_TRUE(FailingNode::Attributes.HasRecordedDataAttribute.isNull()) << "nothing after it";
}

} // namespace DynamicsNodeBaseTests
