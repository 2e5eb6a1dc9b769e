// An undoable change of one of a node's lock states (the node, its name, its unpublished attributes), queued on a
// modifier.
#pragma once

#include "StandIns/Maya/src/graph/ModifierOperation.h"
#include "StandIns/Maya/src/graph/Node.h"

namespace MayaHost
{

class NodeLockOperation : public ModifierOperation
{
public:
    /// `state` is one of Node::lockedNode, Node::lockedName, Node::lockedUnpublished.
    NodeLockOperation(NodePtr node, bool Node::*state, bool value)
        : node_(std::move(node))
        , state_(state)
        , value_(value)
    {
    }
    MStatus doIt() override
    {
        previous_ = (*node_).*state_;
        (*node_).*state_ = value_;
        return MS::kSuccess;
    }
    MStatus undoIt() override
    {
        (*node_).*state_ = previous_;
        return MS::kSuccess;
    }

private:
    NodePtr node_;
    bool Node::*state_;
    bool value_;
    bool previous_ = false;
};

} // namespace MayaHost
