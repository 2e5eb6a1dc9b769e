// The count of plug evaluations entered off the scene's own thread (see maya/MHostThreads.h).
#pragma once

namespace MayaHost
{

class Scene;

/// Counts the evaluation when the calling thread is not the one that made the scene. Never fails.
void NoteEvaluationThread(const Scene& scene);

} // namespace MayaHost
