// The registration templates of the plug-in's data types, nodes and commands. Each checks Maya's status
// (MayaStatus.h), reporting the call's text and Maya's error, and throws std::logic_error "Bad MStatus" on failure.
#pragma once

#include "Plugins/Autodesk/Maya/CommandRegistration.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnPlugin.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace RegistrationDetail
{
inline void Check(const MStatus& status, const Log::Location& location, const char* expression)
{
    if (!CheckStatus(status, location, expression))
    {
        throw std::logic_error("Bad MStatus");
    }
}
} // namespace RegistrationDetail

/// Registers TData (TypeName, GetMTypeId<TData>, Create) with the kind of data given.
template <class TData>
void RegisterData(MFnPlugin& plugin, MPxData::Type type)
{
    RegistrationDetail::Check(plugin.registerData(TData::TypeName, GetMTypeId<TData>(), &TData::Create, type),
                              Log::Location(__FILE__, "RegisterData", __LINE__),
                              "plugin.registerData( TData::TypeName, GetMTypeId<TData>(), &TData::Create, type )");
}

/// Registers TNode (TypeName, GetMTypeId<TNode>, Create, Initialize) with the node kind and classification (null for
/// none).
template <class TNode>
void RegisterNode(MFnPlugin& plugin, MPxNode::Type type, const MString* classification)
{
    const MString typeName(TNode::TypeName);
    RegistrationDetail::Check(
        plugin.registerNode(typeName, GetMTypeId<TNode>(), &TNode::Create, &TNode::Initialize, type, classification),
        Log::Location(__FILE__, "RegisterNode", __LINE__),
        "plugin.registerNode( TNode::TypeName, GetMTypeId<TNode>(), &TNode::Create, &TNode::Initialize, type, "
        "classification )");
}

template <class TData>
void DeregisterData(MFnPlugin& plugin)
{
    RegistrationDetail::Check(plugin.deregisterData(GetMTypeId<TData>()),
                              Log::Location(__FILE__, "DeregisterData", __LINE__),
                              "plugin.deregisterData( GetMTypeId<TData>() )");
}

template <class TNode>
void DeregisterNode(MFnPlugin& plugin)
{
    RegistrationDetail::Check(plugin.deregisterNode(GetMTypeId<TNode>()),
                              Log::Location(__FILE__, "DeregisterNode", __LINE__),
                              "plugin.deregisterNode( GetMTypeId<TNode>() )");
}

/// The creator Maya calls for a command class.
template <class T>
void* CreateCommandObject()
{
    return new T();
}

/// Registers command T (TypeName, a creator, CreateSyntax) through the recorded command list, so that
/// DeregisterAllCommands removes it; callback runs just before it is deregistered.
template <class T>
void RegisterCommand(MFnPlugin& plugin, CommandDeregistrationCallback callback = {})
{
    Maya::RegisterCommand(plugin, MString(T::TypeName), &CreateCommandObject<T>, &T::CreateSyntax, std::move(callback));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
