// Functions of one coordinate (in practice time) that answer a value for any coordinate.
#pragma once

namespace Zantiv::Geometry
{

template <typename T>
class IFunction1
{
public:
    virtual ~IFunction1() = default;

    /// The value at coordinate written to out; false (out untouched) when the function has no value to give.
    virtual bool Evaluate(double coordinate, T& out) = 0;
};

} // namespace Zantiv::Geometry
