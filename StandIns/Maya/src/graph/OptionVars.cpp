// The option variables of a session.
#include "StandIns/Maya/src/graph/OptionVars.h"

#include <cmath>
#include <cstdlib>

#include <maya/MString.h>

namespace MayaHost
{

int OptionValue::asInt() const
{
    switch (kind)
    {
    case kInt:
        return intValue;
    case kFloat:
        return std::isfinite(floatValue) ? static_cast<int>(floatValue) : 0;
    default:
        return std::atoi(stringValue.c_str());
    }
}

double OptionValue::asFloat() const
{
    switch (kind)
    {
    case kInt:
        return intValue;
    case kFloat:
        return floatValue;
    default:
        return std::atof(stringValue.c_str());
    }
}

std::string OptionValue::asString() const
{
    switch (kind)
    {
    case kInt:
        return std::to_string(intValue);
    case kFloat:
    {
        MString text;
        text.set(floatValue, 17);
        return text.asChar();
    }
    default:
        return stringValue;
    }
}

void OptionVars::set(const std::string& name, int value)
{
    OptionValue v;
    v.kind = OptionValue::kInt;
    v.intValue = value;
    values_[name] = v;
}

void OptionVars::set(const std::string& name, double value)
{
    OptionValue v;
    v.kind = OptionValue::kFloat;
    v.floatValue = value;
    values_[name] = v;
}

void OptionVars::set(const std::string& name, const std::string& value)
{
    OptionValue v;
    v.kind = OptionValue::kString;
    v.stringValue = value;
    values_[name] = v;
}

const OptionValue* OptionVars::find(const std::string& name) const
{
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

bool OptionVars::remove(const std::string& name)
{
    return values_.erase(name) != 0;
}

std::vector<std::string> OptionVars::names() const
{
    std::vector<std::string> result;
    for (const auto& v : values_)
        result.push_back(v.first);
    return result;
}

} // namespace MayaHost
