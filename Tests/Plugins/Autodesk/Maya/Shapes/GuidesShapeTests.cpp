// The guides shape (a hair shape on guides attributes with a forceDisplay switch) and the control-point
// iterator that lets Maya's tools read guide control points without writing them.
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/ControlPointIterator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuidesShape.h"
#include "Private/GuideEditing/GuideControlPointsData.h"
#include "Tests/Private/GuidesEditorTestSupport.h"

#include <maya/MAttributeSpec.h>
#include <maya/MAttributeSpecArray.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MHostRenderer.h>
#include <maya/MSelectionList.h>

namespace GuidesShapeTests
{
using namespace HairShapeTestSupport;

class GuidesShapes : public ShapeTest
{
protected:
    GuidesShape* MakeGuidesStack(const std::string& name, const std::string& source, int count)
    {
        const bool made = Mel("createNode hairSource -n " + source) &&
                          Mel("setAttr " + source + ".count " + std::to_string(count)) &&
                          Mel("createNode GuidesShape -n " + name) &&
                          Mel("connectAttr " + source + ".outputGuides " + name + ".inputGuides");
        return made ? Shape<GuidesShape>(name) : nullptr;
    }
};

TEST_F(GuidesShapes, GuidesFlowThroughTheGuidesAttributes)
{
    GuidesShape* shape = MakeGuidesStack("guidesShape1", "source", 4);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(StrandCount(shape->GetOutputHair()), 4);
    EXPECT_NE(dynamic_cast<GuidesData*>(GetShapeHairData(*shape, GuidesShape::GuidesAttributes.OutputHairAttribute)),
              nullptr);
    EXPECT_EQ(shape->GetAttributes().InputHairAttribute, GuidesShape::GuidesAttributes.InputHairAttribute);
    EXPECT_TRUE(shape->GetAttributes().HairDisplayModeAttribute.isNull());

    ASSERT_TRUE(Mel("disconnectAttr source.outputGuides guidesShape1.inputGuides; setAttr source.count 9"));
    EXPECT_EQ(StrandCount(shape->GetOutputHair()), 4) << "the unconnected shape keeps its cached guides";

    const MPlug world(shape->thisMObject(), GuidesShape::GuidesAttributes.WorldHairAttribute);
    MObject value;
    ASSERT_TRUE(world.elementByLogicalIndex(0).getValue(value));
    EXPECT_NE(dynamic_cast<GuidesData*>(MFnPluginData(value).data()), nullptr);

    MSelectionList item, result;
    ASSERT_TRUE(item.add("guidesShape1"));
    MAttributeSpec componentName("f");
    MAttributeIndex index;
    index.setLower(1);
    index.setUpper(2);
    componentName.addIndex(index);
    MAttributeSpecArray componentPath;
    componentPath.append(componentName);
    EXPECT_EQ(shape->matchComponent(item, componentPath, result), MPxSurfaceShape::kMatchOk);
}

TEST_F(GuidesShapes, TheOutputRenderSettingsAreNotComputedOnRequest)
{
    GuidesShape* shape = MakeGuidesStack("guidesShape1", "source", 2);
    ASSERT_NE(shape, nullptr);
    MDataBlock block = shape->forceCache();
    EXPECT_EQ(
        shape->compute(MPlug(shape->thisMObject(), GuidesShape::GuidesAttributes.OutputRenderSettingsAttribute), block),
        MS::kUnknownParameter);
    EXPECT_TRUE(MFnDependencyNode(shape->thisMObject()).findPlug("interfaceProvider", true).isNull())
        << "bridges find no provider on a guides shape";
    EXPECT_TRUE(static_cast<bool>(shape->GetInterface("outputHair", HairShape::InterfaceId_IHair)))
        << "the provider itself still serves its hair";
}

TEST_F(GuidesShapes, ForceDisplayShowsTheShapeAndRedraws)
{
    // source -> hidden (a stack shape) with another stack upstream selected: not displayed until forced.
    GuidesShape* shape = MakeGuidesStack("guidesShape1", "source", 3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("createNode hairSource -n upstreamSource; createNode GuidesShape -n upstream;"
                    "connectAttr upstreamSource.outputGuides upstream.inputGuides; select -r upstreamSource"));
    const bool displayedBefore = IsStackNodeDisplayed(shape->thisMObject());
    const unsigned draws = MHostRendererRedrawRequests();
    ASSERT_TRUE(Mel("setAttr guidesShape1.forceDisplay 1"));
    EXPECT_GT(MHostRendererRedrawRequests(), draws);
    EXPECT_TRUE(IsStackNodeDisplayed(shape->thisMObject()));
    EXPECT_NEAR(shape->boundingBox().max().x, 2.0, 1e-6) << "the box is the guides' box";
    static_cast<void>(displayedBefore);
}

TEST_F(GuidesShapes, ControlPointIteratorReadsAndRefusesWrites)
{
    HairTestSupport::TestGuidesEditor editor;
    HairTestSupport::FillGridHair(editor.editable, 3, 6);
    Zantiv::Hirsuvel::GuideControlPointsData data;
    data.Initialize(editor.editable, editor, 4);
    ASSERT_EQ(data.GetControlPointCount(), 12);

    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kCurveEPComponent);
    fn.setCompleteData(12);
    ControlPointIterator iterator(&data, component);
    EXPECT_EQ(iterator.iteratorCount(), 12);
    EXPECT_TRUE(iterator.hasPoints());
    int visited = 0;
    HairTestSupport::ReportCapture capture;
    for (; !iterator.isDone(); iterator.next(), ++visited)
    {
        const MPoint point = iterator.point();
        const auto expected = data.GetControlPoint(iterator.index());
        EXPECT_FLOAT_EQ(float(point.x), expected.x());
        EXPECT_DOUBLE_EQ(point.w, 1.0);
        iterator.setPoint(MPoint(100, 100, 100));
        EXPECT_FLOAT_EQ(data.GetControlPoint(iterator.index()).x(), expected.x()) << "writes change nothing";
    }
    EXPECT_EQ(visited, 12);
    int warnings = 0;
    for (const std::wstring& message : capture.log.messages)
    {
        warnings += message.find(L"ControlPointIterator::setPoint() can mess up strands!") != std::wstring::npos;
    }
    EXPECT_EQ(warnings, 12);

    ControlPointIterator empty(nullptr, component);
    EXPECT_EQ(empty.iteratorCount(), 0);
    EXPECT_DOUBLE_EQ(empty.point().x, 0.0);
    EXPECT_GT(capture.Failures(), 0u);
    EXPECT_EQ(capture.LastCondition(), "GetControlPoints() != nullptr") << "the missing data is reported";
}

} // namespace GuidesShapeTests
