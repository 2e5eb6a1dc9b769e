// What a hair shape hands to renderer bridges and exporters through its interfaceProvider plug: snapshot copies
// of its hair that stay valid after the shape is gone, copies of its render settings or the default settings,
// and nothing for names that are not exactly its own.
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSnapshot.h"
#include "Private/Hair/IHair.h"

#include <maya/MDataHandle.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

#include <memory>

namespace HairShapeInterfaceTests
{
using namespace HairShapeTestSupport;
using Zantiv::IInterfaceProvider;
using Zantiv::InterfaceHandle;
using Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2;
using Zantiv::Plugins::IsMeshAccessValid;
using Zantiv::Plugins::MeshAccessPointer;
using Zantiv::Plugins::OpenMeshAccess;
using Zantiv::Plugins::ReleaseMeshAccess;

class HairShapeInterface : public ShapeTest
{
protected:
    /// The provider as a bridge finds it: the address on the node's "interfaceProvider" plug, found by name.
    static IInterfaceProvider* Provider(const std::string& node)
    {
        MStatus status;
        const MPlug plug = MFnDependencyNode(Node(node)).findPlug("interfaceProvider", true, &status);
        if (!status || plug.isNull())
        {
            return nullptr;
        }
        MDataHandle handle = plug.asMDataHandle(&status);
        void* address = status ? handle.asAddr() : nullptr;
        plug.destructHandle(handle);
        return static_cast<IInterfaceProvider*>(address);
    }
    static const Zantiv::Hirsuvel::IHair* HairOf(const InterfaceHandle& handle)
    {
        return handle.As<Zantiv::Hirsuvel::IHair>();
    }
};

TEST_F(HairShapeInterface, OnlyTheExactNamesAndIdsAreServed)
{
    ASSERT_NE(MakeStack("hairShape1", "source", 3), nullptr);
    IInterfaceProvider* provider = Provider("hairShape1");
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetVersion(), 1);
    const struct
    {
        const char* name;
        std::uint32_t id;
        bool served;
    } cases[] = {
        {"outputHair", HairShape::InterfaceId_IHair, true},
        {"outputHair", HairShape::InterfaceId_IHair__deprecated, true},
        {"outputHair", 0x100102, false},
        {"outputhair", HairShape::InterfaceId_IHair, false},
        {"OutputHair", HairShape::InterfaceId_IHair, false},
        {"outputHair ", HairShape::InterfaceId_IHair, false},
        {"", HairShape::InterfaceId_IHair, false},
        {nullptr, HairShape::InterfaceId_IHair, false},
        {"outputRenderSettings", HairShape::InterfaceId_RenderingProperties, true},
        {"outputRenderSettings", HairShape::InterfaceId_RenderingProperties2, true},
        {"outputRenderSettings", HairShape::InterfaceId_IHair, false},
        {"outputrendersettings", HairShape::InterfaceId_RenderingProperties, false},
    };
    for (const auto& c : cases)
    {
        const InterfaceHandle handle = provider->GetInterface(c.name, c.id);
        EXPECT_EQ(static_cast<bool>(handle), c.served) << (c.name != nullptr ? c.name : "(null)") << " " << c.id;
    }
}

TEST_F(HairShapeInterface, HairSnapshotsAreIndependentAndOutliveTheShape)
{
    ASSERT_NE(MakeStack("hairShape1", "source", 3), nullptr);
    IInterfaceProvider* provider = Provider("hairShape1");
    ASSERT_EQ(provider, Provider("hairShape1")) << "the same shape gives the same address every time";
    ASSERT_NE(MakeStack("hairShape2", "source2", 1), nullptr);
    EXPECT_NE(Provider("hairShape2"), provider);

    InterfaceHandle first = provider->GetInterface("outputHair", HairShape::InterfaceId_IHair);
    InterfaceHandle second = provider->GetInterface("outputHair", HairShape::InterfaceId_IHair);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    const auto* firstHair = dynamic_cast<const Hair*>(HairOf(first));
    const auto* secondHair = dynamic_cast<const Hair*>(HairOf(second));
    ASSERT_TRUE(firstHair != nullptr && secondHair != nullptr);
    EXPECT_NE(firstHair->GetInstanceNumber(), secondHair->GetInstanceNumber());

    ASSERT_TRUE(Mel("setAttr source.count 6"));
    EXPECT_EQ(StrandCount(Shape("hairShape1")->GetOutputHair()), 6);
    EXPECT_EQ(HairOf(first)->GetStrandCount(), 3) << "a snapshot does not follow later evaluations";
    second.reset();
    EXPECT_EQ(HairOf(first)->GetStrandCount(), 3);

    const std::string parent = GetObjectName(MFnDagNode(Node("hairShape1")).parent(0), false).asChar();
    ASSERT_TRUE(Mel("delete " + parent + " source; flushUndo"));
    EXPECT_TRUE(Node("hairShape1").isNull());
    EXPECT_EQ(HairOf(first)->GetStrandCount(), 3) << "the snapshot outlives the shape";
    EXPECT_EQ(HairOf(first)->GetVertexCount(), 12);
}

TEST_F(HairShapeInterface, RenderSettingsAreCopiesOrTheSharedDefault)
{
    ASSERT_NE(MakeStack("hairShape1", "source", 3), nullptr);
    IInterfaceProvider* provider = Provider("hairShape1");
    {
        const InterfaceHandle handle =
            provider->GetInterface("outputRenderSettings", HairShape::InterfaceId_RenderingProperties2);
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle.deleter(), nullptr) << "the default settings are never freed";
        const auto* settings = handle.As<IHairRenderingPropertiesContainer2>();
        EXPECT_EQ(settings->GetCount(), 1);
        EXPECT_FLOAT_EQ(settings->GetProperties(0)->GetRadius(), 0.5f);
        EXPECT_FLOAT_EQ(settings->GetPropertiesForGroup(7)->GetRadius(), 0.5f);
        EXPECT_STREQ(settings->GetDefaultProperties()->GetStrandGroupPattern(), "");
        EXPECT_TRUE(settings->GetDefaultProperties()->IsEnabled());
    }

    ASSERT_TRUE(Mel("createNode renderSettingsSource -n settings; setAttr settings.radius 3;"
                    "connectAttr settings.outputRenderSettings hairShape1.inputRenderSettings"));
    ASSERT_NE(Shape("hairShape1")->GetOutputHair(), nullptr);
    InterfaceHandle copy = provider->GetInterface("outputRenderSettings", HairShape::InterfaceId_RenderingProperties);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.deleter(), nullptr);
    ASSERT_TRUE(Mel("setAttr settings.radius 4"));
    ASSERT_NE(Shape("hairShape1")->GetOutputHair(), nullptr);
    const auto* settings = copy.As<IHairRenderingPropertiesContainer2>();
    ASSERT_EQ(settings->GetCount(), 1);
    EXPECT_FLOAT_EQ(settings->GetProperties(0)->GetRadius(), 3.0f) << "a copy, independent of later settings";
    copy.reset();
}

TEST_F(HairShapeInterface, ASnapshotKeepsItsDistributionMeshAfterTheMakerIsGone)
{
    ASSERT_TRUE(Mel("polyPlane -w 1 -h 1 -sx 2 -sy 2 -n plane"));
    MStringArray shapes;
    ASSERT_TRUE(MGlobal::executeCommand("listRelatives -shapes plane", shapes));
    ASSERT_EQ(shapes.length(), 1u);
    MObject mesh = MFnDependencyNode(Node(shapes[0].asChar())).findPlug("outMesh", true).asMObject();
    ASSERT_FALSE(mesh.isNull());
    MeshAccessPointer access = OpenMeshAccess(mesh);
    ASSERT_TRUE(IsMeshAccessValid(access));
    auto maker = std::make_unique<PolygonMeshMaya>(access);
    auto source = std::make_shared<Hair>();
    HairTestSupport::FillGridHair(*source, 2, 3);
    source->SetDistributionMesh(maker.get());

    const std::shared_ptr<Hair> snapshot = HairSnapshot::Take(*source);
    ASSERT_NE(snapshot->GetDistributionMeshView(), nullptr);
    EXPECT_NE(snapshot->GetDistributionMeshView(), maker.get()) << "the snapshot has a mesh view of its own";

    // The node that made the hair lets go of its mesh view and access.
    source.reset();
    maker.reset();
    ReleaseMeshAccess(access);
    EXPECT_EQ(snapshot->GetDistributionMeshView()->GetVertexCount(), 9);
    EXPECT_EQ(snapshot->GetDistributionMeshView()->GetPolygonCount(), 4);
}

} // namespace HairShapeInterfaceTests
