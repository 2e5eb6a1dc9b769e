# Fails: the command raises for a missing node.
import maya.cmds as cmds

cmds.getAttr("noSuchNode.attr")
print("not reached")
