"""Scene queries through maya.cmds as Maya's Python documentation gives them: polyEvaluate's dictionaries and
single values, getAttr of component lists as tuples per point, help and workspace strings."""

import unittest

import maya.standalone

maya.standalone.initialize()

import maya.cmds as cmds


class SceneQueries(unittest.TestCase):
    def setUp(self):
        cmds.file(new=True, force=True)

    def test_poly_evaluate_gives_a_value_for_one_flag_and_a_dictionary_for_several(self):
        cmds.polyCube(name="c", subdivisionsX=2)
        self.assertEqual(cmds.polyEvaluate("c", vertex=True), 12)
        self.assertEqual(cmds.polyEvaluate("c", v=True, f=True), {"vertex": 12, "face": 10})
        self.assertEqual(
            cmds.polyEvaluate("c"),
            {"vertex": 12, "edge": 20, "face": 10, "uvcoord": 32, "triangle": 20, "shell": 1},
        )
        self.assertEqual(cmds.polyEvaluate("c", boundingBox=True), ((-0.5, 0.5), (-0.5, 0.5), (-0.5, 0.5)))
        self.assertAlmostEqual(cmds.polyEvaluate("c", area=True), 6.0)
        self.assertEqual(cmds.polyEvaluate("c", v=True, format=True), "vertex=12")
        cmds.createNode("transform", name="empty")
        self.assertEqual(cmds.polyEvaluate("empty", v=True), "Nothing counted : no polygonal object is selected.")

    def test_component_lists_give_a_tuple_per_point(self):
        cmds.curve(degree=1, point=[(0, 0, 0), (3, 0, 0), (3, 4, 0)], name="c")
        self.assertEqual(cmds.getAttr("c.cv[*]"), [(0.0, 0.0, 0.0), (3.0, 0.0, 0.0), (3.0, 4.0, 0.0)])
        self.assertEqual(cmds.getAttr("c.cv[1]"), [(3.0, 0.0, 0.0)])
        self.assertEqual(cmds.getAttr("c.translate"), [(0.0, 0.0, 0.0)])
        self.assertAlmostEqual(cmds.arclen("c"), 7.0)

    def test_help_and_workspace(self):
        self.assertIn("Synopsis: polyEvaluate", cmds.help("polyEvaluate"))
        self.assertIn("polyEvaluate", cmds.help("poly*", list=True))
        self.assertTrue(cmds.workspace(query=True, rootDirectory=True).endswith("/"))
        self.assertEqual(cmds.workspace(fileRuleEntry="sourceImages"), "sourceimages")


if __name__ == "__main__":
    unittest.main()
