// The DAG and the built-in node types: transforms and world matrices, instances, meshes with the intersector,
// NURBS curves, the time node and the file texture node.
#include <algorithm>
#include <cmath>

#include <maya/MAnimControl.h>
#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>
#include <maya/MDagPathArray.h>
#include <maya/MDoubleArray.h>
#include <maya/MDynamicsUtil.h>
#include <maya/MEulerRotation.h>
#include <maya/MFileObject.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatMatrix.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MFnTransform.h>
#include <maya/MImage.h>
#include <maya/MItDag.h>
#include <maya/MMeshIntersector.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>
#include <maya/MQuaternion.h>
#include <maya/MRenderUtil.h>
#include <maya/MVectorArray.h>

#include "MayaTestSupport.h"

namespace DagTests
{

using namespace MayaTest;

namespace
{
class MayaDag : public SceneTest
{
};

MDagPath PathOf(const std::string& name)
{
    MSelectionList list;
    MDagPath path;
    if (list.add(MString(name.c_str())))
        list.getDagPath(0, path);
    return path;
}
} // namespace

TEST_F(MayaDag, WorldMatricesFollowTheHierarchy)
{
    ASSERT_TRUE(Mel("createNode transform -n parentT; createNode transform -n childT -p parentT;"));
    ASSERT_TRUE(Mel("setAttr parentT.t 1 2 3; setAttr childT.t 10 0 0;"));
    MMatrix world = PathOf("childT").inclusiveMatrix();
    EXPECT_DOUBLE_EQ(world[3][0], 11.0);
    EXPECT_DOUBLE_EQ(world[3][1], 2.0);
    // The worldMatrix plug is dirtied by the parent's change.
    ASSERT_TRUE(Mel("setAttr parentT.tx 5;"));
    std::vector<std::string> before = MelStrings("listRelatives -p childT");
    EXPECT_EQ(before, std::vector<std::string>{"parentT"});
    MObject data;
    ASSERT_TRUE(Plug("childT.worldMatrix[0]").getValue(data));
    EXPECT_DOUBLE_EQ(PathOf("childT").inclusiveMatrix()[3][0], 15.0);
    // Rotation in degrees through setAttr.
    ASSERT_TRUE(Mel("setAttr parentT.t 0 0 0; setAttr parentT.ry 90;"));
    MPoint p = MPoint(0.0, 0.0, 0.0) * PathOf("childT").inclusiveMatrix();
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.z, -10.0, 1e-9);
    EXPECT_EQ(PathOf("childT").fullPathName().asChar(), std::string("|parentT|childT"));
}

TEST_F(MayaDag, WorldMatrixPlugsReadByElement)
{
    // The element is read first, without the whole array ever having been read: it must be computed, and follow
    // later changes of the node and of its parent, read directly and through a connection.
    ASSERT_TRUE(Mel("createNode transform -n up; createNode transform -n down -p up; setAttr up.t 1 2 3;"
                    "setAttr down.tx 10; createNode transform -n reader; addAttr -ln \"seen\" -at \"matrix\" reader;"
                    "connectAttr down.wm[0] reader.seen;"));
    auto translation = [](const std::string& plug)
    {
        MObject data = Plug(plug).asMObject();
        return MVector(MFnMatrixData(data).matrix()[3]);
    };
    EXPECT_EQ(translation("down.worldMatrix[0]"), MVector(11.0, 2.0, 3.0));
    EXPECT_EQ(translation("reader.seen"), MVector(11.0, 2.0, 3.0));
    ASSERT_TRUE(Mel("setAttr up.ty 5;"));
    EXPECT_EQ(translation("reader.seen"), MVector(11.0, 5.0, 3.0));
    EXPECT_EQ(translation("down.worldMatrix[0]"), MVector(11.0, 5.0, 3.0));
    ASSERT_TRUE(Mel("setAttr down.tx 0;"));
    EXPECT_EQ(translation("down.worldMatrix[0]"), MVector(1.0, 5.0, 3.0));
    EXPECT_EQ(translation("up.worldInverseMatrix[0]"), MVector(-1.0, -5.0, -3.0));
    EXPECT_EQ(MelString("getAttr -type down.worldMatrix"), "TdataCompound");
    EXPECT_EQ(MelString("getAttr -type down.worldMatrix[0]"), "matrix");
}

TEST_F(MayaDag, PrimitiveNodeWiredByHandFeedsAMesh)
{
    // A polySphere node made and connected by hand, as code that builds its own preview mesh does.
    ASSERT_TRUE(Mel("createNode polySphere -n ps; setAttr ps.radius 50; createNode transform -n holder;"
                    "createNode mesh -n holderShape -p holder; connectAttr ps.output holderShape.inMesh;"));
    MFnMesh mesh(PathOf("holderShape"));
    EXPECT_EQ(mesh.numVertices(), 20 * 19 + 2);
    MPointArray points;
    ASSERT_TRUE(mesh.getPoints(points));
    double far = 0.0;
    for (unsigned i = 0; i < points.length(); ++i)
        far = std::max(far, MVector(points[i]).length());
    EXPECT_NEAR(far, 50.0, 1e-4);
    // The source of inMesh is the sphere node, recognisable by its function set type.
    MPlugArray sources;
    Plug("holderShape.inMesh").connectedTo(sources, true, false);
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_TRUE(sources[0].node().hasFn(MFn::kPolySphere));
    ASSERT_TRUE(Mel("setAttr ps.radius 2;"));
    ASSERT_TRUE(mesh.getPoints(points));
    far = 0.0;
    for (unsigned i = 0; i < points.length(); ++i)
        far = std::max(far, MVector(points[i]).length());
    EXPECT_NEAR(far, 2.0, 1e-6) << "the mesh follows its generator";
}

TEST_F(MayaDag, TransformFunctionSetAgreesWithThePlugs)
{
    ASSERT_TRUE(Mel("createNode transform -n base; createNode transform -n arm -p base; setAttr base.t 0 10 0;"
                    "setAttr base.s 2 2 2;"));
    MFnTransform arm(PathOf("arm"));
    ASSERT_TRUE(arm.setTranslation(MVector(1.0, 2.0, 3.0), MSpace::kTransform));
    EXPECT_EQ(MelStrings("getAttr arm.t"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(arm.getTranslation(MSpace::kWorld).isEquivalent(MVector(2.0, 14.0, 6.0)));
    // A world-space translation is turned into the parent's space.
    ASSERT_TRUE(arm.setTranslation(MVector(4.0, 10.0, 0.0), MSpace::kWorld));
    EXPECT_TRUE(arm.getTranslation(MSpace::kTransform).isEquivalent(MVector(2.0, 0.0, 0.0)));
    ASSERT_TRUE(arm.setRotation(MEulerRotation(0.0, M_PI / 2.0, 0.0)));
    EXPECT_NEAR(MelDouble("getAttr arm.ry"), 90.0, 1e-9) << "plugs show degrees";
    MQuaternion q;
    ASSERT_TRUE(arm.getRotation(q));
    EXPECT_TRUE(q.isEquivalent(MEulerRotation(0.0, M_PI / 2.0, 0.0).asQuaternion(), 1e-9));
    const double scale[3] = {1.0, 3.0, 1.0};
    ASSERT_TRUE(arm.setScale(scale));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr arm.sy"), 3.0);
    // The composed matrix matches the world matrix the DAG path gives.
    MMatrix local = arm.transformation().asMatrix();
    MMatrix world = local * PathOf("base").inclusiveMatrix();
    EXPECT_TRUE(world.isEquivalent(PathOf("arm").inclusiveMatrix(), 1e-9));
    EXPECT_TRUE(local.isEquivalent(
        Plug("arm.matrix").asMObject().isNull() ? MMatrix() : MFnMatrixData(Plug("arm.matrix").asMObject()).matrix(),
        1e-9));
    // Edits through the function set dirty what depends on the plugs.
    ASSERT_TRUE(Mel("createNode transform -n follower; connectAttr arm.tx follower.tx;"));
    ASSERT_TRUE(arm.setTranslation(MVector(7.0, 0.0, 0.0), MSpace::kTransform));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr follower.tx"), 7.0);
}

TEST_F(MayaDag, MeshesFromPrimitivesAndTheIntersector)
{
    std::vector<std::string> made = MelStrings("polyPlane -w 2 -h 2 -sx 2 -sy 2");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], "pPlane1");
    MDagPath shape = PathOf("pPlaneShape1");
    MFnMesh mesh(shape);
    EXPECT_EQ(mesh.numVertices(), 9);
    EXPECT_EQ(mesh.numPolygons(), 4);
    ASSERT_TRUE(Mel("setAttr polyPlane1.sw 4;"));
    EXPECT_EQ(MFnMesh(PathOf("pPlaneShape1")).numPolygons(), 8) << "the shape follows its creator";

    MObject meshObject = shape.node();
    MMeshIntersector intersector;
    ASSERT_TRUE(intersector.create(meshObject, shape.inclusiveMatrix()));
    MPointOnMesh hit;
    MPoint query(0.25, 3.0, 0.25);
    ASSERT_TRUE(intersector.getClosestPoint(query, hit));
    MPoint closest(hit.getPoint());
    EXPECT_NEAR(closest.y, 0.0, 1e-6);
    EXPECT_NEAR(closest.x, 0.25, 1e-6);

    std::vector<std::string> sphere = MelStrings("polySphere -r 2 -sx 8 -sy 6");
    ASSERT_EQ(sphere.size(), 2u);
    MPointArray points;
    MFnMesh(PathOf(sphere[0])).getPoints(points, MSpace::kWorld);
    ASSERT_GT(points.length(), 0u);
    for (unsigned i = 0; i < points.length(); ++i)
        EXPECT_NEAR(MVector(points[i]).length(), 2.0, 1e-6) << "points are stored in single precision";
}

TEST_F(MayaDag, NurbsCurves)
{
    std::string name = MelString("curve -d 1 -p 0 0 0 -p 3 0 0 -p 3 4 0");
    EXPECT_EQ(name, "curve1");
    MFnNurbsCurve curve(PathOf("curveShape1"));
    EXPECT_EQ(curve.numCVs(), 3);
    EXPECT_NEAR(curve.length(), 7.0, 1e-6);
    ASSERT_TRUE(Mel("setAttr curve1.ty 1;"));
    MPoint p;
    ASSERT_TRUE(MFnNurbsCurve(PathOf("curveShape1")).getPointAtParam(0.0, p, MSpace::kWorld));
    EXPECT_NEAR(p.y, 1.0, 1e-9);

    // Points are given in the current linear unit and kept in centimetres.
    ASSERT_TRUE(Mel("currentUnit -l mm; curve -d 1 -p 0 0 0 -p 30 0 0 -p 30 40 0; currentUnit -l cm;"));
    MFnNurbsCurve inMillimetres(PathOf("curveShape2"));
    EXPECT_NEAR(inMillimetres.length(), 7.0, 1e-6);
}

TEST_F(MayaDag, CurveCopiesTakeControlPointEditsAlone)
{
    MelString("curve -d 1 -p 0 0 0 -p 3 0 0 -n source");
    ASSERT_TRUE(Mel("setAttr source.tx 5"));
    MFnNurbsCurveData dataFn;
    MObject data = dataFn.create();
    MFnNurbsCurve copyFn;
    MStatus status;
    copyFn.copy(PathOf("sourceShape").node(), data, &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(copyFn.object(), data) << "the function set works on the copy";
    MPointArray points;
    ASSERT_TRUE(copyFn.getCVs(points));
    ASSERT_EQ(points.length(), 2u);
    EXPECT_NEAR(points[1].x, 3.0, 1e-12) << "the copy is of the shape's own space";
    points[1] = MPoint(3, 7, 0);
    ASSERT_TRUE(copyFn.setCVs(points));
    ASSERT_TRUE(copyFn.updateCurve());
    MPoint end;
    ASSERT_TRUE(copyFn.getCV(1, end));
    EXPECT_NEAR(end.y, 7.0, 1e-12);
    ASSERT_TRUE(MFnNurbsCurve(PathOf("sourceShape")).getCV(1, end));
    EXPECT_NEAR(end.y, 0.0, 1e-12) << "the source keeps its points";

    MObject other = dataFn.create();
    copyFn.copy(PathOf("source").node(), other, &status);
    EXPECT_EQ(status.statusCode(), MS::kInvalidParameter) << "a transform is no curve";
}

TEST_F(MayaDag, TimeDrivesConnectedInputs)
{
    ASSERT_TRUE(Mel("createNode testAdd -n timed; connectAttr time1.outTime timed.a;"));
    ASSERT_TRUE(MAnimControl::setCurrentTime(MTime(48.0, MTime::kFilm)));
    EXPECT_NEAR(Plug("timed.sum").asDouble(), 48.0, 1e-9) << "time reaches a plain double in frames of the UI unit";
    ASSERT_TRUE(Mel("currentTime 24;"));
    EXPECT_NEAR(Plug("timed.sum").asDouble(), 24.0, 1e-9);
}

TEST_F(MayaDag, FileTextureSamplesAnImage)
{
    // A 2x2 image: red, green / blue, white.
    unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    MImage image;
    ASSERT_TRUE(image.setPixels(pixels, 2, 2));
    std::string path = OutputPath("texture.png");
    ASSERT_TRUE(image.writeToFile(MString(path.c_str()), "png"));
    ASSERT_TRUE(Mel("createNode file -n tex; setAttr -type \"string\" tex.ftn \"" + path + "\";"));
    MImage read;
    ASSERT_TRUE(read.readFromFile(MString(path.c_str())));
    unsigned w = 0, h = 0;
    read.getSize(w, h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    ASSERT_TRUE(Mel("setAttr tex.uv 0.25 0.25;"));
    double r = Plug("tex.outColorR").asDouble();
    double g = Plug("tex.outColorG").asDouble();
    double b = Plug("tex.outColorB").asDouble();
    EXPECT_NEAR(r + g + b, 1.0, 1e-6) << "a corner texel is one pure colour";
}

TEST_F(MayaDag, FileTextureBatchesAnswerAsSinglePointsDo)
{
    // The same 2x2 image under a colour gain and offset, feeding another node's colour attribute.
    unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    MImage image;
    ASSERT_TRUE(image.setPixels(pixels, 2, 2));
    const std::string path = OutputPath("batch.png");
    ASSERT_TRUE(image.writeToFile(MString(path.c_str()), "png"));
    ASSERT_TRUE(Mel("createNode file -n tex; setAttr -type \"string\" tex.ftn \"" + path +
                    "\"; setAttr tex.colorGain 0.5 1 1; setAttr tex.colorOffset 0.1 0 0; createNode file -n user; "
                    "connectAttr tex.outColor user.colorGain;"));
    const double u[] = {0.25, 0.75, 0.5, 1.3, -0.2, 0.75};
    const double v[] = {0.25, 0.75, 0.5, -0.4, 0.9, 0.25};
    const unsigned count = 6;
    MDoubleArray us(u, count), vs(v, count);
    const MPlug gain = Plug("user.colorGain");
    MVectorArray colours;
    MDoubleArray alphas;
    ASSERT_TRUE(MDynamicsUtil::evalDynamics2dTexture(gain.node(), gain.attribute(), us, vs, &colours, &alphas));
    ASSERT_EQ(colours.length(), count);
    ASSERT_EQ(alphas.length(), count);
    // The lower left texel (blue) scaled and offset.
    EXPECT_NEAR(colours[0].x, 0.1, 1e-6);
    EXPECT_NEAR(colours[0].y, 0.0, 1e-6);
    EXPECT_NEAR(colours[0].z, 1.0, 1e-6);

    MFloatArray fu, fv;
    for (unsigned i = 0; i < count; ++i)
    {
        fu.append(float(u[i]));
        fv.append(float(v[i]));
    }
    MFloatMatrix camera;
    MFloatVectorArray shaded, transparencies;
    ASSERT_TRUE(MRenderUtil::sampleShadingNetwork("tex.outColor", int(count), false, false, camera, nullptr, &fu, &fv,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr, shaded, transparencies));
    ASSERT_EQ(shaded.length(), count);
    for (unsigned i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Mel("setAttr tex.uv " + std::to_string(u[i]) + " " + std::to_string(v[i]) + ";"));
        const double single[] = {Plug("tex.outColorR").asDouble(), Plug("tex.outColorG").asDouble(),
                                 Plug("tex.outColorB").asDouble()};
        EXPECT_NEAR(colours[i].x, single[0], 1e-6);
        EXPECT_NEAR(colours[i].y, single[1], 1e-6);
        EXPECT_NEAR(colours[i].z, single[2], 1e-6);
        EXPECT_NEAR(alphas[i], Plug("tex.outAlpha").asDouble(), 1e-6);
        EXPECT_NEAR(shaded[i].x, float(single[0]), 1e-6);
        EXPECT_NEAR(shaded[i].z, float(single[2]), 1e-6);
    }

    // Without an image every point takes the default colour, which the gain does not touch.
    ASSERT_TRUE(Mel("setAttr -type \"string\" tex.ftn \"" + OutputPath("missing.png") +
                    "\"; setAttr tex.defaultColor 0.3 0.2 0.1;"));
    ASSERT_TRUE(MDynamicsUtil::evalDynamics2dTexture(gain.node(), gain.attribute(), us, vs, &colours, nullptr));
    for (unsigned i = 0; i < count; ++i)
    {
        EXPECT_NEAR(colours[i].x, 0.3, 1e-6) << i;
        EXPECT_NEAR(colours[i].y, 0.2, 1e-6) << i;
        EXPECT_NEAR(colours[i].z, 0.1, 1e-6) << i;
    }
}

TEST_F(MayaDag, DagIteratorWalksPathsDepthAndBreadthFirst)
{
    ASSERT_TRUE(Mel("createNode transform -n a; createNode transform -n b -p a; createNode transform -n c;"
                    "createNode transform -n d -p a;"));
    std::vector<std::string> depthFirst;
    for (MItDag it(MItDag::kDepthFirst, MFn::kTransform); !it.isDone(); it.next())
        depthFirst.push_back(it.partialPathName().asChar());
    // Every scene has the startup cameras.
    EXPECT_EQ(depthFirst, (std::vector<std::string>{"persp", "top", "front", "side", "a", "b", "d", "c"}));
    std::vector<std::string> breadthFirst;
    for (MItDag it(MItDag::kBreadthFirst, MFn::kTransform); !it.isDone(); it.next())
        breadthFirst.push_back(it.fullPathName().asChar());
    EXPECT_EQ(breadthFirst,
              (std::vector<std::string>{"|persp", "|top", "|front", "|side", "|a", "|c", "|a|b", "|a|d"}));
    MItDag all;
    EXPECT_TRUE(all.currentItem().hasFn(MFn::kWorld)) << "the walk starts at the world";
    std::vector<std::string> pruned;
    for (MItDag it(MItDag::kDepthFirst, MFn::kTransform); !it.isDone();)
    {
        pruned.push_back(it.partialPathName().asChar());
        if (pruned.back() == "a")
            it.prune();
        else
            it.next();
    }
    EXPECT_EQ(pruned, (std::vector<std::string>{"persp", "top", "front", "side", "a", "c"}));
}

TEST(MayaFileObject, ResolvesVariablesAndDots)
{
    ::setenv("MAYA_HOST_TEST_ROOT", "/tmp/root", 1);
    MFileObject file;
    file.setRawFullName("$MAYA_HOST_TEST_ROOT/plug-ins/x.so");
    EXPECT_EQ(std::string(file.resolvedFullName().asChar()), "/tmp/root/plug-ins/x.so");
    file.setRawPath(file.rawPath() + "../scripts/Brushes");
    EXPECT_EQ(std::string(file.resolvedFullName().asChar()), "/tmp/root/scripts/Brushes/x.so");
    EXPECT_EQ(std::string(file.rawPath().asChar()), "$MAYA_HOST_TEST_ROOT/plug-ins/../scripts/Brushes");
}

TEST_F(MayaDag, PluginShapesAndLocators)
{
    std::string shape = MelString("createNode testBox");
    std::vector<std::string> parents = MelStrings("listRelatives -p " + shape);
    ASSERT_EQ(parents.size(), 1u) << "a shape made alone gets a transform";
    EXPECT_EQ(MelString("nodeType " + parents[0]), "transform");
    EXPECT_EQ(MelString("nodeType " + shape), "testBox");
    ASSERT_TRUE(Mel("setAttr " + shape + ".size 4; setAttr " + parents[0] + ".ty 10;"));
    MFnDagNode fn(PathOf(shape));
    MBoundingBox box = fn.boundingBox();
    EXPECT_NEAR(box.max().x, 2.0, 1e-12);
    EXPECT_TRUE(PathOf(shape).node().hasFn(MFn::kPluginShape));
    EXPECT_TRUE(PathOf(shape).node().hasFn(MFn::kShape));

    ASSERT_TRUE(Mel("createNode transform -n holder; createNode testMarker -n marker -p holder;"));
    EXPECT_TRUE(PathOf("marker").node().hasFn(MFn::kLocator));
    EXPECT_EQ(MelStrings("ls -type testMarker"), std::vector<std::string>{"marker"});
    EXPECT_NEAR(MFnDagNode(PathOf("marker")).boundingBox().max().y, 2.0, 1e-12);
}

TEST_F(MayaDag, InstancesHaveOnePathPerParent)
{
    ASSERT_TRUE(Mel("createNode transform -n p1; createNode transform -n p2; createNode testMarker -n shared -p p1;"
                    "setAttr p2.tx 5; parent -add -s shared p2;"));
    MDagPathArray paths;
    MDagPath::getAllPathsTo(Node("shared"), paths);
    ASSERT_EQ(paths.length(), 2u);
    EXPECT_TRUE(paths[0].isInstanced());
    EXPECT_NEAR(paths[1].inclusiveMatrix()[3][0], 5.0, 1e-12);
    EXPECT_NEAR(paths[0].inclusiveMatrix()[3][0], 0.0, 1e-12);
    EXPECT_EQ(paths[1].instanceNumber(), 1u);
}

} // namespace DagTests
