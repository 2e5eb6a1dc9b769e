// Render items and the per-shape item list.
#include <maya/MHWGeometry.h>
#include <maya/MShaderManager.h>
#include <maya/MUserData.h>

namespace MHWRender
{

const unsigned int MRenderItem::sDormantFilledDepthPriority = 0;
const unsigned int MRenderItem::sDormantWireDepthPriority = 1;
const unsigned int MRenderItem::sHiliteWireDepthPriority = 2;
const unsigned int MRenderItem::sActiveWireDepthPriority = 3;
const unsigned int MRenderItem::sActiveLineDepthPriority = 4;
const unsigned int MRenderItem::sDormantPointDepthPriority = 5;
const unsigned int MRenderItem::sActivePointDepthPriority = 6;
const unsigned int MRenderItem::sSelectionDepthPriority = 7;

MRenderItem::MRenderItem(const MString& name, RenderItemType type, MGeometry::Primitive primitive)
    : name_(name)
    , type_(type)
    , primitive_(primitive)
{
}

MRenderItem* MRenderItem::Create(const MString& name, RenderItemType type, MGeometry::Primitive primitive)
{
    return new MRenderItem(name, type, primitive);
}

void MRenderItem::Destroy(MRenderItem*& item)
{
    delete item;
    item = nullptr;
}

MRenderItem::~MRenderItem()
{
    setShader(nullptr);
    setCustomData(nullptr);
}

bool MRenderItem::setShader(const MShaderInstance* shader, const MString*)
{
    auto* next = const_cast<MShaderInstance*>(shader);
    if (next == shader_)
        return true;
    if (next)
        next->hostAddReference();
    if (shader_)
        shader_->hostRelease();
    shader_ = next;
    return true;
}

MStatus MRenderItem::requiredVertexBuffers(MVertexBufferDescriptorList& list) const
{
    if (shader_)
        return shader_->requiredVertexBuffers(list);
    list.clear();
    list.append(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3));
    return MS::kSuccess;
}

void MRenderItem::setCustomData(MUserData* data)
{
    if (data == customData_)
        return;
    if (customData_ && customData_->deleteAfterUse())
        delete customData_;
    customData_ = data;
}

MStatus MRenderItem::setMatrix(const MMatrix* matrix)
{
    hasMatrix_ = matrix != nullptr;
    matrix_ = matrix ? *matrix : MMatrix();
    return MS::kSuccess;
}

bool MRenderItem::associateWithIndexBuffer(const MIndexBuffer* buffer) const
{
    indexBuffer_ = buffer;
    return buffer != nullptr;
}

MRenderItemList::~MRenderItemList()
{
    clear();
}

int MRenderItemList::indexOf(const MString& name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->name() == name)
            return static_cast<int>(i);
    return -1;
}

int MRenderItemList::indexOf(const MString& name, MGeometry::Primitive primitive, MGeometry::DrawMode mode) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->name() == name && items_[i]->primitive() == primitive && items_[i]->drawMode() == mode)
            return static_cast<int>(i);
    return -1;
}

MRenderItem* MRenderItemList::itemAt(int index)
{
    return index >= 0 && index < length() ? items_[index] : nullptr;
}

const MRenderItem* MRenderItemList::itemAt(int index) const
{
    return index >= 0 && index < length() ? items_[index] : nullptr;
}

bool MRenderItemList::append(MRenderItem* item)
{
    if (!item)
        return false;
    for (auto* present : items_)
        if (present == item)
            return false;
    items_.push_back(item);
    return true;
}

bool MRenderItemList::removeAt(int index)
{
    if (index < 0 || index >= length())
        return false;
    delete items_[index];
    items_.erase(items_.begin() + index);
    return true;
}

void MRenderItemList::clear()
{
    for (auto* item : items_)
        delete item;
    items_.clear();
}

} // namespace MHWRender
