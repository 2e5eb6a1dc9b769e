// CaptureHandle: a state capture of the solver library (captured particles, constraints and meshes) held in shared
// ownership and deleted through Zuvo_DeleteCapture when the last holder goes.
#pragma once

#include "Zuvo/ZuvoWrapper/Library.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Zantiv::Zuvo
{

class Solver;

class CaptureHandle
{
public:
    /// Holds no capture (empty).
    CaptureHandle() = default;

    /// Reads a capture file. A missing or unreadable file gives an empty capture (the library logs why). Throws
    /// std::runtime_error "Library not loaded", "Unsupported version" or "Creation of state capture failed".
    explicit CaptureHandle(const std::wstring& fileName)
    {
        const Library& library = GetSolverLibrary();
        library.CheckVersion();
        *this = Adopt(library.Zuvo_CreateCaptureFromFile(fileName.c_str()), library);
    }

    /// Takes over a capture the library just made; null throws "Creation of state capture failed".
    static CaptureHandle Adopt(Zuvo_StateCapture* capture, const Library& library)
    {
        CaptureHandle handle;
        handle.capture_ = std::shared_ptr<const Zuvo_StateCapture>(capture, Deleter{library.Zuvo_DeleteCapture});
        if (capture == nullptr)
        {
            throw std::runtime_error("Creation of state capture failed");
        }
        return handle;
    }

    Zuvo_StateCapture* Get() const { return const_cast<Zuvo_StateCapture*>(capture_.get()); }

    int GetParticleCount() const { return capture_ ? GetSolverLibrary().Zuvo_Capture_GetParticleCount(Get()) : 0; }
    int GetConstraintCount() const { return capture_ ? GetSolverLibrary().Zuvo_Capture_GetConstraintCount(Get()) : 0; }
    /// Writes the capture to a capture file, replacing it; false (the library logs why) when the capture is empty
    /// or the file cannot be written.
    bool WriteToFile(const std::wstring& fileName) const
    {
        return capture_ && GetSolverLibrary().Zuvo_Capture_WriteToFile(Get(), fileName.c_str());
    }
    /// True when the capture holds neither particles nor constraints.
    bool IsEmpty() const { return !capture_ || (GetParticleCount() == 0 && GetConstraintCount() == 0); }

    /// Re-creates the captured objects in the solver and drops the two new sets at once (the objects stay).
    /// Defined with Solver.
    void CreateObjects(const Solver& solver) const;

private:
    struct Deleter
    {
        decltype(&::Zuvo_DeleteCapture) release;
        void operator()(const Zuvo_StateCapture* capture) const
        {
            if (release != nullptr && capture != nullptr)
            {
                release(const_cast<Zuvo_StateCapture*>(capture));
            }
        }
    };

    std::shared_ptr<const Zuvo_StateCapture> capture_;
};

} // namespace Zantiv::Zuvo
