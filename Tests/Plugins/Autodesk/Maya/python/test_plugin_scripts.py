"""The product scripts that the load and unload run come from the plug-in's own scripts folder (beside the folder the
plug-in was loaded from), by full path and only when present; scripts of the same names in the current folder or on
Python's search path are never run."""
import os
import shutil
import sys
import tempfile

import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds

root = tempfile.mkdtemp(prefix="hirsuvel-scripts-", dir=os.environ.get("HV_TEST_OUTPUT"))
marks = os.path.join(root, "marks")
os.makedirs(marks)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


def python_module(function, mark):
    return "def %s():\n    open(%r, 'w').close()\n" % (function, os.path.join(marks, mark))


def mel_script(mark):
    return 'createNode transform -n "%s";\n' % mark


def marked(mark):
    return os.path.exists(os.path.join(marks, mark))


# The deployment: the plug-in in <root>/plug-ins, its scripts in <root>/scripts.
plugin = os.path.join(root, "plug-ins", "Hirsuvel.so")
os.makedirs(os.path.dirname(plugin))
shutil.copy(os.path.join(os.environ["MAYA_PLUG_IN_PATH"], "Hirsuvel.so"), plugin)
scripts = os.path.join(root, "scripts")
write(os.path.join(scripts, "Hirsuvel", "hv_prman_register.py"), python_module("register_hirsuvel", "prman"))
write(os.path.join(scripts, "Hirsuvel", "Misc.py"), python_module("HvRemoveVRayUserCallbacks", "misc"))
write(os.path.join(scripts, "HvUpdatePRManProcData.mel"), mel_script("procDataSourced"))

# Look-alikes in the current folder and on the search path, which must stay untouched.
decoys = os.path.join(root, "decoys")
write(os.path.join(decoys, "Hirsuvel", "__init__.py"), "")
write(os.path.join(decoys, "Hirsuvel", "hv_prman_register.py"), python_module("register_hirsuvel", "decoy_prman"))
write(os.path.join(decoys, "Hirsuvel", "Misc.py"), python_module("HvRemoveVRayUserCallbacks", "decoy_misc"))
write(os.path.join(decoys, "HvUpdatePRManProcData.mel"), mel_script("decoySourced"))
os.chdir(decoys)
sys.path.insert(0, decoys)

cmds.loadPlugin(plugin)
assert not marked("prman"), "the RenderMan registration ran before RenderMan loaded"
cmds.loadPlugin(os.environ["HV_RENDERMAN_STUB"])
assert marked("prman"), "the RenderMan registration did not run when RenderMan loaded"
assert cmds.objExists("procDataSourced"), "the RenderMan MEL file was not sourced"
cmds.unloadPlugin("Hirsuvel")
assert marked("misc"), "the unload's clean-up function did not run"
assert not marked("decoy_prman") and not marked("decoy_misc"), "a script from the search path ran"
assert not cmds.objExists("decoySourced"), "a MEL file from the current folder was sourced"

# Without its scripts folder the plug-in loads and unloads all the same, running nothing.
shutil.rmtree(scripts)
os.remove(os.path.join(marks, "misc"))
cmds.loadPlugin(plugin)
cmds.unloadPlugin("Hirsuvel")
assert not marked("misc") and not marked("decoy_misc"), "a clean-up function ran without the scripts folder"
assert not cmds.objExists("decoySourced")
print("test_plugin_scripts passed")
