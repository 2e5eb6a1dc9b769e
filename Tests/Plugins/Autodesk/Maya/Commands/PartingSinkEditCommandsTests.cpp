// The parting and sink edit commands on a plane's hair: adds, deletes and modifies from scripts and from a tool's
// gesture, each undone and redone; deletes undone in place (partings) or with their slope ramp (sinks); the
// journal naming the node; edits that cannot be made failing without a change or an undo step.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PartingEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SinkEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>

#include <string>

namespace PartingSinkEditCommandsTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairFromGuidesNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SurfaceCombNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands::PartingEditCommand;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands::PartingValues;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands::SinkEditCommand;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands::SinkValues;
using Zantiv::Testing::Mel;
using SurfaceComber = Zantiv::Hirsuvel::SurfaceComber;

std::string UndoName()
{
    return MGlobal::executeCommandStringResult("undoInfo -q -undoName").asChar();
}

template <class T>
T* Node(const char* name)
{
    return dynamic_cast<T*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
}

class EditCommandTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // A 10 x 10 plane of 32 triangles with hair from guides, combed.
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 8"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 50"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode SurfaceCombNode -n comb; connectAttr hfg.outputHair comb.inputStrands"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh comb.distributionMesh"));
        hfg_ = Node<HairFromGuidesNode>("hfg");
        comb_ = Node<SurfaceCombNode>("comb");
        ASSERT_NE(hfg_, nullptr);
        ASSERT_NE(comb_, nullptr);
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    /// Three partings on triangles 1, 2 and 3, thresholds 1, 2 and 3, each turned about x by a tenth of its face.
    void AddThreePartings()
    {
        for (int i = 1; i <= 3; ++i)
        {
            const std::string face = std::to_string(i);
            ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f " + face + " -c 0.2 0.3 0.5 -r 0." + face + " 0 0 -th " +
                            face + " hfg"));
        }
        ASSERT_EQ(hfg_->GetPartingCount(), 3);
    }

    void ExpectParting(int index, int face, float threshold, double rotationX)
    {
        EXPECT_EQ(hfg_->GetPartingFaceIndex(index), face) << "parting " << index;
        EXPECT_FLOAT_EQ(hfg_->GetPartingThreshold(index), threshold) << "parting " << index;
        EXPECT_NEAR(hfg_->GetPartingObjectRotation(index).x, rotationX, 1e-5) << "parting " << index;
    }

    SurfaceComber& Comber() { return comb_->GetSurfaceComber(); }

    HairFromGuidesNode* hfg_ = nullptr;
    SurfaceCombNode* comb_ = nullptr;
};

TEST_F(EditCommandTest, AScriptedPartingAddOnTheSelectionIsUndoneAndRedone)
{
    ASSERT_TRUE(Mel("select -r hfg"));
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 3 -c 0.2 0.3 0.5 -r 0 0 0 -th 4 -p 7 8 9"));
    ASSERT_EQ(hfg_->GetPartingCount(), 1);
    ExpectParting(0, 3, 4.0f, 0.0);
    EXPECT_TRUE(hfg_->GetPartingCoordinates(0).isEquivalent(MVector(0.2, 0.3, 0.5), 1e-9));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(hfg_->GetPartingCount(), 0);
    ASSERT_TRUE(Mel("redo"));
    ASSERT_EQ(hfg_->GetPartingCount(), 1);
    ExpectParting(0, 3, 4.0f, 0.0);
}

TEST_F(EditCommandTest, AnAddWithoutFaceOrThresholdTakesTriangleZeroAndThresholdTen)
{
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -c 0.2 0.3 0.5 hfg"));
    ASSERT_EQ(hfg_->GetPartingCount(), 1);
    ExpectParting(0, 0, 10.0f, 0.0);
}

TEST_F(EditCommandTest, AnUndonePartingDeleteIsBackAtItsIndex)
{
    AddThreePartings();
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -del 0 hfg"));
    ASSERT_EQ(hfg_->GetPartingCount(), 2);
    ExpectParting(0, 2, 2.0f, 0.2);
    ASSERT_TRUE(Mel("undo"));
    ASSERT_EQ(hfg_->GetPartingCount(), 3);
    ExpectParting(0, 1, 1.0f, 0.1);
    ExpectParting(1, 2, 2.0f, 0.2);
    ExpectParting(2, 3, 3.0f, 0.3);
    EXPECT_TRUE(hfg_->GetPartingCoordinates(0).isEquivalent(MVector(0.2, 0.3, 0.5), 1e-9));
    ASSERT_TRUE(Mel("redo"));
    ASSERT_EQ(hfg_->GetPartingCount(), 2);
    ExpectParting(0, 2, 2.0f, 0.2);
}

TEST_F(EditCommandTest, DeleteAndModifyTogetherWorkOnTheModifyIndex)
{
    AddThreePartings();
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -del 1 -m 2 -th 9 hfg"));
    ASSERT_EQ(hfg_->GetPartingCount(), 2);
    ExpectParting(1, 2, 2.0f, 0.2);
    ASSERT_TRUE(Mel("undo"));
    ASSERT_EQ(hfg_->GetPartingCount(), 3);
    ExpectParting(2, 3, 3.0f, 0.3);
}

TEST_F(EditCommandTest, AScriptedModifyChangesWhatItNamesAndUndoRestoresTheRotationInItsSpace)
{
    AddThreePartings();
    // A mesh turned and moved: the saved rotation goes back in the mesh's space, not the world's.
    ASSERT_TRUE(Mel("setAttr hfg.distributionMeshMatrix -type matrix 0 1 0 0 -1 0 0 0 0 0 1 0 2 3 4 1"));
    const MVector world = hfg_->GetPartingRotation(1);
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -m 1 -th 7 hfg"));
    ExpectParting(1, 2, 7.0f, 0.2);
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -m 1 -r 0 0.5 0 -f 4 hfg"));
    EXPECT_EQ(hfg_->GetPartingFaceIndex(1), 4);
    EXPECT_NEAR(hfg_->GetPartingObjectRotation(1).y, 0.5, 1e-5);
    ASSERT_TRUE(Mel("undo; undo"));
    ExpectParting(1, 2, 2.0f, 0.2);
    EXPECT_TRUE(hfg_->GetPartingRotation(1).isEquivalent(world, 1e-5));
}

TEST_F(EditCommandTest, AToolGestureLeavesOnePartingAndJournalsItsFinalValuesWithTheNode)
{
    auto* command = static_cast<PartingEditCommand*>(PartingEditCommand::Create());
    command->SetNode(GetDepNodeByName("hfg"));
    command->SetAdd();
    PartingValues values;
    values.coordinates = MVector(0.2, 0.3, 0.5);
    for (int step = 0; step < 5; ++step)
    {
        values.faceIndex = step;
        values.threshold = float(step) + 0.5f;
        command->SetValues(values);
        ASSERT_TRUE(command->redoIt());
    }
    ASSERT_TRUE(command->finalize());
    ASSERT_EQ(hfg_->GetPartingCount(), 1);
    ExpectParting(0, 4, 4.5f, 0.0);
    EXPECT_EQ(UndoName(), "HvEditHairFromGuidesParting -a -c 0.2 0.3 0.5 -f 4 -r 0 0 0 -th 4.5 hfg");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(hfg_->GetPartingCount(), 0);
    ASSERT_TRUE(Mel("redo"));
    ExpectParting(0, 4, 4.5f, 0.0);
}

TEST_F(EditCommandTest, PartingEditsThatCannotBeMadeFailWithoutAChange)
{
    AddThreePartings();
    const std::string before = UndoName();
    Zantiv::Testing::CheckRecorder checks;
    const char* refused[] = {
        "HvEditHairFromGuidesParting -m 3 -th 1 hfg", // no parting 3
        "HvEditHairFromGuidesParting -del -1 hfg",    // no parting -1
        "HvEditHairFromGuidesParting -a -th 1 comb",  // not a hair-from-guides node
        "HvEditHairFromGuidesParting -a -f many hfg", // not a number
    };
    for (const char* command : refused)
    {
        EXPECT_FALSE(Mel(command)) << command;
        EXPECT_EQ(hfg_->GetPartingCount(), 3) << command;
        EXPECT_EQ(UndoName(), before) << command << " left an undo step";
    }
    ExpectParting(2, 3, 3.0f, 0.3);
}

TEST_F(EditCommandTest, ASinkAddedWithAMirrorComesWithItsCopyAndGoesWithIt)
{
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -a -p 1 0 1 -d 1 0 0 -f 3 -c 0.2 0.3 0.5 -typ 1 -styp 1 comb"));
    ASSERT_EQ(Comber().GetSinkCount(), 2);
    EXPECT_FALSE(Comber().IsMirroredSink(0));
    EXPECT_TRUE(Comber().IsMirroredSink(1));
    EXPECT_EQ(Comber().GetSinkMirrorType(1), SurfaceComber::X);
    EXPECT_EQ(Comber().GetSinkType(0), SurfaceComber::Attract);
    EXPECT_NE(UndoName().find("-styp 1 comb"), std::string::npos) << UndoName();
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Comber().GetSinkCount(), 0);
    ASSERT_TRUE(Mel("redo"));
    ASSERT_EQ(Comber().GetSinkCount(), 2);
    EXPECT_TRUE(Comber().IsMirroredSink(1));

    // The mirror type of the source rules its copy: another axis, the source's type, or no copy.
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -m 0 -styp 3 comb"));
    ASSERT_EQ(Comber().GetSinkCount(), 2);
    EXPECT_EQ(Comber().GetSinkMirrorType(1), SurfaceComber::Z);
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -m 0 -typ 2 comb"));
    EXPECT_EQ(Comber().GetSinkType(1), SurfaceComber::Direct);
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -m 0 -styp 0 comb"));
    EXPECT_EQ(Comber().GetSinkCount(), 1);
    ASSERT_TRUE(Mel("undo"));
    ASSERT_EQ(Comber().GetSinkCount(), 2);
    EXPECT_EQ(Comber().GetSinkMirrorType(1), SurfaceComber::Z);
    EXPECT_EQ(Comber().GetSinkType(0), SurfaceComber::Direct) << "a modify changes only what it names";
}

TEST_F(EditCommandTest, AnUndoneSinkDeleteComesBackWithItsValuesAndSlopeRamp)
{
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -a -p 1 0 1 -d 0 0 1 -f 3 -c 0.2 0.3 0.5 comb"));
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -a -p 2 0 2 -d 1 0 1 -f 5 -c 0.6 0.2 0.2 -typ 2 comb"));
    ASSERT_TRUE(Mel("setAttr comb.srodat[0].sropos -type floatArray 2 0 1"));
    ASSERT_TRUE(Mel("setAttr comb.srodat[0].sroval -type floatArray 2 0.25 0.75"));
    ASSERT_TRUE(Mel("setAttr comb.srodat[0].srointerp -type Int32Array 2 1 1"));
    const Zantiv::Hirsuvel::Vector3 position = Comber().GetSinkPosition(0);
    const Zantiv::Hirsuvel::Vector3 direction = Comber().GetSinkDirection(0);

    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -del 0 comb"));
    ASSERT_EQ(Comber().GetSinkCount(), 1);
    EXPECT_EQ(comb_->GetRampOverride(0).positions.length(), 0u);
    ASSERT_TRUE(Mel("undo"));
    ASSERT_EQ(Comber().GetSinkCount(), 2);
    EXPECT_EQ(Comber().GetSinkType(0), SurfaceComber::Direct) << "the other sink moved down";
    EXPECT_NEAR((Comber().GetSinkPosition(1) - position).length(), 0.0f, 1e-5f);
    EXPECT_NEAR((Comber().GetSinkDirection(1) - direction).length(), 0.0f, 1e-5f);
    const SurfaceCombNode::RampOverrideKeys ramp = comb_->GetRampOverride(1);
    ASSERT_EQ(ramp.values.length(), 2u);
    EXPECT_FLOAT_EQ(ramp.values[1], 0.75f);
}

TEST_F(EditCommandTest, SinkDirectionsAreKeptRelativeToTheirTriangleAsVectors)
{
    auto* command = static_cast<SinkEditCommand*>(SinkEditCommand::Create());
    command->SetNode(GetDepNodeByName("comb"));
    SinkValues values;
    values.position = MPoint(100.0, 50.0, -30.0); // far from the mesh: a point would move, a vector does not
    values.direction = MVector(1.0, 0.0, 0.0);
    values.faceIndex = 3;
    values.coordinates = MPoint(0.2, 0.3, 0.5);
    const MVector inFace = command->GetSinkDirectionInFaceCoordinates(values);
    EXPECT_NEAR(inFace.length(), 1.0, 1e-5) << "no translation, no scale";
    values.direction = MVector(0.0, 0.0, 0.0);
    EXPECT_NEAR(command->GetSinkDirectionInFaceCoordinates(values).length(), 0.0, 1e-6);
    delete command;
}

TEST_F(EditCommandTest, SinkEditsThatCannotBeMadeFailWithoutAChange)
{
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -a -p 1 0 1 -d 1 0 0 -f 3 -c 0.2 0.3 0.5 -styp 2 comb"));
    ASSERT_EQ(Comber().GetSinkCount(), 2);
    const std::string before = UndoName();
    Zantiv::Testing::CheckRecorder checks;
    const char* refused[] = {
        "HvEditSurfaceCombSink -m 1 -typ 2 comb",             // a mirrored copy
        "HvEditSurfaceCombSink -m 2 -typ 2 comb",             // no sink 2
        "HvEditSurfaceCombSink -a -f 32 -c 0.2 0.3 0.5 comb", // no triangle 32
        "HvEditSurfaceCombSink -m 0 -typ 3 comb",             // no such type
        "HvEditSurfaceCombSink -m 0 -styp 4 comb",            // no such mirror
        "HvEditSurfaceCombSink -a -f 1 hfg",                  // not a surface-comb node
    };
    for (const char* command : refused)
    {
        EXPECT_FALSE(Mel(command)) << command;
        EXPECT_EQ(Comber().GetSinkCount(), 2) << command;
        EXPECT_EQ(UndoName(), before) << command << " left an undo step";
    }
    EXPECT_EQ(Comber().GetSinkType(1), SurfaceComber::Repel);
    EXPECT_EQ(Comber().GetSinkMirrorType(1), SurfaceComber::Y);
}

} // namespace PartingSinkEditCommandsTests
