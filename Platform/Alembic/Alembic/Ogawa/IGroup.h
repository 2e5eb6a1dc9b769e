// A group block of an Ogawa file open for reading: its child references, checked before use.
#pragma once

#include <vector>

#include "Alembic/Ogawa/IData.h"

namespace Alembic
{
namespace Ogawa
{

class IGroup;
typedef Util::shared_ptr<IGroup> IGroupPtr;

class IGroup
{
public:
    // The group at offset, or the empty group for offset 0. Throws Util::Exception when the group's child count
    // or references pass the end of the file.
    IGroup(const IStreamsPtr& streams, Util::uint64_t offset);

    std::size_t getNumChildren() const { return children_.size(); }
    Util::uint64_t getPos() const { return offset_; }

    bool isChildGroup(std::size_t i) const { return i < children_.size() && !(children_[i] & 0x8000000000000000ULL); }
    bool isChildData(std::size_t i) const { return i < children_.size() && (children_[i] & 0x8000000000000000ULL); }
    bool isEmptyChildGroup(std::size_t i) const { return isChildGroup(i) && children_[i] == 0; }
    bool isEmptyChildData(std::size_t i) const { return isChildData(i) && children_[i] == 0x8000000000000000ULL; }

    // Child i as a group. Throws Util::Exception when it is not a group or its reference is bad.
    IGroupPtr getGroup(std::size_t i) const;
    // Child i as a data block. Throws Util::Exception when it is not a data block or its reference is bad.
    IDataPtr getData(std::size_t i) const;

    const IStreamsPtr& getStreams() const { return streams_; }

private:
    IStreamsPtr streams_;
    Util::uint64_t offset_;
    std::vector<Util::uint64_t> children_;
};

} // namespace Ogawa
} // namespace Alembic
