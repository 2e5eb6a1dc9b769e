// The DAG iterator: a lazy depth-first (stack) or breadth-first (queue) walk over paths.
#include <maya/MItDag.h>

#include <deque>

#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

/// A path as the nodes from the world's child down (empty for the world itself).
using Path = std::vector<NodePtr>;

namespace
{
Node* Last(const Path& path, Scene& scene)
{
    return path.empty() ? scene.world() : path.back().get();
}
} // namespace

struct MItDag::State
{
    TraversalType type = kDepthFirst;
    MFn::Type filter = MFn::kInvalid;
    Path rootPath;
    bool rootIsWorld = true;
    std::deque<Path> pending;
    Path current;
    bool done = true;

    /// Queues the paths to the living children of a path: next in a depth-first walk, last in a breadth-first one.
    void queueChildren(const Path& path, Scene& scene)
    {
        std::vector<Path> children;
        for (Node* child : Last(path, scene)->children)
            if (child->alive)
            {
                Path p = path;
                p.push_back(child->self());
                children.push_back(std::move(p));
            }
        if (type == kDepthFirst)
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                pending.push_front(std::move(*it));
        else
            for (auto& c : children)
                pending.push_back(std::move(c));
    }
};

MItDag::MItDag(TraversalType type, MFn::Type filter, MStatus* status)
    : state_(std::make_unique<State>())
{
    state_->type = type == kBreadthFirst ? kBreadthFirst : kDepthFirst;
    state_->filter = filter;
    SetStatus(status, reset());
}

MItDag::~MItDag() = default;

MStatus MItDag::reset()
{
    state_->pending.clear();
    state_->pending.push_back(state_->rootPath);
    state_->done = false;
    advance(false);
    return MS::kSuccess;
}

MStatus MItDag::reset(const MObject& object, TraversalType type, MFn::Type filter)
{
    Node* node = NodeOf(object);
    if (!object.isNull() && (!node || !node->type->isDag))
        return MStatus(MS::kInvalidParameter, "MItDag: the root is not a DAG node");
    state_->type = type == kBreadthFirst ? kBreadthFirst : kDepthFirst;
    state_->filter = filter;
    state_->rootPath.clear();
    Scene& scene = Session::Get().scene();
    if (node && node != scene.world())
    {
        auto paths = scene.dagPaths(node);
        if (!paths.empty())
            for (Node* n : paths.front())
                state_->rootPath.push_back(n->self());
    }
    return reset();
}

MStatus MItDag::reset(const MDagPath& path, TraversalType type, MFn::Type filter)
{
    state_->type = type == kBreadthFirst ? kBreadthFirst : kDepthFirst;
    state_->filter = filter;
    state_->rootPath = path.hostNodes();
    return reset();
}

void MItDag::advance(bool skipChildren)
{
    // The first call (from reset) takes the root; later calls expand the current path then take the next one.
    Scene& scene = Session::Get().scene();
    bool first = !state_->done && state_->current.empty() && state_->pending.size() == 1 &&
                 state_->pending.front() == state_->rootPath;
    if (!first)
    {
        if (!skipChildren)
            state_->queueChildren(state_->current, scene);
    }
    settle();
}

void MItDag::settle()
{
    // Takes pending paths until one passes the filter (the children of those skipped are still walked).
    Scene& scene = Session::Get().scene();
    while (!state_->pending.empty())
    {
        Path next = std::move(state_->pending.front());
        state_->pending.pop_front();
        state_->current = next;
        Node* node = Last(next, scene);
        if (state_->filter == MFn::kInvalid || MObject(node->self()).hasFn(state_->filter))
        {
            state_->done = false;
            return;
        }
        state_->queueChildren(next, scene);
    }
    state_->done = true;
    state_->current.clear();
}

MStatus MItDag::next()
{
    if (state_->done)
        return MStatus(MS::kFailure, "MItDag: the iteration is done");
    advance(false);
    return MS::kSuccess;
}

MStatus MItDag::prune()
{
    if (state_->done)
        return MStatus(MS::kFailure, "MItDag: the iteration is done");
    advance(true);
    return MS::kSuccess;
}

bool MItDag::isDone(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return state_->done;
}

MObject MItDag::currentItem(MStatus* status) const
{
    if (state_->done)
    {
        SetStatus(status, MS::kFailure);
        return MObject();
    }
    SetStatus(status, MS::kSuccess);
    Scene& scene = Session::Get().scene();
    return MObject(Last(state_->current, scene)->self());
}

MObject MItDag::root(MStatus* status)
{
    SetStatus(status, MS::kSuccess);
    Scene& scene = Session::Get().scene();
    return MObject(Last(state_->rootPath, scene)->self());
}

unsigned int MItDag::depth(MStatus* status) const
{
    SetStatus(status, state_->done ? MS::kFailure : MS::kSuccess);
    return static_cast<unsigned>(state_->current.size());
}

MItDag::TraversalType MItDag::getType(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return state_->type;
}

MStatus MItDag::getPath(MDagPath& path) const
{
    if (state_->done)
        return MStatus(MS::kFailure, "MItDag: the iteration is done");
    path = MDagPath(state_->current);
    return MS::kSuccess;
}

MStatus MItDag::getAllPaths(MDagPathArray& paths) const
{
    if (state_->done)
        return MStatus(MS::kFailure, "MItDag: the iteration is done");
    paths.clear();
    Scene& scene = Session::Get().scene();
    Node* node = Last(state_->current, scene);
    if (node == scene.world())
    {
        paths.append(MDagPath(Path()));
        return MS::kSuccess;
    }
    for (const auto& raw : scene.dagPaths(node))
    {
        Path p;
        for (Node* n : raw)
            p.push_back(n->self());
        paths.append(MDagPath(p));
    }
    return MS::kSuccess;
}

MString MItDag::fullPathName(MStatus* status) const
{
    MDagPath path;
    MStatus s = getPath(path);
    SetStatus(status, s);
    return s ? path.fullPathName() : MString();
}

MString MItDag::partialPathName(MStatus* status) const
{
    MDagPath path;
    MStatus s = getPath(path);
    SetStatus(status, s);
    return s ? path.partialPathName() : MString();
}

bool MItDag::isInstanced(bool, MStatus* status) const
{
    MDagPath path;
    MStatus s = getPath(path);
    SetStatus(status, s);
    return s && path.isInstanced();
}

unsigned int MItDag::instanceCount(bool, MStatus* status) const
{
    MDagPath path;
    MStatus s = getPath(path);
    SetStatus(status, s);
    return s && !state_->current.empty() ? Session::Get().scene().instanceCount(state_->current.back().get()) : 0u;
}
