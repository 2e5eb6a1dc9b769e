// Curves at normalised parameters, the scene's length unit, the debug dump of a hierarchy, a shading group's
// shader, and the active 3D view's rays and matrices.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostSceneFunctions.h"

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"
#include "NativeTools/StringTools.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace HostSceneFunctionsTests
{
using Zantiv::Testing::Mel;
namespace Host = Zantiv::Plugins;

MObject Named(const char* name)
{
    MSelectionList list;
    list.add(name);
    MObject object;
    list.getDependNode(0, object);
    return object;
}

void ExpectPoint(const MPoint& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

class HostSceneTest : public Zantiv::Testing::PluginTest
{
protected:
    /// A straight degree-1 curve from (1, 2, 3) to (5, 2, 3).
    MObject Line()
    {
        MPointArray cvs;
        cvs.append(MPoint(1, 2, 3));
        cvs.append(MPoint(5, 2, 3));
        MDoubleArray knots;
        knots.append(0.0);
        knots.append(4.0);
        MStatus status;
        MFnNurbsCurve fn;
        MObject parent;
        fn.create(cvs, knots, 1, MFnNurbsCurve::kOpen, false, false, parent, &status);
        EXPECT_TRUE(status);
        return fn.object();
    }
};

TEST_F(HostSceneTest, SplinesAreEvaluatedAcrossTheirKnotDomain)
{
    const MObject curve = Line();
    EXPECT_TRUE(Host::IsNurbsCurve(curve));
    ExpectPoint(Host::EvaluateSpline(curve, 0, 0.0f), 1, 2, 3);
    ExpectPoint(Host::EvaluateSpline(curve, 0, 1.0f), 5, 2, 3);
    ExpectPoint(Host::EvaluateSpline(curve, 0, 0.25f), 2, 2, 3);
    const MPoint tangent = Host::EvaluateSplineTangent(curve, 0, 0.5f);
    ExpectPoint(tangent, 1, 0, 0);
    EXPECT_EQ(tangent.w, 1.0);
    const MMatrix start = Host::GetSplineStartTransform(curve, 0);
    ExpectPoint(MPoint() * start, 1, 2, 3);
    ExpectPoint(MPoint(1, 0, 0) * start, 2, 2, 3);
}

TEST_F(HostSceneTest, OtherSplinesAndOtherObjectsGiveTheOriginAndTheIdentity)
{
    const MObject curve = Line();
    Mel("createNode transform -n plain");
    const MObject plain = Named("plain");
    EXPECT_FALSE(Host::IsNurbsCurve(plain));
    for (const auto& [object, spline] : {std::pair{curve, 1}, std::pair{plain, 0}})
    {
        EXPECT_EQ(Host::EvaluateSpline(object, spline, 0.5f), MPoint::origin);
        EXPECT_EQ(Host::EvaluateSplineTangent(object, spline, 0.5f), MPoint::origin);
        EXPECT_TRUE(Host::GetSplineStartTransform(object, spline) == MMatrix::identity);
    }
}

TEST_F(HostSceneTest, TheSceneUnitIsReadInCentimetres)
{
    EXPECT_FLOAT_EQ(Host::GetSceneUnitInCentimeters(), 1.0f);
    ASSERT_TRUE(MDistance::setUIUnit(MDistance::kMeters));
    EXPECT_FLOAT_EQ(Host::GetSceneUnitInCentimeters(), 100.0f);
    MDistance::setUIUnit(MDistance::kCentimeters);
}

/// Records the messages logged while alive.
class LogRecorder final : public Zantiv::Log::IWriter
{
public:
    explicit LogRecorder(Zantiv::Log::Level threshold)
        : logger_(threshold)
    {
        logger_.writers.push_back(std::shared_ptr<IWriter>(this, [](IWriter*) {}));
        Zantiv::Log::SetLogger(&logger_);
    }
    ~LogRecorder() override { Zantiv::Log::SetLogger(nullptr); }
    void Write(const Zantiv::Log::Record& record) override
    {
        lines.push_back(Zantiv::ToNarrowString(std::wstring_view(record.message)));
    }
    std::vector<std::string> lines;

private:
    Zantiv::Log::Logger logger_;
};

TEST_F(HostSceneTest, TheDebugDumpLogsEveryLevelOnlyWhenInfoIsAdmitted)
{
    Mel("polyPlane -n plane -ch 0");
    const MObject plane = Named("plane");
    {
        LogRecorder log(Zantiv::Log::Level::Info);
        Host::MayaDebugObject("dump", plane, 1);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], "debug_MObject dump + [kTransform] (+1)");
        EXPECT_EQ(log.lines[1], "debug_MObject dump ++ [kMesh] (+0)");
    }
    {
        LogRecorder log(Zantiv::Log::Level::Warning);
        Host::MayaDebugObject("dump", plane, 1);
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(HostSceneTest, AShadingGroupNamesItsSurfaceShader)
{
    Mel("createNode transform -n group");
    ASSERT_TRUE(Mel("addAttr -ln surfaceShader -at message group"));
    EXPECT_STREQ(Host::GetSurfaceShaderName(Named("group")).asChar(), "none");
    ASSERT_TRUE(Mel("connectAttr lambert1.message group.surfaceShader"));
    EXPECT_STREQ(Host::GetSurfaceShaderName(Named("group")).asChar(), "lambert1");
}

TEST_F(HostSceneTest, TheActiveViewLooksThroughThePerspectiveCamera)
{
    MStatus status;
    M3dView view = M3dView::active3dView(&status);
    ASSERT_TRUE(status);
    MDagPath camera;
    ASSERT_TRUE(view.getCamera(camera));
    EXPECT_STREQ(camera.partialPathName().asChar(), "perspShape");

    // A world point in front of the camera comes back to its pixel, and the pixel's ray passes through it.
    const MPoint target(0.0, 0.0, 0.0);
    short x = 0, y = 0;
    ASSERT_TRUE(view.worldToView(target, x, y));
    MPoint origin;
    MVector direction;
    ASSERT_TRUE(view.viewToObjectSpace(x, y, MMatrix::identity, origin, direction));
    const MVector toTarget = target - origin;
    const double missed = (toTarget - direction * (toTarget * direction)).length();
    EXPECT_LT(missed, 0.1 * toTarget.length() / view.portHeight());
    EXPECT_NEAR(direction.length(), 1.0, 1e-9);

    MMatrix modelView;
    ASSERT_TRUE(view.modelViewMatrix(modelView));
    const MPoint eye = MPoint(28, 21, 28) * modelView;
    ExpectPoint(eye, 0, 0, 0);
}

} // namespace HostSceneFunctionsTests
