// The option variables of a session (optionVar and MGlobal's option-variable functions): each name holds one
// value of its own kind (int, float or string), so that the kind read back is always the kind last stored.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace MayaHost
{

struct OptionValue
{
    enum Kind
    {
        kInt,
        kFloat,
        kString
    };
    Kind kind = kString;
    int intValue = 0;
    double floatValue = 0.0;
    std::string stringValue;

    /// The value as each kind: numbers convert, strings are read as numbers (0 when they are not one).
    int asInt() const;
    double asFloat() const;
    std::string asString() const;
};

class OptionVars
{
public:
    /// Stores a value under the name, replacing the value and kind it had.
    void set(const std::string& name, int value);
    void set(const std::string& name, double value);
    void set(const std::string& name, const std::string& value);
    /// The value stored under the name; null when there is none.
    const OptionValue* find(const std::string& name) const;
    bool exists(const std::string& name) const { return find(name) != nullptr; }
    /// Removes the name and its value; false when it was not there.
    bool remove(const std::string& name);
    /// Every name, sorted.
    std::vector<std::string> names() const;

private:
    std::map<std::string, OptionValue> values_;
};

} // namespace MayaHost
