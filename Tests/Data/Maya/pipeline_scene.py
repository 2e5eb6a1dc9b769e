# A pipeline-style batch script: builds a small scene with the core commands, queries it, saves it, opens it again
# and checks that it came back. Prints "pipeline ok" at the end; any failure raises.
import os

import maya.cmds as cmds

output = os.environ.get("MAYA_TEST_OUTPUT", "/tmp")
path = os.path.join(output, "pipeline_scene.ma")


def close(a, b, tolerance=1e-6):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


cmds.file(new=True, force=True)

# Create and place.
body = cmds.polyCube(name="body", width=2, height=1, depth=1)[0]
ground = cmds.polyPlane(name="ground", width=10, height=10, subdivisionsX=2, subdivisionsY=2,
                        constructionHistory=False)[0]
cmds.move(0, 0.5, 0, body)
cmds.rotate(0, 45, 0, body, relative=True)
cmds.scale(1, 2, 1, body)
assert close(cmds.xform(body, query=True, translation=True, worldSpace=True), [0, 0.5, 0])

# Group, then duplicate the group.
rig = cmds.group(body, name="rig")
cmds.move(3, 0, 0, rig, relative=True)
assert cmds.listRelatives(body, parent=True) == ["rig"]
assert close(cmds.xform(body, query=True, translation=True, worldSpace=True), [3, 0.5, 0])
copy = cmds.duplicate(rig, name="rigCopy")[0]
cmds.move(-3, 0, 0, copy)
children = cmds.listRelatives(copy, children=True)
assert children == ["rigCopy|body"] and cmds.objectType(children[0]) == "transform", children
# The copy's child has the name too: "body" alone names both now, a path names one.
try:
    cmds.setAttr(body + ".tx", 1)
    raise AssertionError("an ambiguous name must fail")
except RuntimeError as error:
    assert "More than one object matches name: body" in str(error), error
body = "rig|body"
assert cmds.listRelatives(ground, children=True, type="transform") is None

# Connect and query.
cmds.addAttr(rig, longName="spin", attributeType="double", minValue=-360, maxValue=360, keyable=True)
cmds.connectAttr(rig + ".spin", body + ".rotateY", force=True)
cmds.setAttr(rig + ".spin", 400)
assert cmds.getAttr(rig + ".spin") == 360, "a hard maximum clamps"
assert cmds.getAttr(body + ".rotateY") == 360
assert cmds.attributeQuery("spin", node=rig, maximum=True) == [360]
assert cmds.listConnections(rig + ".spin", destination=True, source=False) == ["rig|body"]
assert "polyCube1" in cmds.listHistory(body)
cmds.setAttr(ground + ".translateX", lock=True)
cmds.fileInfo("pipelineStep", "layout")

# Save, reopen, check.
cmds.file(rename=path)
cmds.file(save=True, type="mayaAscii")
cmds.file(new=True, force=True)
assert not cmds.objExists("rig")
cmds.file(path, open=True, force=True)
assert cmds.listRelatives("rig|body", parent=True) == ["rig"]
assert close(cmds.xform("|rig|body", query=True, translation=True, worldSpace=True), [3, 0.5, 0])
assert close(cmds.xform("rigCopy", query=True, translation=True, worldSpace=True), [-3, 0, 0])
assert cmds.getAttr("rig|body.rotateY") == 360
assert set(cmds.ls("body")) == {"rig|body", "rigCopy|body"}
assert cmds.getAttr("ground.translateX", lock=True)
assert cmds.fileInfo("pipelineStep", query=True) == ["layout"]
box = cmds.xform("ground", query=True, boundingBox=True, worldSpace=True)
assert close(box, [-5, 0, -5, 5, 0, 5]), box
print("pipeline ok")
