"""The renderer bridges in the headless host: a groom grown on a polyPlane (guides of 10 points, hair interpolated
from them, render settings of radius 0.25 along a constant ramp) reaches the Arnold translator at 3 motion steps,
the Arnold procedural and the RenderMan procedural through their stand-ins, each loaded by path, and their text
holds the groom's curve counts, widths and basis; a name that gives no hair shape gives the bridges' errors."""
import os

import maya.cmds as cmds
import maya.mel as mel

BRIDGES = os.environ["HV_BRIDGES_DIR"]
OUTPUT = os.environ["HV_TEST_OUTPUT"]


def check(condition, what):
    if not condition:
        raise RuntimeError("renderer_bridges: " + what)


def read_nodes(path):
    """The blocks of a renderer stand-in text: {name: (type, {parameter: (TYPE, elements, keys, values)})}."""
    nodes = {}
    with open(path) as text:
        for line in text:
            words = line.split()
            if line.endswith("{\n") and not line.startswith(" "):
                kind, parameters = words[0], {}
            elif words[0] == "name":
                nodes[words[1]] = (kind, parameters)
            elif words[0] != "}":
                parameters[words[0]] = (words[1], int(words[2]), int(words[3]), words[4:])
    return nodes


def grow_groom():
    cmds.polyPlane(n="plane", w=4, h=4, sx=2, sy=2, ch=False)
    cmds.createNode("GuidesFromMeshNode", n="guides")
    cmds.connectAttr("planeShape.outMesh", "guides.inputMesh")
    cmds.setAttr("guides.pointCount", 10)
    cmds.createNode("HairFromGuidesNode", n="hair")
    cmds.setAttr("hair.renderCount", 40)
    cmds.setAttr("hair.viewportCountFraction", 1.0)
    cmds.connectAttr("planeShape.outMesh", "hair.distributionMesh")
    cmds.connectAttr("guides.outputGuides", "hair.inputGuides")
    cmds.createNode("transform", n="groom")
    cmds.createNode("HairShape", n="groomShape", p="groom")
    cmds.connectAttr("hair.outputHair", "groomShape.inputHair")
    cmds.createNode("RenderSettingsNode", n="settings")
    cmds.setAttr("settings.radius", 0.25)
    for index in cmds.getAttr("settings.radiusRamp", multiIndices=True) or [0]:
        cmds.setAttr("settings.radiusRamp[%d].radiusRamp_FloatValue" % index, 1.0)
        cmds.setAttr("settings.radiusRamp[%d].radiusRamp_Interp" % index, 1)
    cmds.connectAttr("settings.outputRenderSettings", "groomShape.inputRenderSettings")
    strands = mel.eval("HvGetStrandCount groomShape")
    check(strands > 0, "the groom has no strands")
    return strands


def check_translator(strands):
    cmds.loadPlugin(os.environ["HV_ARNOLD_PLUGIN"])
    cmds.arnoldStandIn(extension=os.path.join(BRIDGES, "HirsuvelTranslator.so"))
    cmds.setAttr("groomShape.aiBasis", 1)
    cmds.setAttr("groomShape.aiMode", 2)
    path = os.path.join(OUTPUT, "renderer_bridges_translator.txt")
    check(cmds.arnoldStandIn(export=path, motionSteps=3) == 1, "the translator exported no shape")
    kind, curves = read_nodes(path)["|groom|groomShape"]
    check(kind == "curves", "the shape became a " + kind)
    check(curves["basis"][3] == ["catmull-rom"] and curves["mode"][3] == ["oriented"], "basis or mode")
    check(curves["num_points"][3] == ["12"] * strands, "num_points: %s %s" % (curves["num_points"][:3], curves["num_points"][3][:5]))
    check(curves["points"][:3] == ("VECTOR", strands * 12, 3), "points: %s" % (curves["points"][:3],))
    check(curves["orientations"][:3] == ("VECTOR", strands * 12, 3), "orientations")
    check(curves["radius"][:3] == ("FLOAT", strands * 10, 1), "radius: %s" % (curves["radius"][:3],))
    check(curves["curve_id"][3] == [str(s) for s in range(strands)], "curve_id")
    check(curves["matrix"][:3] == ("MATRIX", 1, 3), "matrix keys")
    return set(curves["radius"][3])


def check_procedural(strands):
    path = os.path.join(OUTPUT, "renderer_bridges_procedural.txt")
    library = os.path.join(BRIDGES, "HirsuvelProcedural.so")
    made = cmds.arnoldStandIn(procedural=library, data="groomShape", basis="catmull-rom", export=path)
    check(made == 1, "the procedural made %s nodes" % made)
    nodes = read_nodes(path)
    check(nodes["hv_hair_proc"][0] == "hv_hair_proc", "no procedural node")
    kind, curves = nodes["hv_hair_curves"]
    check(kind == "curves" and curves["basis"][3] == ["catmull-rom"], "the procedural's curves")
    check(curves["num_points"][3] == ["12"] * strands, "procedural num_points")
    check(curves["points"][:3] == ("VECTOR", strands * 12, 1), "procedural points")
    check(curves["radius"][:3] == ("FLOAT", strands * 10, 1), "procedural radius")
    check(set(curves["radius"][3]) == {"0.25"}, "procedural radii: %s" % set(curves["radius"][3]))
    check(curves["uparamcoord"][:3] == ("FLOAT", strands, 1), "uparamcoord")
    check(cmds.arnoldStandIn(procedural=library, data="plane", export=path) == 0, "curves for a plane")
    check("ERROR: [Hirsuvel] \"plane\" names no HairShape node" in cmds.arnoldStandIn(messages=True),
          "no error for a plane")


def check_renderman(strands, widths):
    cmds.loadPlugin(os.environ["HV_RENDERMAN_PLUGIN"])
    path = os.path.join(OUTPUT, "renderer_bridges.rib")
    library = os.path.join(BRIDGES, "HvHairPRManProcedural.so")
    cmds.rendermanStandIn(procedural=library, parameters="|groom|groomShape", rib=path)
    with open(path) as rib:
        lines = rib.read().splitlines()
    curves = [line for line in lines if line.startswith("Curves ")]
    check(len(curves) == 1 and curves[0].startswith('Curves "cubic"'), "RIB: %s" % curves[:1])
    check(lines[lines.index(curves[0]) - 1] == "TransformBegin", "no transform block")
    lists = [part.split() for part in curves[0].replace("]", "[").split("[")[1::2]]
    check(lists[0] == ["10"] * strands, "vertex counts")
    check(len(lists[2]) == strands * 4, "%d widths for %d strands" % (len(lists[2]), strands))
    check(set(lists[2]) <= widths, "widths %s are not the hair's %s" % (set(lists[2]), widths))
    check(lists[5] == [str(s) for s in range(strands)], "index")
    cmds.rendermanStandIn(procedural=library, parameters="plane", rib=path)
    check("ERROR: Unable to get hair interface!" in cmds.rendermanStandIn(messages=True), "no error for a plane")


strands = grow_groom()
widths = check_translator(strands)
check_procedural(strands)
check_renderman(strands, widths)
print("renderer_bridges passed")
