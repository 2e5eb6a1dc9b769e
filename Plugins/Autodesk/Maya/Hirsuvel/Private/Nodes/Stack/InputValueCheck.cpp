#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDataHandle.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MObjectArray.h>

#include "NativeTools/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

/// No length, amount, angle or factor of grooming comes near this; larger magnitudes overflow the operators'
/// single-precision arithmetic once multiplied by maps, ramps and distances.
constexpr double LargestUsableMagnitude = 1e6;

/// Why a number of any attribute cannot be used, or empty.
std::string JudgeMagnitude(double value)
{
    if (!std::isfinite(value))
    {
        return fmt::format("the value {} is not a finite number", value);
    }
    if (std::abs(value) > LargestUsableMagnitude)
    {
        return fmt::format("the value {} is beyond the usable magnitude {}", value, LargestUsableMagnitude);
    }
    return {};
}

/// The value of a single number held by the handle, when the attribute holds one.
std::optional<double> ReadNumber(const MObject& attribute, const MDataHandle& handle)
{
    if (attribute.apiType() == MFn::kNumericAttribute)
    {
        switch (MFnNumericAttribute(attribute).unitType())
        {
        case MFnNumericData::kFloat:
            return handle.asFloat();
        case MFnNumericData::kDouble:
            return handle.asDouble();
        case MFnNumericData::kInt:
            return handle.asInt();
        case MFnNumericData::kShort:
            return handle.asShort();
        case MFnNumericData::kByte:
        case MFnNumericData::kChar:
            return handle.asChar();
        default:
            return std::nullopt;
        }
    }
    if (attribute.hasFn(MFn::kUnitAttribute))
    {
        return handle.asDouble();
    }
    return std::nullopt;
}

/// Whether the attribute holds whole numbers (counts, seeds, channel selectors: any size of them is judged by its
/// limits alone).
bool IsInteger(const MObject& attribute)
{
    if (attribute.apiType() != MFn::kNumericAttribute)
    {
        return false;
    }
    const MFnNumericData::Type type = MFnNumericAttribute(attribute).unitType();
    return type == MFnNumericData::kInt || type == MFnNumericData::kShort || type == MFnNumericData::kByte ||
           type == MFnNumericData::kChar;
}

/// The attribute's hard limits, as far as it has them (infinite where it has none).
std::pair<double, double> HardLimits(const MObject& attribute)
{
    double low = -HUGE_VAL;
    double high = HUGE_VAL;
    if (attribute.apiType() == MFn::kNumericAttribute)
    {
        const MFnNumericAttribute numeric(attribute);
        if (numeric.hasMin())
        {
            numeric.getMin(low);
        }
        if (numeric.hasMax())
        {
            numeric.getMax(high);
        }
    }
    else if (attribute.hasFn(MFn::kUnitAttribute))
    {
        const MFnUnitAttribute unit(attribute);
        if (unit.hasMin())
        {
            unit.getMin(low);
        }
        if (unit.hasMax())
        {
            unit.getMax(high);
        }
    }
    return {low, high};
}

/// Why the number cannot be used, or empty.
std::string JudgeNumber(const MObject& attribute, double value, bool integer)
{
    if (!integer)
    {
        if (std::string reason = JudgeMagnitude(value); !reason.empty())
        {
            return reason;
        }
    }
    const auto [low, high] = HardLimits(attribute);
    if (value < low || value > high)
    {
        return fmt::format("the value {} lies outside the range {} to {}", value, low, high);
    }
    return {};
}

/// The components of a two- or three-number value (colours, vectors), each judged as a number.
std::string JudgeComponents(const MObject& attribute, const MDataHandle& handle)
{
    double values[3] = {0.0, 0.0, 0.0};
    int count = 0;
    switch (MFnNumericAttribute(attribute).unitType())
    {
    case MFnNumericData::k3Float:
    {
        const float3& v = handle.asFloat3();
        values[0] = v[0], values[1] = v[1], values[2] = v[2], count = 3;
        break;
    }
    case MFnNumericData::k3Double:
    {
        const double3& v = handle.asDouble3();
        values[0] = v[0], values[1] = v[1], values[2] = v[2], count = 3;
        break;
    }
    case MFnNumericData::k2Float:
    {
        const float2& v = handle.asFloat2();
        values[0] = v[0], values[1] = v[1], count = 2;
        break;
    }
    case MFnNumericData::k2Double:
    {
        const double2& v = handle.asDouble2();
        values[0] = v[0], values[1] = v[1], count = 2;
        break;
    }
    default:
        break;
    }
    for (int i = 0; i < count; ++i)
    {
        if (std::string reason = JudgeMagnitude(values[i]); !reason.empty())
        {
            return reason;
        }
    }
    return {};
}

std::string JudgeEnumeration(const MObject& attribute, const MDataHandle& handle)
{
    const short value = handle.asShort();
    MStatus status;
    MFnEnumAttribute(attribute).fieldName(value, &status);
    return status ? std::string() : fmt::format("the value {} names no field", value);
}

std::string JudgeHandle(const MObject& attribute, const MDataHandle& handle, std::string& plugName);

/// The children of a compound value, in order; the first unusable one.
std::string JudgeChildren(const MObject& compound, const MDataHandle& handle, std::string& plugName)
{
    const MFnCompoundAttribute fn(compound);
    for (unsigned i = 0; i < fn.numChildren(); ++i)
    {
        const MObject child = fn.child(i);
        MDataHandle childHandle = const_cast<MDataHandle&>(handle).child(child);
        std::string reason = JudgeHandle(child, childHandle, plugName);
        if (!reason.empty())
        {
            plugName = MFnAttribute(child).name().asChar();
            return reason;
        }
    }
    return {};
}

std::string JudgeHandle(const MObject& attribute, const MDataHandle& handle, std::string& plugName)
{
    if (attribute.apiType() == MFn::kEnumAttribute)
    {
        return JudgeEnumeration(attribute, handle);
    }
    if (attribute.apiType() == MFn::kNumericAttribute &&
        MFnNumericAttribute(attribute).unitType() == MFnNumericData::kBoolean)
    {
        return {};
    }
    if (const std::optional<double> number = ReadNumber(attribute, handle))
    {
        return JudgeNumber(attribute, *number, IsInteger(attribute));
    }
    if (attribute.apiType() == MFn::kNumericAttribute)
    {
        return JudgeComponents(attribute, handle);
    }
    if (attribute.hasFn(MFn::kCompoundAttribute) || MFnCompoundAttribute(attribute).numChildren() > 0)
    {
        return JudgeChildren(attribute, handle, plugName);
    }
    return {};
}

/// The entries of an array of compounds (a ramp's position, value and interpolation), by their physical order.
std::string JudgeArray(const MObject& attribute, MDataBlock& data, std::string& plugName)
{
    MStatus status;
    MArrayDataHandle elements = data.inputArrayValue(attribute, &status);
    if (!status)
    {
        return {};
    }
    const unsigned count = elements.elementCount();
    for (unsigned i = 0; i < count; ++i)
    {
        if (!elements.jumpToArrayElement(i))
        {
            break;
        }
        MDataHandle element = elements.inputValue(&status);
        if (!status)
        {
            continue;
        }
        std::string childName;
        std::string reason = JudgeChildren(attribute, element, childName);
        if (!reason.empty())
        {
            plugName =
                fmt::format("{}[{}].{}", MFnAttribute(attribute).name().asChar(), elements.elementIndex(), childName);
            return reason;
        }
    }
    return {};
}

/// The first unusable value among the attributes (their children judged with them), as "node.plug: reason".
std::string JudgeAttributes(const MFnDependencyNode& fn, const MObjectArray& attributes, MDataBlock& data)
{
    for (unsigned i = 0; i < attributes.length(); ++i)
    {
        const MObject& attribute = attributes[i];
        const MFnAttribute attributeFn(attribute);
        if (!attributeFn.parent().isNull())
        {
            continue; // judged with its parent
        }
        std::string plugName = attributeFn.name().asChar();
        std::string reason;
        if (attributeFn.isArray())
        {
            if (MFnCompoundAttribute(attribute).numChildren() > 0)
            {
                reason = JudgeArray(attribute, data, plugName);
            }
        }
        else
        {
            MStatus status;
            const MDataHandle handle = data.inputValue(attribute, &status);
            if (status)
            {
                reason = JudgeHandle(attribute, handle, plugName);
            }
        }
        if (!reason.empty())
        {
            return fmt::format("{}.{}: {}", fn.name().asChar(), plugName, reason);
        }
    }
    return {};
}

} // namespace

std::string FindUnusableInputValue(const MObject& node, const MObject& output, MDataBlock& data)
{
    const MFnDependencyNode fn(node);
    MObjectArray affecting;
    if (!fn.getAffectingAttributes(output, affecting))
    {
        return {};
    }
    return JudgeAttributes(fn, affecting, data);
}

std::string FindUnusableAttributeValue(const MObject& node, MDataBlock& data)
{
    const MFnDependencyNode fn(node);
    MObjectArray inputs;
    for (unsigned i = 0; i < fn.attributeCount(); ++i)
    {
        const MObject attribute = fn.attribute(i);
        // Only what can be set: reading an output here would ask for its compute.
        if (MFnAttribute(attribute).isWritable())
        {
            inputs.append(attribute);
        }
    }
    return JudgeAttributes(fn, inputs, data);
}

void WarnUnusableInputValue(const MObject& node, const std::string& reason, const char* outcome)
{
    ZANTIV_LOG_WARNING("{}.{}; {}", MFnDependencyNode(node).name().asChar(), reason, outcome);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
