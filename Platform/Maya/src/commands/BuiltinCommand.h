// Shared parts of the host's built-in commands: an undoable base over a DAG modifier, registration, and the
// argument helpers (objects from names or the selection, plug names relative to the current node).
#pragma once

#include <string>
#include <vector>

#include <maya/MArgDatabase.h>
#include <maya/MDagModifier.h>
#include <maya/MPxCommand.h>
#include <maya/MSelectionList.h>
#include <maya/MSyntax.h>

#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/graph/Session.h"

namespace MayaHost
{

class BuiltinCommand : public MPxCommand
{
public:
    bool isUndoable() const override { return undoable_; }
    MStatus undoIt() override { return modifier_.undoIt(); }
    MStatus redoIt() override { return modifier_.doIt(); }

protected:
    MDagModifier modifier_;
    bool undoable_ = false;
};

/// Registers a built-in command.
void AddBuiltinCommand(Session& session, const char* name, MCreatorFunction creator, MSyntax (*syntax)());

/// A plug by name; ".attr" names the current node's attribute. Fails with the message MEL shows.
MStatus PlugFromName(const std::string& name, MPlug& plug);
/// A node by name (or DAG path).
NodePtr NodeFromName(const std::string& name, MStatus* status);
/// The objects of a parsed command, or the active selection when none are given.
MStatus ObjectsOrSelection(const MArgDatabase& args, MSelectionList& list, bool useSelection);
/// The display name of a node (partial DAG path for DAG nodes), or its full path.
std::string NodeName(Node* node, bool fullPath);

/// An empty data value of a type named as after "setAttr -type" (built-in or plug-in data); null when unknown.
DataPtr DataForTypeName(const std::string& name);

void RegisterNodeCommands(Session& session);
void RegisterAttributeCommands(Session& session);
void RegisterSelectionCommands(Session& session);
void RegisterSystemCommands(Session& session);
void RegisterUndoCommands(Session& session);
void RegisterGeometryCommands(Session& session);
void RegisterFileCommands(Session& session);
void RegisterMelProcedures(Session& session);

} // namespace MayaHost
