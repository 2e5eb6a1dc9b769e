// The Move and Grab brushes: guide vertices follow the pointer on the brush plane. Move re-gathers the strands and
// weights under the brush at every step and combs through the hair; Grab keeps what it picked at the press (unless
// the centre moves) and drags the same hair around. With the elastic option both run the elastic grab.
#pragma once

#include "Private/Brushes/ElasticBase.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

class Move : public ElasticBase
{
public:
    explicit Move(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Move"; }
    std::wstring GetUndoName() const override { return L"Hv: Comb hair"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;
};

class Grab : public ElasticBase
{
public:
    explicit Grab(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Grab"; }
    std::wstring GetUndoName() const override { return L"Hv: Grab hair"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
