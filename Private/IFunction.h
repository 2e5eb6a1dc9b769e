// IFunction: a one-dimensional curve (a ramp) that weights an effect along a strand, argument 0 at the root and
// 1 at the tip. Holders keep a non-owning pointer and may evaluate it from several threads at once.
#pragma once

namespace Zantiv
{
namespace Hirsuvel
{

template <typename Argument, typename Result>
class IFunction
{
public:
    virtual Result Evaluate(Argument argument) const = 0;

protected:
    ~IFunction() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
