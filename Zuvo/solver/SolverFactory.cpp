#include "Zuvo/solver/SolverFactory.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/ColliderSolver.h"
#include "Zuvo/solver/PBDSolver.h"

#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

std::shared_ptr<ISolverEngine>& SolverFactory::GetSolver(std::uint32_t engineId)
{
    if (engineId >= engines_.size())
    {
        engines_.resize(std::size_t(engineId) + 1);
    }
    std::shared_ptr<ISolverEngine>& slot = engines_[engineId];
    if (!slot)
    {
        switch (engineId)
        {
        case 0:
            slot = std::make_shared<PBDSolver>();
            break;
        case 1:
            slot = std::make_shared<ColliderSolver>();
            break;
        default:
            ZANTIV_LOG_ERROR("SolverFactory: Unknown SolverEngine type");
            throw std::runtime_error("Unknown SolverEngine type.");
        }
    }
    if (parameters_)
    {
        slot->SetParameters(*parameters_);
    }
    return slot;
}

ISolverEngine* SolverFactory::FindSolver(std::uint32_t engineId) const
{
    return engineId < engines_.size() ? engines_[engineId].get() : nullptr;
}

void SolverFactory::SetParameters(std::shared_ptr<Zuvo_SolverParams> parameters)
{
    parameters_ = std::move(parameters);
    for (std::size_t position = Begin(); position < End(); position = Next(position + 1))
    {
        At(position).SetParameters(*parameters_);
    }
}

std::size_t SolverFactory::Next(std::size_t position) const
{
    while (position < engines_.size() && !engines_[position])
    {
        ++position;
    }
    return position;
}

} // namespace Zuvo
} // namespace Zantiv
