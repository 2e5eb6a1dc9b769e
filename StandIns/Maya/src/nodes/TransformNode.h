// The built-in transform node: translation, rotation (with order), scale, shear and pivots composed into its
// local matrix.
#pragma once

#include <maya/MMatrix.h>
#include <maya/MPxNode.h>
#include <maya/MQuaternion.h>

namespace MayaHost
{

class Node;

class TransformNode : public MPxNode
{
public:
    static void* Create();
    static void Initialize();
};

/// The values of a transform's channels, in internal units (centimetres, radians).
struct TransformChannels
{
    double translate[3] = {0, 0, 0};
    double rotate[3] = {0, 0, 0};
    double scale[3] = {1, 1, 1};
    double shear[3] = {0, 0, 0};
    double rotatePivot[3] = {0, 0, 0};
    double scalePivot[3] = {0, 0, 0};
    double rotateAxis[3] = {0, 0, 0};
    int rotateOrder = 0;
};

/// The channels of a transform node (evaluated).
TransformChannels ReadTransformChannels(Node& node);
/// Writes the channels that differ from the node's through its plugs. Fails as the first failing plug write fails
/// (a locked channel).
MStatus WriteTransformChannels(Node& node, const TransformChannels& channels);
/// The local matrix the channels make.
MMatrix ChannelMatrix(const TransformChannels& channels);
/// Sets the rotate channels to a rotation, as angles in the channels' rotate order: of the equivalent angle sets,
/// the one nearest the angles the channels have (so that turning on from 90 degrees reads 135, not 180 45 180).
void SetRotationFrom(TransformChannels& channels, const MQuaternion& rotation);
/// Channels that make the local matrix, keeping the pivots, rotate axis and rotate order of `current` (rotation in
/// that order, translation making up for the pivots).
TransformChannels ChannelsForMatrix(const TransformChannels& current, const MMatrix& local);
/// The local matrix of a transform node from its attributes (evaluated).
MMatrix TransformLocalMatrix(Node& node);

} // namespace MayaHost
