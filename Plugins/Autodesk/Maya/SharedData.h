// A new plug-in data object of the plug-in's own types together with the function set that made it: the object
// lives as long as any copy of the pair, so a node can fill it and hand it to its output afterwards.
#pragma once

#include "NativeTools/RaiseAssertFailure.h"

#include <maya/MFnPluginData.h>
#include <maya/MTypeId.h>

#include <memory>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// T is an MPxData class registered under the type id given to CreateNew. Copies share one function set.
template <class T>
class SharedData
{
public:
    SharedData() = default;

    /// A new, empty data object of typeId. Throws std::logic_error "status" (after reporting it) when Maya cannot
    /// create it or the new data is no T.
    static SharedData CreateNew(const MTypeId& typeId)
    {
        auto functionSet = std::make_shared<MFnPluginData>();
        MStatus status;
        functionSet->create(typeId, &status);
        if (!status)
        {
            RaiseAssertFailure<std::logic_error>("status", "", ZANTIV_LOCATION);
        }
        T* data = dynamic_cast<T*>(functionSet->data(&status));
        if (!status || data == nullptr)
        {
            RaiseAssertFailure<std::logic_error>("status", "", ZANTIV_LOCATION);
        }
        return SharedData(data, std::move(functionSet));
    }

    T* get() const { return data_; }
    T* operator->() const { return data_; }
    T& operator*() const { return *data_; }
    explicit operator bool() const { return data_ != nullptr; }
    /// The data object as Maya holds it; null for an empty pair.
    MObject GetObject() const { return functionSet_ ? functionSet_->object() : MObject(); }

private:
    SharedData(T* data, std::shared_ptr<MFnPluginData> functionSet)
        : data_(data)
        , functionSet_(std::move(functionSet))
    {
    }

    T* data_ = nullptr;
    std::shared_ptr<MFnPluginData> functionSet_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
