"""maya.standalone, maya.cmds and maya.mel driving the host with the test plug-in."""

import os
import unittest

import maya.standalone

maya.standalone.initialize()

import maya.cmds as cmds  # noqa: E402  (after initialize, as in mayapy scripts)
import maya.mel as mel  # noqa: E402

OUTPUT = os.environ.get("MAYA_TEST_OUTPUT", "/tmp")
DATA = os.environ.get("MAYA_TEST_DATA", "")


class CmdsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cmds.loadPlugin("MayaTestPlugin")

    def setUp(self):
        cmds.file(new=True, force=True)

    def test_plugin_commands_appear_after_loading(self):
        self.assertIn("testCmd", dir(cmds))
        self.assertIn("createNode", dir(cmds))
        with self.assertRaises(AttributeError):
            cmds.noSuchCommand()

    def test_keyword_flags_and_results(self):
        node = cmds.createNode("testAdd", name="adder")
        self.assertEqual(node, "adder")
        cmds.setAttr("adder.a", 2)
        cmds.setAttr("adder.inputB", 3.5)
        self.assertEqual(cmds.getAttr("adder.sum"), 5.5)
        self.assertEqual(cmds.ls(type="testAdd"), ["adder"])
        self.assertIs(cmds.about(batch=True), True)
        # The query form answers as MEL's about -q does.
        self.assertIs(cmds.about(q=True, batch=True), True)
        self.assertEqual(cmds.about(query=True, version=True), cmds.about(version=True))
        # Query and edit together are refused.
        with self.assertRaises(RuntimeError):
            cmds.file(q=True, e=True, sceneName=True)
        self.assertIs(cmds.objExists("adder"), True)
        self.assertIs(cmds.objExists("nothing"), False)
        self.assertEqual(cmds.testCmd(value=1.5, name="viaCmd"), "viaCmd")
        self.assertEqual(cmds.getAttr("viaCmd.sum"), 1.5)

    def test_mel_and_python_drive_the_same_graph(self):
        mel.eval("createNode testAdd -n first; createNode testAdd -n second; connectAttr first.sum second.a;")
        cmds.setAttr("first.a", 4)
        self.assertEqual(mel.eval("getAttr second.sum"), 4.0)
        mel.eval("setAttr second.b 1")
        self.assertEqual(cmds.getAttr("second.sum"), 5.0)
        self.assertEqual(cmds.listConnections("second.a", source=True, destination=False, plugs=True),
                         ["first.sum"])
        # MEL reaches back into Python.
        self.assertEqual(mel.eval('python("6 * 7")'), "42")

    def test_undo_and_redo(self):
        cmds.createNode("testAdd", name="u")
        cmds.setAttr("u.a", 3)
        cmds.undo()
        self.assertEqual(cmds.getAttr("u.a"), 0.0)
        cmds.redo()
        self.assertEqual(cmds.getAttr("u.a"), 3.0)
        cmds.undoInfo(openChunk=True, chunkName="pair")
        cmds.createNode("testAdd", name="p1")
        cmds.createNode("testAdd", name="p2")
        cmds.undoInfo(closeChunk=True)
        cmds.undo()
        self.assertFalse(cmds.objExists("p1"))
        self.assertFalse(cmds.objExists("p2"))

    def test_errors_raise(self):
        with self.assertRaises(RuntimeError):
            cmds.getAttr("missing.attr")
        with self.assertRaises(RuntimeError):
            cmds.createNode("noSuchType")
        with self.assertRaises(mel.MelError):
            mel.eval("setAttr missing.a 1")
        with self.assertRaises(TypeError):
            cmds.createNode("testAdd", notAFlag=1)

    def test_python_errors_from_mel_carry_the_traceback(self):
        with self.assertRaises(mel.MelError) as caught:
            mel.eval('python("def inner():\\n    raise KeyError(7)\\ninner()")')
        text = str(caught.exception)
        self.assertIn("Traceback (most recent call last):", text)
        self.assertIn("in inner", text)
        self.assertIn("KeyError: 7", text)
        self.assertNotIn("_run_python", text)
        # Code that does not compile shows where, as the interpreter does, without the host's frames.
        with self.assertRaises(mel.MelError) as caught:
            mel.eval('python("total = (1 +")')
        text = str(caught.exception)
        self.assertIn('File "<python>", line 1', text)
        self.assertIn("SyntaxError", text)
        self.assertNotIn("Traceback", text)
        self.assertNotIn("standalone.py", text)

    def test_scene_round_trip_in_both_forms(self):
        cmds.createNode("testArraySum", name="arr")
        cmds.setAttr("arr.v[0]", 2)
        cmds.setAttr("arr.v[2]", 3)
        cmds.setAttr("arr.payload", 2, 10, 20, type="testListData")
        for name, kind in (("py_scene.ma", "mayaAscii"), ("py_scene.mb", "mayaBinary")):
            path = os.path.join(OUTPUT, name)
            cmds.file(rename=path)
            cmds.file(save=True, type=kind)
            cmds.file(new=True, force=True)
            self.assertFalse(cmds.objExists("arr"))
            cmds.file(path, open=True, force=True)
            self.assertEqual(cmds.file(q=True, sceneName=True), path)
            self.assertEqual(cmds.getAttr("arr.total"), 5.0)
            self.assertEqual(cmds.getAttr("arr.payloadTotal"), 30.0)

    def test_damaged_scene_is_refused(self):
        cmds.createNode("testAdd", name="kept")
        path = os.path.join(OUTPUT, "py_damaged.mb")
        with open(path, "wb") as out:
            out.write(b"MHSCENE\x1a\x01\x00\x00\x00HEAD\xff\xff\xff\x7f")
        with self.assertRaises(RuntimeError):
            cmds.file(path, open=True, force=True)
        self.assertTrue(cmds.objExists("kept"))

    def test_everyday_commands(self):
        self.assertEqual(cmds.polyPlane(name="ground"), ["ground", "polyPlane1"])
        self.assertEqual(cmds.ls("gr*"), ["ground", "groundShape"])
        self.assertEqual(cmds.listRelatives("ground", shapes=True), ["groundShape"])
        cmds.createNode("transform", name="grp")
        cmds.parent("ground", "grp")
        self.assertEqual(cmds.listRelatives("grp", children=True, fullPath=True), ["|grp|ground"])
        cmds.setAttr("grp.t", 1, 2, 3, type="double3")
        self.assertEqual(cmds.getAttr("grp.t"), [(1.0, 2.0, 3.0)])
        self.assertEqual(cmds.sets(name="things", empty=True), "things")
        cmds.sets("ground", add="things")
        self.assertEqual(cmds.sets("things", q=True), ["ground"])
        cmds.optionVar(iv=("hostTestOption", 3))
        self.assertEqual(cmds.optionVar(q="hostTestOption"), 3)
        self.assertTrue(cmds.optionVar(exists="hostTestOption"))
        self.assertEqual(cmds.rename("grp", "group1"), "group1")
        cmds.currentTime(12)
        self.assertEqual(cmds.currentTime(q=True), 12.0)
        cmds.delete("group1")
        self.assertFalse(cmds.objExists("ground"))

    def test_fixture_scene(self):
        cmds.file(os.path.join(DATA, "two_adds.ma"), open=True, force=True)
        self.assertEqual(cmds.getAttr("second.sum"), 10.0)


if __name__ == "__main__":
    os.makedirs(OUTPUT, exist_ok=True)
    result = unittest.main(exit=False, verbosity=2).result
    maya.standalone.uninitialize()
    raise SystemExit(0 if result.wasSuccessful() else 1)
