// Vertex and index buffers, their descriptions and the geometry owning them.
#include <maya/MHWGeometry.h>

#include <algorithm>
#include <cstring>

#include "StandIns/Maya/src/render/GlContext.h"

namespace MHWRender
{
namespace
{

/// A buffer the plug-in made on its own lives on the device once uploaded (the plug-in may write it there): its
/// content is read back before the host hands it out.
void SyncFromDevice(MHostBufferStorage& s)
{
    if (!s.ownedByGeometry && s.glCurrent && s.glName != 0)
        MayaHost::ReadGlBuffer(s.glName, s.committed.data(), s.committed.size());
}

/// Staging memory for `count` values of `size` bytes; the committed content is copied in unless writeOnly.
void* Acquire(MHostBufferStorage& s, unsigned int count, unsigned int size, bool writeOnly)
{
    if (count == 0 || size == 0)
        return nullptr;
    s.staging.assign(static_cast<size_t>(count) * size, 0);
    if (!writeOnly && s.isCommitted)
    {
        SyncFromDevice(s);
        std::memcpy(s.staging.data(), s.committed.data(), std::min(s.staging.size(), s.committed.size()));
    }
    return s.staging.data();
}

void Commit(MHostBufferStorage& s, void* buffer, unsigned int size)
{
    if (buffer == nullptr || s.staging.empty() || buffer != s.staging.data())
        return;
    s.committed.swap(s.staging);
    s.staging.clear();
    s.count = static_cast<unsigned int>(s.committed.size() / size);
    s.isCommitted = true;
    s.glCurrent = false;
}

MStatus Update(MHostBufferStorage& s, const void* buffer, unsigned int offset, unsigned int count, bool truncate,
               unsigned int size)
{
    if (buffer == nullptr || size == 0)
        return MStatus(MS::kInvalidParameter, "no data to write into the buffer");
    const size_t end = (static_cast<size_t>(offset) + count) * size;
    if (truncate || end > s.committed.size())
        s.committed.resize(std::max(end, truncate ? end : s.committed.size()), 0);
    std::memcpy(s.committed.data() + static_cast<size_t>(offset) * size, buffer, static_cast<size_t>(count) * size);
    s.count = static_cast<unsigned int>(s.committed.size() / size);
    s.isCommitted = true;
    s.glCurrent = false;
    return MS::kSuccess;
}

/// The GL name of the buffer's device copy; a buffer the plug-in made on its own is uploaded first.
void* DeviceHandle(const MHostBufferStorage& storage, bool indices)
{
    auto& s = const_cast<MHostBufferStorage&>(storage);
    if (!s.ownedByGeometry && !s.glCurrent && s.isCommitted)
        s.glCurrent = MayaHost::UploadGlBuffer(s.glName, s.committed.data(), s.committed.size(), indices);
    return s.glName != 0 && s.glCurrent ? &s.glName : nullptr;
}

void* Map(MHostBufferStorage& s)
{
    if (!s.isCommitted)
        return nullptr;
    SyncFromDevice(s);
    s.mapped = true;
    s.glCurrent = false;
    return s.committed.data();
}

} // namespace

MGeometry::MGeometry() = default;
MGeometry::~MGeometry() = default;

MVertexBuffer* MGeometry::createVertexBuffer(const MVertexBufferDescriptor& descriptor)
{
    if (descriptor.semantic() == kInvalidSemantic || dataTypeSize(descriptor.dataType()) == 0 ||
        descriptor.dimension() < 1 || descriptor.dimension() > 4)
        return nullptr;
    vertexBuffers_.push_back(std::make_unique<MVertexBuffer>(descriptor));
    vertexBuffers_.back()->hostStorage().ownedByGeometry = true;
    return vertexBuffers_.back().get();
}

MIndexBuffer* MGeometry::createIndexBuffer(DataType type)
{
    if (type != kUnsignedInt16 && type != kUnsignedInt32)
        return nullptr;
    indexBuffers_.push_back(std::make_unique<MIndexBuffer>(type));
    indexBuffers_.back()->hostStorage().ownedByGeometry = true;
    return indexBuffers_.back().get();
}

int MGeometry::vertexBufferCount() const
{
    return static_cast<int>(vertexBuffers_.size());
}

MVertexBuffer* MGeometry::vertexBuffer(int index) const
{
    return index >= 0 && index < vertexBufferCount() ? vertexBuffers_[index].get() : nullptr;
}

int MGeometry::indexBufferCount() const
{
    return static_cast<int>(indexBuffers_.size());
}

MIndexBuffer* MGeometry::indexBuffer(int index) const
{
    return index >= 0 && index < indexBufferCount() ? indexBuffers_[index].get() : nullptr;
}

bool MGeometry::deleteVertexBuffer(int index)
{
    if (!vertexBuffer(index))
        return false;
    vertexBuffers_.erase(vertexBuffers_.begin() + index);
    return true;
}

bool MGeometry::deleteIndexBuffer(int index)
{
    if (!indexBuffer(index))
        return false;
    indexBuffers_.erase(indexBuffers_.begin() + index);
    return true;
}

void MGeometry::hostClear()
{
    vertexBuffers_.clear();
    indexBuffers_.clear();
}

unsigned int MGeometry::dataTypeSize(DataType type)
{
    switch (type)
    {
    case kFloat:
    case kInt32:
    case kUnsignedInt32:
        return 4;
    case kDouble:
        return 8;
    case kChar:
    case kUnsignedChar:
        return 1;
    case kInt16:
    case kUnsignedInt16:
        return 2;
    default:
        return 0;
    }
}

MString MGeometry::semanticString(Semantic semantic)
{
    static const char* const names[] = {"Invalid", "Position", "Normal",    "Texture",
                                        "Color",   "Tangent",  "Bitangent", "TangentWithSign"};
    return names[semantic >= kInvalidSemantic && semantic <= kTangentWithSign ? semantic : 0];
}

MString MGeometry::dataTypeString(DataType type)
{
    static const char* const names[] = {"Invalid", "Float",         "Double", "Char",         "UnsignedChar",
                                        "Int16",   "UnsignedInt16", "Int32",  "UnsignedInt32"};
    return names[type >= kInvalidType && type <= kUnsignedInt32 ? type : 0];
}

MString MGeometry::primitiveString(Primitive primitive)
{
    static const char* const names[] = {"Invalid",
                                        "Points",
                                        "Lines",
                                        "LineStrip",
                                        "Triangles",
                                        "TriangleStrip",
                                        "AdjacentTriangles",
                                        "AdjacentTriangleStrip",
                                        "AdjacentLines",
                                        "AdjacentLineStrip",
                                        "Patch"};
    return names[primitive >= kInvalidPrimitive && primitive <= kPatch ? primitive : 0];
}

MVertexBufferDescriptor::MVertexBufferDescriptor(const MString& name, MGeometry::Semantic semantic,
                                                 MGeometry::DataType dataType, int dimension)
    : name_(name)
    , semantic_(semantic)
    , dataType_(dataType)
    , dimension_(dimension)
{
}

MVertexBufferDescriptor::MVertexBufferDescriptor(const MString& name, MGeometry::Semantic semantic,
                                                 const MString& semanticName, MGeometry::DataType dataType,
                                                 int dimension)
    : name_(name)
    , semantic_(semantic)
    , semanticName_(semanticName)
    , dataType_(dataType)
    , dimension_(dimension)
{
}

bool MVertexBufferDescriptorList::getDescriptor(int index, MVertexBufferDescriptor& descriptor) const
{
    if (index < 0 || index >= length())
        return false;
    descriptor = descriptors_[index];
    return true;
}

bool MVertexBufferDescriptorList::append(const MVertexBufferDescriptor& descriptor)
{
    descriptors_.push_back(descriptor);
    return true;
}

bool MVertexBufferDescriptorList::removeAt(int index)
{
    if (index < 0 || index >= length())
        return false;
    descriptors_.erase(descriptors_.begin() + index);
    return true;
}

MVertexBuffer::MVertexBuffer(const MVertexBufferDescriptor& descriptor)
    : descriptor_(descriptor)
{
}

MVertexBuffer::~MVertexBuffer()
{
    MayaHost::ReleaseGlBuffer(storage_.glName);
}

void* MVertexBuffer::acquire(unsigned int size, bool writeOnly)
{
    return Acquire(storage_, size, static_cast<unsigned int>(descriptor_.stride()), writeOnly);
}

void MVertexBuffer::commit(void* buffer)
{
    Commit(storage_, buffer, static_cast<unsigned int>(descriptor_.stride()));
}

void* MVertexBuffer::map()
{
    return Map(storage_);
}

void MVertexBuffer::unmap()
{
    storage_.mapped = false;
}

MStatus MVertexBuffer::update(const void* buffer, unsigned int destOffset, unsigned int numVerts,
                              bool truncateIfSmaller)
{
    return Update(storage_, buffer, destOffset, numVerts, truncateIfSmaller,
                  static_cast<unsigned int>(descriptor_.stride()));
}

void MVertexBuffer::unload()
{
    storage_.glCurrent = false;
}

void* MVertexBuffer::resourceHandle() const
{
    return DeviceHandle(storage_, false);
}

MIndexBuffer::MIndexBuffer(MGeometry::DataType type)
    : type_(type)
{
}

MIndexBuffer::~MIndexBuffer()
{
    MayaHost::ReleaseGlBuffer(storage_.glName);
}

void* MIndexBuffer::acquire(unsigned int size, bool writeOnly)
{
    return Acquire(storage_, size, MGeometry::dataTypeSize(type_), writeOnly);
}

void MIndexBuffer::commit(void* buffer)
{
    Commit(storage_, buffer, MGeometry::dataTypeSize(type_));
}

void* MIndexBuffer::map()
{
    return Map(storage_);
}

void MIndexBuffer::unmap()
{
    storage_.mapped = false;
}

MStatus MIndexBuffer::update(const void* buffer, unsigned int destOffset, unsigned int numIndices,
                             bool truncateIfSmaller)
{
    return Update(storage_, buffer, destOffset, numIndices, truncateIfSmaller, MGeometry::dataTypeSize(type_));
}

void MIndexBuffer::unload()
{
    storage_.glCurrent = false;
}

void* MIndexBuffer::resourceHandle() const
{
    return DeviceHandle(storage_, true);
}

std::vector<unsigned int> MIndexBuffer::hostIndices() const
{
    std::vector<unsigned int> out(storage_.count);
    for (unsigned int i = 0; i < storage_.count; ++i)
    {
        if (type_ == MGeometry::kUnsignedInt16)
        {
            unsigned short v;
            std::memcpy(&v, storage_.committed.data() + 2 * i, 2);
            out[i] = v;
        }
        else
            std::memcpy(&out[i], storage_.committed.data() + 4 * static_cast<size_t>(i), 4);
    }
    return out;
}

void MGeometryRequirements::hostAdd(const MVertexBufferDescriptor& descriptor)
{
    MVertexBufferDescriptor d;
    for (int i = 0; i < vertex_.length(); ++i)
        if (vertex_.getDescriptor(i, d) && d.semantic() == descriptor.semantic() &&
            d.semanticName() == descriptor.semanticName() && d.name() == descriptor.name())
            return;
    vertex_.append(descriptor);
}

} // namespace MHWRender
