// KernelHandle: a user OpenCL kernel of the solver library held in shared ownership and deleted through
// Zuvo_DeleteKernel (the entry read when it was made) when the last holder goes; its arguments are set through it.
#pragma once

#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <memory>
#include <stdexcept>

namespace Zantiv::Zuvo
{

class KernelHandle
{
public:
    /// Takes over a kernel the library just built; null throws "Kernel creation failed".
    static KernelHandle Adopt(Zuvo_OpenCLKernel* kernel, const Library& library)
    {
        KernelHandle handle;
        handle.kernel_ = std::shared_ptr<Zuvo_OpenCLKernel>(kernel, Deleter{library.Zuvo_DeleteKernel});
        if (kernel == nullptr)
        {
            throw std::runtime_error("Kernel creation failed");
        }
        return handle;
    }

    Zuvo_OpenCLKernel* Get() const { return kernel_.get(); }

    /// Sets argument index to the size bytes at value. Throws std::runtime_error with the library's text when
    /// the library refuses it (an index beyond the kernel's arguments, an argument OpenCL rejects).
    void SetArg(unsigned index, unsigned size, const void* value) const
    {
        const LibraryErrorScope errors;
        const int failed = GetSolverLibrary().Zuvo_Kernel_SetArg(kernel_.get(), index, size, value);
        errors.ThrowIfFailed(failed != 0, "Kernel argument was refused");
    }
    /// Copies the size bytes at data into the argument's device buffer and binds it; failures as SetArg.
    void SetBufferArg(unsigned index, unsigned size, const void* data) const
    {
        const LibraryErrorScope errors;
        const int failed = GetSolverLibrary().Zuvo_Kernel_SetBufferArg(kernel_.get(), index, size, data);
        errors.ThrowIfFailed(failed != 0, "Kernel buffer argument was refused");
    }
    /// Drops every argument's device buffer.
    void ReleaseBuffers() const
    {
        const LibraryErrorScope errors;
        GetSolverLibrary().Zuvo_Kernel_ReleaseBuffers(kernel_.get());
        errors.ThrowIfFailed("Kernel buffers could not be released");
    }

private:
    KernelHandle() = default;

    struct Deleter
    {
        decltype(&::Zuvo_DeleteKernel) release;
        void operator()(Zuvo_OpenCLKernel* kernel) const
        {
            if (release != nullptr && kernel != nullptr)
            {
                release(kernel);
            }
        }
    };

    std::shared_ptr<Zuvo_OpenCLKernel> kernel_;
};

} // namespace Zantiv::Zuvo
