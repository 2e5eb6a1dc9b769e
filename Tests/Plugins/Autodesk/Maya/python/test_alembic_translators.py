"""The Alembic file translators and HvAlembicExport through maya.cmds: exports over a frame range keep the current
time, a failed export raises and writes nothing, an import as guides makes a selected baked guides node feeding a
guides shape, and the export command writes the shapes it is given."""
import os

import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds

cmds.loadPlugin("Hirsuvel")
output = os.path.join(os.environ["HV_TEST_OUTPUT"], "python_alembic_")
baked = cmds.createNode("BakedHairNode", name="baked")
cmds.setAttr(baked + ".sourceFilePath", os.path.join(os.environ["HV_TEST_DATA"], "baked_hair.abc"), type="string")
cmds.setAttr(baked + ".displayFraction", 1)
transform = cmds.createNode("transform", name="hairXf")
shape = cmds.createNode("HairShape", name="hairShape", parent=transform)
cmds.connectAttr(baked + ".outputHair", shape + ".inputHair")
cmds.currentTime(3)

ranged = output + "ranged.abc"
cmds.file(ranged, type="Hirsuvel Alembic", options="fromTime=1;toTime=24;step=2", exportAll=True)
assert os.path.exists(ranged), ranged
assert cmds.currentTime(query=True) == 3, cmds.currentTime(query=True)

refused = output + "refused.abc"
for options in ("step=0", "step=-2;fromTime=1", "step=none"):
    try:
        cmds.file(refused, type="Hirsuvel Alembic", options=options, exportAll=True)
        raise AssertionError("exported with " + options)
    except RuntimeError:
        pass
    assert not os.path.exists(refused), options
    assert cmds.currentTime(query=True) == 3, options

cmds.file(ranged, type="Hirsuvel Alembic Import", options="importAs=1", i=True)
assert cmds.ls(selection=True) == ["BakedGuides1"], cmds.ls(selection=True)
guides = cmds.listConnections("BakedGuides1.outputGuides", source=False, destination=True)
assert cmds.nodeType(guides[0]) == "GuidesShape", guides
assert cmds.getAttr("BakedGuides1.sourceFilePath") == ranged

command = output + "command.abc"
cmds.HvAlembicExport(command, shape, fromTime=1, toTime=3, upDirection=2)
assert os.path.exists(command), command
try:
    cmds.HvAlembicExport(output + "none.abc", transform)
    raise AssertionError("a transform was exported")
except RuntimeError:
    pass
print("test_alembic_translators passed")
