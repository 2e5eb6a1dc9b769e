// Function set of component lists (the data of componentList attributes, such as a poly operation's
// inputComponents): the components a list holds, added, tested and removed. The host's lists hold components of
// one type; indices of one component type merge into one component.
#pragma once

#include <maya/MFnData.h>
#include <maya/MObject.h>

class OPENMAYA_EXPORT MFnComponentListData : public MFnData
{
public:
    MFnComponentListData() = default;
    MFnComponentListData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kComponentListData; }

    /// A new empty list, attached.
    MObject create(MStatus* status = nullptr);
    /// How many components the list holds (0 or 1).
    unsigned int length(MStatus* status = nullptr) const;
    /// A copy of the component at the index; a null object past the end.
    MObject operator[](unsigned int index) const;
    /// Adds the component's elements; kInvalidParameter for a component of another type than the list's.
    MStatus add(const MObject& component);
    /// Whether the list holds every element of the component.
    bool has(const MObject& component) const;
    /// Takes the component's elements out of the list.
    MStatus remove(const MObject& component);
    MStatus remove(unsigned int index);
    MStatus clear();

protected:
    bool accepts(const MObject& object) const override;
};
