// The messages the runtime sends to registered callbacks (node, DG, scene, model and event messages).
#pragma once

#include <string>

#include <maya/MPlug.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>

class MDGModifier;

namespace MayaHost
{

class Node;

namespace Notify
{
void NodeAdded(Node* node);
void NodeRemoved(Node* node);
/// Node-about-to-delete callbacks may queue edits on the modifier, which the deletion runs.
void NodeAboutToDelete(Node* node, MDGModifier& modifier);
void NodePreRemoval(Node* node);
void NodeDestroyed(Node* node);
void NameChanged(Node* node, const std::string& previousName);
/// MNodeMessage attribute messages (kAttributeSet, kConnectionMade, ...).
void AttributeChanged(Node* node, int message, const MPlug& plug, const MPlug& otherPlug);
void AttributeAddedOrRemoved(Node* node, int message, const MPlug& plug);
void Connection(const MPlug& source, const MPlug& destination, bool made);
void NodeDirty(Node* node, const MPlug& plug);
void TimeChanged(const MTime& time);
void SceneMessage(int message);
/// Check messages: false when a callback vetoes.
bool SceneCheck(int message);
void SceneStringArray(int message, const MStringArray& strings);
void ActiveListModified();
void Event(const std::string& name);
/// Calls the timers that are due (MTimerMessage), each once.
void DueTimers();
/// A line of command output of the kind (MCommandMessage::MessageType).
void CommandOutput(const std::string& text, int kind);
} // namespace Notify

} // namespace MayaHost
