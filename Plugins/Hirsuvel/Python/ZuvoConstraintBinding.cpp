// The constraint types of zantiv_zuvo: the enumeration ConstraintType, the description ConstraintDescription (one
// solver constraint record) and the field mask ConstraintInformation.
#include "Plugins/Hirsuvel/Python/ZuvoEnumerations.h"
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"
#include "Plugins/Hirsuvel/Python/ZuvoTextForms.h"

namespace py = pybind11;

namespace Zantiv::Zuvo
{

namespace
{
void BindConstraintType(py::module_& module)
{
    MakeZuvoEnumeration<Zuvo_ConstraintType>(module, "ConstraintType")
        .value("PBD_Distance", ConstraintType_PBD_Distance)
        .value("PBD_Bending", ConstraintType_PBD_Bending)
        .value("PBD_StretchShear", ConstraintType_PBD_StretchShear)
        .value("PBD_BendTwist", ConstraintType_PBD_BendTwist)
        .value("XPBD_Distance", ConstraintType_XPBD_Distance)
        .value("XPBD_Bending", ConstraintType_XPBD_Bending)
        .value("XPBD_StretchShear", ConstraintType_XPBD_StretchShear)
        .value("XPBD_BendTwist", ConstraintType_XPBD_BendTwist)
        .value("XPBD_DistanceX", ConstraintType_XPBD_DistanceX)
        .value("ColliderCapsule", ConstraintType_ColliderCapsule)
        .value("PBD_ElastonStretchShear", ConstraintType_PBD_ElastonStretchShear)
        .value("PBD_ElastonBendTwist", ConstraintType_PBD_ElastonBendTwist)
        .value("XPBD_ElastonStretchShear", ConstraintType_XPBD_ElastonStretchShear)
        .value("XPBD_ElastonBendTwist", ConstraintType_XPBD_ElastonBendTwist)
        .value("PBD_ElastonCosserat", ConstraintType_PBD_ElastonCosserat)
        .value("PBD_ShapeMatching", ConstraintType_PBD_ShapeMatching)
        .value("PBD_ElastonShapeMatching", ConstraintType_PBD_ElastonShapeMatching)
        .value("PBD_ElastonStretchShear2", ConstraintType_PBD_ElastonStretchShear2);
}

Zuvo_ConstraintDescription MakeConstraintDescription(Zuvo_GlobalId id, Zuvo_ConstraintType type,
                                                     const IdArray& particleIds, const py::object& stiffness,
                                                     Zuvo_CollisionGroup collisionGroup, float radius, float friction,
                                                     float restitution)
{
    Zuvo_ConstraintDescription description{};
    description.stiffness = ReadVector3(stiffness);
    description.id = id;
    description.type = type;
    description.particleIds = particleIds;
    description.collisionGroup = collisionGroup;
    description.radius = radius;
    description.frictionCoefficient = friction;
    description.restitutionCoefficient = restitution;
    return description;
}

void BindConstraintDescription(py::module_& module)
{
    using Description = Zuvo_ConstraintDescription;
    py::class_<Description>(module, "ConstraintDescription")
        .def(py::init(&MakeConstraintDescription), py::arg("id") = 0u, py::arg("type") = ConstraintType_PBD_Distance,
             py::arg("particleIds") = IdArray{{0, 0, 0, 0}}, py::arg("stiffness") = 1.0, py::arg("collisionGroup") = 0u,
             py::arg("radius") = 0.0f, py::arg("frictionCoefficient") = 0.0f, py::arg("restitutionCoefficient") = 1.0f,
             "docs")
        .def_readwrite("id", &Description::id)
        .def_readwrite("type", &Description::type)
        .def_readwrite("particleIds", &Description::particleIds)
        .def_readwrite("stiffness", &Description::stiffness)
        .def_readwrite("collisionGroup", &Description::collisionGroup)
        .def_readwrite("radius", &Description::radius)
        .def_readwrite("frictionCoefficient", &Description::frictionCoefficient)
        .def_readwrite("restitutionCoefficient", &Description::restitutionCoefficient)
        .def("__str__", &ConstraintDescriptionToString)
        .def("__repr__", &ConstraintDescriptionToString);
}

void BindConstraintInformation(py::module_& module)
{
    auto information = MakeZuvoEnumeration<Zuvo_ConstraintInformation>(module, "ConstraintInformation");
    information.value("None", ConstraintInformation_None)
        .value("Id", ConstraintInformation_Id)
        .value("Type", ConstraintInformation_Type)
        .value("ParticleIds", ConstraintInformation_ParticleIds)
        .value("Stiffness", ConstraintInformation_Stiffness)
        .value("CollisionGroup", ConstraintInformation_CollisionGroup)
        .value("Radius", ConstraintInformation_Radius)
        .value("FrictionCoefficient", ConstraintInformation_FrictionCoefficient)
        .value("RestitutionCoefficient", ConstraintInformation_RestitutionCoefficient)
        .value("All", ConstraintInformation_All);
    AddMaskUnion(information);
}
} // namespace

void BindConstraintTypes(py::module_& module)
{
    BindConstraintType(module);
    BindConstraintDescription(module);
    BindConstraintInformation(module);
}

} // namespace Zantiv::Zuvo
