// The physics node's visualiser settings at start: what every new physics node copies and where the node's
// visualiser attributes take their defaults. Particles are drawn at size 1 (the solver's own default is 0.1).
#pragma once

#include "Zuvo/solver/ZuvoBasicTypes.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

extern const Zuvo_VisualizerSettings DefaultVisualizerSettings;

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
