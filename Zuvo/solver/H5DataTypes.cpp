#include "Zuvo/solver/H5DataTypes.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/StateCapture.h"
#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <cstddef>

namespace Zantiv
{
namespace Zuvo
{

namespace H5DataTypesDetail
{

using H5::PredType;

// Runs a compound build; an HDF5 error is logged and leaves the set as far as it got.
template <class Build>
void Guard(Build&& build)
{
    try
    {
        build();
    }
    catch (const H5::Exception& error)
    {
        ZANTIV_LOG_ERROR("{}", H5ErrorText(error));
    }
}

} // namespace H5DataTypesDetail

using namespace H5DataTypesDetail;

std::string H5ErrorText(const H5::Exception& error)
{
    const std::string detail = error.getDetailMsg();
    return detail.empty() ? "Unknown exception" : detail;
}

H5DataTypes::H5DataTypes()
{
    H5::Exception::dontPrint();
    Guard(
        [&]
        {
            vector3Type_ = H5::CompType(sizeof(Zuvo_Vector3));
            vector3Type_.insertMember("Zuvo.Vector3.x", 0, PredType::NATIVE_FLOAT);
            vector3Type_.insertMember("Zuvo.Vector3.y", 4, PredType::NATIVE_FLOAT);
            vector3Type_.insertMember("Zuvo.Vector3.z", 8, PredType::NATIVE_FLOAT);
            idArrayType_ = H5::CompType(sizeof(Zuvo_IdArray));
            idArrayType_.insertMember("Zuvo.IdArray.0", 0, PredType::NATIVE_UINT);
            idArrayType_.insertMember("Zuvo.IdArray.1", 4, PredType::NATIVE_UINT);
            idArrayType_.insertMember("Zuvo.IdArray.2", 8, PredType::NATIVE_UINT);
            idArrayType_.insertMember("Zuvo.IdArray.3", 12, PredType::NATIVE_UINT);
            particleType_ = BuildParticleType(false, false);
            constraintType_ = BuildConstraintType(false);
            polygonMeshType_ = H5::CompType(sizeof(StateCapture::MeshRecord));
            polygonMeshType_.insertMember("Zuvo.PolygonMesh.vertices", offsetof(StateCapture::MeshRecord, vertices),
                                          H5::VarLenType(&vector3Type_));
            polygonMeshType_.insertMember("Zuvo.PolygonMesh.faces", offsetof(StateCapture::MeshRecord, faces),
                                          H5::VarLenType(&PredType::NATIVE_UINT32));
            polygonMeshType_.insertMember("Zuvo.PolygonMesh.vertexVelocities",
                                          offsetof(StateCapture::MeshRecord, vertexVelocities),
                                          H5::VarLenType(&vector3Type_));
        });
}

H5::CompType H5DataTypes::BuildParticleType(bool inertiaMoment, bool vectorRadius) const
{
    using D = Zuvo_ParticleDescription;
    H5::CompType type(sizeof(D));
    type.insertMember("Zuvo.ParticleDescription.id", offsetof(D, id), PredType::NATIVE_UINT);
    type.insertMember("Zuvo.ParticleDescription.x", offsetof(D, x), vector3Type_);
    type.insertMember("Zuvo.ParticleDescription.v", offsetof(D, v), vector3Type_);
    type.insertMember("Zuvo.ParticleDescription.mass", offsetof(D, mass), PredType::NATIVE_FLOAT);
    type.insertMember("Zuvo.ParticleDescription.type", offsetof(D, type), PredType::NATIVE_INT);
    type.insertMember("Zuvo.ParticleDescription.collisionGroup", offsetof(D, collisionGroup), PredType::NATIVE_UINT32);
    if (vectorRadius)
    {
        type.insertMember("Zuvo.ParticleDescription.radius", offsetof(D, radius), vector3Type_);
    }
    else
    {
        type.insertMember("Zuvo.ParticleDescription.radius", offsetof(D, radius), PredType::NATIVE_FLOAT);
    }
    type.insertMember("Zuvo.ParticleDescription.frictionCoefficient", offsetof(D, frictionCoefficient),
                      PredType::NATIVE_FLOAT);
    type.insertMember("Zuvo.ParticleDescription.restitutionCoefficient", offsetof(D, restitutionCoefficient),
                      PredType::NATIVE_FLOAT);
    type.insertMember("Zuvo.ParticleDescription.rotationQReal", offsetof(D, rotation) + 3 * sizeof(Zuvo_Real),
                      PredType::NATIVE_FLOAT);
    type.insertMember("Zuvo.ParticleDescription.rotationQImag", offsetof(D, rotation), vector3Type_);
    type.insertMember("Zuvo.ParticleDescription.angularVelocity", offsetof(D, angularVelocity), vector3Type_);
    if (inertiaMoment)
    {
        type.insertMember("Zuvo.ParticleDescription.inertiaMoment", offsetof(D, inertiaMoment), vector3Type_);
    }
    type.insertMember("Zuvo.ParticleDescription.polygonMesh", offsetof(D, polygonMesh), PredType::NATIVE_INT64);
    return type;
}

H5::CompType H5DataTypes::BuildConstraintType(bool vectorStiffness) const
{
    using D = Zuvo_ConstraintDescription;
    H5::CompType type(sizeof(D));
    type.insertMember("Zuvo.ConstraintDescription.id", offsetof(D, id), PredType::NATIVE_UINT);
    type.insertMember("Zuvo.ConstraintDescription.type", offsetof(D, type), PredType::NATIVE_INT);
    type.insertMember("Zuvo.ConstraintDescription.particleIds", offsetof(D, particleIds), idArrayType_);
    if (vectorStiffness)
    {
        type.insertMember("Zuvo.ConstraintDescription.stiffness", offsetof(D, stiffness), vector3Type_);
    }
    else
    {
        type.insertMember("Zuvo.ConstraintDescription.stiffness", offsetof(D, stiffness), PredType::NATIVE_FLOAT);
    }
    type.insertMember("Zuvo.ConstraintDescription.collisionGroup", offsetof(D, collisionGroup),
                      PredType::NATIVE_UINT32);
    type.insertMember("Zuvo.ConstraintDescription.radius", offsetof(D, radius), PredType::NATIVE_FLOAT);
    type.insertMember("Zuvo.ConstraintDescription.frictionCoefficient", offsetof(D, frictionCoefficient),
                      PredType::NATIVE_FLOAT);
    type.insertMember("Zuvo.ConstraintDescription.restitutionCoefficient", offsetof(D, restitutionCoefficient),
                      PredType::NATIVE_FLOAT);
    return type;
}

H5DataTypes2::H5DataTypes2()
{
    Guard([&] { constraintType2_ = BuildConstraintType(true); });
}

H5DataTypes3::H5DataTypes3()
{
    Guard([&] { particleType3_ = BuildParticleType(true, false); });
}

H5DataTypes4::H5DataTypes4()
{
    Guard([&] { particleType4_ = BuildParticleType(true, true); });
}

const H5DataTypes& H5DataTypes::ForVersion(int version)
{
    switch (version)
    {
    case 1:
    {
        static const H5DataTypes types;
        return types;
    }
    case 2:
    {
        static const H5DataTypes2 types;
        return types;
    }
    case 3:
    {
        static const H5DataTypes3 types;
        return types;
    }
    default:
    {
        static const H5DataTypes4 types;
        return types;
    }
    }
}

} // namespace Zuvo
} // namespace Zantiv
