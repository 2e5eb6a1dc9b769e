// Nodes created through a modifier under their type's default name: the type name without a trailing "Node" and
// "Shape", followed by "#", which Maya replaces by the number that makes the name unique (BakedHairNode gives
// BakedHair1, BakedHair2, ...).
#pragma once

#include <maya/MDGModifier.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The default name of a type name: a trailing "Node" dropped when the name is longer than 4 characters, then a
/// trailing "Shape" dropped when what remains is longer than 5, then "#". Never fails.
inline MString GetDefaultNodeName(const std::string& typeName)
{
    std::string name = typeName;
    const auto dropSuffix = [&name](const std::string& suffix)
    {
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            name.erase(name.size() - suffix.size());
        }
    };
    dropSuffix("Node");
    dropSuffix("Shape");
    return MString((name + "#").c_str());
}

/// The default name of node type T (T::TypeName).
template <class T>
MString GetDefaultNodeName()
{
    return GetDefaultNodeName(T::TypeName);
}

/// Queues the creation of a node of type T on the modifier and its renaming to the default name (whose status is
/// not checked: the node keeps Maya's name when the renaming fails). The creation's status is stored in status;
/// the node is null when it failed.
template <class T>
MObject CreateNamedNode(MDGModifier& modifier, MStatus& status)
{
    MObject node = modifier.createNode(MString(T::TypeName), &status);
    if (status)
    {
        modifier.renameNode(node, GetDefaultNodeName<T>());
    }
    return node;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
