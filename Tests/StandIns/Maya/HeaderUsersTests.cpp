// The API headers plug-in authors include besides the basics, used from a plug-in as their users use them: vertex
// iteration, sets, cameras, command results, computations, threads, user events, timers, component lists, Lambert
// materials, curves made with a null parent, and a command made with MSimple.h.
#include <chrono>
#include <cmath>
#include <thread>

#include <maya/MHostMel.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace HeaderUsersTests
{

class MayaHeaderUsers : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_HEADER_USERS_PLUGIN + "\""));
    }
    void TearDown() override
    {
        Mel("unloadPlugin HeaderUsersPlugin");
        SceneTest::TearDown();
    }
};

TEST_F(MayaHeaderUsers, VerticesKnowTheirNeighboursAndMove)
{
    // A plane of two quads: vertices 0 1 2 on one row, 3 4 5 on the next.
    ASSERT_TRUE(Mel("polyPlane -n p -w 2 -h 1 -sx 2 -sy 1; move 0 5 0 p"));
    EXPECT_EQ(MelStrings("headerVertices p"),
              (std::vector<std::string>{"0|1,3|0|2|1", "1|0,2,4|0,1|3|1", "2|1,5|1|2|1", "3|0,4|0|2|1",
                                        "4|1,3,5|0,1|3|1", "5|2,4|1|2|1"}));
    ASSERT_TRUE(Mel("headerVertices p 1 0 2 0"));
    ExpectMelResults({{"xform -q -ws -t p.vtx[1]", "{0, 7, 0.5}"}, // a tweak on the plane's history
                      {"polyPlane -n flat -ch 0; move 0 5 0 flat; headerVertices flat 0 0 -1 0; "
                       "xform -q -ws -t flat.vtx[0]",
                       "{-0.5, 4, 0.5}"}});
    // A closed box: every vertex has three neighbours and is on no border.
    ASSERT_TRUE(Mel("polyCube -n box"));
    for (const auto& line : MelStrings("headerVertices box"))
        EXPECT_EQ(line.substr(line.size() - 4), "|3|0") << line;
    EXPECT_EQ(MelResult("headerVertices nothing"), "error");
}

TEST_F(MayaHeaderUsers, SetsHoldWholeNodesAndComponents)
{
    ASSERT_TRUE(Mel("polyCube -n box; createNode transform -n t"));
    ExpectMelResults({
        {"headerSet create parts 0 box t", "parts"},
        {"headerSet members parts", "{box, t}"},
        {"headerSet has parts t", "1"},
        {"headerSet remove parts t; headerSet members parts", "{box}"},
        {"headerSet clear parts; headerSet members parts", "{}"},
        // A set of faces only refuses other members; it holds the faces it is given.
        {"headerSet create faces 3 box.f[0:1]", "faces"},
        {"headerSet has faces box.f[1]", "1"},
        {"headerSet has faces box.f[2]", "0"},
        {"headerSet create wrong 3 box.vtx[0]", "error"},
        {"objExists set3", "0"},
        // Flattening lists the members of sets that are members.
        {"headerSet create outer 0 faces t; headerSet members outer", "{faces, t}"},
        {"headerSet members outer 1", "{t, box.f[0:1]}"},
    });
}

std::vector<double> Doubles(const std::string& mel)
{
    MDoubleArray values;
    EXPECT_TRUE(MGlobal::executeCommand(MString(mel.c_str()), values)) << mel;
    return std::vector<double>(values.begin(), values.end());
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << what << " [" << i << "]";
}

double Degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

TEST_F(MayaHeaderUsers, CamerasTellWhereTheyLookAndAreAimed)
{
    // Aimed down -Z from (0, 0, 10) with a 90 degree horizontal field of view and a 1.5 film back.
    const std::vector<double> aimed = Doubles("headerCamera persp 0 0 10 0 0 -1 0 1 0 90 1.5");
    const double vertical = Degrees(2 * std::atan(1.0 / 1.5));
    // A 200 x 100 port is wider than the film: the horizontal fit keeps 90 degrees across.
    ExpectNear(aimed, {0, 0, 10, 0, 0, -1, 0, 1, 0, 90, vertical, 90, Degrees(2 * std::atan(0.5))}, "aimed");
    ExpectMelResults({{"getAttr perspShape.horizontalFilmAperture", "1.41732"}});
    // Aimed sideways and down, from a parent that is turned: the world directions are as given.
    ASSERT_TRUE(Mel("createNode transform -n holder; rotate 0 45 0 holder; createNode camera -p holder -n cam"));
    const std::vector<double> turned = Doubles("headerCamera cam 1 2 3 1 -1 0 0 1 0 60 1");
    const double s = std::sqrt(0.5);
    ExpectNear(std::vector<double>(turned.begin(), turned.begin() + 9), {1, 2, 3, s, -s, 0, s, s, 0}, "turned");
    EXPECT_NEAR(turned[9], 60.0, 1e-4);
    EXPECT_EQ(MelResult("headerCamera cam 0 0 0 0 1 0 0 1 0 60 1"), "error") << "the up vector along the view";
    EXPECT_EQ(MelResult("headerCamera pCube1"), "error");
}

TEST_F(MayaHeaderUsers, CommandResultsKeepTheirType)
{
    // MCommandResult's types: kInt 1, kInt64 2, kIntArray 3, kDouble 5, kDoubleArray 6, kString 7, kStringArray 8,
    // kVector 9, kMatrix 11.
    ExpectMelResults({
        {"headerResult \"1 + 2\"", "1|3"},
        {"headerResult \"9000000000\"", "2|"},
        {"headerResult \"0.5 * 3\"", "5|1.5"},
        {"headerResult \"\\\"text\\\"\"", "7|text"},
        {"headerResult \"int $a[] = {3, 1, 2}; $a\"", "3|1,2,3"},
        {"headerResult \"ls -type camera\"", "8|4 strings"},
        {"headerResult \"<<1, 2, 3>>\"", "9|1 2 3"},
        {"headerResult \"matrix $m[2][3]; $m\"", "11|2x3"},
        {"headerResult \"getAttr persp.t\"", "6|3 doubles"},
        {"headerResult \"error no\"", "error"},
    });
}

TEST_F(MayaHeaderUsers, ComputationsThreadsAndComponentLists)
{
    // A batch run is never interrupted; the progress stays within its range, which must be ordered.
    ExpectMelResults({{"headerComputation 4", "{4, 0, 0}"}, {"headerComputation 40", "{10, 0, 0}"}});
    const std::vector<std::string> threads = MelStrings("headerThreads");
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_GE(std::stoi(threads[0]), 1);
    EXPECT_GE(std::stoi(threads[1]), 16);
    // A component list: empty, then faces 0 and 1, which hold face 1 but not 4 until those are added and removed.
    ASSERT_TRUE(Mel("polyCube -n box"));
    ExpectMelResults({{"headerComponents box.f[0:1] box.f[4]", "{0, 1, 1, 0, 1, 0, 1, 1}"},
                      {"headerComponents box.f[0:1] box.f[1]", "{0, 1, 1, 1, 1, 0, 0, 1}"}});
}

TEST_F(MayaHeaderUsers, UserEventsAndTimers)
{
    // Registered once, posted twice (the callback's data, then the post's), deregistered with its callbacks.
    ExpectMelResults({{"headerEvents", "{1, 0, 1, 1, 1, 0, 0, 2, 11}"}});
    // A timer's calls run with the idle events when it is due, once however many runs come before it is due again.
    ASSERT_TRUE(Mel("headerTimer start 0.3"));
    const auto wait = [](int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    wait(350);
    MHostProcessIdleEvents();
    MHostProcessIdleEvents();
    EXPECT_EQ(MelResult("headerTimer count"), "1");
    ASSERT_TRUE(Mel("headerTimer stop"));
    wait(350);
    MHostProcessIdleEvents();
    EXPECT_EQ(MelResult("headerTimer count"), "1") << "a removed timer is not called";
    EXPECT_EQ(MelResult("headerTimer start 0"), "error");
}

TEST_F(MayaHeaderUsers, MaterialsCurvesAndSimpleCommands)
{
    const std::vector<std::string> lambert = MelStrings("headerLambert");
    ASSERT_EQ(lambert.size(), 6u);
    EXPECT_EQ(lambert[5], "lambert2");
    ExpectNear({std::stod(lambert[0]), std::stod(lambert[1]), std::stod(lambert[2]), std::stod(lambert[3]),
                std::stod(lambert[4])},
               {0.25, 0.5, 0.75, 0.1, 0.6}, "lambert");
    ExpectMelResults({{"getAttr lambert2.color", "{0.25, 0.5, 0.75}"},
                      {"nodeType -api lambert1", "kLambert"},
                      {"getAttr lambert1.diffuse", "0.8"}});
    // MFnNurbsCurve::create with MObject::kNullObj as the parent makes a curve under a new transform.
    ExpectMelResults({{"headerCurve", "curve1"}, {"arclen curve1", "2"}});
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_SIMPLE_COMMAND_PLUGIN + "\""));
    ExpectMelResults({{"simpleGreeting batch", "hello, batch"}, {"simpleGreeting", "hello, world"}});
    ASSERT_TRUE(Mel("unloadPlugin SimpleCommandPlugin"));
    EXPECT_EQ(MelResult("simpleGreeting"), "error");
}

} // namespace HeaderUsersTests
