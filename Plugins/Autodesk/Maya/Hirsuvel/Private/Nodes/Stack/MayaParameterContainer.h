// MayaParameterContainer: the parameter container of an operator node, whose parameters are the node's own
// attributes. Every read and write goes straight to the attribute mapped to the parameter index, through the
// node's data block: numbers, angles (exchanged in radians), enumerations (as the field index), strings, vectors
// and arrays. The node class supplies the name-to-index table, the index-to-attribute table and its data block.
#pragma once

#include "Core/ExternalParameterContainer.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnData.h>
#include <maya/MObject.h>

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Index -1 is ignored silently; another index without an attribute is reported and ignored (a getter leaves its
/// output as it was). The int, float, bool and string operations check the handle's data type: a mismatch is
/// reported and thrown as std::logic_error with the node, attribute and both types in its message. The array
/// operations report and throw std::logic_error "status" when the data block refuses the handle.
class MayaParameterContainer : public Core::ExternalParameterContainer
{
public:
    void SetVector3Array(int index, Span<const Core::Vector3> values) override;
    void SetVector3(int index, const Core::Vector3& value) override;
    void SetBool(int index, bool value) override;
    void SetString(int index, const wchar_t* value) override;
    void SetFloatArray(int index, Span<const float> values) override;
    void SetFloat(int index, float value) override;
    void SetIntArray(int index, Span<const std::int32_t> values) override;
    void SetInt(int index, std::int32_t value) override;
    void GetVector3Array(int index, std::vector<Core::Vector3>& values) const override;
    void GetVector3(int index, Core::Vector3& value) const override;
    void GetBool(int index, bool& value) const override;
    /// A copy of the text, valid until the next GetString of the same parameter on this container.
    void GetString(int index, const wchar_t*& value) const override;
    void GetFloatArray(int index, std::vector<float>& values) const override;
    void GetFloat(int index, float& value) const override;
    void GetIntArray(int index, std::vector<std::int32_t>& values) const override;
    void GetInt(int index, std::int32_t& value) const override;

    /// Parameter index to the node class's attribute.
    virtual const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const = 0;
    /// The node's data block (forceCache).
    virtual MDataBlock GetDataBlock() const = 0;

    /// The parameter's attribute; null for -1 and (reported) for an index without one.
    MObject GetParameterAttribute(int index) const;
    /// Accepts the expected type, kInvalid and kAny; otherwise reports and throws (see the class comment).
    void CheckType(const MDataHandle& handle, MFnData::Type type, const MObject& attribute) const;
    /// The lowest parameter index mapped to the attribute, or -1.
    int GetParameterIndexOfAttribute(const MObject& attribute) const;

private:
    mutable std::map<int, std::wstring> strings_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
