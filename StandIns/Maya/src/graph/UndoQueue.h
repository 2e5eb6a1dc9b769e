// The undo queue: undoable operations grouped in items (one per command, or one per open chunk), undone and
// redone as a whole. Commands run inside another command become part of its item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MayaHost
{

class UndoEntry
{
public:
    virtual ~UndoEntry() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
};

/// An entry made of two functions.
class FunctionUndoEntry : public UndoEntry
{
public:
    FunctionUndoEntry(std::function<void()> undo, std::function<void()> redo)
        : undo_(std::move(undo))
        , redo_(std::move(redo))
    {
    }
    void undo() override { undo_(); }
    void redo() override { redo_(); }

private:
    std::function<void()> undo_;
    std::function<void()> redo_;
};

class UndoQueue
{
public:
    struct Item
    {
        std::string name;
        std::vector<std::unique_ptr<UndoEntry>> entries;
    };

    bool enabled() const { return enabled_; }
    void setEnabled(bool state);
    /// Adds an entry: to the open chunk or command group, else as an item of its own. Dropped when disabled.
    /// ownItem: an item of its own (or of the open chunk) also while a running command captures its nested
    /// entries, as a journaled tool command is.
    void add(std::unique_ptr<UndoEntry> entry, const std::string& name, bool ownItem = false);
    /// Groups entries until the matching closeChunk; chunks nest.
    void openChunk(const std::string& name);
    bool closeChunk();
    int openChunks() const { return static_cast<int>(groups_.size()); }
    /// Undoes the last item; false when there is none.
    bool undo(std::string* name = nullptr);
    bool redo(std::string* name = nullptr);
    void flush();
    /// Runs after every flush, when nothing can undo or redo a deletion any more.
    void setFlushed(std::function<void()> flushed) { flushed_ = std::move(flushed); }
    std::string undoName() const;
    std::string redoName() const;
    std::size_t size() const { return done_.size(); }
    void setLimit(std::size_t limit) { limit_ = limit; }
    /// True while undo or redo runs (commands then record nothing).
    bool replaying() const { return replaying_; }
    /// Diverts entries added until endCapture into a list of their own (a command's nested commands, an
    /// MDGModifier's MEL commands); captures nest.
    void beginCapture();
    std::vector<std::unique_ptr<UndoEntry>> endCapture();

private:
    void push(Item item);
    bool enabled_ = true;
    bool replaying_ = false;
    std::size_t limit_ = 0; // 0: unlimited
    std::vector<Item> done_;
    std::vector<Item> undone_;
    std::vector<Item> groups_;
    std::vector<std::vector<std::unique_ptr<UndoEntry>>> captures_;
    std::function<void()> flushed_;
};

/// A capture of the queue held for a scope: begun when made, ended when the scope is left, however it is left
/// (end() takes the entries first where they are wanted). The queue must outlive it.
class ScopedUndoCapture
{
public:
    explicit ScopedUndoCapture(UndoQueue& queue)
        : queue_(queue)
    {
        queue_.beginCapture();
    }
    ~ScopedUndoCapture()
    {
        if (open_)
            queue_.endCapture();
    }
    ScopedUndoCapture(const ScopedUndoCapture&) = delete;
    ScopedUndoCapture& operator=(const ScopedUndoCapture&) = delete;
    /// Ends the capture and returns what it caught.
    std::vector<std::unique_ptr<UndoEntry>> end()
    {
        open_ = false;
        return queue_.endCapture();
    }

private:
    UndoQueue& queue_;
    bool open_ = true;
};

/// An entry that undoes and redoes a list of entries as one.
class GroupUndoEntry : public UndoEntry
{
public:
    explicit GroupUndoEntry(std::vector<std::unique_ptr<UndoEntry>> entries)
        : entries_(std::move(entries))
    {
    }
    void undo() override
    {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            (*it)->undo();
    }
    void redo() override
    {
        for (auto& e : entries_)
            e->redo();
    }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::unique_ptr<UndoEntry>> entries_;
};

} // namespace MayaHost
