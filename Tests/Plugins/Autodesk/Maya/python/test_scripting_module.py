"""The module zantiv_hirsuvel as a pipeline meets it through maya.standalone after loading the plug-in: the batch
runner's checks (batch/scripting_module.py) in this interpreter."""
import os

import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds

cmds.loadPlugin("Hirsuvel")
checks = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "batch", "scripting_module.py")
with open(checks) as source:
    exec(compile(source.read(), checks, "exec"), {"__name__": "scripting_module"})
