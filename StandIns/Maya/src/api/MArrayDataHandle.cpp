// Array data handles and builders.
#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>

#include "StandIns/Maya/src/graph/Attribute.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/graph/Slot.h"

using namespace MayaHost;

MArrayDataHandle::MArrayDataHandle(const MDataHandle& handle, MStatus* status)
    : slot_(handle.hostSlot())
    , attribute_(handle.hostAttribute())
{
    bool ok = slot_ && attribute_ && attribute_->array && handle.hostComponent() < 0;
    if (!ok)
    {
        slot_ = nullptr;
        attribute_ = nullptr;
    }
    SetStatus(status, ok ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "the handle is not an array"));
}

MArrayDataHandle::MArrayDataHandle(Node* node, Slot* slot, const Attribute* attribute)
    : node_(node)
    , slot_(slot)
    , attribute_(attribute)
{
}

MArrayDataHandle::MArrayDataHandle(const MArrayDataHandle& other) = default;
MArrayDataHandle& MArrayDataHandle::operator=(const MArrayDataHandle& other) = default;
MArrayDataHandle::~MArrayDataHandle() = default;

MDataHandle MArrayDataHandle::inputValue(MStatus* status)
{
    if (!slot_ || position_ >= slot_->elements.size())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "no current element"));
        return MDataHandle();
    }
    auto it = slot_->elements.begin();
    std::advance(it, position_);
    SetStatus(status, MS::kSuccess);
    return MDataHandle(node_, it->second.get(), attribute_, -1);
}

MDataHandle MArrayDataHandle::outputValue(MStatus* status)
{
    return inputValue(status);
}

MArrayDataHandle MArrayDataHandle::inputArrayValue(MStatus* status)
{
    SetStatus(status, MStatus(MS::kInvalidParameter, "the elements are not arrays"));
    return MArrayDataHandle(node_, nullptr, nullptr);
}

MArrayDataHandle MArrayDataHandle::outputArrayValue(MStatus* status)
{
    return inputArrayValue(status);
}

MStatus MArrayDataHandle::next()
{
    if (!slot_ || position_ + 1 >= slot_->elements.size())
    {
        position_ = slot_ ? static_cast<unsigned int>(slot_->elements.size()) : 0u;
        return MS::kFailure;
    }
    ++position_;
    return MS::kSuccess;
}

unsigned int MArrayDataHandle::elementCount(MStatus* status)
{
    SetStatus(status, slot_ ? MS::kSuccess : MS::kFailure);
    return slot_ ? static_cast<unsigned int>(slot_->elements.size()) : 0u;
}

unsigned int MArrayDataHandle::elementIndex(MStatus* status)
{
    if (!slot_ || position_ >= slot_->elements.size())
    {
        SetStatus(status, MStatus(MS::kFailure, "no current element"));
        return static_cast<unsigned int>(-1);
    }
    auto it = slot_->elements.begin();
    std::advance(it, position_);
    SetStatus(status, MS::kSuccess);
    return it->first;
}

MStatus MArrayDataHandle::jumpToElement(unsigned int logicalIndex)
{
    if (!slot_)
        return MS::kFailure;
    auto it = slot_->elements.find(logicalIndex);
    if (it == slot_->elements.end())
        return MStatus(MS::kInvalidParameter, "no element has the logical index " + std::to_string(logicalIndex));
    position_ = static_cast<unsigned int>(std::distance(slot_->elements.begin(), it));
    return MS::kSuccess;
}

MStatus MArrayDataHandle::jumpToArrayElement(unsigned int physicalIndex)
{
    if (!slot_ || physicalIndex >= slot_->elements.size())
        return MStatus(MS::kInvalidParameter, "no element at that physical index");
    position_ = physicalIndex;
    return MS::kSuccess;
}

MStatus MArrayDataHandle::setClean()
{
    if (!slot_)
        return MS::kFailure;
    slot_->dirty = false;
    return MS::kSuccess;
}

MStatus MArrayDataHandle::setAllClean()
{
    if (!slot_)
        return MS::kFailure;
    slot_->setDirtyDeep(false);
    return MS::kSuccess;
}

MArrayDataBuilder MArrayDataHandle::builder(MStatus* status)
{
    if (!slot_)
    {
        SetStatus(status, MS::kFailure);
        return MArrayDataBuilder(node_, attribute_, std::make_shared<Slot>());
    }
    SetStatus(status, MS::kSuccess);
    return MArrayDataBuilder(node_, attribute_, std::shared_ptr<Slot>(slot_->clone().release()));
}

MStatus MArrayDataHandle::set(const MArrayDataBuilder& builder)
{
    if (!slot_ || !builder.hostSlot() || builder.hostAttribute() != attribute_)
        return MStatus(MS::kInvalidParameter, "the builder is for another attribute");
    auto& elements = builder.hostSlot()->elements;
    for (auto& old : slot_->elements)
        if (node_ && node_->scene)
            node_->scene->keepUntilEvaluationEnds(std::move(old.second));
    slot_->elements.clear();
    for (auto& e : elements)
        slot_->elements.emplace(e.first, std::move(e.second));
    elements.clear();
    position_ = 0;
    return MS::kSuccess;
}

MArrayDataBuilder::MArrayDataBuilder(const MObject& attribute, unsigned int, MStatus* status)
    : attribute_(AttributeOf(attribute))
    , slot_(std::make_shared<Slot>())
{
    SetStatus(status, attribute_ && attribute_->array ? MStatus(MS::kSuccess)
                                                      : MStatus(MS::kInvalidParameter, "not an array attribute"));
}

MArrayDataBuilder::MArrayDataBuilder(MDataBlock* block, const MObject& attribute, unsigned int, MStatus* status)
    : node_(block ? block->hostNode() : nullptr)
    , attribute_(AttributeOf(attribute))
    , slot_(std::make_shared<Slot>())
{
    SetStatus(status, attribute_ && attribute_->array ? MStatus(MS::kSuccess)
                                                      : MStatus(MS::kInvalidParameter, "not an array attribute"));
}

MArrayDataBuilder::MArrayDataBuilder(Node* node, const Attribute* attribute, std::shared_ptr<Slot> slot)
    : node_(node)
    , attribute_(attribute)
    , slot_(std::move(slot))
{
}

MArrayDataBuilder::MArrayDataBuilder(const MArrayDataBuilder& other) = default;
MArrayDataBuilder& MArrayDataBuilder::operator=(const MArrayDataBuilder& other) = default;
MArrayDataBuilder::~MArrayDataBuilder() = default;

MDataHandle MArrayDataBuilder::addElement(unsigned int index, MStatus* status)
{
    if (!attribute_ || !slot_)
    {
        SetStatus(status, MS::kFailure);
        return MDataHandle();
    }
    auto it = slot_->elements.find(index);
    if (it == slot_->elements.end())
        it = slot_->elements.emplace(index, Slot::Make(*attribute_, true)).first;
    SetStatus(status, MS::kSuccess);
    return MDataHandle(node_, it->second.get(), attribute_, -1);
}

MArrayDataHandle MArrayDataBuilder::addElementArray(unsigned int, MStatus* status)
{
    SetStatus(status, MStatus(MS::kInvalidParameter, "the elements are not arrays"));
    return MArrayDataHandle(node_, nullptr, nullptr);
}

MDataHandle MArrayDataBuilder::addLast(MStatus* status)
{
    unsigned int next = slot_ && !slot_->elements.empty() ? slot_->elements.rbegin()->first + 1 : 0u;
    return addElement(next, status);
}

MArrayDataHandle MArrayDataBuilder::addLastArray(MStatus* status)
{
    return addElementArray(0, status);
}

MStatus MArrayDataBuilder::removeElement(unsigned int index)
{
    if (!slot_ || slot_->elements.erase(index) == 0)
        return MStatus(MS::kInvalidParameter, "no element has the logical index " + std::to_string(index));
    return MS::kSuccess;
}

unsigned int MArrayDataBuilder::elementCount(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return slot_ ? static_cast<unsigned int>(slot_->elements.size()) : 0u;
}

MStatus MArrayDataBuilder::growArray(unsigned int)
{
    return MS::kSuccess;
}
MStatus MArrayDataBuilder::setGrowSize(unsigned int)
{
    return MS::kSuccess;
}
