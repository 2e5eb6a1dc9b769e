// Function set of the base manipulators a manipulator container adds (rotate and others): they are transforms
// under the container, drawn by Maya, with a visibility of their own.
#pragma once

#include <maya/MFnTransform.h>

class OPENMAYA_EXPORT MFnManip3D : public MFnTransform
{
public:
    MFnManip3D() = default;
    MFnManip3D(const MObject& object, MStatus* status = nullptr);
    MFnManip3D(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kManip3D; }

    /// Whether the manipulator is drawn and picked; a new one is.
    bool isVisible(MStatus* status = nullptr) const;
    MStatus setVisible(bool isVisible);
    float manipScale(MStatus* status = nullptr) const;
    MStatus setManipScale(float size);

protected:
    bool accepts(const MObject& object) const override;
};
