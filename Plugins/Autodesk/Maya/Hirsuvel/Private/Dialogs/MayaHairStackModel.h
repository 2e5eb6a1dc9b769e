// The one operator-stack model of the plug-in, in its headless form: the rows of the stack of the selected nodes,
// from the shape that shows the stack's end result down through its operators to the base object(s) the stack grows
// from. The groom commands read the stack from it; the stack-dialog commands refresh it and suspend its refresh.
#pragma once

#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MObjectHandle.h>
#include <maya/MString.h>

#include <memory>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// What a row of the stack model stands for; the values are what scripts see.
enum class HairStackItemType : int
{
    Operator = 0,
    InactiveOperator = 1,
    EndResultShape = 2,
    BaseShape = 3,
    Branch = 4,
};

/// The on/off state a row shows in its state column; None shows no icon.
enum class HairStackItemState : int
{
    None = 0,
    On = 1,
    Off = 2,
};

class MayaHairStackModel
{
public:
    struct Row
    {
        HairStackItemType type = HairStackItemType::Operator;
        HairStackItemState state = HairStackItemState::None;
        /// The row's node, or all of them for a row that stands for several (base curves, say).
        std::vector<MObjectHandle> objects;
    };

    /// The single model, made (and filled from the selection) by the first call.
    static std::shared_ptr<MayaHairStackModel> GetInstance();
    /// Whether GetInstance has made the model.
    static bool Exists();

    /// Rebuilds the rows from the active selection unless the refresh is suspended (counter above 0).
    void UpdateFromSelection();
    /// Rebuilds the rows from the stack of the given nodes: of the first two, the last that belongs to a stack (a
    /// transform stands for its shapes). Nodes that no longer exist are skipped; with none left the stack shown
    /// stays.
    void UpdateFromObjects(std::vector<MObject> objects);

    /// Appends the node of every row in row order (every node of a row standing for several) and sets
    /// baseObjectCount to the number of nodes of such a row (1 when there is none).
    void GetSelectedNodes(MObjectArray& nodes, int& baseObjectCount) const;
    /// Every row's node name (nodes that no longer exist give an empty name) and type, in row order.
    std::vector<std::pair<MString, int>> GetSelectedRows() const;
    const std::vector<Row>& GetRows() const { return rows_; }

    /// Switches the end result on or off (and the end-result row's state with it) when the state differs and the
    /// model has rows.
    void SetShowEndResult(bool show);

    /// While above 0, UpdateFromSelection does nothing. Starts at 0.
    int GetSuspensionCount() const { return suspensionCount_; }
    void SetSuspensionCount(int count) { suspensionCount_ = count; }

private:
    static std::shared_ptr<MayaHairStackModel>& Instance();
    void AddStack(const MObject& shape);

    std::vector<Row> rows_;
    int suspensionCount_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
