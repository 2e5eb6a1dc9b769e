#include "HairDisplayTestShapes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MDrawRegistry.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MSelectionList.h>

namespace HairDisplayTestShapes
{
namespace
{

MStatus InitializeShape()
{
    MFnNumericAttribute numbers;
    MObject force = numbers.create("forceDisplay", "fd", MFnNumericData::kBoolean, 1);
    return MPxNode::addAttribute(force);
}

void* CreateHairShape()
{
    return new TestHairShape();
}

void* CreateEditGuidesShape()
{
    return new TestEditGuidesShape();
}

} // namespace

void TestHairShape::SetHair(std::shared_ptr<Hair> value, bool asHairData)
{
    hair = std::move(value);
    auto data = asHairData ? std::make_unique<HairData>() : std::make_unique<GuidesData>();
    data->SetHair(hair);
    input = std::move(data);
}

void Register()
{
    static bool registered = false;
    if (registered)
    {
        return;
    }
    registered = true;
    MObject object = MHostCreatePlugin("HairDisplayTestTypes", "tests", "1.0");
    MFnPlugin plugin(object);
    const MString& classification = GuidesShapeGeometryOverride::Classification;
    plugin.registerShape("testHairShape", MTypeId(TypeIdBlock, HairShapeTypeNumber), CreateHairShape, InitializeShape,
                         nullptr, &classification);
    plugin.registerShape("testGuidesShape", MTypeId(TypeIdBlock, GuidesShapeTypeNumber), CreateHairShape,
                         InitializeShape, nullptr, &classification);
    plugin.registerShape("testEditGuidesShape", MTypeId(TypeIdBlock, EditGuidesShapeTypeNumber), CreateEditGuidesShape,
                         InitializeShape, nullptr, &classification);
    MHWRender::MDrawRegistry::registerGeometryOverrideCreator(classification, GuidesShapeGeometryOverride::RegistrantId,
                                                              GuidesShapeGeometryOverride::Creator);
    GuidesShapeGeometryOverride::RegisterComponentConverters();
}

std::shared_ptr<Hair> MakeGuides(const std::vector<int>& pointCounts)
{
    std::vector<std::vector<Vector3>> strands;
    for (std::size_t i = 0; i < pointCounts.size(); ++i)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < pointCounts[i]; ++p)
        {
            points.emplace_back(2.0f * float(i), float(p), 0.0f);
        }
        strands.push_back(points);
    }
    auto hair = std::make_shared<Hair>();
    HairTestSupport::FillHair(*hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    return hair;
}

std::string MakeShape(const std::string& type, const std::string& name)
{
    EXPECT_TRUE(Mel("createNode " + type + " -n " + name));
    EXPECT_TRUE(Mel("rename `listRelatives -p " + name + "` " + name + "Parent"));
    EXPECT_TRUE(Mel("select -cl"));
    return name;
}

MObject NodeOf(const std::string& name)
{
    MSelectionList list;
    list.add(name.c_str());
    MObject node;
    list.getDependNode(0, node);
    return node;
}

MDagPath PathOf(const std::string& name)
{
    MSelectionList list;
    list.add(name.c_str());
    MDagPath path;
    list.getDagPath(0, path);
    return path;
}

TestHairShape& ShapeOf(const std::string& name)
{
    return *dynamic_cast<TestHairShape*>(MFnDependencyNode(NodeOf(name)).userNode());
}

TestEditGuidesShape& EditShapeOf(const std::string& name)
{
    return *dynamic_cast<TestEditGuidesShape*>(MFnDependencyNode(NodeOf(name)).userNode());
}

void HairDisplayTest::SetUp()
{
    Register();
    ASSERT_TRUE(MFileIO::newFile(true));
    MHostResetViewport();
    MHostSetRenderer(true);
    MGlobal::setSelectionMode(MGlobal::kSelectObjectMode);
    MHostSetMessageCallback([this](int level, const MString& text) { messages.emplace_back(level, text.asChar()); },
                            false);
}

void HairDisplayTest::TearDown()
{
    MHostSetMessageCallback(nullptr);
    MHostResetViewport();
    MGlobal::setSelectionMode(MGlobal::kSelectObjectMode);
}

const MHostViewportShape* HairDisplayTest::Find(const std::vector<MHostViewportShape>& shapes, const std::string& name)
{
    for (const auto& s : shapes)
    {
        if (s.path.size() >= name.size() && s.path.compare(s.path.size() - name.size(), name.size(), name) == 0)
        {
            return &s;
        }
    }
    return nullptr;
}

const MHostViewportItem* HairDisplayTest::Item(const MHostViewportShape& shape, const std::string& name)
{
    for (const auto& i : shape.items)
    {
        if (i.name == name)
        {
            return &i;
        }
    }
    return nullptr;
}

const MHostViewportStream* HairDisplayTest::Stream(const MHostViewportShape& shape,
                                                   MHWRender::MGeometry::Semantic semantic)
{
    for (const auto& s : shape.streams)
    {
        if (s.semantic == semantic)
        {
            return &s;
        }
    }
    return nullptr;
}

std::vector<float> HairDisplayTest::ColorOf(const MHostViewportShape& shape, int vertex)
{
    const MHostViewportStream* colors = Stream(shape, MHWRender::MGeometry::kColor);
    if (colors == nullptr || std::size_t(4 * vertex + 3) >= colors->values.size())
    {
        return {};
    }
    return {colors->values.begin() + 4 * vertex, colors->values.begin() + 4 * vertex + 4};
}

bool HairDisplayTest::Logged(int level, const std::string& part) const
{
    for (const auto& m : messages)
    {
        if (m.first == level && m.second.find(part) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace HairDisplayTestShapes
