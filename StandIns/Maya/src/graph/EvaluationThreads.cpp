#include "StandIns/Maya/src/graph/EvaluationThreads.h"

#include "StandIns/Maya/src/graph/Scene.h"

#include <maya/MHostThreads.h>

#include <atomic>
#include <thread>

namespace MayaHost
{
namespace
{
std::atomic<unsigned int> offThreadEvaluations{0};
} // namespace

void NoteEvaluationThread(const Scene& scene)
{
    if (std::this_thread::get_id() != scene.ownerThread())
    {
        offThreadEvaluations.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace MayaHost

unsigned int MHostOffThreadEvaluationCount()
{
    return MayaHost::offThreadEvaluations.load(std::memory_order_relaxed);
}

void MHostResetOffThreadEvaluationCount()
{
    MayaHost::offThreadEvaluations.store(0, std::memory_order_relaxed);
}
