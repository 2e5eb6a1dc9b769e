#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/StackMel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RenderSettingsNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/UIResources.h"

#include <maya/MEventMessage.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MModelMessage.h>
#include <maya/MNodeMessage.h>
#include <maya/MPlugArray.h>
#include <maya/MPxNode.h>
#include <maya/MSceneMessage.h>

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

constexpr unsigned HairFromGuidesTypeNumber = 7;
constexpr unsigned MeshFromStrandsTypeNumber = 8;
constexpr unsigned EditGuidesTypeNumber = 5;
constexpr unsigned RenderSettingsTypeNumber = 10;
constexpr unsigned HairFromMeshStripsTypeNumber = 30;
constexpr unsigned TransferNormalsTypeNumber = 50;

std::shared_ptr<MayaHairStackModel>& ProcessModel()
{
    static std::shared_ptr<MayaHairStackModel> model;
    return model;
}

bool IsAlive(const MObjectHandle& handle)
{
    return handle.isValid() && handle.isAlive() && !handle.object().isNull();
}

/// The number of the node's type in the plug-in's block, or -1 for a type outside it.
int PluginTypeNumber(const MFnDependencyNode& node)
{
    MStatus status;
    const MTypeId id = node.typeId(&status);
    return status && id.id() >> 8 == TypeIdBlock ? int(id.id() & 0xffu) : -1;
}

bool IsIntermediate(const MObject& node)
{
    const MPlug plug = FindPlug(node, "intermediateObject");
    return !plug.isNull() && plug.asBool();
}

/// Whether the node's row shows an on/off state: the plug-in's strand operators and its nodes of the types that
/// can be switched off.
bool CarriesState(const MFnDependencyNode& node)
{
    if (dynamic_cast<const StrandsOperatorNode*>(node.userNode()) != nullptr)
    {
        return true;
    }
    const int number = PluginTypeNumber(node);
    for (unsigned type : {EditGuidesTypeNumber, HairFromGuidesTypeNumber, HairFromMeshStripsTypeNumber,
                          MeshFromStrandsTypeNumber, RenderSettingsTypeNumber, TransferNormalsTypeNumber})
    {
        if (number == int(type))
        {
            return true;
        }
    }
    return false;
}

HairStackItemState StateOfPlug(const MPlug& state)
{
    return !state.isNull() && state.asInt() != 0 ? HairStackItemState::Off : HairStackItemState::On;
}

/// The node feeding the shape: the single source of a hair shape's input, the source of another shape's "inMesh"
/// (none unconnected), the shape itself when it has no "inMesh".
MObject InputOfShape(const MObject& shape)
{
    if (shape.isNull())
    {
        return MObject();
    }
    const MFnDependencyNode node(shape);
    if (auto* hairShape = dynamic_cast<HairShape*>(node.userNode()))
    {
        return GetConnectedSourceNode(MPlug(shape, hairShape->localShapeInAttr()));
    }
    const MPlug inMesh = FindPlug(shape, "inMesh");
    return inMesh.isNull() ? shape : GetConnectedSourceNode(inMesh);
}

HairStackItemType RowType(const MObject& node, bool reached)
{
    if (PluginTypeNumber(MFnDependencyNode(node)) == int(RenderSettingsTypeNumber))
    {
        const MPlug output = FindPlug(node, "outputRenderSettings");
        MPlugArray destinations;
        const bool connected =
            !output.isNull() && output.connectedTo(destinations, false, true) && destinations.length() > 0;
        return connected ? HairStackItemType::Operator : HairStackItemType::InactiveOperator;
    }
    return reached ? HairStackItemType::Operator : HairStackItemType::InactiveOperator;
}

/// Removes null and deleted objects; with none left, the node of the first row that still exists.
void KeepLiving(std::vector<MObject>& objects, const std::vector<std::unique_ptr<HairStackItem>>& items)
{
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const MObject& node) { return node.isNull() || !IsObjectValid(node); }),
                  objects.end());
    if (!objects.empty())
    {
        return;
    }
    for (const auto& item : items)
    {
        if (IsAlive(item->node))
        {
            objects.push_back(item->node.object());
            return;
        }
    }
}

/// Opens transforms into their children and replaces every other node by the tops of its stacks, walking from the
/// last position to the first: a transform's children (last child first) take its place and are walked in turn;
/// the tops (reversed) take a node's place and are not walked again.
void ReplaceByTops(std::vector<MObject>& objects)
{
    int position = int(objects.size()) - 1;
    while (position >= 0)
    {
        const MObject node = objects[std::size_t(position)];
        objects.erase(objects.begin() + position);
        if (node.hasFn(MFn::kTransform))
        {
            const MFnDagNode dag(node);
            int inserted = 0;
            for (int child = int(dag.childCount()) - 1; child >= 0; --child)
            {
                const MObject each = dag.child(unsigned(child));
                if (IsObjectValid(each))
                {
                    objects.insert(objects.begin() + position + inserted, each);
                    ++inserted;
                }
            }
            position += inserted - 1;
            continue;
        }
        for (const MObject& top : ResolveNames(RunStackQuery("HvGetStackTops", node)))
        {
            if (std::find(objects.begin() + position, objects.end(), top) == objects.end())
            {
                objects.insert(objects.begin() + position, top);
            }
        }
        --position;
    }
}

} // namespace

std::shared_ptr<MayaHairStackModel> MayaHairStackModel::GetInstance()
{
    std::shared_ptr<MayaHairStackModel>& model = ProcessModel();
    if (!model)
    {
        model = std::make_shared<MayaHairStackModel>();
        model->UpdateFromSelection();
    }
    return model;
}

bool MayaHairStackModel::Exists()
{
    return ProcessModel() != nullptr;
}

void MayaHairStackModel::ReleaseInstance()
{
    ProcessModel().reset();
}

MayaHairStackModel::MayaHairStackModel()
{
    Plugins::Hirsuvel::InitializeUIResources();
    RegisterCallbacks();
    CreateActions();
}

MayaHairStackModel::~MayaHairStackModel()
{
    redoCallback_.Remove();
    undoCallback_.Remove();
    activeListCallback_.Remove();
    afterOpenCallback_.Remove();
    afterNewCallback_.Remove();
}

void MayaHairStackModel::RegisterCallbacks()
{
    const auto hide = [] { Plugins::Hirsuvel::RunGuarded("hiding the stack dialog", &HideHairStackDialogControl); };
    const auto update = [this]
    { Plugins::Hirsuvel::RunGuarded("refreshing the stack model", [this] { UpdateFromSelection(); }); };
    afterNewCallback_.Replace(
        hide, MSceneMessage::addCallback(MSceneMessage::kAfterNew, &InvokeScopedCallback, &afterNewCallback_));
    afterOpenCallback_.Replace(
        hide, MSceneMessage::addCallback(MSceneMessage::kAfterOpen, &InvokeScopedCallback, &afterOpenCallback_));
    activeListCallback_.Replace(update, MModelMessage::addCallback(MModelMessage::kActiveListModified,
                                                                   &InvokeScopedCallback, &activeListCallback_));
    undoCallback_.Replace(update, MEventMessage::addEventCallback("Undo", &InvokeScopedCallback, &undoCallback_));
    redoCallback_.Replace(update, MEventMessage::addEventCallback("Redo", &InvokeScopedCallback, &redoCallback_));
}

void MayaHairStackModel::UpdateFromSelection()
{
    if (updateSuppression_ <= 0)
    {
        UpdateFromObjects(GetSelectedNodes());
    }
}

void MayaHairStackModel::UpdateFromObjects(std::vector<MObject> objects)
{
    KeepLiving(objects, items_);
    if (objects.size() > 2)
    {
        objects.resize(2);
    }
    ReplaceByTops(objects);
    if (!items_.empty())
    {
        beginResetModel();
        items_.clear();
        endResetModel();
    }
    if (objects.empty())
    {
        return;
    }
    AddStack(objects.back());
    UpdateViewSelection();
}

std::unique_ptr<HairStackItem> MayaHairStackModel::MakeItem(const MObject& node, HairStackItemType type)
{
    auto item = std::make_unique<HairStackItem>();
    item->type = type;
    if (node.isNull())
    {
        return item;
    }
    item->node = MObjectHandle(node);
    MObject target = node;
    HairStackItem* row = item.get();
    row->nameCallback.Replace([this](MObject& renamed) { OnNameChanged(renamed); },
                              MNodeMessage::addNameChangedCallback(target, &InvokeScopedCallback, &row->nameCallback));
    row->attributeCallback.Replace(
        [this](MNodeMessage::AttributeMessage message, MPlug& plug) { OnAttributeChanged(message, plug); },
        MNodeMessage::addAttributeChangedCallback(target, &InvokeScopedCallback, &row->attributeCallback));
    return item;
}

void MayaHairStackModel::AddStack(const MObject& node)
{
    if (node.isNull() || !IsObjectValid(node))
    {
        return;
    }
    MString shapeName;
    if (!RunStackQuery("HvGetStackShape", node, shapeName))
    {
        return;
    }
    // The rows are made first and announced as inserted once they are all there.
    Rows rows;
    const MObject shape = shapeName.length() > 0 ? GetDepNodeByName(shapeName.asChar()) : MObject();
    const MObject input = InputOfShape(shape);
    if (!shape.isNull())
    {
        AppendEndResultRow(rows, shapeName);
    }
    AppendStackRows(rows, node, input);
    AppendBaseRow(rows);
    if (rows.empty())
    {
        return;
    }
    const int first = int(items_.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    for (auto& row : rows)
    {
        items_.push_back(std::move(row));
    }
    endInsertRows();
}

void MayaHairStackModel::AppendEndResultRow(Rows& rows, const MString& shapeName)
{
    const std::vector<MObject> shapes = ResolveNames(RunStackQueryByName("HvGetStackShapeArray", shapeName));
    rows.push_back(MakeItem(shapes.empty() ? MObject() : shapes.front(), HairStackItemType::EndResultShape));
    HairStackItem& row = *rows.back();
    row.indent = 1;
    row.state = IsShowingEndResult() ? HairStackItemState::On : HairStackItemState::Off;
    if (shapes.size() != 1)
    {
        row.multi = true;
        row.objects.assign(shapes.begin(), shapes.end());
    }
}

void MayaHairStackModel::AppendStackRows(Rows& rows, const MObject& node, const MObject& input)
{
    MObject current = node;
    bool reached = false;
    std::vector<MObjectHandle> walked;
    while (!current.isNull() && IsObjectValid(current))
    {
        // A stack connected into a loop ends the walk where it comes back.
        if (std::find(walked.begin(), walked.end(), MObjectHandle(current)) != walked.end())
        {
            break;
        }
        walked.emplace_back(current);
        reached = reached || input.isNull() || current == input;
        MStatus status;
        const MFnDependencyNode function(current, &status);
        if (status && !IsIntermediate(current))
        {
            if (RunStackQuery("HvGetStackAbove", current).length() > 1)
            {
                rows.push_back(MakeItem(MObject(), HairStackItemType::Branch));
            }
            rows.push_back(MakeItem(current, RowType(current, reached)));
            if (CarriesState(function))
            {
                rows.back()->state = StateOfPlug(function.findPlug(MPxNode::state, false));
            }
        }
        MString below;
        if (!RunStackQuery("HvGetStackBelow", current, below))
        {
            break;
        }
        current = below.length() > 0 ? GetDepNodeByName(below.asChar()) : MObject();
    }
    if (!reached)
    {
        MarkRowsFeedingInput(rows, input);
    }
}

void MayaHairStackModel::MarkRowsFeedingInput(Rows& rows, const MObject& input)
{
    // The walk came down a branch that does not feed the shape: the nodes below the branch point still feed it
    // (through the input), and are operators of the end result.
    std::vector<MObjectHandle> feeding;
    MObject current = input;
    while (!current.isNull() && IsObjectValid(current) &&
           std::find(feeding.begin(), feeding.end(), MObjectHandle(current)) == feeding.end())
    {
        feeding.emplace_back(current);
        MString below;
        if (!RunStackQuery("HvGetStackBelow", current, below) || below.length() == 0)
        {
            break;
        }
        current = GetDepNodeByName(below.asChar());
    }
    for (auto& row : rows)
    {
        if (row->type == HairStackItemType::InactiveOperator && IsAlive(row->node) &&
            std::find(feeding.begin(), feeding.end(), row->node) != feeding.end())
        {
            row->type = RowType(row->node.object(), true);
        }
    }
}

void MayaHairStackModel::AppendBaseRow(Rows& rows)
{
    if (rows.empty() || !IsAlive(rows.back()->node))
    {
        return;
    }
    MStringArray names;
    if (!RunStackQuery("HvGetStackBaseShape", rows.back()->node.object(), names) || names.length() == 0)
    {
        return;
    }
    const std::vector<MObject> bases = ResolveNames(names);
    rows.push_back(MakeItem(bases.empty() ? MObject() : bases.front(), HairStackItemType::BaseShape));
    HairStackItem& row = *rows.back();
    row.indent = 1;
    if (names.length() > 1)
    {
        row.multi = true;
        row.objects.assign(bases.begin(), bases.end());
    }
}

QModelIndex MayaHairStackModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= int(items_.size()) || column < 0 || column >= 3)
    {
        return QModelIndex();
    }
    return createIndex(row, column,
                       static_cast<Plugins::Hirsuvel::HairStackItemHeader*>(items_[std::size_t(row)].get()));
}

int MayaHairStackModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

int MayaHairStackModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant MayaHairStackModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(items_.size()))
    {
        return QVariant();
    }
    const HairStackItem& item = *items_[std::size_t(index.row())];
    const bool italic = item.type == HairStackItemType::EndResultShape || item.type == HairStackItemType::BaseShape;
    if (index.column() == NameColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
    {
        return QString(4 * item.indent, QLatin1Char(' ')) + QString::fromUtf8(GetItemName(index.row()).asChar()) +
               (item.multi ? QString(" ...") : QString());
    }
    if (index.column() == NameColumn && role == Qt::FontRole)
    {
        QFont font;
        font.setItalic(italic);
        return font;
    }
    if (index.column() == NameColumn && role == Qt::ForegroundRole && item.type == HairStackItemType::InactiveOperator)
    {
        return QBrush(Qt::darkGray);
    }
    if (index.column() == IconColumn && role == Qt::DecorationRole)
    {
        return GetItemIcon(index.row());
    }
    if (index.column() == StateColumn && role == Qt::ToolTipRole && index.row() == 0)
    {
        return IsShowingEndResult() ? tr("Shown Always") : tr("Hidden When Intermediate Shape Is Active");
    }
    return HairStackModel::data(index, role);
}

QVariant MayaHairStackModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    {
        return QVariant();
    }
    if (section == StateColumn)
    {
        return QString("On");
    }
    return section == NameColumn ? QVariant(QString("Operator")) : QVariant();
}

Qt::ItemFlags MayaHairStackModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(items_.size()))
    {
        return Qt::NoItemFlags;
    }
    if (index.column() != NameColumn)
    {
        return Qt::ItemIsEnabled;
    }
    const HairStackItemType type = items_[std::size_t(index.row())]->type;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (type != HairStackItemType::Branch)
    {
        flags |= Qt::ItemIsSelectable;
    }
    if (type != HairStackItemType::BaseShape)
    {
        flags |= Qt::ItemIsEditable;
    }
    if (type == HairStackItemType::Operator || type == HairStackItemType::InactiveOperator)
    {
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    return flags;
}

MString MayaHairStackModel::GetItemName(int row) const
{
    const HairStackItem& item = *items_[std::size_t(row)];
    if (item.type == HairStackItemType::Branch)
    {
        return "--- Branch ---";
    }
    if (!IsAlive(item.node))
    {
        return MString();
    }
    MStatus status;
    const MFnDependencyNode node(item.node.object(), &status);
    if (!status)
    {
        return QCoreApplication::translate("Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MayaHairStackModel",
                                           "<Invalid Dependency Node>")
            .toUtf8()
            .constData();
    }
    const MString name = node.name(&status);
    if (status)
    {
        return name;
    }
    const MString type = node.typeName(&status);
    return status ? type : MString(node.typeName());
}

QIcon MayaHairStackModel::GetItemIcon(int row) const
{
    const HairStackItem& item = *items_[std::size_t(row)];
    if (!IsAlive(item.node))
    {
        return QIcon();
    }
    MStatus status;
    const MFnDependencyNode node(item.node.object(), &status);
    if (!status)
    {
        return QIcon();
    }
    std::string key;
    if (const auto* op = dynamic_cast<const IHairOperator*>(node.userNode()))
    {
        key = std::string("Hirsuvel") + op->GetOperatorName();
    }
    else
    {
        key = node.typeName() == "nCloth" ? "MayaNucleus" : "GrayGearWithOutline";
    }
    auto cached = iconCache_.find(key);
    if (cached == iconCache_.end())
    {
        // A picture made without a GUI application aborts the process (a batch host has none).
        if (QGuiApplication::instance() == nullptr)
        {
            return QIcon();
        }
        cached = iconCache_.emplace(key, QIcon(QString::fromLatin1((":icons/" + key + ".png").c_str()))).first;
    }
    return cached->second;
}

int MayaHairStackModel::FindRow(const MObject& node) const
{
    for (std::size_t row = 0; row < items_.size(); ++row)
    {
        if (IsAlive(items_[row]->node) && items_[row]->node.object() == node)
        {
            return int(row);
        }
    }
    return -1;
}

void MayaHairStackModel::UpdateViewSelection()
{
    std::vector<QModelIndex> indices;
    for (const MObject& node : GetSelectedNodes())
    {
        const int row = FindRow(node);
        if (row >= 0)
        {
            indices.push_back(index(row, IconColumn));
        }
    }
    Q_EMIT UpdateSelection(indices);
}

std::vector<std::pair<MString, HairStackItemType>> MayaHairStackModel::GetRowNamesAndTypes() const
{
    std::vector<std::pair<MString, HairStackItemType>> rows;
    for (std::size_t row = 0; row < items_.size(); ++row)
    {
        rows.emplace_back(GetItemName(int(row)), items_[row]->type);
    }
    return rows;
}

MObjectArray MayaHairStackModel::GetStackObjects(int& objectCount) const
{
    MObjectArray objects;
    objectCount = 1;
    for (const auto& item : items_)
    {
        if (item->multi)
        {
            for (const MObjectHandle& each : item->objects)
            {
                objects.append(IsAlive(each) ? each.object() : MObject());
            }
            objectCount = int(item->objects.size());
        }
        else
        {
            objects.append(IsAlive(item->node) ? item->node.object() : MObject());
        }
    }
    return objects;
}

void MayaHairStackModel::OnNameChanged(MObject& node)
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel name callback",
                                  [&]
                                  {
                                      const int row = FindRow(node);
                                      if (row >= 0)
                                      {
                                          const QModelIndex cell = index(row, NameColumn);
                                          Q_EMIT dataChanged(cell, cell);
                                      }
                                  });
}

void MayaHairStackModel::OnAttributeChanged(MNodeMessage::AttributeMessage message, MPlug& plug)
{
    Plugins::Hirsuvel::RunGuarded("MayaHairStackModel attribute callback",
                                  [&]
                                  {
                                      if (!(message & MNodeMessage::kAttributeSet) ||
                                          plug.attribute() != MPxNode::state)
                                      {
                                          return;
                                      }
                                      const int row = FindRow(plug.node());
                                      if (row < 0)
                                      {
                                          return;
                                      }
                                      items_[std::size_t(row)]->state = StateOfPlug(plug);
                                      const QModelIndex cell = index(row, StateColumn);
                                      Q_EMIT dataChanged(cell, cell);
                                  });
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
