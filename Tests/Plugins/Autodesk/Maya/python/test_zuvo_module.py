"""The plug-in's Python modules in a Python process, as a pipeline loads the plug-in through maya.standalone: both
import after loadPlugin, the solver library is bound from the bin folder beside the plug-ins folder, a force moves a
particle, and the module's error counts are the ones HvProfiler reads."""
import maya.standalone

maya.standalone.initialize()
import maya.cmds as cmds
import maya.mel as mel

cmds.loadPlugin("Hirsuvel")
import zantiv_hirsuvel
import zantiv_zuvo as z

solver = z.Solver()
particles = solver.CreateParticles([z.ParticleDescription(mass=2)], z.ParticleInformation.All)
solver.UpdateParticles_Force(particles, (2, 0, 0), 0.5)
velocity = solver.GetParticleInformation(particles, z.ParticleInformation.Velocity)[0].v
assert velocity == [0.5, 0, 0], velocity

z.ResetLogErrorCount()
try:
    z.PolygonMesh().SetTriangles([0, 1, 2])
except RuntimeError:
    pass
else:
    raise AssertionError("a triangle of a mesh without vertices was accepted")
errors = mel.eval("HvProfiler -errorCount")
assert errors >= 1, errors
assert z.ResetLogErrorCount() == 0, "HvProfiler reset the count the module reads"
assert zantiv_hirsuvel is not None
print("test_zuvo_module passed")
