// Function set of geometry data objects: the transformation carried with the geometry and its object groups.
#pragma once
#include <maya/MFnData.h>
#include <maya/MMatrix.h>

class OPENMAYA_EXPORT MFnGeometryData : public MFnData
{
public:
    MFnGeometryData() = default;
    MFnGeometryData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kGeometryData; }

    MStatus setMatrix(const MMatrix& matrix);
    MStatus getMatrix(MMatrix& matrix) const;
    bool isIdentity(MStatus* status = nullptr) const;
    bool hasObjectGroup(unsigned int id, MStatus* status = nullptr) const;
    MStatus addObjectGroup(unsigned int id);
    MStatus removeObjectGroup(unsigned int id);
    MObject objectGroupComponent(unsigned int id, MStatus* status = nullptr) const;
    MStatus setObjectGroupComponent(unsigned int id, const MObject& component);
    unsigned int objectGroupCount(MStatus* status = nullptr) const;
    unsigned int objectGroup(unsigned int index, MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
