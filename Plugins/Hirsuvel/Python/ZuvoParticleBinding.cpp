// The particle types of zantiv_zuvo: the enumeration ParticleType, the description ParticleDescription (one solver
// particle record, with the mesh it names kept alive) and the field mask ParticleInformation.
#include "Plugins/Hirsuvel/Python/ZuvoEnumerations.h"
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"
#include "Plugins/Hirsuvel/Python/ZuvoTextForms.h"

namespace py = pybind11;

namespace Zantiv::Zuvo
{

namespace
{
using Vector3 = Vector<float, 3>;
using Quaternion = QuaternionT<float>;
using Description = ParticleDescriptionValue;

/// The fields the two constructors share.
struct CommonParticleFields
{
    Zuvo_GlobalId id;
    Vector3 x;
    Vector3 v;
    float mass;
    Zuvo_ParticleType type;
    py::object radius;
    Zuvo_CollisionGroup collisionGroup;
    float frictionCoefficient;
    float restitutionCoefficient;
};

/// Stores the mesh's handle and keeps the mesh alive; null clears both.
void StoreMesh(Description& description, const PolygonMeshHandle* mesh)
{
    description.record.polygonMesh = mesh != nullptr ? mesh->Get() : nullptr;
    description.mesh = mesh != nullptr ? std::optional<PolygonMeshHandle>(*mesh) : std::nullopt;
}

Description MakeParticleDescription(const CommonParticleFields& fields, const Quaternion& rotation,
                                    const Vector3& angularVelocity, const Vector3& inertia,
                                    const PolygonMeshHandle* mesh)
{
    Description description;
    Zuvo_ParticleDescription& record = description.record;
    record.radius = ReadVector3(fields.radius);
    record.id = fields.id;
    record.x = fields.x;
    record.v = fields.v;
    record.mass = fields.mass;
    record.type = fields.type;
    record.collisionGroup = fields.collisionGroup;
    record.frictionCoefficient = fields.frictionCoefficient;
    record.restitutionCoefficient = fields.restitutionCoefficient;
    record.rotation = rotation;
    record.angularVelocity = angularVelocity;
    record.inertiaMoment = inertia;
    StoreMesh(description, mesh);
    return description;
}

/// The mesh the description names: the one it keeps alive, else a view of the library's mesh; None when none.
py::object ReadMesh(const Description& description)
{
    if (description.record.polygonMesh == nullptr)
    {
        return py::none();
    }
    if (description.mesh && description.mesh->Get() == description.record.polygonMesh)
    {
        return py::cast(*description.mesh);
    }
    return py::cast(PolygonMeshHandle(description.record.polygonMesh));
}

std::string DescriptionText(const Description& description)
{
    const Zuvo_PolygonMesh* mesh = description.record.polygonMesh;
    return ParticleDescriptionToString(
        description.record,
        mesh != nullptr ? MeshText(PolygonMeshHandle(const_cast<Zuvo_PolygonMesh*>(mesh))) : std::string("None"));
}

void BindParticleType(py::module_& module)
{
    MakeZuvoEnumeration<Zuvo_ParticleType>(module, "ParticleType")
        .value("PBD_Particle", ParticleType_PBD_Particle)
        .value("CollisionSphere", ParticleType_CollisionSphere)
        .value("CollisionMesh", ParticleType_CollisionMesh)
        .value("CollisionPlane", ParticleType_CollisionPlane)
        .value("PBD_Elaston", ParticleType_PBD_Elaston)
        .value("PBD_ElastonEllipsoid", ParticleType_PBD_ElastonEllipsoid);
}

void AddParticleConstructors(py::class_<Description>& description)
{
    const Vector3 zero{{0, 0, 0}};
    const Vector3 one{{1, 1, 1}};
    description.def(
        py::init(
            [](Zuvo_GlobalId id, const Vector3& x, const Vector3& v, float mass, Zuvo_ParticleType type,
               py::object radius, Zuvo_CollisionGroup collisionGroup, float friction, float restitution,
               const Quaternion& rotation, const Vector3& angularVelocity, const Vector3& inertia,
               const PolygonMeshHandle* mesh)
            {
                return MakeParticleDescription({id, x, v, mass, type, radius, collisionGroup, friction, restitution},
                                               rotation, angularVelocity, inertia, mesh);
            }),
        py::arg("id") = 0u, py::arg("x") = zero, py::arg("v") = zero, py::arg("mass") = 1.0f,
        py::arg("type") = ParticleType_PBD_Particle, py::arg("radius") = 0.0, py::arg("collisionGroup") = 0u,
        py::arg("frictionCoefficient") = 0.0f, py::arg("restitutionCoefficient") = 1.0f,
        py::arg("rotation") = Quaternion{{0, 0, 0, 1}}, py::arg("angularVelocity") = zero, py::arg("inertia") = one,
        py::arg("polygonMesh") = py::none(), "docs");
    description.def(
        py::init(
            [](Zuvo_GlobalId id, const Vector3& x, const Vector3& v, float mass, Zuvo_ParticleType type,
               py::object radius, Zuvo_CollisionGroup collisionGroup, float friction, float restitution,
               float rotationReal, const Vector3& rotationImaginary, const Vector3& angularVelocity,
               const Vector3& inertia, const PolygonMeshHandle* mesh)
            {
                const Quaternion rotation{
                    {rotationImaginary[0], rotationImaginary[1], rotationImaginary[2], rotationReal}};
                return MakeParticleDescription({id, x, v, mass, type, radius, collisionGroup, friction, restitution},
                                               rotation, angularVelocity, inertia, mesh);
            }),
        py::arg("id") = 0u, py::arg("x") = zero, py::arg("v") = zero, py::arg("mass") = 1.0f,
        py::arg("type") = ParticleType_PBD_Particle, py::arg("radius") = 0.0, py::arg("collisionGroup") = 0u,
        py::arg("frictionCoefficient") = 0.0f, py::arg("restitutionCoefficient") = 1.0f,
        py::arg("rotationQReal") = 1.0f, py::arg("rotationQImag") = zero, py::arg("angularVelocity") = zero,
        py::arg("inertia") = one, py::arg("polygonMesh") = py::none(), "Deprecated, will be removed");
}

/// A read-write property over a record field: numbers by value, vectors, quaternions and enumerations as views.
template <class Field>
void AddParticleField(py::class_<Description>& description, const char* name, Field Zuvo_ParticleDescription::*field)
{
    description.def_property(
        name, [field](Description& d) -> Field& { return d.record.*field; },
        [field](Description& d, const Field& value) { d.record.*field = value; });
}

void AddParticleProperties(py::class_<Description>& description)
{
    AddParticleField(description, "id", &Zuvo_ParticleDescription::id);
    AddParticleField(description, "x", &Zuvo_ParticleDescription::x);
    AddParticleField(description, "v", &Zuvo_ParticleDescription::v);
    AddParticleField(description, "mass", &Zuvo_ParticleDescription::mass);
    AddParticleField(description, "type", &Zuvo_ParticleDescription::type);
    AddParticleField(description, "collisionGroup", &Zuvo_ParticleDescription::collisionGroup);
    AddParticleField(description, "radius", &Zuvo_ParticleDescription::radius);
    AddParticleField(description, "frictionCoefficient", &Zuvo_ParticleDescription::frictionCoefficient);
    AddParticleField(description, "restitutionCoefficient", &Zuvo_ParticleDescription::restitutionCoefficient);
    AddParticleField(description, "rotation", &Zuvo_ParticleDescription::rotation);
    AddParticleField(description, "angularVelocity", &Zuvo_ParticleDescription::angularVelocity);
    AddParticleField(description, "inertiaMoment", &Zuvo_ParticleDescription::inertiaMoment);
    description.def_property("polygonMesh", &ReadMesh, &StoreMesh);
}

void BindParticleInformation(py::module_& module)
{
    auto information = MakeZuvoEnumeration<Zuvo_ParticleInformation>(module, "ParticleInformation");
    information.value("None", ParticleInformation_None)
        .value("Id", ParticleInformation_Id)
        .value("Position", ParticleInformation_Position)
        .value("Velocity", ParticleInformation_Velocity)
        .value("Mass", ParticleInformation_Mass)
        .value("Type", ParticleInformation_Type)
        .value("CollisionGroup", ParticleInformation_CollisionGroup)
        .value("Radius", ParticleInformation_Radius)
        .value("FrictionCoefficient", ParticleInformation_FrictionCoefficient)
        .value("RestitutionCoefficient", ParticleInformation_RestitutionCoefficient)
        .value("PolygonMesh", ParticleInformation_PolygonMesh)
        .value("Rotation", ParticleInformation_Rotation)
        .value("AngularVelocity", ParticleInformation_AngularVelocity)
        .value("InertiaMoment", ParticleInformation_InertiaMoment)
        .value("All", ParticleInformation_All);
    AddMaskUnion(information);
}
} // namespace

void BindParticleTypes(py::module_& module)
{
    BindParticleType(module);
    py::class_<Description> description(module, "ParticleDescription");
    AddParticleConstructors(description);
    AddParticleProperties(description);
    description.def("__str__", &DescriptionText).def("__repr__", &DescriptionText);
    BindParticleInformation(module);
}

} // namespace Zantiv::Zuvo
