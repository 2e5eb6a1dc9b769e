"""maya.cmds answers as Maya does: None from the list commands that give None when they find nothing, [] from ls,
and values of the Python kind Maya gives."""

import unittest

import maya.standalone

maya.standalone.initialize()

import maya.cmds as cmds  # noqa: E402


class EmptyResultsTest(unittest.TestCase):
    def setUp(self):
        cmds.file(new=True, force=True)
        cmds.createNode("transform", name="lonely")

    def test_list_commands_give_none(self):
        self.assertIsNone(cmds.listRelatives("lonely", children=True))
        self.assertIsNone(cmds.listConnections("lonely"))
        self.assertIsNone(cmds.listAttr("lonely", userDefined=True))
        self.assertIsNone(cmds.listHistory("lonely", pruneDagObjects=True))
        cmds.sets(name="nothingHere", empty=True)
        self.assertIsNone(cmds.sets("nothingHere", query=True))
        self.assertEqual(cmds.ls("noSuchNode*"), [])
        self.assertEqual(cmds.ls(selection=True, type="mesh"), [])

    def test_found_results_are_lists(self):
        cmds.createNode("transform", name="child", parent="lonely")
        cmds.addAttr("lonely", longName="extra")
        self.assertEqual(cmds.listRelatives("lonely", children=True), ["child"])
        self.assertEqual(cmds.listAttr("lonely", userDefined=True), ["extra"])
        cmds.polyCube(name="box")
        self.assertEqual(cmds.listHistory("box", pruneDagObjects=True), ["polyCube1"])
        self.assertEqual(cmds.sets("initialShadingGroup", query=True), ["boxShape"])


class ValueKindsTest(unittest.TestCase):
    """getAttr gives booleans as bool and numeric compounds as a list of one tuple; other values as they are."""

    def setUp(self):
        cmds.file(new=True, force=True)
        cmds.createNode("transform", name="t")
        cmds.addAttr("t", longName="flag", attributeType="bool", defaultValue=True)
        cmds.addAttr("t", longName="count", attributeType="long", defaultValue=3)
        cmds.addAttr("t", longName="mode", attributeType="enum", enumName="a:b:c")

    def test_values_keep_their_python_kind(self):
        cases = [
            (("t.visibility",), {}, True),
            (("t.flag",), {}, True),
            (("t.flag",), {"time": 5}, True),
            (("t.count",), {}, 3),
            (("t.mode",), {}, 0),
            (("t.translate",), {}, [(0.0, 0.0, 0.0)]),
            (("t.translateX",), {}, 0.0),
            (("t.flag",), {"lock": True}, False),
            (("t.flag",), {"type": True}, "bool"),
        ]
        for args, flags, expected in cases:
            with self.subTest(args=args, flags=flags):
                value = cmds.getAttr(*args, **flags)
                self.assertEqual(value, expected)
                self.assertIs(type(value), type(expected))
        cmds.setAttr("t.flag", False)
        self.assertIs(cmds.getAttr("t.flag"), False)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    raise SystemExit(0 if result.wasSuccessful() else 1)
