"""A pipeline script that opens a groom scene before it loads the plug-in (file -f -o, then loadPlugin): the scene
opens with the plug-in's nodes kept as unknown nodes, the plug-in then loads, its node types make new nodes, and the
scene saved and opened again has the plug-in's nodes back."""
import os

import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds

output = os.environ.get("HV_TEST_OUTPUT", "/tmp")
path = os.path.join(output, "plugin_after_open.ma")
plugin = os.path.join(os.environ["MAYA_PLUG_IN_PATH"].split(":")[0], "Hirsuvel.so")

# A scene with a clump node of the plug-in.
cmds.loadPlugin(plugin)
cmds.createNode("ClumpNode", name="clump1")
cmds.file(rename=path)
cmds.file(save=True, type="mayaAscii")
cmds.file(new=True, force=True)
cmds.unloadPlugin("Hirsuvel")

# Opened where the plug-in cannot be found, the scene keeps its node of the plug-in's type.
search = os.environ["MAYA_PLUG_IN_PATH"]
os.environ["MAYA_PLUG_IN_PATH"] = output
cmds.file(path, force=True, open=True)
os.environ["MAYA_PLUG_IN_PATH"] = search
assert cmds.nodeType("clump1") == "unknown", cmds.nodeType("clump1")
assert cmds.unknownNode("clump1", query=True, realClassName=True) == "ClumpNode"

# Loaded now, the plug-in makes nodes; the node read before stays unknown until the scene is opened again.
cmds.loadPlugin(plugin)
cmds.createNode("ClumpNode", name="clump2")
assert cmds.nodeType("clump2") == "ClumpNode"
assert cmds.nodeType("clump1") == "unknown"
cmds.file(save=True, type="mayaAscii")
cmds.file(path, force=True, open=True)
assert cmds.nodeType("clump1") == "ClumpNode" and cmds.nodeType("clump2") == "ClumpNode"
print("test_plugin_after_open passed")
