#include "Core/TemplateObjectDefinitions.h"

namespace Zantiv
{
namespace Core
{

const OperatorDefinition& GetPolygonMeshTemplateDefinition()
{
    static const OperatorDefinition definition("PolygonMesh", OperatorType_PolygonMesh, {});
    return definition;
}

const OperatorDefinition& GetCurvesTemplateDefinition()
{
    static const OperatorDefinition definition("Curves", OperatorType_Curves, {});
    return definition;
}

const OperatorDefinition& GetPolylineMeshTemplateDefinition()
{
    static const OperatorDefinition definition("PolylineMesh", OperatorType_PolylineMesh, {});
    return definition;
}

const OperatorDefinition& GetSphereTemplateDefinition()
{
    static const OperatorDefinition definition(
        "Sphere", OperatorType_Sphere,
        {ParameterDefinition("radius", ParameterType_Float, ParameterValue(50.0f), ParameterKind_Distance)});
    return definition;
}

} // namespace Core
} // namespace Zantiv
