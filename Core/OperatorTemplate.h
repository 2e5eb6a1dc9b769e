// One element of a groom's stack as a groom template keeps it: the operator id, its node's name and the
// parameter values that differ from the defaults as texts, or, for the base object, the object itself. Values are
// captured from a parameter container and applied back to one with the scale and detail of the target groom.
#pragma once

#include "Core/IOperatorDefinitionLibrary.h"
#include "Core/IParameterContainer.h"
#include "Core/OperatorDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Geometry
{
class PolygonMesh;
class PolylineMesh;
class SplineMesh;
} // namespace Geometry

namespace Core
{

/// One stored value: the parameter's name as its definition spells it and the value as text.
struct TemplateParameter
{
    std::string name;
    std::wstring value;
};

class OperatorTemplate
{
public:
    /// Invalid id, no name, no parameters, no meshes, both flags false.
    OperatorTemplate();
    /// Duplicates the name, the parameters and each present mesh.
    OperatorTemplate(const OperatorTemplate& other);
    OperatorTemplate& operator=(const OperatorTemplate& other);
    /// Takes over the meshes and leaves the source without them.
    OperatorTemplate(OperatorTemplate&& other) noexcept;
    OperatorTemplate& operator=(OperatorTemplate&& other) noexcept;
    ~OperatorTemplate();

    /// Captures the container's values that differ from the definition's defaults as texts, appended to
    /// parameters; distances are multiplied by captureFactor first. Set type first. Returns false when the
    /// library has no definition for type (reported as the failed check "operatorDefinition != nullptr") or
    /// an enumeration value lies outside its entries (pairs appended before stay). A parameter the container
    /// does not expose is logged and skipped.
    bool GetParameterValues(const IParameterContainer& container, const IOperatorDefinitionLibrary& library,
                            float captureFactor);

    /// Applies the stored texts to the container. When either factor differs from 1 by 1e-6 or more, every
    /// parameter with a kind first gets its default; distances are multiplied by distanceFactor, counts by
    /// detailFactor. Returns false at once when the definition is missing or the container lacks a parameter
    /// (failed checks "operatorDefinition != nullptr", "parameterId != -1"). A text that does not convert (a
    /// malformed or out-of-range number, an unknown enumeration entry) is logged with the parameter and the
    /// text and makes the result false, while the other values are still applied. Never throws for bad texts.
    bool SetParameterValues(IParameterContainer& container, const IOperatorDefinitionLibrary& library,
                            float distanceFactor, float detailFactor) const;

    /// Fixed notation with six decimals, then trailing '0' characters and a trailing '.' removed (1.5, 2,
    /// -0.25, -0). A non-zero magnitude below 0.001, which six decimals would round away or to fewer than three
    /// digits, is written with six significant digits by the rule of the C conversion g instead (1e-07,
    /// 0.000123457), so small values survive a round trip. Never fails.
    static std::wstring FormatFloat(float value);

    OperatorType type;
    /// Name of the operator's node; empty when unnamed.
    std::wstring name;
    /// In the order captured or read.
    std::vector<TemplateParameter> parameters;
    /// "PolygonMesh" (10000) always has one.
    std::unique_ptr<Geometry::PolygonMesh> polygonMesh;
    /// "PolylineMesh" (10002) always has one.
    std::unique_ptr<Geometry::PolylineMesh> polylineMesh;
    /// "Curves" (10001) may have one.
    std::unique_ptr<Geometry::SplineMesh> splineMesh;
    bool referenced;
    bool optional;
};

} // namespace Core
} // namespace Zantiv
