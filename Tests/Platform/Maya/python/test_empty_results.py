"""maya.cmds answers "nothing found" as Maya does: None from the list commands that give None, [] from ls."""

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
        self.assertEqual(cmds.ls("noSuchNode*"), [])

    def test_found_results_are_lists(self):
        cmds.createNode("transform", name="child", parent="lonely")
        cmds.addAttr("lonely", longName="extra")
        self.assertEqual(cmds.listRelatives("lonely", children=True), ["child"])
        self.assertEqual(cmds.listAttr("lonely", userDefined=True), ["extra"])


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    raise SystemExit(0 if result.wasSuccessful() else 1)
