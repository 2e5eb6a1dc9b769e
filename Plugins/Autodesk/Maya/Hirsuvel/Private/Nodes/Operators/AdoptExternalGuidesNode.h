// AdoptExternalGuidesNode: the stack node that makes the guides flowing through it follow an outside set of guides.
// Its input guides are bound once to reference guides (the outside guides at rest); from then on the output follows
// the control guides' change relative to the reference. The binding is kept until the input, the reference or a
// binding parameter changes; a change of the control guides alone only applies it again.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include "Private/Operators/Strands/AdoptExternalGuides.h"

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class AdoptExternalGuidesNode
    : public OperatorNode<AdoptExternalGuidesNode, StrandsOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 54;
    static constexpr const char* TypeName = "AdoptExternalGuidesNode";

    /// A dirtied reference, stack input, "controlPoint" or "matchControlStrandsByDistance" drops the binding; then
    /// the base's handling.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    std::string GetOperatorName() const override { return "AdoptExternalGuides"; }
    /// Binds when needed and applies. Fails with a Warning, the output left the input's copy, when the reference or
    /// the control holds no hair, or when binding or applying fails (the binding is then made again next time).
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// Whether the operator holds bindings made for the current input, reference and binding parameters.
    bool IsBindingValid() const { return bindingValid_; }

    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject AmountAttribute;
    static MObject ReferenceObjectAttribute;
    static MObject ControlObjectAttribute;
    static MObject ControlPointAttribute;
    static MObject MatchControlStrandsByDistanceAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Binds the hair (the copy of the input) to the reference and maps the bound vertices to the control.
    bool Bind(Hair& hair, Hair& reference, Hair& control, const ::Zantiv::Hirsuvel::StrandTransform& relative);

    bool bindingValid_ = false;
    std::unique_ptr<::Zantiv::Hirsuvel::AdoptExternalGuides> operator_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
