// The scene as a list of records, shared by the ASCII and binary forms: the plug-ins needed, the nodes with
// their dynamic attributes and non-default values, DAG instances and connections.
#pragma once

#include <string>
#include <vector>

#include <maya/MStatus.h>

#include "Platform/Maya/src/graph/Value.h"

namespace MayaHost
{

class Attribute;
class Node;
class Scene;

/// One argument of an addAttr command as written: a flag, a string or a number.
struct AttrArgument
{
    enum Kind : unsigned char
    {
        kFlag = 0,
        kString = 1,
        kNumber = 2
    };
    Kind kind = kFlag;
    std::string text;
    double number = 0.0;
};

struct SetRecord
{
    /// ".a[2].b" with short names.
    std::string plug;
    const Attribute* attribute = nullptr;
    bool hasValue = false;
    Value value;
    bool lock = false;
};

struct NodeRecord
{
    Node* node = nullptr;
    std::string type;
    std::string name;
    std::string parent;
    /// Created with -shared: a node the scene may have already (a startup camera).
    bool shared = false;
    std::vector<std::vector<AttrArgument>> addAttrs;
    std::vector<SetRecord> sets;
};

/// A connection by full plug names: source, destination. A member of an array whose indices do not matter (a set's
/// members) is recorded against the array and goes to its next free index when read, so that files merged into a
/// scene do not collide with what is already connected there.
struct ConnectionRecord : std::pair<std::string, std::string>
{
    using std::pair<std::string, std::string>::pair;
    bool nextAvailable = false;
};

struct SceneRecords
{
    std::vector<std::pair<std::string, std::string>> requires;
    std::vector<NodeRecord> nodes;
    /// Additional DAG parents (instances): child, parent.
    std::vector<std::pair<std::string, std::string>> instances;
    std::vector<ConnectionRecord> connections;
};

/// Collects the records of the scene (or of the given nodes). Fails when a value cannot be read.
MStatus CollectSceneRecords(Scene& scene, const std::vector<Node*>* only, SceneRecords& records);

} // namespace MayaHost
