// The legacy viewport UI of the edit-guides shape: its draw requests (control points in points style or when
// hilited, selected control points with their span ends), what it draws, and picking by edit mode: control points
// in Strand mode, guides in Root mode, the shape in Brush mode. Guides i = 0..n-1 stand at x = i from y = 0 to 3
// (z = 0) in object space with one control point at each tip; the shape's transform is moved by (0.1, 0.1, 0), and
// the front camera (orthographic) or the side camera (looking down -x: greater x is nearer) looks at them.
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/EditGuidesShapeUI.h"
#include "Tests/Plugins/Autodesk/Maya/Viewport/LegacyShapeUITestSupport.h"

#include <maya/MHostLegacyViewport.h>

#include <array>

namespace EditGuidesShapeUITests
{
using namespace EditGuidesShapeTestSupport;
using namespace LegacyShapeUITestSupport;
using Zantiv::Hirsuvel::Vector3;

struct FullRequest
{
    Request request;
    M3dView::DisplayStatus status;
    std::vector<int> elements; // the component's elements; empty without one
    bool operator==(const FullRequest& o) const
    {
        return request == o.request && status == o.status && elements == o.elements;
    }
};

std::ostream& operator<<(std::ostream& out, const FullRequest& r)
{
    out << r.request << " status " << r.status << " elements";
    for (const int e : r.elements)
    {
        out << " " << e;
    }
    return out;
}

class EditGuidesShapeUITest : public EditGuidesShapes
{
protected:
    void SetUp() override
    {
        EditGuidesShapes::SetUp();
        shape_ = MakeShape(3);
        ASSERT_NE(shape_, nullptr);
        ASSERT_EQ(StrandCount(shape_->GetOutputHair()), 3);
        ASSERT_TRUE(MGlobal::setSelectionMode(MGlobal::kSelectObjectMode));
        ASSERT_TRUE(OffsetTransform("eg"));
        ASSERT_EQ(shape_->GetControlPointsData().GetControlPointCount(), 3);
    }

    static EditGuidesShapeUI* Ui(const std::string& name = "eg")
    {
        return dynamic_cast<EditGuidesShapeUI*>(MPxSurfaceShapeUI::surfaceShapeUI(Path(name)));
    }
    static std::vector<FullRequest> Requests(M3dView::DisplayStyle style, M3dView::DisplayStatus status,
                                             bool objectAndActiveOnly = false, const std::string& name = "eg")
    {
        MDrawRequestQueue queue;
        Ui(name)->getDrawRequests(MDrawInfo(Path(name), View("front"), style, status), objectAndActiveOnly, queue);
        std::vector<FullRequest> requests;
        while (!queue.isEmpty())
        {
            const MDrawRequest r = queue.remove();
            requests.push_back({{r.token(), r.colorIndex(), r.colorTable()},
                                r.displayStatus(),
                                r.component().isNull() ? std::vector<int>{} : Elements(r.component())});
        }
        return requests;
    }

    /// A pick of the region around object-space (x, y) in the front view, half-size pixels each way.
    struct Pick
    {
        bool hit = false;
        std::vector<int> elements;
        MFn::Type componentType = MFn::kInvalid;
        bool hasComponent = false;
        MPoint point;
        MSelectInfo info;
    };
    static Pick PickAt(const M3dView& view, int x0, int y0, int x1, int y1, bool single,
                       M3dView::DisplayStatus status = M3dView::kHilite)
    {
        Pick pick;
        pick.info = MSelectInfo(Path("eg"), view, x0, y0, x1, y1, single, status);
        MSelectionList list;
        MPointArray points;
        pick.hit = Ui()->select(pick.info, list, points);
        MDagPath path;
        MObject component;
        if (list.length() > 0 && list.getDagPath(0, path, component))
        {
            pick.hasComponent = !component.isNull();
            if (pick.hasComponent)
            {
                pick.componentType = component.apiType();
                pick.elements = Elements(component);
            }
        }
        if (points.length() > 0)
        {
            pick.point = points[points.length() - 1];
        }
        return pick;
    }
    static Pick FrontPick(double x0, double y0, double x1, double y1, bool single,
                          M3dView::DisplayStatus status = M3dView::kHilite)
    {
        return PickAt(View("front"), FrontPixel(x0) - 2, FrontPixel(y0) - 2, FrontPixel(x1) + 2, FrontPixel(y1) + 2,
                      single, status);
    }
    void SetEditMode(GuidesEditMode mode)
    {
        ASSERT_TRUE(Mel("setAttr eg.em " + std::to_string(int(mode))));
        ASSERT_EQ(shape_->GetEditMode(), mode);
    }

    EditGuidesShape* shape_ = nullptr;
};

TEST_F(EditGuidesShapeUITest, RequestsFollowStyleStatusAndSelectedControlPoints)
{
    using R = FullRequest;
    const Request dormantGuides{3, 4, M3dView::kTemplateColor}, hiliteGuides{3, 17, M3dView::kActiveColors};
    const Request vertices{0, 8, M3dView::kActiveColors}, allPoints{1, 8, M3dView::kActiveColors};
    const Request selectedPoints{1, 16, M3dView::kActiveColors}, spanEnds{2, 15, M3dView::kActiveColors};
    const struct
    {
        const char* what;
        const char* selection; // MEL run first
        M3dView::DisplayStyle style;
        M3dView::DisplayStatus status;
        bool objectAndActiveOnly;
        std::vector<FullRequest> expected;
    } cases[] = {
        {"dormant wireframe",
         "select -cl",
         M3dView::kWireFrame,
         M3dView::kDormant,
         false,
         {R{dormantGuides, M3dView::kDormant, {}}}},
        {"points style",
         "select -cl",
         M3dView::kPoints,
         M3dView::kDormant,
         false,
         {R{dormantGuides, M3dView::kDormant, {}}, R{vertices, M3dView::kDormant, {}},
          R{allPoints, M3dView::kDormant, {}}}},
        {"hilited",
         "select -cl",
         M3dView::kWireFrame,
         M3dView::kHilite,
         false,
         {R{hiliteGuides, M3dView::kHilite, {}}, R{vertices, M3dView::kHilite, {}},
          R{allPoints, M3dView::kDormant, {}}}},
        {"hilited, objects and active components only",
         "select -cl",
         M3dView::kWireFrame,
         M3dView::kHilite,
         true,
         {R{hiliteGuides, M3dView::kHilite, {}}}},
        {"control points 0 and 2 selected",
         "select -r eg.ep[0] eg.ep[2]",
         M3dView::kWireFrame,
         M3dView::kDormant,
         false,
         {R{dormantGuides, M3dView::kDormant, {}}, R{selectedPoints, M3dView::kActive, {0, 2}},
          R{spanEnds, M3dView::kActive, {0, 2}}}},
        {"control points selected, objects and active components only",
         "select -r eg.ep[1]",
         M3dView::kWireFrame,
         M3dView::kDormant,
         true,
         {R{dormantGuides, M3dView::kDormant, {}}}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(c.selection)) << c.what;
        EXPECT_EQ(Requests(c.style, c.status, c.objectAndActiveOnly), c.expected) << c.what;
    }
}

TEST_F(EditGuidesShapeUITest, NothingIsRequestedForHiddenOrUnshownGuides)
{
    ASSERT_FALSE(Requests(M3dView::kPoints, M3dView::kHilite).empty());
    ASSERT_TRUE(Mel("setAttr eg.hg 1"));
    EXPECT_TRUE(Requests(M3dView::kPoints, M3dView::kHilite).empty()) << "hidden guides";
    ASSERT_TRUE(Mel("setAttr eg.hg 0"));

    // source -> eg -> eg2 with the source selected and end results not always shown: eg2's stack shows eg, a
    // shape nearer to it.
    ASSERT_TRUE(Mel("createNode EditGuidesShape -n eg2") && Mel("connectAttr eg.outputStrands eg2.inputStrands"));
    ASSERT_NE(Shape<EditGuidesShape>("eg2")->GetOutputHair(), nullptr);
    ASSERT_TRUE(Mel("select -r source"));
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SetShowingEndResult(false);
    EXPECT_TRUE(Requests(M3dView::kPoints, M3dView::kHilite, false, "eg2").empty()) << "not shown in its stack";
    EXPECT_FALSE(Requests(M3dView::kPoints, M3dView::kHilite, false, "eg").empty());
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SetShowingEndResult(true);
    EXPECT_FALSE(Requests(M3dView::kPoints, M3dView::kHilite, false, "eg2").empty()) << "the end result is shown";
}

TEST_F(EditGuidesShapeUITest, GuidesWithoutVerticesGetNoControlPointRequests)
{
    ASSERT_TRUE(Mel("setAttr source.count 0"));
    EXPECT_TRUE(Requests(M3dView::kPoints, M3dView::kHilite).empty());
}

TEST_F(EditGuidesShapeUITest, DrawsControlPointsSpanEndsAndVertexTicks)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    M3dView view = View("front");
    const auto allPoints = TableColor(view, 8, M3dView::kActiveColors);
    const auto spanEnd = TableColor(view, 15, M3dView::kActiveColors);
    const auto selected = TableColor(view, 16, M3dView::kActiveColors);
    const auto guides = TableColor(view, 4, M3dView::kTemplateColor);
    for (const auto& color : {allPoints, spanEnd, selected})
    {
        ASSERT_NE(color, guides);
    }
    MHostViewportImage image;

    // Points style: every tip shows a control point; the vertex below a tip only with vertex ticks.
    ASSERT_TRUE(MHostDrawLegacyShape(Path("eg"), view, M3dView::kPoints, M3dView::kDormant, image));
    for (const double x : {0.0, 1.0, 2.0})
    {
        EXPECT_TRUE(ColorNear(image, x, 3, allPoints)) << "control point of guide " << x;
    }
    EXPECT_FALSE(ColorNear(image, 1, 1, allPoints)) << "no vertex ticks";
    ASSERT_TRUE(Mel("setAttr eg.svt 1"));
    ASSERT_TRUE(MHostDrawLegacyShape(Path("eg"), view, M3dView::kPoints, M3dView::kDormant, image));
    EXPECT_TRUE(ColorNear(image, 1, 1, allPoints)) << "vertex ticks";
    ASSERT_TRUE(Mel("setAttr eg.svt 0"));

    // A selected control point (half way up its guide) in its own colour with its span ends; the others show no
    // control point.
    ASSERT_TRUE(Mel("setAttr eg.cpp 0.5; select -r eg.ep[1]"));
    ASSERT_TRUE(MHostDrawLegacyShape(Path("eg"), view, M3dView::kWireFrame, M3dView::kDormant, image));
    Vector3 first, last;
    int firstIndex = -1, lastIndex = -1;
    shape_->GetControlPointsData().ComputeStrandControlPoints(*shape_->GetOutputHair(), shape_->GetGuidesEditor(), 1,
                                                              first, last, firstIndex, lastIndex);
    ASSERT_GE(firstIndex, 0);
    EXPECT_TRUE(ColorNear(image, first.x(), first.y(), spanEnd)) << "first span end";
    EXPECT_TRUE(ColorNear(image, last.x(), last.y(), spanEnd)) << "last span end";
    const Vector3 point = shape_->GetControlPointsData().GetControlPoint(1);
    ASSERT_GT(std::min((point - first).length(), (point - last).length()), 0.5f) << "the span ends lie apart";
    EXPECT_TRUE(ColorNear(image, point.x(), point.y(), selected)) << "the selected control point";
    const Vector3 other = shape_->GetControlPointsData().GetControlPoint(0);
    EXPECT_FALSE(ColorNear(image, other.x(), other.y(), selected)) << "unselected control points are not drawn";
    EXPECT_FALSE(ColorNear(image, other.x(), other.y(), spanEnd));
}

TEST_F(EditGuidesShapeUITest, StrandModePicksControlPoints)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    SetEditMode(GuidesEditMode::Strand);
    const struct
    {
        const char* what;
        double x0, y0, x1, y1;
        bool single;
        M3dView::DisplayStatus status;
        std::vector<int> picked; // empty: nothing picked
    } cases[] = {
        {"click on control point 1", 1, 3, 1, 3, true, M3dView::kHilite, {1}},
        {"marquee over every tip", -1, 3, 3, 3, false, M3dView::kActiveComponent, {0, 1, 2}},
        {"click over every tip: equal depth keeps the lowest index", -1, 3, 3, 3, true, M3dView::kHilite, {0}},
        {"marquee over the guides' middles: no control point there", -1, 1.5, 3, 1.5, false, M3dView::kHilite, {}},
        {"a shape neither hilited nor showing components", -1, 3, 3, 3, false, M3dView::kDormant, {}},
        {"an active shape", -1, 3, 3, 3, false, M3dView::kActive, {}},
    };
    for (const auto& c : cases)
    {
        const Pick pick = FrontPick(c.x0, c.y0, c.x1, c.y1, c.single, c.status);
        ASSERT_EQ(pick.hit, !c.picked.empty()) << c.what;
        if (pick.hit)
        {
            EXPECT_EQ(pick.componentType, MFn::kCurveEPComponent) << c.what;
            EXPECT_EQ(pick.elements, c.picked) << c.what;
            EXPECT_TRUE(pick.info.lastIsComponent()) << c.what;
        }
    }
}

TEST_F(EditGuidesShapeUITest, AClickTakesTheNearestControlPoint)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    SetEditMode(GuidesEditMode::Strand);
    // From the side the three tips overlap; guide 2 (x = 2) is nearest.
    M3dView side = View("side");
    short x = 0, y = 0;
    ASSERT_TRUE(side.worldToView(MPoint(1.1, 3.1, 0), x, y));
    for (const bool single : {true, false})
    {
        const Pick pick = PickAt(side, x - 2, y - 2, x + 2, y + 2, single);
        ASSERT_TRUE(pick.hit);
        EXPECT_EQ(pick.elements, (single ? std::vector<int>{2} : std::vector<int>{0, 1, 2}));
        const MPoint expected = single ? MPoint(2.1, 3.1, 0) : MPoint();
        EXPECT_TRUE(pick.point.isEquivalent(expected, 1e-6)) << "single " << single;
    }
}

TEST_F(EditGuidesShapeUITest, HiddenFrozenAndBackFacingGuidesAreNeverPicked)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    SetEditMode(GuidesEditMode::Strand);
    Hair* hair = shape_->GetOutputHair();
    hair->SetVisibleStrands({true, false, true});
    hair->SetUnfrozenStrands({false, true, true});
    for (const bool single : {false, true})
    {
        EXPECT_EQ(FrontPick(-1, 3, 3, 3, single).elements, std::vector<int>{2}) << "single " << single;
    }
    hair->SetVisibleStrands({true, true, true});
    hair->SetUnfrozenStrands({true, true, true});

    // Turned about x, the guides point away from the front camera (-90) or toward it (90); their tips then lie
    // over their roots in the front view.
    MDagPath transform = Path("eg");
    ASSERT_TRUE(transform.pop());
    const std::string rotate = "setAttr " + std::string(transform.partialPathName().asChar()) + ".rotateX ";
    const struct
    {
        int rotateX;
        bool ignoreBackFacing;
        std::vector<int> picked;
    } cases[] = {
        {-90, true, {}},
        {-90, false, {0, 1, 2}},
        {90, true, {0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(rotate + std::to_string(c.rotateX)));
        ASSERT_TRUE(Mel(std::string("setAttr eg.ibfs ") + (c.ignoreBackFacing ? "1" : "0")));
        EXPECT_EQ(FrontPick(-1, 0, 3, 0, false).elements, c.picked)
            << "rotateX " << c.rotateX << ", ignore back-facing " << c.ignoreBackFacing;
    }
}

TEST_F(EditGuidesShapeUITest, PickingByGroupTakesTheWholeGroup)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    SetEditMode(GuidesEditMode::Strand);
    ASSERT_TRUE(Mel("setAttr eg.sbg 1"));
    Hair* hair = shape_->GetOutputHair();
    hair->SetHasStrandGroups(true);
    const int groups[] = {3, 0, 3};
    ASSERT_TRUE(hair->SetStrandGroups(0, 3, groups));
    const struct
    {
        double x;
        bool single;
        std::vector<int> picked;
    } cases[] = {
        {0, true, {0, 2}},
        {2, true, {0, 2}},
        {1, true, {1}},
        {1, false, {1}},
    };
    for (const auto& c : cases)
    {
        const Pick pick = FrontPick(c.x, 3, c.x, 3, c.single);
        ASSERT_TRUE(pick.hit) << c.x;
        std::vector<int> elements = pick.elements;
        std::sort(elements.begin(), elements.end());
        EXPECT_EQ(elements, c.picked) << "click on guide " << c.x << ", single " << c.single;
    }
}

TEST_F(EditGuidesShapeUITest, RootModePicksGuidesAndBrushModeTheShape)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    SetEditMode(GuidesEditMode::Root);
    Pick pick = FrontPick(1, 1.5, 1, 1.5, false);
    ASSERT_TRUE(pick.hit) << "a guide picked in Root mode answers true";
    EXPECT_EQ(pick.componentType, MFn::kMeshPolygonComponent);
    EXPECT_EQ(pick.elements, std::vector<int>{1});
    EXPECT_FALSE(FrontPick(3, 1.5, 3, 1.5, false).hit) << "beside the last guide";

    SetEditMode(GuidesEditMode::Brush);
    for (const bool single : {false, true})
    {
        pick = FrontPick(1, 1.5, 1, 1.5, single);
        ASSERT_TRUE(pick.hit);
        EXPECT_FALSE(pick.hasComponent);
        EXPECT_FALSE(pick.info.lastIsComponent());
        EXPECT_TRUE(pick.info.lastMask().intersects(MSelectionMask::kSelectMeshes));
        // A click's point is the centre of the guides' box in world space; a marquee's the origin.
        const MPoint expected = single ? MPoint(1.1, 1.6, 0) : MPoint();
        EXPECT_TRUE(pick.point.isEquivalent(expected, 1e-6)) << "single " << single;
    }

    SetEditMode(GuidesEditMode::None);
    EXPECT_FALSE(FrontPick(-1, 0, 3, 3, false).hit) << "no picking outside the edit modes";
}

} // namespace EditGuidesShapeUITests
