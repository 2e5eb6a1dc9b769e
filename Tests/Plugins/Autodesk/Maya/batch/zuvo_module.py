"""The solver module in the batch runner's interpreter after the plug-in was loaded: a force of (2, 0, 0) on a
particle of mass 2 for half a second gives it a velocity of 0.5 along x."""
import zantiv_hirsuvel
import zantiv_zuvo as z

solver = z.Solver()
particles = solver.CreateParticles([z.ParticleDescription(mass=2)], z.ParticleInformation.All)
solver.UpdateParticles_Force(particles, (2, 0, 0), 0.5)
velocity = solver.GetParticleInformation(particles, z.ParticleInformation.Velocity)[0].v
assert velocity == [0.5, 0, 0], velocity
assert z.Solver().GetParameters().positionIterCount == 5
print("zuvo_module passed")
