// The message classes and the runtime's notifications to their callbacks.
#include <maya/MCommandMessage.h>
#include <maya/MDGMessage.h>
#include <maya/MDGModifier.h>
#include <maya/MEventMessage.h>
#include <maya/MModelMessage.h>
#include <maya/MNodeMessage.h>
#include <maya/MSceneMessage.h>
#include <maya/MTimerMessage.h>
#include <maya/MUserEventMessage.h>

#include <algorithm>
#include <chrono>

#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
MCallbackId gCurrentId = 0;

struct CurrentId
{
    explicit CurrentId(MCallbackId id)
        : previous(gCurrentId)
    {
        gCurrentId = id;
    }
    ~CurrentId() { gCurrentId = previous; }
    MCallbackId previous;
};

/// Calls a callback's function, of type Function, with the arguments and its client data (the callback's id is
/// the current one meanwhile).
template <typename Function, typename... Arguments>
void Invoke(const Callback& c, Arguments&&... arguments)
{
    CurrentId current(c.id);
    reinterpret_cast<Function>(c.function)(std::forward<Arguments>(arguments)..., c.clientData);
}

Callback MakeCallback(MessageKind kind, void* function, void* clientData, int subKind)
{
    Callback c;
    c.kind = kind;
    c.function = function;
    c.clientData = clientData;
    c.subKind = subKind;
    return c;
}

MCallbackId AddNodeCallback(MObject& node, MessageKind kind, void* function, void* clientData, MStatus* status,
                            int subKind = 0)
{
    NodePtr n = NodePtrOf(node);
    if (!n || !function)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "a node and a function are needed"));
        return 0;
    }
    Callback c = MakeCallback(kind, function, clientData, subKind);
    c.node = n;
    c.anyNode = false;
    SetStatus(status, MS::kSuccess);
    return Session::Get().messages().add(c);
}

MCallbackId AddGlobalCallback(MessageKind kind, void* function, void* clientData, MStatus* status, int subKind = 0,
                              const std::string& filter = std::string())
{
    if (!function)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "a function is needed"));
        return 0;
    }
    Callback c = MakeCallback(kind, function, clientData, subKind);
    c.filter = filter;
    SetStatus(status, MS::kSuccess);
    return Session::Get().messages().add(c);
}

bool ForNode(const Callback& c, const Node* node)
{
    if (c.anyNode)
        return true;
    auto locked = c.node.lock();
    return locked && locked.get() == node;
}
} // namespace

MStatus MMessage::removeCallback(MCallbackId id)
{
    if (!Session::Exists())
        return MStatus(MS::kInvalidParameter, "no callback has that id");
    return Session::Get().messages().remove(id) ? MStatus(MS::kSuccess)
                                                : MStatus(MS::kInvalidParameter, "no callback has that id");
}

MStatus MMessage::removeCallbacks(MCallbackIdArray& ids)
{
    MStatus result;
    for (unsigned i = 0; i < ids.length(); ++i)
    {
        MStatus s = removeCallback(ids[i]);
        if (!s)
            result = s;
    }
    return result;
}

MCallbackId MMessage::currentCallbackId(MStatus* status)
{
    SetStatus(status, MS::kSuccess);
    return gCurrentId;
}

MCallbackId MNodeMessage::addAttributeChangedCallback(MObject& node, MAttr2PlugFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::AttributeChanged, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addAttributeAddedOrRemovedCallback(MObject& node, MAttrPlugFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::AttributeAddedOrRemoved, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addNodeAboutToDeleteCallback(MObject& node, MNodeModifierFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::NodeAboutToDelete, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addNodePreRemovalCallback(MObject& node, MNodeFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::NodePreRemoval, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addNodeDestroyedCallback(MObject& node, MBasicFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::NodeDestroyed, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addNameChangedCallback(MObject& node, MNodeStringFunction f, void* d, MStatus* s)
{
    if (node.isNull())
        return AddGlobalCallback(MessageKind::NodeNameChanged, reinterpret_cast<void*>(f), d, s);
    return AddNodeCallback(node, MessageKind::NodeNameChanged, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addNodeDirtyCallback(MObject& node, MBasicFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::NodeDirty, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MNodeMessage::addNodeDirtyPlugCallback(MObject& node, MNodePlugFunction f, void* d, MStatus* s)
{
    return AddNodeCallback(node, MessageKind::NodeDirtyPlug, reinterpret_cast<void*>(f), d, s);
}

MCallbackId MDGMessage::addNodeAddedCallback(MNodeFunction f, const MString& type, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::NodeAdded, reinterpret_cast<void*>(f), d, s, 0, type.asChar());
}
MCallbackId MDGMessage::addNodeRemovedCallback(MNodeFunction f, const MString& type, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::NodeRemoved, reinterpret_cast<void*>(f), d, s, 0, type.asChar());
}
MCallbackId MDGMessage::addConnectionCallback(MPlugFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::Connection, reinterpret_cast<void*>(f), d, s);
}
MCallbackId MDGMessage::addTimeChangeCallback(MTimeFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::TimeChange, reinterpret_cast<void*>(f), d, s);
}

MCallbackId MSceneMessage::addCallback(Message message, MMessageFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::Scene, reinterpret_cast<void*>(f), d, s, message);
}
MCallbackId MSceneMessage::addStringArrayCallback(Message message, MStringArrayFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::SceneStringArray, reinterpret_cast<void*>(f), d, s, message);
}
MCallbackId MSceneMessage::addCheckCallback(Message message, MCheckFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::SceneCheck, reinterpret_cast<void*>(f), d, s, message);
}

MCallbackId MModelMessage::addCallback(Message message, MMessageFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::Model, reinterpret_cast<void*>(f), d, s, message);
}

MCallbackId MCommandMessage::addCommandOutputCallback(MMessageFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::Command, reinterpret_cast<void*>(f), d, s);
}

MCallbackId MEventMessage::addEventCallback(const MString& event, MMessageFunction f, void* d, MStatus* s)
{
    return AddGlobalCallback(MessageKind::Event, reinterpret_cast<void*>(f), d, s, 0, event.asChar());
}

void MEventMessage::getEventNames(MStringArray& names)
{
    names.clear();
    for (const char* n :
         {"SelectionChanged", "idle", "timeChanged", "NewSceneOpened", "SceneOpened", "SceneSaved", "Undo", "Redo"})
        names.append(n);
}

namespace MayaHost
{
namespace Notify
{
namespace
{
bool TypeMatches(const Callback& c, const Node* node)
{
    return c.filter.empty() || c.filter == "dependNode" || node->type->isA(c.filter);
}
} // namespace

void NodeAdded(Node* node)
{
    MObject object(node->self());
    Session::Get().messages().dispatch(
        MessageKind::NodeAdded, [&](const Callback& c) { return TypeMatches(c, node); },
        [&](const Callback& c) { Invoke<MDGMessage::MNodeFunction>(c, object); });
}

void NodeRemoved(Node* node)
{
    MObject object(node->self());
    Session::Get().messages().dispatch(
        MessageKind::NodeRemoved, [&](const Callback& c) { return TypeMatches(c, node); },
        [&](const Callback& c) { Invoke<MDGMessage::MNodeFunction>(c, object); });
}

void NodeAboutToDelete(Node* node, MDGModifier& modifier)
{
    MObject object(node->self());
    Session::Get().messages().dispatch(
        MessageKind::NodeAboutToDelete, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c) { Invoke<MNodeMessage::MNodeModifierFunction>(c, object, modifier); });
}

void NodePreRemoval(Node* node)
{
    MObject object(node->self());
    Session::Get().messages().dispatch(
        MessageKind::NodePreRemoval, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c) { Invoke<MNodeMessage::MNodeFunction>(c, object); });
}

void NodeDestroyed(Node* node)
{
    Session::Get().messages().dispatch(
        MessageKind::NodeDestroyed, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c) { Invoke<MNodeMessage::MBasicFunction>(c); });
}

void NameChanged(Node* node, const std::string& previousName)
{
    MObject object(node->self());
    MString previous(previousName.c_str());
    Session::Get().messages().dispatch(
        MessageKind::NodeNameChanged, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c) { Invoke<MNodeMessage::MNodeStringFunction>(c, object, previous); });
}

void AttributeChanged(Node* node, int message, const MPlug& plug, const MPlug& otherPlug)
{
    auto& messages = Session::Get().messages();
    if (!messages.hasCallbacks(MessageKind::AttributeChanged))
        return;
    MPlug p(plug), o(otherPlug);
    messages.dispatch(
        MessageKind::AttributeChanged, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c)
        { Invoke<MNodeMessage::MAttr2PlugFunction>(c, static_cast<MNodeMessage::AttributeMessage>(message), p, o); });
}

void AttributeAddedOrRemoved(Node* node, int message, const MPlug& plug)
{
    MPlug p(plug);
    Session::Get().messages().dispatch(
        MessageKind::AttributeAddedOrRemoved, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c)
        { Invoke<MNodeMessage::MAttrPlugFunction>(c, static_cast<MNodeMessage::AttributeMessage>(message), p); });
}

void Connection(const MPlug& source, const MPlug& destination, bool made)
{
    MPlug s(source), d(destination);
    Session::Get().messages().dispatch(
        MessageKind::Connection, [](const Callback&) { return true; },
        [&](const Callback& c) { Invoke<MDGMessage::MPlugFunction>(c, s, d, made); });
}

void NodeDirty(Node* node, const MPlug& plug)
{
    MObject object(node->self());
    MPlug p(plug);
    auto& messages = Session::Get().messages();
    messages.dispatch(
        MessageKind::NodeDirty, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c) { Invoke<MNodeMessage::MBasicFunction>(c); });
    messages.dispatch(
        MessageKind::NodeDirtyPlug, [&](const Callback& c) { return ForNode(c, node); },
        [&](const Callback& c) { Invoke<MNodeMessage::MNodePlugFunction>(c, object, p); });
}

void TimeChanged(const MTime& time)
{
    MTime t(time);
    Session::Get().messages().dispatch(
        MessageKind::TimeChange, [](const Callback&) { return true; },
        [&](const Callback& c) { Invoke<MDGMessage::MTimeFunction>(c, t); });
    Event("timeChanged");
}

void SceneMessage(int message)
{
    Session::Get().messages().dispatch(
        MessageKind::Scene, [&](const Callback& c) { return c.subKind == message; },
        [&](const Callback& c) { Invoke<MMessageFunction>(c); });
}

bool SceneCheck(int message)
{
    bool proceed = true;
    Session::Get().messages().dispatch(
        MessageKind::SceneCheck, [&](const Callback& c) { return c.subKind == message; },
        [&](const Callback& c)
        {
            bool answer = true;
            Invoke<MSceneMessage::MCheckFunction>(c, &answer);
            proceed = proceed && answer;
        });
    return proceed;
}

void SceneStringArray(int message, const MStringArray& strings)
{
    Session::Get().messages().dispatch(
        MessageKind::SceneStringArray, [&](const Callback& c) { return c.subKind == message; },
        [&](const Callback& c) { Invoke<MSceneMessage::MStringArrayFunction>(c, strings); });
}

void ActiveListModified()
{
    Session::Get().messages().dispatch(
        MessageKind::Model, [](const Callback& c) { return c.subKind == MModelMessage::kActiveListModified; },
        [&](const Callback& c) { Invoke<MMessageFunction>(c); });
    Event("SelectionChanged");
}

void CommandOutput(const std::string& text, int kind)
{
    const MString message(text.c_str());
    Session::Get().messages().dispatch(
        MessageKind::Command, [](const Callback&) { return true; },
        [&](const Callback& c)
        { Invoke<MCommandMessage::MMessageFunction>(c, message, MCommandMessage::MessageType(kind)); });
}

void Event(const std::string& name)
{
    Session::Get().messages().dispatch(
        MessageKind::Event, [&](const Callback& c) { return c.filter == name; },
        [&](const Callback& c) { Invoke<MMessageFunction>(c); });
}
} // namespace Notify
} // namespace MayaHost

// ---- User events and timers --------------------------------------------------------------------------------------

namespace
{
bool IsRegisteredUserEvent(const std::string& name)
{
    const auto& events = Session::Get().messages().userEvents;
    return std::find(events.begin(), events.end(), name) != events.end();
}

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

MStatus MUserEventMessage::registerUserEvent(const MString& event)
{
    if (IsRegisteredUserEvent(event.asChar()))
        return MStatus(MS::kFailure, std::string("the user event '") + event.asChar() + "' is registered already");
    Session::Get().messages().userEvents.push_back(event.asChar());
    return MS::kSuccess;
}

bool MUserEventMessage::isUserEvent(const MString& event)
{
    return IsRegisteredUserEvent(event.asChar());
}

MStatus MUserEventMessage::deregisterUserEvent(const MString& event)
{
    MessageCenter& messages = Session::Get().messages();
    auto& events = messages.userEvents;
    auto it = std::find(events.begin(), events.end(), std::string(event.asChar()));
    if (it == events.end())
        return MStatus(MS::kFailure, std::string("there is no user event '") + event.asChar() + "'");
    events.erase(it);
    messages.removeFiltered(MessageKind::UserEvent, event.asChar());
    return MS::kSuccess;
}

MCallbackId MUserEventMessage::addUserEventCallback(const MString& event, MMessage::MBasicFunction func,
                                                    void* clientData, MStatus* status)
{
    if (!IsRegisteredUserEvent(event.asChar()))
    {
        SetStatus(status, MStatus(MS::kFailure, std::string("there is no user event '") + event.asChar() + "'"));
        return 0;
    }
    return AddGlobalCallback(MessageKind::UserEvent, reinterpret_cast<void*>(func), clientData, status, 0,
                             event.asChar());
}

MStatus MUserEventMessage::postUserEvent(const MString& event, void* clientData)
{
    const std::string name = event.asChar();
    if (!IsRegisteredUserEvent(name))
        return MStatus(MS::kFailure, "there is no user event '" + name + "'");
    Session::Get().messages().dispatch(
        MessageKind::UserEvent, [&](const Callback& c) { return c.filter == name; },
        [&](const Callback& c)
        {
            CurrentId current(c.id);
            reinterpret_cast<MMessage::MBasicFunction>(c.function)(clientData ? clientData : c.clientData);
        });
    return MS::kSuccess;
}

MCallbackId MTimerMessage::addTimerCallback(float period, MMessage::MElapsedTimeFunction func, void* clientData,
                                            MStatus* status)
{
    if (!func || !(period > 0.0f))
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "a timer needs a function and a period above 0"));
        return 0;
    }
    Callback c = MakeCallback(MessageKind::Timer, reinterpret_cast<void*>(func), clientData, 0);
    c.period = std::max(0.001, static_cast<double>(period));
    c.lastCall = SteadySeconds();
    SetStatus(status, MS::kSuccess);
    return Session::Get().messages().add(c);
}

namespace MayaHost
{
namespace Notify
{
void DueTimers()
{
    const double now = SteadySeconds();
    Session::Get().messages().dispatch(
        MessageKind::Timer, [now](const Callback& c) { return now - c.lastCall >= c.period; },
        [now](const Callback& c)
        {
            const double started = SteadySeconds();
            const float elapsed = static_cast<float>(now - c.lastCall);
            c.lastCall = now;
            Invoke<MMessage::MElapsedTimeFunction>(c, elapsed, static_cast<float>(c.lastDuration));
            c.lastDuration = SteadySeconds() - started;
        });
}
} // namespace Notify
} // namespace MayaHost
