// The sub-scene override base, its item container and the named vertex-buffer arrays it hands to items.
#include <maya/MPxSubSceneOverride.h>

#include <algorithm>

namespace MHWRender
{

bool MVertexBufferArray::addBuffer(const MString& name, MVertexBuffer* buffer)
{
    if (!buffer)
        return false;
    buffers_.emplace_back(name, buffer);
    return true;
}

MVertexBuffer* MVertexBufferArray::getBuffer(unsigned int index) const
{
    return index < buffers_.size() ? buffers_[index].second : nullptr;
}

MVertexBuffer* MVertexBufferArray::getBuffer(const MString& name) const
{
    for (const auto& [bufferName, buffer] : buffers_)
        if (bufferName == name)
            return buffer;
    return nullptr;
}

MString MVertexBufferArray::getName(unsigned int index) const
{
    return index < buffers_.size() ? buffers_[index].first : MString();
}

MRenderItem* MSubSceneContainer::Iterator::next()
{
    const auto& items = container_.items_;
    return position_ < items.size() ? items[position_++] : nullptr;
}

void MSubSceneContainer::Iterator::destroy()
{
    delete this;
}

MSubSceneContainer::~MSubSceneContainer()
{
    clear();
}

bool MSubSceneContainer::add(MRenderItem* item)
{
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end() || find(item->name()))
        return false;
    items_.push_back(item);
    return true;
}

bool MSubSceneContainer::remove(const MString& name)
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if ((*it)->name() == name)
        {
            MRenderItem* item = *it;
            items_.erase(it);
            MRenderItem::Destroy(item);
            return true;
        }
    return false;
}

MRenderItem* MSubSceneContainer::find(const MString& name)
{
    for (MRenderItem* item : items_)
        if (item->name() == name)
            return item;
    return nullptr;
}

const MRenderItem* MSubSceneContainer::find(const MString& name) const
{
    return const_cast<MSubSceneContainer*>(this)->find(name);
}

void MSubSceneContainer::clear()
{
    for (MRenderItem* item : items_)
        MRenderItem::Destroy(item);
    items_.clear();
}

MSubSceneContainer::Iterator* MSubSceneContainer::getIterator()
{
    return new Iterator(*this);
}

MPxSubSceneOverride::MPxSubSceneOverride(const MObject& obj)
    : object_(obj)
{
}

MPxSubSceneOverride::~MPxSubSceneOverride() = default;

DrawAPI MPxSubSceneOverride::supportedDrawAPIs() const
{
    return kOpenGL;
}

bool MPxSubSceneOverride::furtherUpdateRequired(const MFrameContext&)
{
    return false;
}

void MPxSubSceneOverride::addUIDrawables(MUIDrawManager&, const MFrameContext&) {}

bool MPxSubSceneOverride::getSelectionPath(const MRenderItem&, MDagPath&) const
{
    return false;
}

bool MPxSubSceneOverride::getInstancedSelectionPath(const MRenderItem&, const MIntersection&, MDagPath&) const
{
    return false;
}

void MPxSubSceneOverride::updateSelectionGranularity(const MDagPath&, MSelectionContext&) {}

MStatus MPxSubSceneOverride::setGeometryForRenderItem(MRenderItem& renderItem, const MVertexBufferArray& vertexBuffers,
                                                      const MIndexBuffer& indexBuffer, const MBoundingBox*)
{
    for (unsigned int i = 0; i < vertexBuffers.count(); ++i)
        if (!vertexBuffers.getBuffer(i))
            return MStatus(MS::kInvalidParameter, "a vertex buffer of the array is null");
    renderItem.hostSetVertexBuffers(vertexBuffers);
    renderItem.associateWithIndexBuffer(&indexBuffer);
    return MS::kSuccess;
}

} // namespace MHWRender
