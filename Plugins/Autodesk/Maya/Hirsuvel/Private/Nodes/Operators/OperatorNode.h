// OperatorNode: the base of the strand operator nodes that run one core operator with a definition. It answers the
// definition's parameter names and indices, exposes the node as its own parameter container, and keeps the node's
// curve ramps: each is bound to its attribute when the node is made (a new node, not one read from a file,
// gets the ramp's default keys) and copied before each compute, so that the operator's threads read it without Maya.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include "Core/OperatorDefinition.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>

#include <map>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The keys a new node's ramp starts with: spline keys (0, 0), (0.5, 0.45), (1, 1) rising, falling from 1 to 0, or
/// constant.
enum class RampDefault
{
    Rising,
    Falling,
    /// Spline keys (0, 1) and (1, 1).
    One,
};

/// The curve ramps of one operator node.
class OperatorRamps
{
public:
    /// Keeps the function bound to the class's ramp attribute (read when the node is bound, not now).
    void Add(CachedRampAttributeFunction& function, const MObject& attribute, RampDefault keys);
    /// Binds each ramp to the node and, unless a file is being read, gives it its default keys.
    void Bind(const MObject& node) const;
    /// Binds each ramp to the node again and copies its keys.
    void Cache(const MObject& node) const;

private:
    struct Ramp
    {
        CachedRampAttributeFunction* function;
        const MObject* attribute;
        RampDefault keys;
    };
    std::vector<Ramp> ramps_;
};

/// The definition's parameter names mapped to their indices (MakeParameterIndexMap), made once per definition and
/// kept while the plug-in is loaded.
const std::map<std::string, int>& GetParameterIndexMapOf(const Core::ParameterContainerDefinition& definition);

/// The definition of no parameters.
const Core::ParameterContainerDefinition& GetNoParameters();

/// TNode is the node class, which gives its ports, parameter map and attribute table as static members:
///     static StrandsPorts Ports;
///     static std::map<std::int32_t, MObject> ParameterMap;
///     static const AttributeTable Attributes; // its definition is the operator's (GetNoParameters() for none)
/// and, when its ports take guides, `static constexpr bool HasGuidesInput = true;`. TBase is StrandsOperatorNode or
/// one of its bases; TContainer the node's parameter container (RampParameterContainer, or MayaParameterContainer for
/// a node whose float arrays are never ramps).
template <class TNode, class TBase = StrandsOperatorNode, class TContainer = RampParameterContainer>
class OperatorNode : public TBase, public TContainer, public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr bool HasGuidesInput = false;

    static void* Create() { return new TNode(); }
    /// Creates the ports and the table's attributes (StrandsPorts::InitializeWithTable); the first failure is
    /// reported and returned.
    static MStatus Initialize()
    {
        return StrandsOperatorNode::StrandsPorts::InitializeWithTable(TNode::Ports, TNode::HasGuidesInput,
                                                                      TNode::Attributes, TNode::ParameterMap);
    }

    /// Binds the ramps (see OperatorRamps::Bind), then sets up the base.
    void postConstructor() override
    {
        ramps_.Bind(this->thisMObject());
        TBase::postConstructor();
    }

    const StrandsOperatorNode::StrandsPorts& GetStrandsPorts() const override { return TNode::Ports; }
    const std::map<std::string, int>& GetParameterIndexMap() const override
    {
        return GetParameterIndexMapOf(*TNode::Attributes.definition);
    }
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return TNode::ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<OperatorNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

protected:
    /// See OperatorRamps::Add; called from the node's constructor.
    void AddRamp(CachedRampAttributeFunction& function, const MObject& attribute, RampDefault keys)
    {
        ramps_.Add(function, attribute, keys);
    }
    /// Copies every ramp's keys for the coming compute.
    void CacheRamps() { ramps_.Cache(this->thisMObject()); }

private:
    OperatorRamps ramps_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
