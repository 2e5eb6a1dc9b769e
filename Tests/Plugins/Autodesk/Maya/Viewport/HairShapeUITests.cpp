// The legacy viewport UI of the hair shape: its draw requests for each display style and status, its drawing into
// the host's legacy view, and strand, shape and vertex picking through OpenGL's selection mode. Strands i = 0..n-1
// stand at x = i from y = 0 to 3 (z = 0) in object space, the shape's transform moved by (0.1, 0.1, 0) so that no
// line falls on a pixel boundary, seen by the front camera (orthographic, 30 units wide, 100 by 100 port) or the
// side camera (looking down -x: greater x is nearer).
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairShapeUI.h"
#include "Tests/Plugins/Autodesk/Maya/Viewport/LegacyShapeUITestSupport.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MHostLegacyViewport.h>
#include <maya/MHostViewport.h>
#include <maya/MIntArray.h>
#include <maya/MItSelectionList.h>
#include <maya/MSelectionList.h>

#include <array>

namespace HairShapeUITests
{
using namespace HairShapeTestSupport;
using namespace LegacyShapeUITestSupport;

class HairShapeUITest : public ShapeTest
{
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        ASSERT_NE(MakeStack("hs", "src", 3), nullptr);
        ASSERT_EQ(StrandCount(Shape("hs")->GetOutputHair()), 3);
        ASSERT_TRUE(MGlobal::setSelectionMode(MGlobal::kSelectObjectMode));
        ASSERT_TRUE(OffsetTransform("hs"));
    }

    static HairShapeUI* Ui(const std::string& name = "hs")
    {
        return dynamic_cast<HairShapeUI*>(MPxSurfaceShapeUI::surfaceShapeUI(Path(name)));
    }
    static std::vector<Request> Requests(M3dView::DisplayStyle style, M3dView::DisplayStatus status,
                                         bool objectAndActiveOnly = false, const M3dView& view = View("front"))
    {
        MDrawRequestQueue queue;
        Ui()->getDrawRequests(MDrawInfo(Path("hs"), view, style, status), objectAndActiveOnly, queue);
        std::vector<Request> requests;
        while (!queue.isEmpty())
        {
            const MDrawRequest r = queue.remove();
            requests.push_back({r.token(), r.colorIndex(), r.colorTable()});
        }
        return requests;
    }
};

TEST_F(HairShapeUITest, RequestsFollowStyleAndStatus)
{
    const int prototype = -2; // the prototype's colour, whatever it is
    const struct
    {
        M3dView::DisplayStyle style;
        M3dView::DisplayStatus status;
        bool objectAndActiveOnly;
        std::vector<Request> expected;
    } cases[] = {
        {M3dView::kWireFrame, M3dView::kDormant, false, {{3, 4, M3dView::kTemplateColor}}},
        {M3dView::kWireFrame, M3dView::kActive, false, {{3, 15, M3dView::kActiveColors}}},
        {M3dView::kWireFrame, M3dView::kLead, false, {{3, 18, M3dView::kActiveColors}}},
        {M3dView::kWireFrame, M3dView::kActiveAffected, false, {{3, 8, M3dView::kActiveColors}}},
        {M3dView::kWireFrame,
         M3dView::kHilite,
         false,
         {{3, 17, M3dView::kActiveColors}, {0, 8, M3dView::kActiveColors}}},
        {M3dView::kWireFrame, M3dView::kHilite, true, {{3, 17, M3dView::kActiveColors}}},
        {M3dView::kPoints, M3dView::kDormant, false, {{3, 4, M3dView::kTemplateColor}, {0, 8, M3dView::kActiveColors}}},
        {M3dView::kBoundingBox, M3dView::kActive, false, {{7, prototype, M3dView::kActiveColors}}},
        {M3dView::kWireFrame, M3dView::kTemplate, false, {{3, prototype, M3dView::kActiveColors}}},
    };
    for (const auto& c : cases)
    {
        MDrawInfo info(Path("hs"), View("front"), c.style, c.status);
        const MDrawRequest proto = info.getPrototype(*Ui());
        std::vector<Request> expected = c.expected;
        for (Request& r : expected)
        {
            if (r.colorIndex == prototype)
            {
                r = {r.token, proto.colorIndex(), proto.colorTable()};
            }
        }
        EXPECT_EQ(Requests(c.style, c.status, c.objectAndActiveOnly), expected)
            << "style " << c.style << ", status " << c.status;
    }
}

TEST_F(HairShapeUITest, ActiveComponentsGetTheirOwnRequests)
{
    ASSERT_TRUE(Mel("select -r hs.f[1] hs.vtx[2]"));
    MDrawRequestQueue queue;
    Ui()->getDrawRequests(MDrawInfo(Path("hs"), View("front"), M3dView::kWireFrame, M3dView::kDormant), false, queue);
    std::vector<std::pair<Request, std::vector<int>>> requests;
    while (!queue.isEmpty())
    {
        const MDrawRequest r = queue.remove();
        requests.push_back({{r.token(), r.colorIndex(), r.colorTable()},
                            r.component().isNull() ? std::vector<int>{} : Elements(r.component())});
    }
    const std::vector<std::pair<Request, std::vector<int>>> expected = {
        {{3, 4, M3dView::kTemplateColor}, {}},
        {{3, 15, M3dView::kActiveColors}, {1}},
        {{0, 16, M3dView::kActiveColors}, {2}},
    };
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(requests[i].first, expected[i].first) << i;
        EXPECT_EQ(requests[i].second, expected[i].second) << i;
    }
}

TEST_F(HairShapeUITest, NothingIsRequestedWithoutVisibleHair)
{
    // A view that hides meshes shows no hair.
    M3dView noMeshes = View("front");
    noMeshes.setObjectDisplay(unsigned(M3dView::kDisplayEverything) & ~unsigned(M3dView::kDisplayMeshes));
    EXPECT_TRUE(Requests(M3dView::kWireFrame, M3dView::kActive, false, noMeshes).empty());
    // Hair without vertices draws nothing.
    ASSERT_TRUE(Mel("setAttr src.count 0"));
    EXPECT_TRUE(Requests(M3dView::kWireFrame, M3dView::kActive).empty());
}

TEST_F(HairShapeUITest, DrawsStrandsOrOnlyTheBox)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    M3dView view = View("front");
    const auto pixel = FrontPixelColor;
    const auto expected = [&view](int index, M3dView::ColorTable table) { return TableColor(view, index, table); };
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawLegacyShape(Path("hs"), view, M3dView::kWireFrame, M3dView::kDormant, image));
    ASSERT_EQ(image.width, 100);
    const auto drawn = pixel(image, 1, 1.5), colour = expected(4, M3dView::kTemplateColor);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(drawn[std::size_t(c)], colour[std::size_t(c)], 1) << "channel " << c;
    }
    EXPECT_EQ(pixel(image, 0.5, 1.5), pixel(image, 5, 5)) << "between strands is background";

    // Bounding-box style: the box's left edge (strand 0's line) is drawn, the middle strand is not.
    ASSERT_TRUE(MHostDrawLegacyShape(Path("hs"), view, M3dView::kBoundingBox, M3dView::kActive, image));
    EXPECT_NE(pixel(image, 0, 1.5), pixel(image, 5, 5));
    EXPECT_EQ(pixel(image, 1, 1.5), pixel(image, 5, 5));
    EXPECT_NE(pixel(image, 1, 0), pixel(image, 5, 5)) << "the box's bottom edge";
}

TEST_F(HairShapeUITest, PicksStrandsInTheRegion)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    const int y = FrontPixel(1.5);
    const struct
    {
        const char* what;
        int x0, x1;
        bool single;
        std::vector<int> picked; // empty: nothing picked
    } cases[] = {
        {"click on strand 1", FrontPixel(1) - 2, FrontPixel(1) + 2, false, {1}},
        {"marquee over all", FrontPixel(-1), FrontPixel(3), false, {0, 1, 2}},
        {"single over all: equal depth keeps the lowest index", FrontPixel(-1), FrontPixel(3), true, {0}},
        {"click right of the last strand", FrontPixel(3) - 2, FrontPixel(3) + 2, false, {}},
    };
    for (const auto& c : cases)
    {
        MSelectInfo info(Path("hs"), View("front"), c.x0, y - 2, c.x1, y + 2, c.single);
        MSelectionList list;
        MPointArray points;
        const bool hit = Ui()->SelectStrands(info, list, points, true, false);
        EXPECT_EQ(hit, !c.picked.empty()) << c.what;
        if (!hit)
        {
            EXPECT_EQ(list.length(), 0u) << c.what;
            continue;
        }
        MDagPath path;
        MObject component;
        ASSERT_TRUE(list.getDagPath(0, path, component)) << c.what;
        EXPECT_EQ(Elements(component), c.picked) << c.what;
        EXPECT_EQ(points.length(), 1u) << c.what;
        EXPECT_TRUE(info.lastIsComponent());
    }
}

TEST_F(HairShapeUITest, SinglePickTakesTheNearestRoot)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    // From the side all three strands overlap; strand 2 (x = 2) is nearest.
    M3dView side = View("side");
    short x = 0, y = 0;
    ASSERT_TRUE(side.worldToView(MPoint(1, 1.5, 0), x, y));
    MSelectInfo info(Path("hs"), side, x - 2, y - 2, x + 2, y + 2, true);
    MSelectionList list;
    MPointArray points;
    ASSERT_TRUE(Ui()->SelectStrands(info, list, points, true, false));
    MDagPath path;
    MObject component;
    ASSERT_TRUE(list.getDagPath(0, path, component));
    EXPECT_EQ(Elements(component), std::vector<int>{2});
    EXPECT_TRUE(points[0].isEquivalent(MPoint(2.1, 0.1, 0), 1e-9)) << "the picked strand's root in world space";
}

TEST_F(HairShapeUITest, HiddenAndFrozenStrandsAreNeverPicked)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    Hair* hair = Shape("hs")->GetOutputHair();
    hair->SetVisibleStrands({true, false, true});
    hair->SetUnfrozenStrands({false, true, true});
    const int y = FrontPixel(1.5);
    for (const bool single : {false, true})
    {
        MSelectInfo info(Path("hs"), View("front"), FrontPixel(-1), y - 2, FrontPixel(3), y + 2, single);
        MSelectionList list;
        MPointArray points;
        ASSERT_TRUE(Ui()->SelectStrands(info, list, points, true, false));
        MDagPath path;
        MObject component;
        ASSERT_TRUE(list.getDagPath(0, path, component));
        EXPECT_EQ(Elements(component), std::vector<int>{2}) << "single " << single;
    }
}

TEST_F(HairShapeUITest, ObjectPickSelectsTheShapeAtItsOriginOrBoxCentre)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    const int y = FrontPixel(1.5);
    const struct
    {
        bool single;
        MPoint point;
    } cases[] = {{false, MPoint(0.1, 0.1, 0)}, {true, MPoint(1.1, 1.6, 0)}};
    for (const auto& c : cases)
    {
        MSelectInfo info(Path("hs"), View("front"), FrontPixel(-1), y - 2, FrontPixel(3), y + 2, c.single);
        MSelectionList list;
        MPointArray points;
        ASSERT_TRUE(Ui()->select(info, list, points));
        MDagPath path;
        MObject component;
        ASSERT_TRUE(list.getDagPath(0, path, component));
        EXPECT_TRUE(component.isNull());
        EXPECT_EQ(path.fullPathName(), Path("hs").fullPathName());
        EXPECT_TRUE(points[0].isEquivalent(c.point, 1e-6)) << "single " << c.single;
        EXPECT_FALSE(info.lastIsComponent());
    }

    // In component mode with a hilited object the shape itself is not picked.
    MSelectionList hilited;
    hilited.add(Path("hs"));
    ASSERT_TRUE(MGlobal::setHiliteList(hilited));
    ASSERT_TRUE(MGlobal::setSelectionMode(MGlobal::kSelectComponentMode));
    MSelectInfo info(Path("hs"), View("front"), FrontPixel(-1), y - 2, FrontPixel(3), y + 2, false);
    MSelectionList list;
    MPointArray points;
    EXPECT_FALSE(Ui()->select(info, list, points));
    EXPECT_EQ(list.length(), 0u);
}

TEST_F(HairShapeUITest, PicksHairVertices)
{
    if (!CanDraw())
    {
        GTEST_SKIP() << "no OpenGL here";
    }
    const struct
    {
        const char* what;
        double x, y;
        bool single;
        std::vector<int> picked;
    } cases[] = {
        {"strand 1, point 2", 1, 2, false, {6}},
        {"strand 2, point 0", 2, 0, true, {8}},
        {"no vertex", 3, 2, false, {}},
    };
    for (const auto& c : cases)
    {
        const int px = FrontPixel(c.x), py = FrontPixel(c.y);
        MSelectInfo info(Path("hs"), View("front"), px - 2, py - 2, px + 2, py + 2, c.single);
        MSelectionList list;
        MPointArray points;
        const bool hit = Ui()->SelectControlPoints(info, list, points, false);
        ASSERT_EQ(hit, !c.picked.empty()) << c.what;
        if (hit)
        {
            MDagPath path;
            MObject component;
            ASSERT_TRUE(list.getDagPath(0, path, component));
            EXPECT_EQ(component.apiType(), MFn::kMeshVertComponent);
            EXPECT_EQ(Elements(component), c.picked) << c.what;
        }
    }
}

} // namespace HairShapeUITests
