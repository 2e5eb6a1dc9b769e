# Builds a chain of ten testAdd nodes with maya.cmds and prints the total at the end of it.
import maya.cmds as cmds

previous = None
for i in range(1, 11):
    node = cmds.createNode("testAdd", name="link%d" % i)
    cmds.setAttr(node + ".b", i)
    if previous:
        cmds.connectAttr(previous + ".sum", node + ".a")
    previous = node
total = cmds.getAttr(previous + ".sum")
print("python chain total %g" % total)
