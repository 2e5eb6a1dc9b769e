// Maya's transforms of the edit-guides shape's components: the elastic load chosen from the tool, the rotation
// quaternion, rigid moves through control points, saved and restored points, and the end of the edit on Maya's
// echo of the finished command.
#include "Geometry/Native/Rotations.h"
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MObjectArray.h>
#include <maya/MPointArray.h>
#include <maya/MTransformationMatrix.h>

#include <algorithm>
#include <cmath>

namespace EditGuidesShapeTransformTests
{
using namespace EditGuidesShapeTestSupport;
using Zantiv::Hirsuvel::KelvinletType;
using Zantiv::Hirsuvel::RegularizedKelvinlet;

MMatrix Translation(double x, double y, double z)
{
    MMatrix m;
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

/// A turn by angle about one axis (0 x, 1 y, 2 z), in Maya's row-vector form.
MMatrix Turn(int axis, double angle)
{
    MMatrix m;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    m(a, a) = std::cos(angle);
    m(a, b) = std::sin(angle);
    m(b, a) = -std::sin(angle);
    m(b, b) = std::cos(angle);
    return m;
}

TEST(EditGuidesTransformMath, QuaternionsOfRotations)
{
    const double pi = 3.14159265358979;
    const struct
    {
        int axis;
        double angle;
    } cases[] = {{0, 0.0}, {2, pi / 2}, {0, pi}, {1, pi}, {2, pi}, {1, -pi / 3}};
    for (const auto& c : cases)
    {
        const MMatrix m = Turn(c.axis, c.angle);
        float rows[3][3];
        for (int r = 0; r < 3; ++r)
        {
            for (int k = 0; k < 3; ++k)
            {
                rows[r][k] = float(m(r, k));
            }
        }
        const std::array<float, 4> q = Zantiv::Geometry::RotationMatrixToQuaternion(rows);
        // A unit quaternion whose axis is the turn's axis (up to sign) and whose angle is the turn's.
        const float norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        EXPECT_NEAR(norm, 1.0f, 1e-5f) << c.axis << " " << c.angle;
        EXPECT_NEAR(2.0 * std::acos(std::fabs(double(q[3]))), std::fabs(c.angle), 1e-4) << c.axis << " " << c.angle;
        for (int i = 0; i < 3; ++i)
        {
            if (i != c.axis)
            {
                EXPECT_NEAR(q[std::size_t(i)], 0.0f, 1e-5f) << c.axis << " " << c.angle;
            }
        }
    }
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::array<float, 4> q = Zantiv::Geometry::RotationMatrixToQuaternion(identity);
    EXPECT_EQ(q, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(EditGuidesTransformMath, TheToolChoosesTheElasticLoad)
{
    MMatrix scale;
    scale(0, 0) = 2.0;
    const double pi = 3.14159265358979;
    const struct
    {
        const char* tool;
        MMatrix matrix;
        bool affine;
        KelvinletType type;
        float diagonal0;
        float diagonal1;
    } cases[] = {
        {"moveSuperContext", Translation(0, 1, 0), false, KelvinletType::Grab, 0.0f, 0.0f},
        {"scaleSuperContext", scale, false, KelvinletType::Pinch, 2.0f - 4.0f / 3.0f, 1.0f - 4.0f / 3.0f},
        {"ScaleSuperContext", scale, true, KelvinletType::Affine, 1.0f, 0.0f},
        {"RotateSuperContext", Turn(2, pi / 2), true, KelvinletType::Affine, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        RegularizedKelvinlet field;
        SetElasticLoadFromTool(c.tool, c.matrix, c.affine, field);
        EXPECT_EQ(field.type_, c.type) << c.tool;
        if (c.type == KelvinletType::Pinch || (c.type == KelvinletType::Affine && c.matrix(0, 0) == 2.0))
        {
            EXPECT_NEAR(field.affineMatrix_(0, 0), c.diagonal0, 1e-6f) << c.tool;
            EXPECT_NEAR(field.affineMatrix_(1, 1), c.diagonal1, 1e-6f) << c.tool;
            EXPECT_NEAR(field.affineMatrix_(0, 1), 0.0f, 1e-6f) << c.tool;
        }
    }

    RegularizedKelvinlet turn;
    SetElasticLoadFromTool("RotateSuperContext", Turn(2, pi / 2), false, turn);
    EXPECT_EQ(turn.type_, KelvinletType::Twist);
    EXPECT_NEAR(std::fabs(turn.twistVector_[2]), float(pi / 2), 1e-4f) << "axis times angle";
    EXPECT_NEAR(turn.twistVector_[0], 0.0f, 1e-6f);

    RegularizedKelvinlet none;
    SetElasticLoadFromTool("RotateSuperContext", MMatrix(), false, none);
    EXPECT_EQ(none.type_, KelvinletType::Twist);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(none.twistVector_[i], 0.0f) << "no turn: a zero load, not a NaN axis";
    }
}

TEST(EditGuidesTransformMath, OnlyFinishedTransformsAreEchoes)
{
    const struct
    {
        const char* text;
        bool echo;
    } cases[] = {
        {"move -r 0 1 0", true},
        {"Redo: move -r 0 1 0", true},
        {"rotate -r 0 90 0", true},
        {"scale -r 2 2 2", true},
        {"Redo: scale 1 1 1", true},
        {"select -r eg.ep[1]", false},
        {"moveVertexAlongDirection", false},
        {"// move -r 0 1 0", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsTransformToolEcho(c.text), c.echo) << c.text;
    }
}

class EditGuidesTransforms : public EditGuidesShapes
{
protected:
    static MObjectArray ControlPoints(std::initializer_list<int> elements)
    {
        MFnSingleIndexedComponent fn;
        MObject component = fn.create(MFn::kCurveEPComponent);
        for (int e : elements)
        {
            fn.addElement(e);
        }
        MObjectArray list;
        list.append(component);
        return list;
    }
};

TEST_F(EditGuidesTransforms, AMoveOfControlPointsIsRecordedWhenMayaEchoesIt)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("select -r eg.ep[1]"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_EQ(shape->GetEditableStrandIndices(), (std::vector<int>{1}));

    MPointArray cache;
    shape->transformUsing(Translation(0, 0, 1), ControlPoints({1}), MPxSurfaceShape::kSavePoints, &cache);
    EXPECT_EQ(cache.length(), 4u) << "every point of the moved guide";
    EXPECT_TRUE(shape->IsTransformPending());
    // The guide follows its control point (its length kept, so the tip moves nearly as far).
    const float moved = TipZ(shape->GetOutputHair(), 1);
    EXPECT_GT(moved, 0.5f) << "shown at once through the cached guides";
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 0.0f, 1e-6f) << "unselected guides stay";

    shape->OnCommandOutput("select -r eg.ep[1]", 0);
    EXPECT_TRUE(shape->IsTransformPending()) << "a selection echo ends nothing";
    shape->OnCommandOutput("move -r 0 0 1", 0);
    EXPECT_FALSE(shape->IsTransformPending());
    EXPECT_FALSE(shape->GetGuidesEditor().IsTrackingChanges());
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 1), moved, 1e-4f) << "now through the recorded delta";
    EXPECT_EQ(Delta(*shape)->GetDelta().GetShapeChanges().size(), 1u);
}

TEST_F(EditGuidesTransforms, RestoringPutsTheSavedPointsBack)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("select -r eg.ep[0:2]"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MPointArray cache;
    shape->transformUsing(Translation(0, 0, 2), ControlPoints({0, 1, 2}), MPxSurfaceShape::kSavePoints, &cache);
    ASSERT_EQ(cache.length(), 12u);
    const float moved = TipZ(shape->GetOutputHair(), 2);
    ASSERT_GT(moved, 1.0f);

    // A cache one guide short: the last guide keeps its points.
    MPointArray shortCache;
    for (unsigned i = 0; i < 8; ++i)
    {
        shortCache.append(cache[i]);
    }
    shape->transformUsing(MMatrix(), ControlPoints({0, 1, 2}), MPxSurfaceShape::kRestorePoints, &shortCache);
    EXPECT_FALSE(shape->GetGuidesEditor().IsTrackingChanges()) << "restoring ends the edit";
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 0.0f, 1e-4f);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 1), 0.0f, 1e-4f);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 2), moved, 1e-4f);
}

TEST_F(EditGuidesTransforms, WithoutComponentsEverySelectedGuideFollows)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("select -r eg.ep[0:1]"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MPointArray cache;
    shape->transformUsing(Translation(0, 0, 1), MObjectArray(), MPxSurfaceShape::kSavePoints, &cache);
    EXPECT_EQ(cache.length(), 8u);
    EXPECT_GT(TipZ(shape->GetOutputHair(), 0), 0.5f);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 1), TipZ(shape->GetOutputHair(), 0), 1e-5f);
}

TEST_F(EditGuidesTransforms, AnEmptyElasticComponentKeepsTheRadius)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("select -r eg.ep[0]; setAttr eg.ueb 1"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    const float radius = shape->GetControlPointsData().kelvinlet_.radius_;
    shape->transformUsing(Translation(0, 0, 1), ControlPoints({}), MPxSurfaceShape::kNoPointCaching, nullptr);
    EXPECT_EQ(shape->GetControlPointsData().kelvinlet_.radius_, radius);
    EXPECT_TRUE(std::isfinite(TipZ(shape->GetOutputHair(), 0)));
}

TEST_F(EditGuidesTransforms, MayasMoveOfSelectedControlPointsIsUndoable)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("select -r eg.ep[1]"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_TRUE(MGlobal::executeCommand("move -r 0 0 1", true, true));
    EXPECT_FALSE(shape->IsTransformPending()) << "Maya's echo of the move ended the edit";
    const float moved = TipZ(shape->GetOutputHair(), 1);
    EXPECT_GT(moved, 0.5f);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 0.0f, 1e-6f);

    ASSERT_TRUE(Mel("undo"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 1), 0.0f, 1e-4f);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 1), moved, 1e-4f);
    EXPECT_FALSE(shape->IsTransformPending());
}

TEST_F(EditGuidesTransforms, ASoftSelectedGuideMovesByItsWeight)
{
    // With soft selection the compute writes each guide's weight into per-strand channel 0: 1 for the selected
    // guide, less for its neighbours. A rigid move carries every guide by its weight.
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("setAttr eg.useSoftSelection 1; select -r eg.ep[0]"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_EQ(shape->GetEditableStrandIndices().size(), 3u) << "the neighbours are soft selected";
    float weights[3] = {};
    ASSERT_TRUE(shape->GetOutputHair()->GetStrandChannelData(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand, 0, 0,
                                                             3, weights));
    EXPECT_FLOAT_EQ(weights[0], 1.0f);
    ASSERT_GT(weights[1], 0.0f);
    ASSERT_LT(weights[1], 1.0f);
    shape->transformUsing(Translation(0.4, 0, 0), ControlPoints({0}), MPxSurfaceShape::kNoPointCaching, nullptr);
    const auto tipX = [&](int strand)
    { return HairTestSupport::ReadStrand(*shape->GetOutputHair(), strand, 1).back().x() - float(strand); };
    ASSERT_GT(tipX(0), 0.1f);
    for (int s = 1; s < 3; ++s)
        EXPECT_NEAR(tipX(s), weights[s] * tipX(0), 0.02f * tipX(0)) << s;
}

TEST_F(EditGuidesTransforms, AnElasticMoveGrabsWithAHundredTimesTheTranslation)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("setAttr eg.ueb 1; setAttr eg.uik 0; select -r eg.ep[0]"));
    // The shape knows Maya's move tool by its context's name.
    ASSERT_TRUE(Mel("hirsuvelBrushTool moveSuperContext; setToolTo moveSuperContext"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    const std::vector<HairTestSupport::Vector3> before = HairTestSupport::ReadStrand(*shape->GetOutputHair(), 0, 1);
    const std::vector<HairTestSupport::Vector3> unselected = HairTestSupport::ReadStrand(*shape->GetOutputHair(), 1, 1);
    const HairTestSupport::Vector3 q = shape->GetControlPointsData().GetControlPoint(0);
    shape->transformUsing(Translation(0, 0, 0.004), ControlPoints({0}), MPxSurfaceShape::kNoPointCaching, nullptr);
    EXPECT_EQ(shape->GetControlPointsData().kelvinlet_.type_, KelvinletType::Grab);
    // The same grab applied by hand with a force of 100 times the translation, at the control point.
    const RegularizedKelvinlet& field = shape->GetControlPointsData().kelvinlet_;
    const std::vector<HairTestSupport::Vector3> displacements =
        field.GetDisplacements(q, HairTestSupport::Vector3(0.0f, 0.0f, 0.4f), -500.0f,
                               Zantiv::Span<const HairTestSupport::Vector3>(before.data(), int(before.size())), true);
    const std::vector<HairTestSupport::Vector3> after = HairTestSupport::ReadStrand(*shape->GetOutputHair(), 0, 1);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GT(displacements.back().z(), 0.001f);
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_NEAR((after[i] - before[i] - displacements[i]).length(), 0.0f, 1e-6f) << i;
    }
    EXPECT_EQ(HairTestSupport::ReadStrand(*shape->GetOutputHair(), 1, 1), unselected) << "only the selected guide";
}

TEST_F(EditGuidesTransforms, SavedRootsAreRestoredExactly)
{
    // Guides grown on a plane: their roots slide over it as their distribution mesh.
    ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
    ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
    ASSERT_TRUE(Mel("setAttr gfm.count 12; setAttr gfm.pointCount 5; setAttr gfm.length 2"));
    ASSERT_TRUE(Mel("createNode EditGuidesShape -n eg; connectAttr gfm.outputGuides eg.inputStrands"));
    ASSERT_TRUE(Mel("setAttr eg.modifyRoots 1; select -r eg.f[0:2]"));
    EditGuidesShape* shape = Shape<EditGuidesShape>("eg");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_EQ(shape->GetEditableStrandIndices(), (std::vector<int>{0, 1, 2}));
    const Hair* output = shape->GetOutputHair();
    const int count = output->GetStrandCount();
    ASSERT_GT(count, 3);
    std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> grown(std::size_t(count),
                                                             Zantiv::Hirsuvel::MeshSurfacePosition{});
    ASSERT_TRUE(output->GetSurfaceDependencies(0, count, grown.data()));
    std::vector<float> grownAngles(std::size_t(count), 0.0f);
    const bool grownUseAngles = output->IsUsingPerStrandRotationAngles();
    if (grownUseAngles)
    {
        ASSERT_TRUE(output->GetPerStrandRotationAngles(0, count, grownAngles.data()));
    }
    std::vector<std::vector<HairTestSupport::Vector3>> grownPoints;
    for (int s = 0; s < count; ++s)
    {
        grownPoints.push_back(HairTestSupport::ReadStrand(*output, s, 1));
    }

    MObjectArray guides;
    MFnSingleIndexedComponent fn;
    guides.append(fn.create(MFn::kMeshPolygonComponent));
    for (int s = 0; s < 3; ++s)
    {
        fn.addElement(s);
    }
    MPointArray cache;
    shape->transformUsing(Translation(1.3, 0, 0.7), guides, MPxSurfaceShape::kSavePoints, &cache);
    ASSERT_EQ(cache.length(), 3u) << "one point (u, v, triangle, angle) a root";
    for (unsigned s = 0; s < 3; ++s)
    {
        EXPECT_EQ(cache[s].x, double(grown[s].barycentricCoordinate[0])) << s;
        EXPECT_EQ(cache[s].y, double(grown[s].barycentricCoordinate[1])) << s;
        EXPECT_EQ(cache[s].z, double(grown[s].faceIndex)) << s;
        EXPECT_EQ(cache[s].w, double(grownAngles[s])) << s;
    }
    const Hair* moved = shape->GetOutputHair();
    ASSERT_NE(moved, nullptr);
    for (int s = 0; s < 3; ++s)
    {
        // The closest point of the plane (10 x 10 about the origin) to the moved root.
        const HairTestSupport::Vector3& grownRoot = grownPoints[std::size_t(s)].front();
        const HairTestSupport::Vector3 root = HairTestSupport::ReadStrand(*moved, s, 1).front();
        EXPECT_NEAR(root.x(), std::clamp(grownRoot.x() + 1.3f, -5.0f, 5.0f), 1e-3f) << s << ": slid with the move";
        EXPECT_NEAR(root.y(), 0.0f, 1e-5f) << s;
        EXPECT_NEAR(root.z(), std::clamp(grownRoot.z() + 0.7f, -5.0f, 5.0f), 1e-3f) << s;
    }

    shape->transformUsing(MMatrix(), guides, MPxSurfaceShape::kRestorePoints, &cache);
    EXPECT_FALSE(shape->GetGuidesEditor().IsTrackingChanges()) << "restoring ends the edit";
    const Hair* restored = shape->GetOutputHair();
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->GetStrandCount(), count);
    std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> positions(std::size_t(count),
                                                                 Zantiv::Hirsuvel::MeshSurfacePosition{});
    ASSERT_TRUE(restored->GetSurfaceDependencies(0, count, positions.data()));
    std::vector<float> angles(std::size_t(count), 0.0f);
    if (restored->IsUsingPerStrandRotationAngles())
    {
        ASSERT_TRUE(restored->GetPerStrandRotationAngles(0, count, angles.data()));
    }
    for (int s = 0; s < count; ++s)
    {
        const std::size_t i = std::size_t(s);
        EXPECT_EQ(positions[i].faceIndex, grown[i].faceIndex) << s;
        for (int b = 0; b < 3; ++b)
        {
            EXPECT_EQ(positions[i].barycentricCoordinate[b], grown[i].barycentricCoordinate[b]) << s << " " << b;
        }
        EXPECT_EQ(angles[i], grownAngles[i]) << s;
        const std::vector<HairTestSupport::Vector3> points = HairTestSupport::ReadStrand(*restored, s, 1);
        ASSERT_EQ(points.size(), grownPoints[i].size()) << s;
        for (std::size_t p = 0; p < points.size(); ++p)
        {
            EXPECT_NEAR((points[p] - grownPoints[i][p]).length(), 0.0f, 1e-5f) << s << " point " << p;
        }
    }
}

TEST_F(EditGuidesTransforms, ADragHoldsTheHairFromGuidesNodeOfTheShapesOwnStack)
{
    // Another stack's hair-from-guides node comes first in the scene.
    ASSERT_TRUE(
        Mel("createNode hairSource -n otherSource; createNode EditGuidesShape -n otherEg; "
            "connectAttr otherSource.outputGuides otherEg.inputStrands; "
            "createNode HairFromGuidesNode -n otherHfg; connectAttr otherEg.outputStrands otherHfg.inputGuides"));
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; connectAttr eg.outputStrands hfg.inputGuides"));
    const MObject hfg = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("hfg");
    ASSERT_TRUE(Mel("setAttr eg.em 2"));
    EXPECT_TRUE(shape->GetHairFromGuidesNode().isNull()) << "without the skip nothing is held";
    ASSERT_TRUE(Mel("setAttr eg.shwb 1"));
    EXPECT_EQ(shape->GetHairFromGuidesNode(), hfg) << "the node of the shape's own stack";

    ASSERT_TRUE(Mel("select -r eg.ep[1]"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MPointArray cache;
    shape->transformUsing(Translation(0, 0, 1), ControlPoints({1}), MPxSurfaceShape::kSavePoints, &cache);
    EXPECT_EQ(MelNumber("getAttr hfg.nodeState"), 8.0) << "waiting while the guides move";
    EXPECT_EQ(MelNumber("getAttr otherHfg.nodeState"), 0.0) << "the other stack is left alone";
    shape->OnCommandOutput("move -r 0 0 1", 0);
    EXPECT_EQ(MelNumber("getAttr hfg.nodeState"), 0.0) << "the end of the move lets it compute again";

    ASSERT_TRUE(Mel("setAttr eg.em 0"));
    EXPECT_TRUE(shape->GetHairFromGuidesNode().isNull()) << "leaving the edit mode lets go";
}

} // namespace EditGuidesShapeTransformTests
