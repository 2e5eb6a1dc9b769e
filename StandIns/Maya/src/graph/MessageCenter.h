// Message callbacks: registration by kind (node, DG, scene, model, time), removal by id, and dispatch that
// tolerates callbacks added or removed while it runs. Exceptions from callbacks are caught and reported.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <maya/MTypes.h>

namespace MayaHost
{

class Node;

enum class MessageKind
{
    AttributeChanged,
    AttributeAddedOrRemoved,
    NodeAboutToDelete,
    NodePreRemoval,
    NodeNameChanged,
    NodeDirty,
    NodeDirtyPlug,
    NodeDestroyed,
    NodeAdded,
    NodeRemoved,
    Connection,
    TimeChange,
    Scene,
    SceneStringArray,
    SceneCheck,
    Model,
    Event,
    Command,
    UserEvent,
    Timer
};

struct Callback
{
    MCallbackId id = 0;
    MessageKind kind = MessageKind::Scene;
    /// Scene message number, model message number, or attribute message mask.
    int subKind = 0;
    std::weak_ptr<Node> node;
    bool anyNode = true;
    std::string filter;
    void* function = nullptr;
    void* clientData = nullptr;
    bool removed = false;
    /// Timers: the seconds between calls, when the last call was (steady clock seconds) and how long it took.
    double period = 0.0;
    mutable double lastCall = 0.0;
    mutable double lastDuration = 0.0;
};

class MessageCenter
{
public:
    MCallbackId add(Callback callback);
    /// Fails (false) when the id is unknown.
    bool remove(MCallbackId id);
    /// Removes the callbacks tied to a node (the node is destroyed).
    void removeNodeCallbacks(const Node* node);
    /// Calls `invoke` for each live callback of the kind that matches the predicate; the list may change meanwhile.
    void dispatch(MessageKind kind, const std::function<bool(const Callback&)>& match,
                  const std::function<void(const Callback&)>& invoke);
    bool hasCallbacks(MessageKind kind) const;
    /// Removes the callbacks of a kind whose filter is the text (the callbacks of a deregistered user event).
    void removeFiltered(MessageKind kind, const std::string& filter);

    /// The user events registered (MUserEventMessage).
    std::vector<std::string> userEvents;

private:
    std::vector<std::shared_ptr<Callback>> callbacks_;
    MCallbackId nextId_ = 1;
};

/// Reports an exception that left a callback or a node hook.
void ReportCallbackException(const char* where);

} // namespace MayaHost
