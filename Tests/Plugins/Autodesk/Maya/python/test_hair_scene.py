"""Hair, guides and a guide edit stored as dynamic attributes keep their values through the binary and the ASCII
scene forms: the values written after a round trip through both are the values the scene was opened with."""
import os

import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds

TYPES = ("HairData", "GuidesData", "GuidesDeltaData")


def stored_values(path):
    """The text of each value of the three types in an ASCII scene, by attribute."""
    values = {}
    with open(path) as scene:
        for line in scene:
            words = line.strip().split(" ", 3)
            if len(words) == 4 and words[0] == "setAttr" and words[2] == "-type" and words[3].split(" ")[0].strip('"') in TYPES:
                values[words[1]] = words[3].split(" ", 1)[1].rstrip(";").split()
    return values


cmds.loadPlugin("Hirsuvel")
source = os.path.join(os.environ["HV_TEST_DATA"], "hair_guides_delta.ma")
binary = os.path.join(os.environ["HV_TEST_OUTPUT"], "hair_scene.mb")
ascii = os.path.join(os.environ["HV_TEST_OUTPUT"], "hair_scene.ma")
cmds.file(source, open=True, force=True)
for name, kind in zip(("hair", "guides", "delta"), TYPES):
    assert cmds.getAttr("holder." + name, type=True) == kind, name
cmds.file(rename=binary)
cmds.file(save=True, type="mayaBinary", force=True)
cmds.file(newFile=True, force=True)
cmds.file(binary, open=True, force=True)
cmds.file(rename=ascii)
cmds.file(save=True, type="mayaAscii", force=True)

expected = stored_values(source)
written = stored_values(ascii)
assert sorted(expected) == ['".delta"', '".guides"', '".hair"'], sorted(expected)
for attribute in ('".hair"', '".guides"'):
    assert written[attribute] == expected[attribute], attribute
# The edit's id sets have no order of their own.
assert sorted(written['".delta"']) == sorted(expected['".delta"']), written['".delta"']
print("test_hair_scene passed")
