// The state and kind of a row of an operator stack view, and the part of a row record that the host-independent
// stack model reads. The values are what scripts see through the row-listing command.
#pragma once

#include <cstdint>

namespace Zantiv::Plugins::Hirsuvel
{

/// What a row's on/off column shows: None shows no icon.
enum class HairStackItemState : std::int32_t
{
    None = 0,
    On = 1,
    Off = 2,
};

/// What a row stands for.
enum class HairStackItemType : std::int32_t
{
    /// A stack node whose result reaches the end-result shape.
    Operator = 0,
    /// A stack node above the node that feeds the end-result shape, or a render-settings node feeding nothing.
    InactiveOperator = 1,
    /// The shape or shapes that show the stack's end result: row 0.
    EndResultShape = 2,
    /// The shape or shapes the stack grows from: the last row.
    BaseShape = 3,
    /// The marker before a node that has more than one node above it.
    Branch = 4,
};

/// The start of every row record of a stack model: the model index of a row carries a pointer to it. Host models
/// derive their row records from it and keep the rest of a row to themselves.
struct HairStackItemHeader
{
    HairStackItemState state = HairStackItemState::None;
};

} // namespace Zantiv::Plugins::Hirsuvel
