// Solver, ParticleSet and ConstraintSet of zantiv_zuvo: creating, updating, selecting, joining, reading and removing
// particles and constraints, stepping, colliding groups, the built-in update rules and the kernel-driven updates.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"
#include "Plugins/Hirsuvel/Python/ZuvoUpdateRules.h"

#include <pybind11/stl.h>

#include <vector>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

namespace
{
/// The records of the descriptions, contiguous.
std::vector<Zuvo_ParticleDescription> ParticleRecords(const std::vector<ParticleDescriptionValue>& descriptions)
{
    std::vector<Zuvo_ParticleDescription> records;
    records.reserve(descriptions.size());
    for (const auto& description : descriptions)
    {
        records.push_back(description.record);
    }
    return records;
}

std::vector<ParticleDescriptionValue> ParticleValues(const std::vector<Zuvo_ParticleDescription>& records)
{
    std::vector<ParticleDescriptionValue> values(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        values[i].record = records[i];
    }
    return values;
}

/// Appends the ids to the list, after what it holds.
void AppendIds(py::list& list, const std::vector<Zuvo_GlobalId>& ids)
{
    for (const Zuvo_GlobalId id : ids)
    {
        list.append(py::int_(id));
    }
}

ParticleSet CreateParticlesWithIds(const Solver& solver, const std::vector<ParticleDescriptionValue>& descriptions,
                                   Zuvo_ParticleInformation information, py::list ids)
{
    const std::vector<Zuvo_ParticleDescription> records = ParticleRecords(descriptions);
    std::vector<Zuvo_GlobalId> newIds(records.size(), 0);
    ParticleSet set = solver.CreateParticles(records.data(), records.size(), information, newIds.data());
    AppendIds(ids, newIds);
    return set;
}

ConstraintSet CreateConstraintsWithIds(const Solver& solver, const std::vector<Zuvo_ConstraintDescription>& records,
                                       Zuvo_ConstraintInformation information, py::list ids)
{
    std::vector<Zuvo_GlobalId> newIds(records.size(), 0);
    ConstraintSet set = solver.CreateConstraints(records.data(), records.size(), information, newIds.data());
    AppendIds(ids, newIds);
    return set;
}

/// Runs a built-in rule over the set with the rule's mask.
template <class Rule>
void ApplyRule(const Solver& solver, const ParticleSet& set, Rule rule)
{
    solver.UpdateParticles(set, rule, Rule::Mask);
}

void AddCreationMethods(SolverClass& solver)
{
    solver
        .def("SetParameters", [](const Solver& s, const Zuvo_SolverParams* parameters) { s.SetParameters(parameters); })
        .def("GetParameters", &Solver::GetParameters)
        .def("CreateParticles", &CreateParticlesWithIds)
        .def("CreateParticles",
             [](const Solver& s, const std::vector<ParticleDescriptionValue>& descriptions,
                Zuvo_ParticleInformation information)
             {
                 const std::vector<Zuvo_ParticleDescription> records = ParticleRecords(descriptions);
                 return s.CreateParticles(records.data(), records.size(), information, nullptr);
             })
        .def("CreateConstraints", &CreateConstraintsWithIds)
        .def("CreateConstraints", [](const Solver& s, const std::vector<Zuvo_ConstraintDescription>& records,
                                     Zuvo_ConstraintInformation information)
             { return s.CreateConstraints(records.data(), records.size(), information, nullptr); })
        .def("RemoveParticles", &Solver::RemoveParticles)
        .def("RemoveConstraints", &Solver::RemoveConstraints);
}

void AddCallbackMethods(SolverClass& solver)
{
    solver
        .def("UpdateParticles",
             [](const Solver& s, const ParticleSet& set, const py::object& function, Zuvo_ParticleInformation mask)
             {
                 PythonParticleUpdate update{function};
                 s.UpdateParticles(set, update, mask);
             })
        .def("UpdateConstraints",
             [](const Solver& s, const ConstraintSet& set, const py::object& function, Zuvo_ConstraintInformation mask)
             {
                 PythonConstraintUpdate update{function};
                 s.UpdateConstraints(set, update, mask);
             })
        .def("SelectParticles",
             [](const Solver& s, const ParticleSet& set, const py::object& predicate, Zuvo_ParticleInformation mask)
             {
                 PythonParticleSelect select{predicate};
                 return s.SelectParticles(set, select, mask);
             })
        .def("SelectConstraints",
             [](const Solver& s, const ConstraintSet& set, const py::object& predicate, Zuvo_ConstraintInformation mask)
             {
                 PythonConstraintSelect select{predicate};
                 return s.SelectConstraints(set, select, mask);
             });
}

void AddSetMethods(SolverClass& solver)
{
    solver.def("JoinParticleSets", &Solver::JoinParticleSets)
        .def("JoinConstraintSets", &Solver::JoinConstraintSets)
        .def("GetParticleInformation", [](const Solver& s, const ParticleSet& set, Zuvo_ParticleInformation mask)
             { return ParticleValues(s.GetParticleInformation(set, mask)); })
        .def("GetConstraintInformation", &Solver::GetConstraintInformation)
        .def("GetAllParticles", &Solver::GetAllParticles)
        .def("GetAllConstraints", &Solver::GetAllConstraints)
        .def("Step", &Solver::Step)
        .def("Clear", &Solver::Clear)
        .def("AddCollidingGroupPair", &Solver::AddCollidingGroupPair)
        .def("RemoveCollidingGroupPair", &Solver::RemoveCollidingGroupPair);
}

void AddRuleMethods(SolverClass& solver)
{
    using Vector3 = Vector<float, 3>;
    solver
        .def("UpdateParticles_Displacement",
             [](const Solver& s, const ParticleSet& set, const Vector3& d) { ApplyRule(s, set, DisplacementRule{d}); })
        .def("UpdateParticles_Acceleration",
             [](const Solver& s, const ParticleSet& set, const Vector3& a, float dt) {
                 ApplyRule(s, set, AccelerationRule{a, dt});
             })
        .def("UpdateParticles_Force",
             [](const Solver& s, const ParticleSet& set, const Vector3& f, float dt) {
                 ApplyRule(s, set, ForceRule{f, dt});
             })
        .def("UpdateParticles_ForceField",
             [](const Solver& s, const ParticleSet& set, const py::dict& forces, float dt) {
                 ApplyRule(s, set, ForceFieldRule{forces, dt});
             })
        .def("UpdateParticles_ElasticForceField",
             [](const Solver& s, const ParticleSet& set, const py::dict& targets, float a, float b) {
                 ApplyRule(s, set, ElasticForceFieldRule{targets, a, b});
             })
        .def("UpdateParticles_VelocityMulAdd",
             [](const Solver& s, const ParticleSet& set, float m, const Vector3& add) {
                 ApplyRule(s, set, VelocityMulAddRule{m, add});
             });
}

void AddKernelRunMethods(SolverClass& solver)
{
    solver.def("UpdateParticlesCL", &Solver::UpdateParticlesCL)
        .def("UpdateConstraintsCL", &Solver::UpdateConstraintsCL)
        .def("SelectParticlesCL", &Solver::SelectParticlesCL)
        .def("SelectConstraintsCL", &Solver::SelectConstraintsCL);
}

template <class Set>
void BindSet(py::module_& module, const char* name)
{
    py::class_<Set>(module, name).def("__len__", &Set::size);
}
} // namespace

void BindSolver(py::module_& module)
{
    SolverClass solver(module, "Solver");
    solver.def(py::init<>());
    AddCreationMethods(solver);
    AddCallbackMethods(solver);
    AddSetMethods(solver);
    AddRuleMethods(solver);
    AddKernelRunMethods(solver);
    AddKernelMethods(solver);
    AddCaptureMethods(solver);
    BindSet<ParticleSet>(module, "ParticleSet");
    BindSet<ConstraintSet>(module, "ConstraintSet");
}

} // namespace Zantiv::Zuvo
