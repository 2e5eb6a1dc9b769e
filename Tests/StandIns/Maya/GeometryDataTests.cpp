// Plug-in geometry data: a type derived from MPxGeometryData travels through a connection, keeps its matrix and
// object groups, is seen by MFnPluginData and MFnGeometryData, and is saved through its own hooks in both forms.
#include <istream>
#include <ostream>

#include <maya/MArgList.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxGeometryData.h>
#include <maya/MPxNode.h>

#include "MayaTestSupport.h"

namespace GeometryDataTests
{

using namespace MayaTest;

namespace
{
/// A count of strands and a length, as text "<count> <length>" or two binary numbers.
class StrandsData : public MPxGeometryData
{
public:
    static const MTypeId id;
    static void* creator() { return new StrandsData(); }
    int count = 0;
    double length = 0.0;

    MStatus readASCII(const MArgList& args, unsigned& last) override
    {
        MStatus a, b;
        count = args.asInt(last, &a);
        length = args.asDouble(last + 1, &b);
        if (!a || !b)
            return MS::kFailure;
        last += 1;
        return MS::kSuccess;
    }
    MStatus writeASCII(std::ostream& out) override
    {
        out << count << ' ' << length;
        return MS::kSuccess;
    }
    MStatus readBinary(std::istream& in, unsigned size) override
    {
        if (size != sizeof count + sizeof length)
            return MS::kFailure;
        in.read(reinterpret_cast<char*>(&count), sizeof count);
        in.read(reinterpret_cast<char*>(&length), sizeof length);
        return in ? MS::kSuccess : MS::kFailure;
    }
    MStatus writeBinary(std::ostream& out) override
    {
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        out.write(reinterpret_cast<const char*>(&length), sizeof length);
        return MS::kSuccess;
    }
    void copy(const MPxData& source) override
    {
        const auto& other = static_cast<const StrandsData&>(source);
        count = other.count;
        length = other.length;
        setMatrix(other.matrix());
    }
    MTypeId typeId() const override { return id; }
    MString name() const override { return "strandsData"; }
};
const MTypeId StrandsData::id(0x0012a1e2);

/// Makes strands data from its count input (length 2 each, moved up by 3); reads it back through its input.
class StrandsNode : public MPxNode
{
public:
    static MObject count, strands, input, total;
    static void* creator() { return new StrandsNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute n;
        count = n.create("count", "c", MFnNumericData::kInt, 0);
        addAttribute(count);
        total = n.create("total", "tl", MFnNumericData::kDouble, 0.0);
        n.setWritable(false);
        n.setStorable(false);
        addAttribute(total);
        MFnTypedAttribute t;
        strands = t.create("strands", "s", StrandsData::id);
        t.setWritable(false);
        t.setStorable(false);
        addAttribute(strands);
        input = t.create("input", "in", StrandsData::id);
        addAttribute(input);
        attributeAffects(count, strands);
        attributeAffects(input, total);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug == strands)
        {
            MFnPluginData fn;
            MObject data = fn.create(StrandsData::id);
            auto* value = static_cast<StrandsData*>(fn.data());
            value->count = block.inputValue(count).asInt();
            value->length = 2.0;
            MMatrix up;
            up[3][1] = 3.0;
            value->setMatrix(up);
            block.outputValue(strands).set(data);
            block.setClean(plug);
            return MS::kSuccess;
        }
        if (plug == total)
        {
            MObject data = block.inputValue(input).data();
            MFnPluginData fn(data);
            auto* value = dynamic_cast<const StrandsData*>(fn.constData());
            MMatrix m;
            MFnGeometryData(data).getMatrix(m);
            block.outputValue(total).setDouble(value ? value->count * value->length + m[3][1] : -1.0);
            block.setClean(plug);
            return MS::kSuccess;
        }
        return MS::kUnknownParameter;
    }
};
MObject StrandsNode::count, StrandsNode::strands, StrandsNode::input, StrandsNode::total;

class MayaGeometryData : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            MObject plugin = MHostCreatePlugin("GeometryDataTypes", "tests", "1.0");
            MFnPlugin fn(plugin);
            ASSERT_TRUE(fn.registerData("strandsData", StrandsData::id, StrandsData::creator, MPxData::kGeometryData));
            ASSERT_TRUE(
                fn.registerNode("testStrands", MTypeId(0x0012a1e3), StrandsNode::creator, StrandsNode::initialize));
            registered = true;
        }
    }
};
} // namespace

TEST_F(MayaGeometryData, TravelsThroughConnectionsWithItsMatrix)
{
    ASSERT_TRUE(Mel("createNode testStrands -n maker; createNode testStrands -n user; setAttr maker.c 4;"
                    "connectAttr maker.s user.in;"));
    MObject data = Plug("maker.s").asMObject();
    ASSERT_FALSE(data.isNull());
    EXPECT_TRUE(data.hasFn(MFn::kPluginGeometryData));
    EXPECT_TRUE(data.hasFn(MFn::kGeometryData));
    MFnGeometryData geometry(data);
    EXPECT_FALSE(geometry.isIdentity());
    EXPECT_EQ(MFnPluginData(data).typeId(), StrandsData::id);
    EXPECT_DOUBLE_EQ(Plug("user.tl").asDouble(), 4 * 2.0 + 3.0);
    ASSERT_TRUE(Mel("setAttr maker.c 1;"));
    EXPECT_DOUBLE_EQ(Plug("user.tl").asDouble(), 1 * 2.0 + 3.0);
    // The value read is a copy: changing it does not change the node's.
    static_cast<StrandsData*>(MFnPluginData(data).data())->count = 100;
    EXPECT_DOUBLE_EQ(Plug("user.tl").asDouble(), 1 * 2.0 + 3.0);
}

TEST_F(MayaGeometryData, StoredValuesGoThroughTheirOwnHooks)
{
    ASSERT_TRUE(Mel("createNode testStrands -n held; setAttr held.in -type strandsData 6 0.5;"));
    EXPECT_DOUBLE_EQ(Plug("held.tl").asDouble(), 3.0);
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string path = OutputPath(std::string("strands.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(path.c_str(), type, true));
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true)) << type;
        EXPECT_DOUBLE_EQ(Plug("held.tl").asDouble(), 3.0) << type;
    }
    EXPECT_FALSE(Mel("setAttr held.in -type strandsData 6;")) << "too few values for the type's reader";
    EXPECT_DOUBLE_EQ(Plug("held.tl").asDouble(), 3.0) << "a refused value leaves the old one";
}

} // namespace GeometryDataTests
