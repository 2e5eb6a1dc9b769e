// The visualiser defaults of the physics node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DefaultVisualizerSettings.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const Zuvo_VisualizerSettings DefaultVisualizerSettings = {
    {0.0f, 1.0f, 1.0f}, // particleColor
    {1.0f, 0.0f, 0.0f}, // particleColorVelocity
    {0.0f, 0.0f, 1.0f}, // particleColorMesh
    {1.0f, 1.0f, 0.0f}, // constraintColor
    {1.0f, 0.5f, 0.5f}, // constraintColorStrained
    {0.0f, 0.5f, 0.0f}, // constraintColorCollider
    {0.5f, 0.0f, 0.0f}, // contactColor
    1.0f,               // particleSize
    0.1f,               // velocityScale
    1.0f,               // constraintMaxForce
    0.5f,               // contactScale
    VisualizerMode_Default,
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
