// Running the function of a callback holder.
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
template <class Signature, class... Args>
void Invoke(void* clientData, Args&... args)
{
    const auto* holder = static_cast<const ScopedCallback<Signature>*>(clientData);
    if (holder != nullptr && holder->GetFunction())
    {
        const std::function<Signature> function = holder->GetFunction();
        function(args...);
    }
}
} // namespace

void InvokeScopedCallback(void* clientData)
{
    Invoke<void()>(clientData);
}

void InvokeScopedCallback(const MStringArray& strings, void* clientData)
{
    Invoke<void(const MStringArray&)>(clientData, strings);
}

void InvokeScopedCallback(MObject& node, const MString&, void* clientData)
{
    Invoke<void(MObject&)>(clientData, node);
}

void InvokeScopedCallback(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug&, void* clientData)
{
    Invoke<void(MNodeMessage::AttributeMessage, MPlug&)>(clientData, message, plug);
}

void InvokeScopedCallback(const MString& message, MCommandMessage::MessageType type, void* clientData)
{
    int kind = int(type);
    Invoke<void(const MString&, int)>(clientData, message, kind);
}

} // namespace Zantiv::Plugins::Autodesk::Maya
