// Message callbacks.
#include "StandIns/Maya/src/graph/MessageCenter.h"

#include <exception>
#include <string>

#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Session.h"

namespace MayaHost
{

MCallbackId MessageCenter::add(Callback callback)
{
    callback.id = nextId_++;
    auto stored = std::make_shared<Callback>(std::move(callback));
    callbacks_.push_back(stored);
    return stored->id;
}

bool MessageCenter::remove(MCallbackId id)
{
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it)
        if ((*it)->id == id)
        {
            (*it)->removed = true;
            callbacks_.erase(it);
            return true;
        }
    return false;
}

void MessageCenter::removeFiltered(MessageKind kind, const std::string& filter)
{
    for (auto it = callbacks_.begin(); it != callbacks_.end();)
        if ((*it)->kind == kind && (*it)->filter == filter)
        {
            (*it)->removed = true;
            it = callbacks_.erase(it);
        }
        else
            ++it;
}

void MessageCenter::removeNodeCallbacks(const Node* node)
{
    for (auto it = callbacks_.begin(); it != callbacks_.end();)
    {
        auto locked = (*it)->node.lock();
        if (!(*it)->anyNode && (!locked || locked.get() == node))
        {
            (*it)->removed = true;
            it = callbacks_.erase(it);
        }
        else
            ++it;
    }
}

void MessageCenter::dispatch(MessageKind kind, const std::function<bool(const Callback&)>& match,
                             const std::function<void(const Callback&)>& invoke)
{
    std::vector<std::shared_ptr<Callback>> selected;
    for (const auto& c : callbacks_)
        if (c->kind == kind && match(*c))
            selected.push_back(c);
    for (const auto& c : selected)
    {
        if (c->removed)
            continue;
        try
        {
            invoke(*c);
        }
        catch (...)
        {
            ReportCallbackException("message callback");
        }
    }
}

bool MessageCenter::hasCallbacks(MessageKind kind) const
{
    for (const auto& c : callbacks_)
        if (c->kind == kind)
            return true;
    return false;
}

void ReportCallbackException(const char* where)
{
    std::string text = std::string("Exception in ") + where;
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        text += std::string(": ") + e.what();
    }
    catch (...)
    {
        text += ": unknown exception";
    }
    if (Session::Exists())
        Session::Get().displayError(text);
}

} // namespace MayaHost
