// Builds the elements of an array attribute; MArrayDataHandle::set installs them.
#pragma once

#include <memory>

#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MDataBlock;
class MArrayDataHandle;

class OPENMAYA_EXPORT MArrayDataBuilder
{
public:
    MArrayDataBuilder(const MObject& attribute, unsigned int numElements, MStatus* status = nullptr);
    MArrayDataBuilder(MDataBlock* block, const MObject& attribute, unsigned int numElements, MStatus* status = nullptr);
    MArrayDataBuilder(const MArrayDataBuilder& other);
    MArrayDataBuilder& operator=(const MArrayDataBuilder& other);
    ~MArrayDataBuilder();

    /// The element at the logical index, created when absent.
    MDataHandle addElement(unsigned int index, MStatus* status = nullptr);
    MArrayDataHandle addElementArray(unsigned int index, MStatus* status = nullptr);
    /// A new element after the highest index.
    MDataHandle addLast(MStatus* status = nullptr);
    MArrayDataHandle addLastArray(MStatus* status = nullptr);
    /// Fails with kInvalidParameter when the index is absent.
    MStatus removeElement(unsigned int index);
    unsigned int elementCount(MStatus* status = nullptr) const;
    MStatus growArray(unsigned int amount);
    MStatus setGrowSize(unsigned int size);

    // Host side.
    MArrayDataBuilder(MayaHost::Node* node, const MayaHost::Attribute* attribute, std::shared_ptr<MayaHost::Slot> slot);
    const std::shared_ptr<MayaHost::Slot>& hostSlot() const { return slot_; }
    const MayaHost::Attribute* hostAttribute() const { return attribute_; }

private:
    MayaHost::Node* node_ = nullptr;
    const MayaHost::Attribute* attribute_ = nullptr;
    std::shared_ptr<MayaHost::Slot> slot_;
};
