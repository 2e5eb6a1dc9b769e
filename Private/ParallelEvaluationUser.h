// A switch that lets one object run its loops serially whatever the process-wide parallel-loop switch says; the
// viewport overrides derive from it.
#pragma once

#include "NativeTools/ParallelFor.h"

namespace Zantiv
{
namespace Hirsuvel
{

class ParallelEvaluationUser
{
public:
    bool GetParallelEvaluation() const { return parallelEvaluation_; }
    void SetParallelEvaluation(bool on) { parallelEvaluation_ = on; }

protected:
    /// Runs body(first, last) over [begin, end): in parallel (ParallelFor) while this object's switch is on, else
    /// serially on the calling thread. False when the body threw (the failure is logged).
    template <typename Body>
    bool RunLoop(int begin, int end, Body&& body) const
    {
        // A grain as large as the range keeps it whole, on this thread.
        return ParallelFor(begin, end, body, parallelEvaluation_ ? 1 : end - begin);
    }

private:
    bool parallelEvaluation_ = true;
};

} // namespace Hirsuvel
} // namespace Zantiv
