// The built-in transform node: translation, rotation (with order), scale, shear and pivots composed into its
// local matrix.
#pragma once

#include <maya/MMatrix.h>
#include <maya/MPxNode.h>

namespace MayaHost
{

class Node;

class TransformNode : public MPxNode
{
public:
    static void* Create();
    static void Initialize();
};

/// The local matrix of a transform node from its attributes (evaluated).
MMatrix TransformLocalMatrix(Node& node);

} // namespace MayaHost
