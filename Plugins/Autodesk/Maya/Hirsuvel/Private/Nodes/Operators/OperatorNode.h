// OperatorNode: the base of the strand operator nodes that run one core operator with a definition. It answers the
// definition's parameter names and indices, exposes the node as its own parameter container, and keeps the node's
// curve ramps: each is bound to its attribute when the node is made (a new node, not one read from a file,
// gets the ramp's default keys) and copied before each compute, so that the operator's threads read it without Maya.
#pragma once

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

/// The keys a new node's ramp starts with: spline keys (0, 0), (0.5, 0.45), (1, 1) rising, or falling from 1 to 0.
enum class RampDefault
{
    Rising,
    Falling,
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

/// TBase is StrandsOperatorNode or one of its bases; TContainer the node's parameter container (RampParameterContainer,
/// or MayaParameterContainer for a node whose float arrays are never ramps).
template <class TBase, class TContainer = RampParameterContainer>
class OperatorNode : public TBase, public TContainer, public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    /// Binds the ramps (see OperatorRamps::Bind), then sets up the base.
    void postConstructor() override
    {
        ramps_.Bind(this->thisMObject());
        TBase::postConstructor();
    }

    const std::map<std::string, int>& GetParameterIndexMap() const override
    {
        return GetParameterIndexMapOf(definition_);
    }
    MDataBlock GetDataBlock() const override { return const_cast<OperatorNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

protected:
    /// A node whose operator has no definition: no parameter names.
    OperatorNode()
        : OperatorNode(GetNoParameters())
    {
    }
    explicit OperatorNode(const Core::ParameterContainerDefinition& definition)
        : definition_(definition)
    {
    }

    /// See OperatorRamps::Add; called from the node's constructor.
    void AddRamp(CachedRampAttributeFunction& function, const MObject& attribute, RampDefault keys)
    {
        ramps_.Add(function, attribute, keys);
    }
    /// Copies every ramp's keys for the coming compute.
    void CacheRamps() { ramps_.Cache(this->thisMObject()); }

private:
    const Core::ParameterContainerDefinition& definition_;
    OperatorRamps ramps_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
