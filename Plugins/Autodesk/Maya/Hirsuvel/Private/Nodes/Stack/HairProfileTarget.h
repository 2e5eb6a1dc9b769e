// The profiling side of a node or shape: each of a chosen set of its attributes gets a profile entry, named after
// the attribute, whose active component reports a live value of the data on that attribute (for hair data, the
// memory its hair uses). Profiling reports read these values by entry name and counter id.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "NativeTools/ProfileTarget.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnAttribute.h>
#include <maya/MObject.h>
#include <maya/MPxData.h>
#include <maya/MStatus.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Base is the Maya proxy base of the node class (MayaPreEvaluationHelper<MPxNode> and its siblings); the node
/// also gets the plug access of MPxNodeExtensions.
template <class Base>
class HairProfileTarget : public MPxNodeExtensions<Base>, public Profile::ProfileTarget
{
public:
    /// Reports one attribute's data, or the sum of the components listed as its children.
    class ActiveComponent final : public Profile::IActiveComponent
    {
    public:
        /// owner must outlive every call of GetValue (its profile target holds the component).
        ActiveComponent(HairProfileTarget& owner, const MObject& attribute, bool cached)
            : owner_(owner)
            , attribute_(attribute)
            , cached_(cached)
        {
        }

        /// With children: the sum of the answers other than -1 of the children still alive (each held alive for
        /// its call), -1 when none answers. Without: -1 for an uncached attribute; else the answer of the data on
        /// the attribute's output handle when that data is an active component, -1 when it is not. Throws
        /// std::logic_error "status" (after reporting it) when the output handle cannot be opened.
        std::int64_t GetValue(std::int32_t id, void* context) override
        {
            if (!children_.empty())
            {
                return SumOfChildren(id, context);
            }
            if (!cached_)
            {
                return -1;
            }
            MDataBlock block = owner_.forceCache();
            const MDataHandle handle = GetDataBlockOutputHandle(block, attribute_);
            auto* data = dynamic_cast<Profile::IActiveComponent*>(handle.asPluginData());
            return data != nullptr ? data->GetValue(id, context) : -1;
        }

        /// Lists another component whose answers this one sums from now on (it is not kept alive by this list);
        /// components listed before that have died meanwhile leave the list.
        void AddChild(std::weak_ptr<Profile::IActiveComponent> child)
        {
            children_.erase(std::remove_if(children_.begin(), children_.end(),
                                           [](const std::weak_ptr<Profile::IActiveComponent>& listed)
                                           { return listed.expired(); }),
                            children_.end());
            children_.push_back(std::move(child));
        }
        /// Lists exactly these components from now on (not kept alive by the list).
        void SetChildren(std::vector<std::weak_ptr<Profile::IActiveComponent>> children)
        {
            children_ = std::move(children);
        }
        /// The listed components, dead ones included until the next AddChild.
        std::size_t GetChildCount() const { return children_.size(); }

        const MObject& GetAttribute() const { return attribute_; }

    private:
        std::int64_t SumOfChildren(std::int32_t id, void* context) const
        {
            std::int64_t sum = 0;
            bool answered = false;
            for (const std::weak_ptr<Profile::IActiveComponent>& weak : children_)
            {
                const std::shared_ptr<Profile::IActiveComponent> child = weak.lock();
                const std::int64_t value = child != nullptr ? child->GetValue(id, context) : -1;
                if (value != -1)
                {
                    sum += value;
                    answered = true;
                }
            }
            return answered ? sum : -1;
        }

        HairProfileTarget& owner_;
        MObject attribute_;
        bool cached_;
        std::vector<std::weak_ptr<Profile::IActiveComponent>> children_;
    };

    /// Gives each non-null attribute, in order, an entry named after its long name holding an ActiveComponent,
    /// unless the entry already has a component. Throws std::logic_error "status" (after reporting it) when an
    /// attribute cannot be attached to; the attributes before it keep their entries.
    void GetOrAddActiveComponent(std::initializer_list<MObject> attributes)
    {
        for (const MObject& attribute : attributes)
        {
            AddActiveComponent(attribute);
        }
    }
    void GetOrAddActiveComponent(const std::vector<MObject>& attributes)
    {
        for (const MObject& attribute : attributes)
        {
            AddActiveComponent(attribute);
        }
    }

    /// The component of the attribute's entry when it is one of this class's, else null.
    ActiveComponent* FindActiveComponent(const MObject& attribute) const
    {
        const MFnAttribute fn(attribute);
        return dynamic_cast<ActiveComponent*>(GetActiveComponent(fn.name().asChar()));
    }

private:
    void AddActiveComponent(const MObject& attribute)
    {
        if (attribute.isNull())
        {
            return;
        }
        MStatus status;
        const MFnAttribute fn(attribute, &status);
        if (!status)
        {
            RaiseAssertFailure<std::logic_error>("status", status.errorString().asChar(), ZANTIV_LOCATION);
        }
        const MString name = fn.name();
        if (GetActiveComponent(name.asChar()) == nullptr)
        {
            SetActiveComponent(name.asChar(), std::make_shared<ActiveComponent>(*this, attribute, fn.isCached()));
        }
    }
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
