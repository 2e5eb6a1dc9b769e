// DAG paths.
#include <maya/MDagPath.h>
#include <maya/MDagPathArray.h>
#include <maya/MFnDagNode.h>

#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/nodes/DagMatrices.h"

using namespace MayaHost;

namespace
{
std::vector<Node*> Raw(const std::vector<std::shared_ptr<Node>>& nodes)
{
    std::vector<Node*> raw;
    for (const auto& n : nodes)
        raw.push_back(n.get());
    return raw;
}
} // namespace

MDagPath::MDagPath() = default;
MDagPath::MDagPath(const MDagPath& other) = default;
MDagPath& MDagPath::operator=(const MDagPath& other) = default;
MDagPath::~MDagPath() = default;
MDagPath::MDagPath(std::vector<std::shared_ptr<Node>> nodes)
    : nodes_(std::move(nodes))
{
}

MStatus MDagPath::getAPathTo(const MObject& node, MDagPath& path)
{
    Node* n = NodeOf(node);
    if (!n || !n->type->isDag || !n->alive)
        return MStatus(MS::kInvalidParameter, "the object is not a DAG node in the scene");
    auto paths = n->scene->dagPaths(n);
    if (paths.empty())
        return MStatus(MS::kInvalidParameter, "the node is not in the DAG");
    std::vector<std::shared_ptr<Node>> nodes;
    for (Node* p : paths.front())
        nodes.push_back(p->self());
    path = MDagPath(nodes);
    return MS::kSuccess;
}

MStatus MDagPath::getAllPathsTo(const MObject& node, MDagPathArray& paths)
{
    paths.clear();
    Node* n = NodeOf(node);
    if (!n || !n->type->isDag || !n->alive)
        return MStatus(MS::kInvalidParameter, "the object is not a DAG node in the scene");
    for (const auto& p : n->scene->dagPaths(n))
    {
        std::vector<std::shared_ptr<Node>> nodes;
        for (Node* x : p)
            nodes.push_back(x->self());
        paths.append(MDagPath(nodes));
    }
    return MS::kSuccess;
}

bool MDagPath::hasFn(MFn::Type type, MStatus* status) const
{
    return node(status).hasFn(type);
}
MFn::Type MDagPath::apiType(MStatus* status) const
{
    return node(status).apiType();
}

bool MDagPath::isValid(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    if (nodes_.empty())
        return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
    {
        if (!nodes_[i]->alive)
            return false;
        Node* parent = i == 0 ? nodes_[0]->scene->world() : nodes_[i - 1].get();
        const auto& ps = nodes_[i]->parents;
        if (std::find(ps.begin(), ps.end(), parent) == ps.end())
            return false;
    }
    return true;
}

MObject MDagPath::node(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    return nodes_.empty() ? MObject() : MObject(nodes_.back());
}

MObject MDagPath::transform(MStatus* status) const
{
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (!(*it)->type->isShape)
        {
            SetStatus(status, MS::kSuccess);
            return MObject(*it);
        }
    SetStatus(status, MS::kFailure);
    return MObject();
}

unsigned int MDagPath::length(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return static_cast<unsigned int>(nodes_.size());
}

MStatus MDagPath::extendToShape()
{
    if (nodes_.empty())
        return MS::kFailure;
    if (nodes_.back()->type->isShape)
        return MS::kSuccess;
    std::vector<Node*> shapes, shown;
    for (Node* c : nodes_.back()->children)
        if (c->type->isShape)
            shapes.push_back(c);
    // Intermediate shapes (a deformed shape's original) do not count when one other shape is there.
    for (Node* shape : shapes)
        if (!MFnDagNode(MObject(shape->self())).isIntermediateObject())
            shown.push_back(shape);
    if (shapes.size() != 1 && shown.size() == 1)
        shapes = shown;
    if (shapes.size() != 1)
        return MStatus(MS::kFailure, shapes.empty() ? "no shape below the path" : "more than one shape below the path");
    nodes_.push_back(shapes[0]->self());
    return MS::kSuccess;
}

MStatus MDagPath::extendToShapeDirectlyBelow(unsigned int index)
{
    if (nodes_.empty())
        return MS::kFailure;
    unsigned int count = 0;
    for (Node* c : nodes_.back()->children)
        if (c->type->isShape && count++ == index)
        {
            nodes_.push_back(c->self());
            return MS::kSuccess;
        }
    return MStatus(MS::kInvalidParameter, "no shape at that index");
}

MStatus MDagPath::numberOfShapesDirectlyBelow(unsigned int& count) const
{
    count = 0;
    if (nodes_.empty())
        return MS::kFailure;
    for (Node* c : nodes_.back()->children)
        if (c->type->isShape)
            ++count;
    return MS::kSuccess;
}

MStatus MDagPath::push(const MObject& child)
{
    Node* c = NodeOf(child);
    if (!c)
        return MS::kInvalidParameter;
    Node* parent = nodes_.empty() ? nullptr : nodes_.back().get();
    bool linked = parent ? std::find(c->parents.begin(), c->parents.end(), parent) != c->parents.end()
                         : std::find(c->parents.begin(), c->parents.end(), c->scene->world()) != c->parents.end();
    if (!linked)
        return MStatus(MS::kInvalidParameter, "the node is not a child of the path's end");
    nodes_.push_back(c->self());
    return MS::kSuccess;
}

MStatus MDagPath::pop(unsigned int num)
{
    if (num > nodes_.size())
        return MStatus(MS::kInvalidParameter, "the path is shorter than that");
    if (num == nodes_.size() && num > 0)
        return MStatus(MS::kInvalidParameter, "a path cannot be popped past its root");
    nodes_.resize(nodes_.size() - num);
    return MS::kSuccess;
}

unsigned int MDagPath::childCount(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    return nodes_.empty() ? 0u : static_cast<unsigned int>(nodes_.back()->children.size());
}

MObject MDagPath::child(unsigned int index, MStatus* status) const
{
    if (nodes_.empty() || index >= nodes_.back()->children.size())
    {
        SetStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    SetStatus(status, MS::kSuccess);
    return MObject(nodes_.back()->children[index]->self());
}

unsigned int MDagPath::instanceNumber(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    if (nodes_.empty())
        return 0;
    auto paths = nodes_.back()->scene->dagPaths(nodes_.back().get());
    auto raw = Raw(nodes_);
    for (unsigned int i = 0; i < paths.size(); ++i)
        if (paths[i] == raw)
            return i;
    return 0;
}

bool MDagPath::isInstanced(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return !nodes_.empty() && nodes_.back()->scene->instanceCount(nodes_.back().get()) > 1;
}

MStatus MDagPath::getPath(MDagPath& path, unsigned int index) const
{
    if (index >= nodes_.size())
        return MS::kInvalidParameter;
    path = *this;
    return MS::kSuccess;
}

unsigned int MDagPath::pathCount(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return nodes_.empty() ? 0u : 1u;
}

MMatrix MDagPath::inclusiveMatrix(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    return InclusiveMatrix(Raw(nodes_));
}

MMatrix MDagPath::exclusiveMatrix(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    return ExclusiveMatrix(Raw(nodes_));
}

MMatrix MDagPath::inclusiveMatrixInverse(MStatus* status) const
{
    return inclusiveMatrix(status).inverse();
}
MMatrix MDagPath::exclusiveMatrixInverse(MStatus* status) const
{
    return exclusiveMatrix(status).inverse();
}

MString MDagPath::fullPathName(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    return MString(Scene::pathName(Raw(nodes_)).c_str());
}

MString MDagPath::partialPathName(MStatus* status) const
{
    SetStatus(status, nodes_.empty() ? MS::kFailure : MS::kSuccess);
    return nodes_.empty() ? MString() : MString(nodes_.back()->scene->partialPathName(Raw(nodes_)).c_str());
}

bool MDagPath::isVisible(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    for (const auto& n : nodes_)
    {
        Attribute* v = n->findAttribute("visibility");
        if (v)
        {
            int component = -1;
            Slot* s = n->scene->evaluate(n.get(), WholeAttributePath(v), &component);
            if (s && s->value.get(0) == 0.0)
                return false;
        }
    }
    return !nodes_.empty();
}

bool MDagPath::isTemplated(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    for (const auto& n : nodes_)
    {
        Attribute* t = n->findAttribute("template");
        if (t)
        {
            int component = -1;
            Slot* s = n->scene->evaluate(n.get(), WholeAttributePath(t), &component);
            if (s && s->value.get(0) != 0.0)
                return true;
        }
    }
    return false;
}

MStatus MDagPath::set(const MDagPath& src)
{
    nodes_ = src.nodes_;
    return MS::kSuccess;
}

bool MDagPath::operator==(const MDagPath& other) const
{
    return nodes_ == other.nodes_;
}
