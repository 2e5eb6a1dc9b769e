// The HDF5 datatypes and object names of the four versions of the solver capture file. Version 1 is the base; each
// later version replaces the compounds it changes: version 2 the constraint stiffness (a vector), version 3 adds
// the particles' inertia moments, version 4 makes the particle radius a vector. Every compound describes the
// in-memory record exactly, so a dataset is read or written with one call.
#pragma once

#include <H5Cpp.h>

#include <string>

namespace Zantiv
{
namespace Zuvo
{

/// Built once per process on first use (ForVersion); read-only afterwards, so shared by every reader and writer.
/// A build that fails logs the HDF5 error at Error and keeps what was built; reads and writes through it then fail.
class H5DataTypes
{
public:
    H5DataTypes();
    H5DataTypes(const H5DataTypes&) = delete;
    H5DataTypes& operator=(const H5DataTypes&) = delete;
    virtual ~H5DataTypes() = default;

    /// The type set of a version 1 to 4; any other number gives version 4.
    static const H5DataTypes& ForVersion(int version);

    virtual const H5::CompType& GetParticleType() const { return particleType_; }
    virtual const H5::CompType& GetConstraintType() const { return constraintType_; }
    virtual const H5::CompType& GetPolygonMeshType() const { return polygonMeshType_; }
    virtual std::string GetGroupName() const { return "/ZuvoCaptureV1"; }
    virtual std::string GetParticlesDatasetName() const { return GetGroupName() + "/Particles"; }
    virtual std::string GetConstraintsDatasetName() const { return GetGroupName() + "/Constraints"; }
    virtual std::string GetPolygonMeshesDatasetName() const { return GetGroupName() + "/PolygonMeshes"; }
    virtual std::string GetCopyMeshDataAttributeName() const { return "CopyMeshData"; }

protected:
    /// The particle compound with or without the inertia moments, with a single-float or a vector radius.
    H5::CompType BuildParticleType(bool inertiaMoment, bool vectorRadius) const;
    /// The constraint compound with a single-float or a vector stiffness.
    H5::CompType BuildConstraintType(bool vectorStiffness) const;

    H5::CompType vector3Type_;
    H5::CompType idArrayType_;
    H5::CompType particleType_;
    H5::CompType constraintType_;
    H5::CompType polygonMeshType_;
};

class H5DataTypes2 : public H5DataTypes
{
public:
    H5DataTypes2();
    const H5::CompType& GetConstraintType() const override { return constraintType2_; }
    std::string GetGroupName() const override { return "/ZuvoCaptureV2"; }

protected:
    H5::CompType constraintType2_;
};

class H5DataTypes3 : public H5DataTypes2
{
public:
    H5DataTypes3();
    const H5::CompType& GetParticleType() const override { return particleType3_; }
    std::string GetGroupName() const override { return "/ZuvoCaptureV3"; }

protected:
    H5::CompType particleType3_;
};

/// Version 4 keeps version 3's group name.
class H5DataTypes4 : public H5DataTypes3
{
public:
    H5DataTypes4();
    const H5::CompType& GetParticleType() const override { return particleType4_; }

protected:
    H5::CompType particleType4_;
};

/// The text of an HDF5 error ("Unknown exception" when it has none).
std::string H5ErrorText(const H5::Exception& error);

} // namespace Zuvo
} // namespace Zantiv
