// Stand-ins of the solver library for what a client's binding must make of a library it cannot use: built with
// ZUVO_STAND_IN_WITHOUT_SET_FACES it exports the entry points of slots 0 to 38 and 40 but not slot 39
// (Zuvo_Mesh_SetFaces); built with ZUVO_STAND_IN_VERSION it exports all 56, Zuvo_Version answering that version.
// Nothing but Zuvo_Version is ever called.
#define STAND_IN_ENTRY(name)                                                                                           \
    extern "C" __attribute__((visibility("default"))) void name() {}

#if defined(ZUVO_STAND_IN_VERSION)
extern "C" __attribute__((visibility("default"))) int Zuvo_Version()
{
    return ZUVO_STAND_IN_VERSION;
}
#else
STAND_IN_ENTRY(Zuvo_Version)
#endif
STAND_IN_ENTRY(Zuvo_SetLogCallback)
STAND_IN_ENTRY(Zuvo_SetProfilerInstance)
STAND_IN_ENTRY(Zuvo_CreateSolver)
STAND_IN_ENTRY(Zuvo_DestroySolver)
STAND_IN_ENTRY(Zuvo_Solver_SetParameters)
STAND_IN_ENTRY(Zuvo_Solver_GetParameters)
STAND_IN_ENTRY(Zuvo_Solver_CreateParticles)
STAND_IN_ENTRY(Zuvo_Solver_CreateConstraints)
STAND_IN_ENTRY(Zuvo_Solver_DiscardParticleSet)
STAND_IN_ENTRY(Zuvo_Solver_DiscardConstraintSet)
STAND_IN_ENTRY(Zuvo_Solver_UpdateParticles)
STAND_IN_ENTRY(Zuvo_Solver_UpdateConstraints)
STAND_IN_ENTRY(Zuvo_Solver_SelectParticles)
STAND_IN_ENTRY(Zuvo_Solver_SelectConstraints)
STAND_IN_ENTRY(Zuvo_Solver_RemoveParticles)
STAND_IN_ENTRY(Zuvo_Solver_RemoveConstraints)
STAND_IN_ENTRY(Zuvo_Solver_JoinParticleSets)
STAND_IN_ENTRY(Zuvo_Solver_JoinConstraintSets)
STAND_IN_ENTRY(Zuvo_Solver_GetParticleInformation)
STAND_IN_ENTRY(Zuvo_Solver_GetConstraintInformation)
STAND_IN_ENTRY(Zuvo_Solver_GetParticleCount)
STAND_IN_ENTRY(Zuvo_Solver_GetConstraintCount)
STAND_IN_ENTRY(Zuvo_Solver_GetAllParticles)
STAND_IN_ENTRY(Zuvo_Solver_GetAllConstraints)
STAND_IN_ENTRY(Zuvo_Solver_Clear)
STAND_IN_ENTRY(Zuvo_Solver_Step)
STAND_IN_ENTRY(Zuvo_Solver_AddCollidingGroupPair)
STAND_IN_ENTRY(Zuvo_Solver_RemoveCollidingGroupPair)
STAND_IN_ENTRY(Zuvo_Solver_UpdateParticlesCL)
STAND_IN_ENTRY(Zuvo_Solver_UpdateConstraintsCL)
STAND_IN_ENTRY(Zuvo_Solver_SelectParticlesCL)
STAND_IN_ENTRY(Zuvo_Solver_SelectConstraintsCL)
STAND_IN_ENTRY(Zuvo_Solver_CreateObjectsFromCapture)
STAND_IN_ENTRY(Zuvo_Solver_UpdateObjectsFromCapture)
STAND_IN_ENTRY(Zuvo_Solver_Visualize)
STAND_IN_ENTRY(Zuvo_CreateMesh)
STAND_IN_ENTRY(Zuvo_DeleteMesh)
STAND_IN_ENTRY(Zuvo_Mesh_SetVertices)
#if !defined(ZUVO_STAND_IN_WITHOUT_SET_FACES)
STAND_IN_ENTRY(Zuvo_Mesh_SetFaces)
#endif
STAND_IN_ENTRY(Zuvo_Mesh_SetTriangles)
#if !defined(ZUVO_STAND_IN_WITHOUT_SET_FACES)
STAND_IN_ENTRY(Zuvo_Mesh_GetVertexCount)
STAND_IN_ENTRY(Zuvo_Mesh_GetVertices)
STAND_IN_ENTRY(Zuvo_Mesh_GetFaceCount)
STAND_IN_ENTRY(Zuvo_Mesh_GetTriangles)
STAND_IN_ENTRY(Zuvo_CreateKernel)
STAND_IN_ENTRY(Zuvo_DeleteKernel)
STAND_IN_ENTRY(Zuvo_Kernel_SetArg)
STAND_IN_ENTRY(Zuvo_Kernel_SetBufferArg)
STAND_IN_ENTRY(Zuvo_Kernel_ReleaseBuffers)
STAND_IN_ENTRY(Zuvo_CreateCapture)
STAND_IN_ENTRY(Zuvo_CreateCaptureFromFile)
STAND_IN_ENTRY(Zuvo_DeleteCapture)
STAND_IN_ENTRY(Zuvo_Capture_GetParticleCount)
STAND_IN_ENTRY(Zuvo_Capture_GetConstraintCount)
STAND_IN_ENTRY(Zuvo_Capture_WriteToFile)
#endif
