// The Pull brush stands hair up: each step bends the segments of the strands under the brush toward the strand's
// root normal by the strength, the drag amount and the vertex weights, keeping every segment's length and the root.
// The UserDefined brush hands each step's strands, drag and amount to a scripted brush.
#pragma once

#include "Private/Brushes/BrushesBase.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

class Pull : public Base
{
public:
    explicit Pull(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Pull"; }
    std::wstring GetUndoName() const override { return L"Pull hair"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // Works in the coordinates of the frame (the brush frame or its mirror). Strands without a usable root
    // normal, and segments of no length, are left as they are.
    void PullStrands(const std::vector<int>& strands, const StrandTransform& frame, float amount);

private:
    void PullStep(const Vector2& previous, const Vector2& current, int modifiers);
};

class UserDefined : public Base
{
public:
    explicit UserDefined(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"UserDefined"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // The scripted brush on the listed strands with the drag in the guides' object space; nothing without an
    // editor or a scripted brush.
    void ApplyScript(const Vector3& dragVector, float amount, const std::vector<int>& strands);

private:
    void ScriptStep(const Vector2& previous, const Vector2& current, int modifiers);
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
