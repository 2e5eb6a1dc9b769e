// The state-capture entry points of the C interface. A capture handle holds at most one capture; a handle that
// holds none (a null solver, an unreadable file) counts nothing and cannot be written.
#include "NativeTools/StringTools.h"
#include "Zuvo/solver/EntryPointGuard.h"
#include "Zuvo/solver/SolverManager.h"
#include "Zuvo/solver/StateCapture.h"
#include "Zuvo/solver/Zuvo.h"

#include <memory>
#include <string>

/// The C handle of a capture.
struct Zuvo_StateCapture
{
    std::unique_ptr<Zantiv::Zuvo::StateCapture> capture;
};

using Zantiv::Zuvo::Guarded;
using Zantiv::Zuvo::GuardedVoid;
using Zantiv::Zuvo::SolverManager;
using Zantiv::Zuvo::StateCapture;

namespace CaptureEntryPoints
{

const StateCapture* CaptureOf(const Zuvo_StateCapture* handle)
{
    return handle != nullptr ? handle->capture.get() : nullptr;
}

} // namespace CaptureEntryPoints

using namespace CaptureEntryPoints;

ZUVO_API Zuvo_StateCapture* Zuvo_CreateCapture(Zuvo_SolverManager* solver, Zuvo_ParticleSet* particles,
                                               Zuvo_ConstraintSet* constraints, bool filterConstraints,
                                               bool copyMeshData)
{
    return Guarded("Zuvo_CreateCapture", static_cast<Zuvo_StateCapture*>(nullptr),
                   [&]
                   {
                       auto holder = std::make_unique<Zuvo_StateCapture>();
                       if (solver != nullptr)
                       {
                           auto& manager = *static_cast<SolverManager*>(solver);
                           holder->capture = particles == nullptr && constraints == nullptr
                                                 ? std::make_unique<StateCapture>(manager, copyMeshData)
                                                 : std::make_unique<StateCapture>(manager, particles, constraints,
                                                                                  filterConstraints, copyMeshData);
                       }
                       return holder.release();
                   });
}

ZUVO_API Zuvo_StateCapture* Zuvo_CreateCaptureFromFile(const wchar_t* path)
{
    return Guarded("Zuvo_CreateCaptureFromFile", static_cast<Zuvo_StateCapture*>(nullptr),
                   [&]
                   {
                       auto holder = std::make_unique<Zuvo_StateCapture>();
                       if (path != nullptr)
                       {
                           holder->capture = StateCapture::CreateFromFile(Zantiv::ToUtf8(path));
                       }
                       return holder.release();
                   });
}

ZUVO_API void Zuvo_DeleteCapture(Zuvo_StateCapture* capture)
{
    GuardedVoid("Zuvo_DeleteCapture", [&] { delete capture; });
}

ZUVO_API int Zuvo_Capture_GetParticleCount(Zuvo_StateCapture* capture)
{
    const StateCapture* held = CaptureOf(capture);
    return held != nullptr ? static_cast<int>(held->GetParticles().size()) : 0;
}

ZUVO_API int Zuvo_Capture_GetConstraintCount(Zuvo_StateCapture* capture)
{
    const StateCapture* held = CaptureOf(capture);
    return held != nullptr ? static_cast<int>(held->GetConstraints().size()) : 0;
}

ZUVO_API bool Zuvo_Capture_WriteToFile(Zuvo_StateCapture* capture, const wchar_t* path)
{
    return Guarded("Zuvo_Capture_WriteToFile", false,
                   [&]
                   {
                       const StateCapture* held = CaptureOf(capture);
                       if (held == nullptr)
                       {
                           ZANTIV_LOG_WARNING("Cannot save solver state capture: empty capture");
                           return false;
                       }
                       if (path == nullptr)
                       {
                           ZANTIV_LOG_WARNING("Cannot save solver state capture: null file name");
                           return false;
                       }
                       return held->WriteToFile(Zantiv::ToUtf8(path));
                   });
}

ZUVO_API void Zuvo_Solver_CreateObjectsFromCapture(Zuvo_SolverManager* solver, Zuvo_StateCapture* capture,
                                                   Zuvo_ParticleSet** particles, Zuvo_ConstraintSet** constraints)
{
    GuardedVoid("Zuvo_Solver_CreateObjectsFromCapture",
                [&]
                {
                    const StateCapture* held = CaptureOf(capture);
                    if (solver == nullptr || held == nullptr)
                    {
                        return;
                    }
                    const auto sets = held->CreateSolverObjects(*static_cast<SolverManager*>(solver));
                    if (particles != nullptr)
                    {
                        *particles = reinterpret_cast<Zuvo_ParticleSet*>(sets.first);
                    }
                    if (constraints != nullptr)
                    {
                        *constraints = reinterpret_cast<Zuvo_ConstraintSet*>(sets.second);
                    }
                });
}

ZUVO_API bool Zuvo_Solver_UpdateObjectsFromCapture(Zuvo_SolverManager* solver, Zuvo_StateCapture* capture,
                                                   Zuvo_ParticleInformation particleInformation,
                                                   Zuvo_ConstraintInformation constraintInformation,
                                                   bool resetKinematicData, bool exitOnError)
{
    return Guarded("Zuvo_Solver_UpdateObjectsFromCapture", false,
                   [&]
                   {
                       const StateCapture* held = CaptureOf(capture);
                       return solver != nullptr && held != nullptr &&
                              held->UpdateSolverObjects(*static_cast<SolverManager*>(solver), particleInformation,
                                                        constraintInformation, resetKinematicData, exitOnError);
                   });
}
