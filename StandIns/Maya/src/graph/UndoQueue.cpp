// The undo queue.
#include "StandIns/Maya/src/graph/UndoQueue.h"

#include "StandIns/Maya/src/graph/MessageCenter.h"

namespace MayaHost
{

void UndoQueue::setEnabled(bool state)
{
    enabled_ = state;
    if (!state)
        flush();
}

void UndoQueue::add(std::unique_ptr<UndoEntry> entry, const std::string& name, bool ownItem)
{
    if (replaying_ || !entry)
        return;
    if (!captures_.empty() && !ownItem)
    {
        captures_.back().push_back(std::move(entry));
        return;
    }
    if (!enabled_)
        return;
    if (!groups_.empty())
    {
        if (groups_.back().name.empty())
            groups_.back().name = name;
        groups_.back().entries.push_back(std::move(entry));
        return;
    }
    Item item;
    item.name = name;
    item.entries.push_back(std::move(entry));
    push(std::move(item));
}

void UndoQueue::push(Item item)
{
    if (item.entries.empty())
        return;
    undone_.clear();
    done_.push_back(std::move(item));
    if (limit_ > 0 && done_.size() > limit_)
        done_.erase(done_.begin());
}

void UndoQueue::openChunk(const std::string& name)
{
    Item item;
    item.name = name;
    groups_.push_back(std::move(item));
}

bool UndoQueue::closeChunk()
{
    if (groups_.empty())
        return false;
    Item item = std::move(groups_.back());
    groups_.pop_back();
    if (!groups_.empty())
    {
        for (auto& entry : item.entries)
            groups_.back().entries.push_back(std::move(entry));
        if (groups_.back().name.empty())
            groups_.back().name = item.name;
        return true;
    }
    push(std::move(item));
    return true;
}

bool UndoQueue::undo(std::string* name)
{
    if (done_.empty())
        return false;
    Item item = std::move(done_.back());
    done_.pop_back();
    replaying_ = true;
    for (auto it = item.entries.rbegin(); it != item.entries.rend(); ++it)
    {
        try
        {
            (*it)->undo();
        }
        catch (...)
        {
            ReportCallbackException("undo");
        }
    }
    replaying_ = false;
    if (name)
        *name = item.name;
    undone_.push_back(std::move(item));
    return true;
}

bool UndoQueue::redo(std::string* name)
{
    if (undone_.empty())
        return false;
    Item item = std::move(undone_.back());
    undone_.pop_back();
    replaying_ = true;
    for (auto& entry : item.entries)
    {
        try
        {
            entry->redo();
        }
        catch (...)
        {
            ReportCallbackException("redo");
        }
    }
    replaying_ = false;
    if (name)
        *name = item.name;
    done_.push_back(std::move(item));
    return true;
}

void UndoQueue::flush()
{
    done_.clear();
    undone_.clear();
    if (flushed_)
        flushed_();
}

void UndoQueue::beginCapture()
{
    captures_.emplace_back();
}

std::vector<std::unique_ptr<UndoEntry>> UndoQueue::endCapture()
{
    if (captures_.empty())
        return {};
    auto entries = std::move(captures_.back());
    captures_.pop_back();
    return entries;
}

std::string UndoQueue::undoName() const
{
    return done_.empty() ? std::string() : done_.back().name;
}
std::string UndoQueue::redoName() const
{
    return undone_.empty() ? std::string() : undone_.back().name;
}

} // namespace MayaHost
