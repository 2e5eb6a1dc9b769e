// One entry of a selection list: a dependency node, a DAG path (with optional components) or a plug.
#pragma once

#include <memory>
#include <vector>

#include <maya/MPlug.h>

namespace MayaHost
{

class Node;
class ComponentData;

struct SelectionItem
{
    std::shared_ptr<Node> node;
    /// DAG path root first (world excluded); empty for dependency nodes.
    std::vector<std::shared_ptr<Node>> path;
    std::shared_ptr<ComponentData> component;
    /// A plug item when the attribute is set.
    PlugPath plug;
    bool isPlug() const { return plug.attribute != nullptr; }
};

} // namespace MayaHost
