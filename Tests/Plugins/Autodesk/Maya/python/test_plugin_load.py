"""The plug-in as a pipeline loads it through maya.standalone: load, its data type usable, unload leaves none of its
names, reload."""
import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds
import maya.mel as mel


def expect_failure(call, what):
    try:
        call()
    except RuntimeError:
        return
    raise AssertionError(what + " did not fail")


cmds.loadPlugin("Hirsuvel")
assert cmds.pluginInfo("Hirsuvel", query=True, loaded=True)
node = cmds.createNode("transform", name="holder")
cmds.addAttr(node, longName="settings", dataType="RenderSettingsData")
cmds.delete(node)

cmds.unloadPlugin("Hirsuvel")
assert not cmds.pluginInfo("Hirsuvel", query=True, loaded=True)
node = cmds.createNode("transform", name="holder2")
expect_failure(lambda: cmds.addAttr(node, longName="settings", dataType="RenderSettingsData"),
               "a data type of the unloaded plug-in")
for name in ("HvCreateUI", "HvDeleteUI"):
    assert not mel.eval('exists "%s"' % name), name + " is left"

cmds.loadPlugin("Hirsuvel")
cmds.addAttr(node, longName="settings", dataType="RenderSettingsData")
print("test_plugin_load passed")
