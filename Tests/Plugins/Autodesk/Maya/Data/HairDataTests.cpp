// Hair and guides as Maya data: the held hair through copies and replacements, the ASCII and binary forms, the
// interface handles that keep a hair alive, the memory counter, the component iterators, and values kept in
// scene files.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "NativeTools/MemoryUsageRegistry.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairDataIterator.h"
#include "Plugins/Autodesk/Maya/MayaChunkStreams.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Plugins/PluginHairTestSupport.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>

#include <sstream>

namespace HairDataTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using PluginHairTestSupport::SaveHair;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Testing::Mel;

/// The test suite's richest hair (transforms, dependencies, ids, groups, widths, channels, texture channels,
/// selections).
std::shared_ptr<Hair> RichHair()
{
    auto hair = std::make_shared<Hair>();
    PluginHairTestSupport::FillRichHair(*hair);
    return hair;
}

std::string WriteAscii(HairData& data)
{
    std::ostringstream out;
    EXPECT_TRUE(data.writeASCII(out));
    return out.str();
}

TEST(HairData, HeldHairThroughCopiesResetsAndSharing)
{
    GuidesData guides;
    ASSERT_EQ(guides.GetHairPointer()->GetRootDataCount(), 1);
    EXPECT_EQ(guides.GetHairPointer()->GetRootDataName(0), L"Selection");
    EXPECT_EQ(guides.name(), MString("GuidesData"));
    EXPECT_EQ(guides.typeId(), MTypeId(TypeIdBlock, 3));
    guides.ResetHair();
    EXPECT_EQ(guides.GetHairPointer()->GetRootDataCount(), 0) << "a reset hair is plain";

    HairData source;
    source.SetHair(RichHair());
    HairData target;
    const Hair* targetHair = target.GetHairPointer().get();
    const std::uint64_t number = targetHair->GetInstanceNumber();
    target.copy(source);
    EXPECT_EQ(target.GetHairPointer().get(), targetHair) << "copy assigns into the held hair";
    EXPECT_EQ(targetHair->GetInstanceNumber(), number);
    EXPECT_EQ(SaveHair(*targetHair), SaveHair(*source.GetHairPointer()));
    const Vector3 moved(7, 7, 7);
    target.GetHairPointer()->SetVertices(0, 1, &moved, 0);
    EXPECT_NE(SaveHair(*targetHair), SaveHair(*source.GetHairPointer())) << "the two hairs diverge on write";

    HairData copied(source);
    EXPECT_NE(copied.GetHairPointer(), source.GetHairPointer());
    EXPECT_NE(copied.GetHairPointer()->GetInstanceNumber(), source.GetHairPointer()->GetInstanceNumber());

    HairData sharing;
    sharing.SetHair(source.GetHairPointer());
    EXPECT_EQ(sharing.GetHairPointer()->GetInstanceNumber(), source.GetHairPointer()->GetInstanceNumber());
    EXPECT_EQ(sharing.GetHair(), source.GetHair());

    HairData contents;
    const std::uint64_t kept = contents.GetHairPointer()->GetInstanceNumber();
    contents.SetHairContents(*source.GetHairPointer());
    EXPECT_EQ(contents.GetHairPointer()->GetInstanceNumber(), kept);
    EXPECT_EQ(contents.GetHairPointer()->GetStrandCount(), 3);
    EXPECT_TRUE(contents.ReservedQuery());
    MObjectArray components;
    MObject component;
    EXPECT_EQ(contents.iterator(components, component, false), nullptr);
}

TEST(HairData, AsciiFormVersionsAndArgumentPositions)
{
    HairData data;
    data.SetHair(RichHair());
    const std::string text = WriteAscii(data);
    EXPECT_EQ(text.substr(0, 5), "1 -b ") << "the version, then the chunks";

    // The chunks as an argument list, after the version.
    MArgList arguments;
    arguments.addArg(1);
    {
        const auto stream = Zantiv::Plugins::Autodesk::Maya::ChunkOutputStreamMArgList::Create(arguments);
        ASSERT_TRUE(data.GetHairPointer()->Save(*stream));
    }
    const unsigned chunkEnd = arguments.length() - 1;
    HairData read;
    unsigned last = 0;
    ASSERT_TRUE(read.readASCII(arguments, last));
    EXPECT_EQ(last, chunkEnd);
    EXPECT_EQ(SaveHair(*read.GetHairPointer()), SaveHair(*data.GetHairPointer()));

    HairTestSupport::ReportCapture capture;
    MArgList newer;
    newer.addArg(2);
    EXPECT_FALSE(read.readASCII(newer, last));
    EXPECT_EQ(capture.log.Count(L"Unsupported Hair ASCII version 2"), 1);
    EXPECT_EQ(capture.log.levels.back(), Zantiv::Log::Level::Warning);
    MArgList word;
    word.addArg(MString("abc"));
    EXPECT_FALSE(read.readASCII(word, last));
    EXPECT_EQ(capture.log.messages.size(), 1u) << "an unreadable version fails silently";

    // A damaged chunk fails the read.
    MArgList damaged;
    damaged.addArg(1);
    damaged.addArg(MString("-b"));
    damaged.addArg(110);
    damaged.addArg(1000);
    damaged.addArg(MString("AAAA"));
    damaged.addArg(MString("-e"));
    EXPECT_FALSE(read.readASCII(damaged, last)) << "1000 vertices announced, 3 bytes present";
}

TEST(HairData, BinaryFormRoundTripAndDamage)
{
    HairData data;
    data.SetHair(RichHair());
    std::ostringstream out;
    ASSERT_TRUE(data.writeBinary(out));
    const std::string bytes = out.str();
    EXPECT_EQ(bytes, SaveHair(*data.GetHairPointer())) << "the hair's chunks and nothing else";

    GuidesData read;
    std::istringstream in(bytes);
    ASSERT_TRUE(read.readBinary(in, unsigned(bytes.size())));
    EXPECT_EQ(SaveHair(*read.GetHairPointer()), bytes);

    HairTestSupport::ReportCapture capture;
    HairData cut;
    std::istringstream shortIn(bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(cut.readBinary(shortIn, unsigned(bytes.size())));
    std::string damaged = bytes;
    damaged[0] = char(0x7F);
    std::istringstream damagedIn(damaged);
    EXPECT_FALSE(cut.readBinary(damagedIn, unsigned(damaged.size())));
}

TEST(HairData, InterfaceHandlesKeepTheHairAlive)
{
    auto* data = new HairData();
    data->SetHair(RichHair());
    const std::uint64_t number = data->GetHairPointer()->GetInstanceNumber();
    Zantiv::InterfaceHandle empty = data->GetInterface("hair", 0x100102);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.deleter(), nullptr);
    Zantiv::InterfaceHandle older = data->GetInterface(nullptr, HairData::InterfaceId_IHair__deprecated);
    EXPECT_EQ(older.As<Zantiv::Plugins::Hirsuvel::IHair__deprecated>(), data->GetHair());
    Zantiv::InterfaceHandle handle = data->GetInterface("anything", HairData::InterfaceId_IHair);
    ASSERT_NE(handle.get(), nullptr);
    delete data;
    older.reset();
    auto* hair = handle.As<Zantiv::Hirsuvel::IHair>();
    EXPECT_EQ(hair->GetStrandCount(), 3) << "the handle outlives the data";
    EXPECT_EQ(dynamic_cast<Hair*>(hair)->GetInstanceNumber(), number);

    HairData none;
    none.SetHair(nullptr);
    EXPECT_EQ(none.GetInterface("hair", HairData::InterfaceId_IHair).get(), nullptr);
    EXPECT_EQ(none.GetHair(), nullptr);
    EXPECT_EQ(none.GetValue(Zantiv::Profile::CounterId_Memory, nullptr), -1);
}

TEST(HairData, MemoryIsSharedAmongHoldersAndCountedOncePerRegistry)
{
    HairData first;
    first.SetHair(RichHair());
    HairData second;
    second.SetHair(first.GetHairPointer());
    const std::int64_t estimate = first.GetHairPointer()->EstimateMemoryUsage();
    EXPECT_EQ(first.GetValue(Zantiv::Profile::CounterId_Memory, nullptr), estimate / 2) << "two holders";

    Zantiv::Profile::MemoryUsageRegistry registry;
    EXPECT_EQ(first.GetValue(Zantiv::Profile::CounterId_ComputeTime, &registry), -1);
    const std::int64_t counted = first.GetValue(Zantiv::Profile::CounterId_Memory, &registry);
    EXPECT_GT(counted, 0);
    EXPECT_EQ(first.GetValue(Zantiv::Profile::CounterId_Memory, &registry), 0) << "asked again";
    EXPECT_EQ(second.GetValue(Zantiv::Profile::CounterId_Memory, &registry), 0) << "the same hair";
}

// Component iterators ----------------------------------------------------------------------------------------------

/// 3 strands of 4 points in strand space, strand s moved by (10 s, 0, 5).
void FillTransformedStrands(Hair& hair)
{
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)},
                                     {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)},
                                     {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)}});
    hair.SetHasStrandToObjectTransforms(true);
    StrandTransform transforms[3];
    for (int s = 0; s < 3; ++s)
    {
        transforms[s] = StrandTransform::Identity();
        transforms[s](0, 0) = 0.0f; // the strand's x axis turned onto z
        transforms[s](2, 0) = 1.0f;
        transforms[s](0, 2) = 1.0f;
        transforms[s](2, 2) = 0.0f;
        transforms[s](0, 3) = 10.0f * float(s);
        transforms[s](2, 3) = 5.0f;
    }
    hair.SetStrandToObjectTransforms(0, 3, transforms);
}

TEST(HairDataIterators, VerticesAndRootsInObjectSpace)
{
    Hair hair;
    FillTransformedStrands(hair);
    MObjectArray components;
    HairDataVertexIterator vertices(&hair, components);
    HairDataStrandIterator strands(&hair, components);
    EXPECT_EQ(vertices.iteratorCount(), 12);
    EXPECT_EQ(strands.iteratorCount(), 3);
    EXPECT_TRUE(vertices.hasPoints());

    int count = 0;
    for (vertices.reset(); !vertices.isDone(); vertices.next())
    {
        const int s = count / 4;
        EXPECT_EQ(vertices.point(), MPoint(10.0 * s, double(count % 4), 5.0)) << "vertex " << count;
        ++count;
    }
    EXPECT_EQ(count, 12);
    strands.setCurrentPoint(2);
    EXPECT_EQ(strands.point(), MPoint(20, 0, 5));

    vertices.setCurrentPoint(6);
    vertices.setPoint(MPoint(13, 4, 6));
    const MPoint read = vertices.point();
    EXPECT_NEAR(read.x, 13, 1e-5);
    EXPECT_NEAR(read.y, 4, 1e-5);
    EXPECT_NEAR(read.z, 6, 1e-5);
    Vector3 stored;
    ASSERT_TRUE(hair.GetVertices(6, 1, &stored, Zantiv::Hirsuvel::CoordinateSpace_Strand));
    HairTestSupport::ExpectNear(stored, Vector3(1, 4, 3)); // kept in strand space
    strands.setPoint(MPoint(99, 99, 99));
    EXPECT_EQ(strands.point(), MPoint(20, 0, 5)) << "roots are read-only";

    Hair plain;
    FillTransformedStrands(plain);
    plain.SetHasStrandToObjectTransforms(false);
    HairDataVertexIterator untransformed(&plain, components);
    untransformed.setCurrentPoint(5);
    EXPECT_EQ(untransformed.point(), MPoint(0, 1, 0)) << "stored vertices as they are";
    untransformed.setPoint(MPoint(1, 2, 3));
    EXPECT_EQ(untransformed.point(), MPoint(1, 2, 3));
}

TEST(HairDataIterators, UncoveredVerticesAndMissingHair)
{
    Zantiv::Testing::CheckRecorder recorder;
    Hair hair;
    FillTransformedStrands(hair);
    hair.SetVertexCount(14, true); // two vertices no strand covers
    MObjectArray components;
    HairDataVertexIterator vertices(&hair, components);
    EXPECT_EQ(vertices.iteratorCount(), 14);
    vertices.setCurrentPoint(13);
    EXPECT_EQ(vertices.point(), MPoint(0, 0, 0, 1));
    const std::string before = SaveHair(hair);
    vertices.setPoint(MPoint(5, 5, 5));
    EXPECT_EQ(SaveHair(hair), before) << "nothing is written for an uncovered vertex";
    EXPECT_EQ(GetObjectSpaceVertex(hair, 40), MPoint(0, 0, 0, 1));

    HairDataVertexIterator none(nullptr, components);
    EXPECT_EQ(recorder.LastCondition(), "GetHair() != nullptr");
    EXPECT_EQ(none.iteratorCount(), 0);
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(none.point(), MPoint(0, 0, 0, 1));
    HairDataStrandIterator noStrands(nullptr, components);
    EXPECT_EQ(noStrands.point(), MPoint(0, 0, 0, 1));
}

// Registration and scene files ------------------------------------------------------------------------------------

class HairDataScene : public Zantiv::Testing::PluginTest
{
protected:
    static const HairData* ReadValue(const char* attribute)
    {
        MObject value;
        EXPECT_TRUE(Zantiv::Plugins::Autodesk::Maya::GetPlug(
                        Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("holder"), attribute)
                        .getValue(value));
        return dynamic_cast<const HairData*>(MFnPluginData(value).constData());
    }
};

TEST_F(HairDataScene, RegisteredAndKeptInBothSceneForms)
{
    ASSERT_TRUE(Load());
    EXPECT_EQ(GetMTypeId<HairData>(), MTypeId(TypeIdBlock, 1));
    EXPECT_EQ(GetMTypeId<GuidesData>(), MTypeId(TypeIdBlock, 3));
    ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln hair -dt HairData holder; "
                    "addAttr -ln guides -dt GuidesData holder"));
    HairData hair;
    hair.SetHair(RichHair());
    GuidesData guides;
    FillTransformedStrands(*guides.GetHairPointer());
    guides.GetHairPointer()->SetRootData(0, 1, 1.0f);
    ASSERT_TRUE(Mel("setAttr holder.hair -type HairData " + WriteAscii(hair)));
    ASSERT_TRUE(Mel("setAttr holder.guides -type GuidesData " + WriteAscii(guides)));
    EXPECT_FALSE(Mel("setAttr holder.hair -type HairData 2 -b 1 1 -e")) << "an unknown version";

    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        const std::string path = scratch_.File(std::string("hair.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(path.c_str(), type, true));
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true)) << type;
        const HairData* readHair = ReadValue("hair");
        const HairData* readGuides = ReadValue("guides");
        ASSERT_NE(readHair, nullptr) << type;
        ASSERT_NE(dynamic_cast<const GuidesData*>(readGuides), nullptr) << type;
        EXPECT_EQ(SaveHair(*readHair->GetHairPointer()), SaveHair(*hair.GetHairPointer())) << type;
        EXPECT_EQ(SaveHair(*readGuides->GetHairPointer()), SaveHair(*guides.GetHairPointer())) << type;
    }
    ASSERT_TRUE(Unload());
}

} // namespace HairDataTests
