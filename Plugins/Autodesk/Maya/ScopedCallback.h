// Keeps one Maya message callback alive together with the function it runs, and removes it when replaced or
// destroyed. Maya calls InvokeScopedCallback with the holder as client data.
#pragma once

#include <maya/MCommandMessage.h>
#include <maya/MMessage.h>
#include <maya/MNodeMessage.h>
#include <maya/MObject.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Signature: void() for messages that pass only client data, void(const MStringArray&) for string-array scene
/// messages, void(MObject&) for node name changes (the renamed node), void(MNodeMessage::AttributeMessage, MPlug&)
/// for attribute changes of a node (the message bits and the node's plug), void(const MString&, int) for command
/// output (the line and its kind). Not copyable; it must stay at one address
/// while it holds a callback (Maya holds its address).
template <class Signature>
class ScopedCallback
{
public:
    ScopedCallback() = default;
    ScopedCallback(const ScopedCallback&) = delete;
    ScopedCallback& operator=(const ScopedCallback&) = delete;
    ~ScopedCallback() { Remove(); }

    /// Removes the held callback (when its id is not 0), then holds the new id and function.
    void Replace(std::function<Signature> function, MCallbackId id)
    {
        Remove();
        id_ = id;
        function_ = std::move(function);
    }
    /// Removes the held callback when its id is not 0, then empties the function.
    void Remove()
    {
        if (id_ != 0)
        {
            MMessage::removeCallback(id_);
            id_ = 0;
        }
        function_ = nullptr;
    }
    MCallbackId GetId() const { return id_; }
    /// The function, empty when none was given.
    const std::function<Signature>& GetFunction() const { return function_; }

private:
    MCallbackId id_ = 0;
    std::function<Signature> function_;
};

/// The functions registered with Maya for every holder (the holder is the client data): each runs a copy of the
/// holder's function, so a function may replace or remove its own holder. An empty holder does nothing.
void InvokeScopedCallback(void* clientData);
void InvokeScopedCallback(const MStringArray& strings, void* clientData);
void InvokeScopedCallback(MObject& node, const MString& previousName, void* clientData);
void InvokeScopedCallback(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug& otherPlug, void* clientData);
void InvokeScopedCallback(const MString& message, MCommandMessage::MessageType type, void* clientData);

} // namespace Zantiv::Plugins::Autodesk::Maya
