// The text forms of zantiv_zuvo's values (their __str__ and __repr__): numbers as a standard stream writes them by
// default (integers in decimal, floats with six significant digits, 1e-06 and 1.23457e+06 in exponent form), vectors
// as their components separated by ", ", bracketed where a form says so, quaternions real part first.
#pragma once

#include "Zuvo/ZuvoWrapper/ValueTypes.h"
#include "Zuvo/solver/Zuvo.h"

#include <string>
#include <vector>

namespace Zantiv::Zuvo
{

/// "[x, y, z]".
std::string VectorToString(const Vector<float, 3>& v);
/// "[w, x, y, z]".
std::string QuaternionToString(const QuaternionT<float>& q);
/// "[a, b, c, d]", unsigned.
std::string IdArrayToString(const IdArray& ids);
/// "[vertices: [[x, y, z], ...], faces: [i, ...]]"; an empty list reads "[]".
std::string MeshToString(const std::vector<Vector<float, 3>>& vertices, const std::vector<int>& indices);
/// The description's fields (inertiaMoment left out, type as its integer); meshText stands after
/// ", polygonMesh:" ("None" when the description names no mesh).
std::string ParticleDescriptionToString(const Zuvo_ParticleDescription& description, const std::string& meshText);
std::string ConstraintDescriptionToString(const Zuvo_ConstraintDescription& description);
/// "[ positionIterCount:5, ..., pbdParticleRestitutionCoefficient:0 ]", hasOpenCL as 1 or 0.
std::string SolverParamsToString(const Zuvo_SolverParams& parameters);

} // namespace Zantiv::Zuvo
