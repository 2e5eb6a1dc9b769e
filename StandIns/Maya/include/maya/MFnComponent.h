// Base function set of component lists (vertices, faces, curve points of one object).
#pragma once
#include <maya/MFnBase.h>

class OPENMAYA_EXPORT MFnComponent : public MFnBase
{
public:
    MFnComponent() = default;
    MFnComponent(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kComponent; }

    int elementCount(MStatus* status = nullptr) const;
    MFn::Type componentType(MStatus* status = nullptr) const;
    bool isEmpty(MStatus* status = nullptr) const;
    bool isEqual(const MObject& other, MStatus* status = nullptr) const;
    bool isComplete(MStatus* status = nullptr) const;
    bool hasWeights() const;
    bool isWeighted() const { return hasWeights(); }

protected:
    bool accepts(const MObject& object) const override;
};
