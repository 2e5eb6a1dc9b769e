// A handle on the elements of an array attribute in a data block, walked in logical index order.
#pragma once

#include <maya/MArrayDataBuilder.h>
#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MArrayDataHandle
{
public:
    MArrayDataHandle(const MDataHandle& handle, MStatus* status = nullptr);
    MArrayDataHandle(const MArrayDataHandle& other);
    MArrayDataHandle& operator=(const MArrayDataHandle& other);
    ~MArrayDataHandle();

    /// The current element.
    MDataHandle inputValue(MStatus* status = nullptr);
    MDataHandle outputValue(MStatus* status = nullptr);
    MArrayDataHandle inputArrayValue(MStatus* status = nullptr);
    MArrayDataHandle outputArrayValue(MStatus* status = nullptr);
    /// Moves to the next element; kFailure after the last.
    MStatus next();
    unsigned int elementCount(MStatus* status = nullptr);
    /// Logical index of the current element; kFailure when past the end.
    unsigned int elementIndex(MStatus* status = nullptr);
    /// Fails with kInvalidParameter when no element has the logical index.
    MStatus jumpToElement(unsigned int logicalIndex);
    MStatus jumpToArrayElement(unsigned int physicalIndex);
    MStatus jumpToLogicalElement(unsigned int logicalIndex) { return jumpToElement(logicalIndex); }
    MStatus setClean();
    MStatus setAllClean();
    /// A builder starting from the current elements.
    MArrayDataBuilder builder(MStatus* status = nullptr);
    /// Replaces the elements by the builder's.
    MStatus set(const MArrayDataBuilder& builder);

    // Host side.
    MArrayDataHandle(MayaHost::Node* node, MayaHost::Slot* slot, const MayaHost::Attribute* attribute);

private:
    MayaHost::Node* node_ = nullptr;
    MayaHost::Slot* slot_ = nullptr;
    const MayaHost::Attribute* attribute_ = nullptr;
    unsigned int position_ = 0;
};
