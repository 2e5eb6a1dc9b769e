// Function set of component lists addressed by one index (mesh vertices, faces, edges; curve points).
#pragma once
#include <maya/MFnComponent.h>
#include <maya/MIntArray.h>

class OPENMAYA_EXPORT MFnSingleIndexedComponent : public MFnComponent
{
public:
    MFnSingleIndexedComponent() = default;
    MFnSingleIndexedComponent(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kSingleIndexedComponent; }

    /// A new, empty component list of the component type, attached.
    MObject create(MFn::Type componentType, MStatus* status = nullptr);
    MStatus addElement(int element);
    MStatus addElements(const MIntArray& elements);
    int element(int index, MStatus* status = nullptr) const;
    MStatus getElements(MIntArray& elements) const;
    MStatus setCompleteData(int numElements);
    MStatus getCompleteData(int& numElements) const;

protected:
    bool accepts(const MObject& object) const override;
};
