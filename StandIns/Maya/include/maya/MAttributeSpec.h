// One attribute part of a component name: the name and its indices ("vtx[2:7]").
#pragma once

#include <vector>

#include <maya/MAttributeIndex.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MAttributeSpec
{
public:
    MAttributeSpec() = default;
    MAttributeSpec(const MString& name)
        : name_(name)
    {
    }
    const MString name() const { return name_; }
    int dimensions() const { return static_cast<int>(indices_.size()); }
    void setName(const MString& name) { name_ = name; }
    void setDimensions(int count) { indices_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    MAttributeIndex operator[](int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < indices_.size()
                   ? indices_[static_cast<std::size_t>(index)]
                   : MAttributeIndex();
    }
    void addIndex(const MAttributeIndex& index) { indices_.push_back(index); }

private:
    MString name_;
    std::vector<MAttributeIndex> indices_;
};
