// The hair core's names for the project's parallel loop and its process-wide switch (NativeTools/ParallelFor.h).
#pragma once

#include "NativeTools/ParallelFor.h"

namespace Zantiv
{
namespace Hirsuvel
{

using Zantiv::ParallelFor;
using Zantiv::ParallelLoopsEnabled;
using Zantiv::SetUpTaskGrain;

} // namespace Hirsuvel
} // namespace Zantiv
