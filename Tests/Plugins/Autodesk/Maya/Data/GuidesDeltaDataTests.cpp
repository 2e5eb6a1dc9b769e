// Recorded guide edits as Maya data: the text form and its reading from argument lists, the binary chunks with
// their older point and created-guide records, copies, the memory counter, and values kept in scene files.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Tests/Private/GuideDeltaStreams.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaText.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>

#include <cstring>
#include <iomanip>
#include <sstream>

namespace GuidesDeltaDataTests
{
using Zantiv::Hirsuvel::GuidesDelta;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::Vector3;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;

MArgList Arguments(std::initializer_list<const char*> words)
{
    MArgList list;
    for (const char* word : words)
    {
        list.addArg(MString(word));
    }
    return list;
}

/// A delta with every kind of record: channels (one name with a blank), a rename, shapes with roots, root
/// changes, per-vertex and per-strand values, a selection and groups.
GuidesDelta RichDelta()
{
    GuidesDelta delta;
    const MArgList renamed = Arguments({"v", "10", "init", "5", "2", "rcn", "1", "1", "Renamed"});
    EXPECT_TRUE(GuidesDeltaFromArgList(renamed, delta));
    delta.SetInitialVertexChannelCount(1);
    delta.CreateStrandChannel(L"two words", false);
    delta.CreateStrandChannel(L"Tip", true);
    const Vector3 offsets[3] = {Vector3(0, 0, 0), Vector3(0.1f, 0.2f, 0.3f), Vector3(1.0f / 3.0f, 0, 0)};
    const MeshSurfacePosition root{4, Vector3(0.25f, 0.25f, 0.5f)};
    delta.AddShapeChange(3, offsets, 3, &root);
    const int face = 7;
    const Vector3 barycentric(0.5f, 0.5f, 0.0f);
    delta.AddRootModification(2, &face, &barycentric, 0.125f);
    const float values[3] = {0.1f, 0.7f, 1e-7f};
    delta.SetVertexData(1, 0, values, 3);
    delta.SetStrandValue(4, 1, 0.5f);
    const int selected[2] = {1, 3};
    delta.SetStrandSelectionValues(selected, 2);
    return delta;
}

class GuidesDeltaDataTest : public Zantiv::Testing::PluginTest
{
};

TEST(GuidesDeltaText, EmptyDeltaAndBareWords)
{
    GuidesDeltaData data;
    EXPECT_EQ(GuidesDeltaToString(data.GetDelta(), 0), MString("\"v\" 10 ")) << "keys and names are quoted";
    EXPECT_NE(data.GetValue(Zantiv::Profile::CounterId_Memory, nullptr), -1);
    EXPECT_EQ(data.GetValue(Zantiv::Profile::CounterId_ComputeTime, nullptr), -1);

    unsigned last = 4;
    EXPECT_TRUE(data.readASCII(Arguments({"3", "v", "10"}), last));
    EXPECT_EQ(last, 7u);
    EXPECT_EQ(data.GetDelta().GetVersion(), 10);
    last = 4;
    EXPECT_FALSE(data.readASCII(Arguments({"abc", "v", "10"}), last));
    EXPECT_EQ(last, 4u);

    // Older text wrote names bare; a name is one argument either way.
    GuidesDelta bare;
    ASSERT_TRUE(GuidesDeltaFromArgList(Arguments({"v", "10", "crc", "1", "Old"}), bare));
    ASSERT_EQ(bare.GetCreatedStrandChannels().size(), 1u);
    EXPECT_EQ(bare.GetCreatedStrandChannels()[0].name.ToWide(), L"Old");
}

TEST(GuidesDeltaText, ArgumentPositionsAndTextRoundTrip)
{
    const GuidesDelta delta = RichDelta();
    const std::string text = GuidesDeltaToString(delta, GuidesDelta::Part_All).asChar();
    EXPECT_NE(text.find("\"two words\""), std::string::npos) << text;
    EXPECT_EQ(text.back(), ' ');

    // Through MEL as a command would read it: the words after a leading argument of the caller's own.
    MArgList list;
    list.addArg(MString("first"));
    std::istringstream words(text);
    for (std::string word; words >> std::quoted(word);)
    {
        list.addArg(MString(word.c_str()));
    }
    GuidesDelta read;
    unsigned position = 1;
    ASSERT_TRUE(GuidesDeltaFromArgList(list, read, &position));
    EXPECT_EQ(position, list.length());
    EXPECT_TRUE(read.HasSameRecords(delta));
}

TEST(GuidesDeltaDataCopies, CopyIsIndependentAndSetDeltaCopies)
{
    GuidesDeltaData source;
    source.SetDelta(RichDelta());
    GuidesDeltaData copy;
    copy.copy(source);
    EXPECT_TRUE(copy.GetDelta().HasSameRecords(source.GetDelta()));
    EXPECT_GT(source.GetValue(Zantiv::Profile::CounterId_Memory, nullptr),
              GuidesDeltaData().GetValue(Zantiv::Profile::CounterId_Memory, nullptr));
    copy.GetDelta().SetStrandValue(9, 0, 1.0f);
    EXPECT_FALSE(copy.GetDelta().HasSameRecords(source.GetDelta()));
}

TEST(GuidesDeltaDataBinary, RoundTripKeepsEveryRecordAndDamageChangesNothing)
{
    GuidesDeltaData source;
    source.SetDelta(RichDelta());
    std::ostringstream out;
    ASSERT_TRUE(source.writeBinary(out));
    const std::string bytes = out.str();

    GuidesDeltaData read;
    std::istringstream in(bytes);
    ASSERT_TRUE(read.readBinary(in, unsigned(bytes.size())));
    EXPECT_TRUE(read.GetDelta().HasSameRecords(source.GetDelta()));
    ASSERT_EQ(read.GetDelta().GetStrandChannelRenames().size(), 3u);
    EXPECT_EQ(read.GetDelta().GetStrandChannelRenames()[1].name.ToWide(), L"Renamed");

    for (std::size_t cut : {std::size_t(0), std::size_t(5), bytes.size() / 2, bytes.size() - 1})
    {
        GuidesDeltaData damaged;
        damaged.GetDelta().SetStrandValue(1, 0, 2.0f);
        const GuidesDelta before = damaged.GetDelta();
        std::istringstream short_(bytes.substr(0, cut));
        EXPECT_FALSE(damaged.readBinary(short_, unsigned(bytes.size()))) << cut;
        std::istringstream cutIn(bytes.substr(0, cut));
        EXPECT_FALSE(damaged.readBinary(cutIn, unsigned(cut))) << cut;
        EXPECT_TRUE(damaged.GetDelta().HasSameRecords(before)) << cut;
    }
}

/// The binary form of older data: a version chunk and one more chunk of the given id and body.
std::string OlderChunks(std::int32_t version, std::uint16_t id, const std::string& body)
{
    Zantiv::MemoryOutputStream bytes;
    {
        const auto chunks = Zantiv::CreateChunkOutputStream(bytes);
        const auto parent = chunks->BeginChunk(1);
        Zantiv::WriteChunk(*chunks, 10313, version);
        const auto chunk = chunks->BeginChunk(id);
        chunk->Write(body.data(), int(body.size()));
    }
    return bytes.GetData();
}

template <class T>
void Append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

TEST(GuidesDeltaDataBinary, OlderPointAndCreatedGuideRecordsAreConverted)
{
    std::string points;
    Append(points, std::int32_t(2));
    for (double v : {1.0, 2.0, 3.0, 1.0, -1.0, 0.5, 0.25, 1.0})
    {
        Append(points, v);
    }
    std::string bytes = OlderChunks(8, 10096, points);
    GuidesDeltaData data;
    std::istringstream in(bytes);
    ASSERT_TRUE(data.readBinary(in, unsigned(bytes.size())));
    ASSERT_EQ(data.GetDelta().GetCreatedVertices().size(), 2u);
    EXPECT_EQ(data.GetDelta().GetCreatedVertices()[1], Vector3(-1.0f, 0.5f, 0.25f));

    std::string roots;
    Append(roots, std::int32_t(1));
    Append(roots, std::int32_t(12));
    Append(roots, std::int32_t(0));
    for (double v : {1.0, 2.0, 3.0, 1.0})
    {
        Append(roots, v);
    }
    Append(roots, 0.25f);
    Append(roots, 0.5f);
    bytes = OlderChunks(9, 10101, roots);
    std::istringstream rootsIn(bytes);
    ASSERT_TRUE(data.readBinary(rootsIn, unsigned(bytes.size())));
    ASSERT_EQ(data.GetDelta().GetCreatedRoots().size(), 1u);
    EXPECT_EQ(data.GetDelta().GetCreatedRoots()[0].position.faceIndex, 12);
    EXPECT_EQ(data.GetDelta().GetCreatedRoots()[0].position.barycentricCoordinate, Vector3(0.25f, 0.5f, 0.25f));

    // A count larger than its chunk is refused before anything is allocated.
    std::string huge;
    Append(huge, std::int32_t(0x7fffffff));
    bytes = OlderChunks(8, 10096, huge);
    std::istringstream hugeIn(bytes);
    EXPECT_FALSE(data.readBinary(hugeIn, unsigned(bytes.size())));
    EXPECT_EQ(data.GetDelta().GetCreatedRoots().size(), 1u) << "the edit is left as it was";
}

TEST_F(GuidesDeltaDataTest, RegisteredAndKeptInBothSceneForms)
{
    ASSERT_TRUE(Load());
    EXPECT_EQ(GetMTypeId<GuidesDeltaData>(), MTypeId(TypeIdBlock, 4));
    ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln delta -dt GuidesDeltaData holder"));
    const std::string text = GuidesDeltaToString(RichDelta(), GuidesDelta::Part_All).asChar();
    ASSERT_TRUE(Mel("setAttr holder.delta -type GuidesDeltaData 1 " + text));
    EXPECT_FALSE(Mel("setAttr holder.delta -type GuidesDeltaData abc v 10")) << "no leading integer";

    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        const std::string path = scratch_.File(std::string("delta.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(path.c_str(), type, true));
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true)) << type;
        MObject value;
        ASSERT_TRUE(Zantiv::Plugins::Autodesk::Maya::GetPlug(
                        Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("holder"), "delta")
                        .getValue(value));
        const auto* data = dynamic_cast<const GuidesDeltaData*>(MFnPluginData(value).constData());
        ASSERT_NE(data, nullptr) << type;
        EXPECT_TRUE(data->GetDelta().HasSameRecords(RichDelta())) << type;
    }
    ASSERT_TRUE(Unload());
}

TEST(GuidesDeltaText, NamesLikeKeysAreReadAsNames)
{
    // As typed: keys as flags, created channels named like keys, the keys themselves after them.
    GuidesDelta typed;
    ASSERT_TRUE(
        GuidesDeltaFromArgList(Arguments({"-crc", "3", "s", "-h", "dg", "-s", "1", "4", "h", "1", "5"}), typed));
    ASSERT_EQ(typed.GetCreatedStrandChannels().size(), 3u);
    EXPECT_EQ(typed.GetCreatedStrandChannels()[0].name.ToWide(), L"s");
    EXPECT_EQ(typed.GetCreatedStrandChannels()[1].name.ToWide(), L"-h");
    EXPECT_EQ(typed.GetCreatedStrandChannels()[2].name.ToWide(), L"dg");
    EXPECT_EQ(typed.GetSelectedStrandIds(), (GuidesDelta::IdSet{4}));
    EXPECT_EQ(typed.GetHiddenStrandIds(), (GuidesDelta::IdSet{5}));
    EXPECT_TRUE(typed.GetDeletedStrandIds().empty());
}

/// The value of a GuidesDeltaData attribute of a node, null when it holds none.
const GuidesDeltaData* DeltaOf(const char* node, const std::string& attribute)
{
    MObject value;
    if (!Zantiv::Plugins::Autodesk::Maya::GetPlug(Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName(node),
                                                  attribute.c_str())
             .getValue(value))
    {
        return nullptr;
    }
    return dynamic_cast<const GuidesDeltaData*>(MFnPluginData(value).constData());
}

TEST_F(GuidesDeltaDataTest, NamedEditsRoundTripBetweenSceneForms)
{
    ASSERT_TRUE(Load());
    std::vector<GuidesDelta> edits;
    for (const std::wstring& name : HairTestSupport::TestChannelNames())
    {
        for (bool rich : {false, true})
        {
            edits.push_back(HairTestSupport::NamedEdit(name, rich));
        }
    }
    auto attribute = [](std::size_t k) { return "delta" + std::to_string(k); };
    auto makeScene = [&]
    {
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(Mel("createNode transform -n holder"));
        for (std::size_t k = 0; k < edits.size(); ++k)
        {
            ASSERT_TRUE(Mel("addAttr -ln " + attribute(k) + " -dt GuidesDeltaData holder"));
            MFnPluginData data;
            MObject value = data.create(GetMTypeId<GuidesDeltaData>());
            dynamic_cast<GuidesDeltaData*>(data.data())->SetDelta(edits[k]);
            ASSERT_TRUE(Zantiv::Plugins::Autodesk::Maya::GetPlug(
                            Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("holder"), attribute(k).c_str())
                            .setValue(value));
        }
    };
    // Every form, and each form saved again in the other after it was opened.
    const std::vector<std::vector<std::string>> paths = {
        {"mayaAscii"}, {"mayaBinary"}, {"mayaBinary", "mayaAscii"}, {"mayaAscii", "mayaBinary"}};
    for (const std::vector<std::string>& path : paths)
    {
        makeScene();
        std::string trail;
        for (const std::string& type : path)
        {
            trail += type + " ";
            const std::string file = scratch_.File("named." + std::string(type == "mayaAscii" ? "ma" : "mb"));
            ASSERT_TRUE(MFileIO::saveAs(file.c_str(), type.c_str(), true)) << trail;
            ASSERT_TRUE(MFileIO::newFile(true));
            ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true)) << trail;
        }
        for (std::size_t k = 0; k < edits.size(); ++k)
        {
            const GuidesDeltaData* read = DeltaOf("holder", attribute(k));
            ASSERT_NE(read, nullptr) << trail << k;
            EXPECT_TRUE(read->GetDelta().HasSameRecords(edits[k])) << trail << "edit " << k;
            EXPECT_EQ(read->GetDelta().GetInitialStrandCount(), edits[k].GetInitialStrandCount()) << trail << k;
            EXPECT_EQ(read->GetDelta().GetInitialVertexCount(), edits[k].GetInitialVertexCount()) << trail << k;
        }
    }
    ASSERT_TRUE(Unload());
}

TEST_F(GuidesDeltaDataTest, OlderPerStrandValuesSurviveTheTextForm)
{
    ASSERT_TRUE(Load());
    std::string values;
    Append(values, std::int32_t(3));
    for (float v : {0.25f, -1.0f, 1e-7f})
    {
        Append(values, v);
    }
    const std::string bytes = OlderChunks(4, 10311, values);
    GuidesDeltaData data;
    std::istringstream in(bytes);
    ASSERT_TRUE(data.readBinary(in, unsigned(bytes.size())));
    std::ostringstream text;
    ASSERT_TRUE(data.writeASCII(text));
    ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln delta -dt GuidesDeltaData holder"));
    ASSERT_TRUE(Mel("setAttr holder.delta -type GuidesDeltaData " + text.str())) << text.str();
    const GuidesDeltaData* read = DeltaOf("holder", "delta");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetDelta().HasSameRecords(data.GetDelta())) << text.str();
    EXPECT_FALSE(read->GetDelta().HasSameRecords(GuidesDelta())) << "the values are read";
    ASSERT_TRUE(Unload());
}

} // namespace GuidesDeltaDataTests
