// SolverParams of zantiv_zuvo: a copy of a solver's global settings, read with GetParameters and handed back with
// SetParameters; no constructor, hasOpenCL read-only.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"
#include "Plugins/Hirsuvel/Python/ZuvoTextForms.h"

namespace py = pybind11;

namespace Zantiv::Zuvo
{

void BindSolverParams(py::module_& module)
{
    using Parameters = Zuvo_SolverParams;
    py::class_<Parameters>(module, "SolverParams")
        .def_readwrite("positionIterCount", &Parameters::positionIterCount)
        .def_readwrite("velocityIterCount", &Parameters::velocityIterCount)
        .def_readwrite("contactIterCount", &Parameters::contactIterCount)
        .def_readwrite("maxSpeed", &Parameters::maxSpeed)
        .def_readwrite("minSpeed", &Parameters::minSpeed)
        .def_readwrite("collisionTolerance", &Parameters::collisionTolerance)
        .def_readwrite("contactStiffnessParticleRigidBody", &Parameters::contactStiffnessParticleRigidBody)
        .def_readwrite("contactStiffnessRigidBody", &Parameters::contactStiffnessRigidBody)
        .def_readonly("hasOpenCL", &Parameters::hasOpenCL)
        .def_readwrite("pbdParticleFrictionCoefficient", &Parameters::pbdParticleFrictionCoefficient)
        .def_readwrite("pbdParticleRestitutionCoefficient", &Parameters::pbdParticleRestitutionCoefficient)
        .def("__str__", &SolverParamsToString)
        .def("__repr__", &SolverParamsToString);
}

} // namespace Zantiv::Zuvo
