// The four definitions that stand for the base object of a groom (a polygon mesh, curves, a polyline mesh or a
// sphere) in place of an operator. Host libraries register them before all operators.
#pragma once

#include "Core/OperatorDefinition.h"

namespace Zantiv
{
namespace Core
{

inline constexpr OperatorType OperatorType_PolygonMesh = 10000;
inline constexpr OperatorType OperatorType_Curves = 10001;
inline constexpr OperatorType OperatorType_PolylineMesh = 10002;
inline constexpr OperatorType OperatorType_Sphere = 10003;

/// "PolygonMesh", id 10000, no parameters. Built on first use (thread-safe), kept until process exit.
const OperatorDefinition& GetPolygonMeshTemplateDefinition();
/// "Curves", id 10001, no parameters.
const OperatorDefinition& GetCurvesTemplateDefinition();
/// "PolylineMesh", id 10002, no parameters.
const OperatorDefinition& GetPolylineMeshTemplateDefinition();
/// "Sphere", id 10003: "radius", float, default 50, a distance.
const OperatorDefinition& GetSphereTemplateDefinition();

} // namespace Core
} // namespace Zantiv
