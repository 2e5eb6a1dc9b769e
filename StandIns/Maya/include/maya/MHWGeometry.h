// Viewport 2.0 geometry: the vertex and index buffers an override fills, their descriptions, what the shaders of a
// shape's render items require, and the render items themselves. The headless host keeps every buffer's content
// in memory (tests read it back); the OpenGL renderer copies committed buffers into GL buffer objects when it draws,
// and resourceHandle then points at the GL buffer name.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MSelectionMask.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MUserData;

namespace MHWRender
{

class MShaderInstance;
class MIndexBuffer;

class OPENMAYA_EXPORT MGeometry
{
public:
    enum Primitive
    {
        kInvalidPrimitive,
        kPoints,
        kLines,
        kLineStrip,
        kTriangles,
        kTriangleStrip,
        kAdjacentTriangles,
        kAdjacentTriangleStrip,
        kAdjacentLines,
        kAdjacentLineStrip,
        kPatch
    };
    enum DataType
    {
        kInvalidType,
        kFloat,
        kDouble,
        kChar,
        kUnsignedChar,
        kInt16,
        kUnsignedInt16,
        kInt32,
        kUnsignedInt32
    };
    enum Semantic
    {
        kInvalidSemantic,
        kPosition,
        kNormal,
        kTexture,
        kColor,
        kTangent,
        kBitangent,
        kTangentWithSign
    };
    enum DrawMode
    {
        kWireframe = 1 << 0,
        kShaded = 1 << 1,
        kTextured = 1 << 2,
        kBoundingBox = 1 << 3,
        kSelectionHighlighting = 1 << 4,
        kAll = kWireframe | kShaded | kTextured | kBoundingBox | kSelectionHighlighting
    };

    MGeometry();
    ~MGeometry();
    MGeometry(const MGeometry&) = delete;
    MGeometry& operator=(const MGeometry&) = delete;

    /// A new buffer of the description, owned by the geometry; null for a description without a semantic, type
    /// or dimension (1 to 4).
    class MVertexBuffer* createVertexBuffer(const class MVertexBufferDescriptor& descriptor);
    /// A new index buffer owned by the geometry; null unless the type is kUnsignedInt16 or kUnsignedInt32.
    MIndexBuffer* createIndexBuffer(DataType type);
    int vertexBufferCount() const;
    /// Null outside 0 .. vertexBufferCount() - 1.
    class MVertexBuffer* vertexBuffer(int index) const;
    int indexBufferCount() const;
    MIndexBuffer* indexBuffer(int index) const;
    bool deleteVertexBuffer(int index);
    bool deleteIndexBuffer(int index);

    /// The byte size of one value of a data type (0 for kInvalidType).
    static unsigned int dataTypeSize(DataType type);
    static MString semanticString(Semantic semantic);
    static MString dataTypeString(DataType type);
    static MString primitiveString(Primitive primitive);

    // Host side: drops every buffer (the host refills the geometry of an override from scratch).
    void hostClear();

private:
    std::vector<std::unique_ptr<class MVertexBuffer>> vertexBuffers_;
    std::vector<std::unique_ptr<MIndexBuffer>> indexBuffers_;
};

/// What one vertex stream holds: a name, a semantic, a data type and a dimension (values per vertex).
class OPENMAYA_EXPORT MVertexBufferDescriptor
{
public:
    MVertexBufferDescriptor() = default;
    MVertexBufferDescriptor(const MString& name, MGeometry::Semantic semantic, MGeometry::DataType dataType,
                            int dimension);
    MVertexBufferDescriptor(const MString& name, MGeometry::Semantic semantic, const MString& semanticName,
                            MGeometry::DataType dataType, int dimension);

    MString name() const { return name_; }
    void setName(const MString& name) { name_ = name; }
    MGeometry::Semantic semantic() const { return semantic_; }
    void setSemantic(MGeometry::Semantic semantic) { semantic_ = semantic; }
    MString semanticName() const { return semanticName_; }
    void setSemanticName(const MString& name) { semanticName_ = name; }
    MGeometry::DataType dataType() const { return dataType_; }
    void setDataType(MGeometry::DataType type) { dataType_ = type; }
    int dimension() const { return dimension_; }
    void setDimension(int dimension) { dimension_ = dimension; }
    /// The byte size of one value; stride is the bytes of one vertex.
    unsigned int dataTypeSize() const { return MGeometry::dataTypeSize(dataType_); }
    int stride() const { return static_cast<int>(dataTypeSize()) * dimension_; }
    int offset() const { return offset_; }
    void setOffset(int offset) { offset_ = offset; }

private:
    MString name_;
    MGeometry::Semantic semantic_ = MGeometry::kInvalidSemantic;
    MString semanticName_;
    MGeometry::DataType dataType_ = MGeometry::kInvalidType;
    int dimension_ = 0;
    int offset_ = 0;
};

class OPENMAYA_EXPORT MVertexBufferDescriptorList
{
public:
    int length() const { return static_cast<int>(descriptors_.size()); }
    /// False outside 0 .. length() - 1.
    bool getDescriptor(int index, MVertexBufferDescriptor& descriptor) const;
    bool append(const MVertexBufferDescriptor& descriptor);
    bool removeAt(int index);
    void clear() { descriptors_.clear(); }

private:
    std::vector<MVertexBufferDescriptor> descriptors_;
};

/// The bytes of one buffer: what acquire hands out, what commit stores, and the GL buffer name once drawn.
struct MHostBufferStorage
{
    std::vector<unsigned char> staging;
    std::vector<unsigned char> committed;
    unsigned int count = 0;
    bool isCommitted = false;
    bool mapped = false;
    unsigned int glName = 0;
    bool glCurrent = false;
    /// Made by an MGeometry: uploaded when the viewport draws it. A buffer the plug-in makes on its own goes to
    /// the device when its resourceHandle is asked for.
    bool ownedByGeometry = false;
};

class OPENMAYA_EXPORT MVertexBuffer
{
public:
    explicit MVertexBuffer(const MVertexBufferDescriptor& descriptor);
    ~MVertexBuffer();
    MVertexBuffer(const MVertexBuffer&) = delete;
    MVertexBuffer& operator=(const MVertexBuffer&) = delete;

    const MVertexBufferDescriptor& descriptor() const { return descriptor_; }
    /// Vertices committed (0 before the first commit).
    unsigned int vertexCount() const { return storage_.count; }
    /// Memory for `size` vertices; with writeOnly false it holds the committed content. Null for size 0.
    void* acquire(unsigned int size, bool writeOnly = false);
    /// Stores what acquire handed out; a pointer acquire did not give is refused (nothing changes).
    void commit(void* buffer);
    /// The committed content for reading and writing until unmap; null before the first commit.
    void* map();
    void unmap();
    /// Writes numVerts vertices at destOffset, growing the buffer (or truncating it when asked).
    MStatus update(const void* buffer, unsigned int destOffset, unsigned int numVerts, bool truncateIfSmaller);
    /// Drops the device copy; the content stays.
    void unload();
    /// A pointer to the OpenGL buffer name, or null while the buffer is not on the device. A buffer the plug-in
    /// made on its own is uploaded first (when it has content and an OpenGL context can be made).
    void* resourceHandle() const;

    // Host side.
    const MHostBufferStorage& hostStorage() const { return storage_; }
    MHostBufferStorage& hostStorage() { return storage_; }

private:
    MVertexBufferDescriptor descriptor_;
    MHostBufferStorage storage_;
};

class OPENMAYA_EXPORT MIndexBuffer
{
public:
    explicit MIndexBuffer(MGeometry::DataType type);
    ~MIndexBuffer();
    MIndexBuffer(const MIndexBuffer&) = delete;
    MIndexBuffer& operator=(const MIndexBuffer&) = delete;

    MGeometry::DataType dataType() const { return type_; }
    /// Indices committed.
    unsigned int size() const { return storage_.count; }
    /// Memory for `size` indices; with writeOnly false it holds the committed content. Null for size 0.
    void* acquire(unsigned int size, bool writeOnly = false);
    void commit(void* buffer);
    void* map();
    void unmap();
    MStatus update(const void* buffer, unsigned int destOffset, unsigned int numIndices, bool truncateIfSmaller);
    void unload();
    void* resourceHandle() const;

    // Host side: the committed indices as unsigned 32-bit values.
    std::vector<unsigned int> hostIndices() const;
    const MHostBufferStorage& hostStorage() const { return storage_; }
    MHostBufferStorage& hostStorage() { return storage_; }

private:
    MGeometry::DataType type_;
    MHostBufferStorage storage_;
};

/// Named vertex buffers handed together to a render item (the array does not own them).
class OPENMAYA_EXPORT MVertexBufferArray
{
public:
    /// Adds the buffer under the name (several may share a name; getBuffer by name finds the first); false for null.
    bool addBuffer(const MString& name, MVertexBuffer* buffer);
    unsigned int count() const { return static_cast<unsigned int>(buffers_.size()); }
    /// Null outside 0 .. count() - 1 or for a name not in the array.
    MVertexBuffer* getBuffer(unsigned int index) const;
    MVertexBuffer* getBuffer(const MString& name) const;
    MString getName(unsigned int index) const;
    void clear() { buffers_.clear(); }

private:
    std::vector<std::pair<MString, MVertexBuffer*>> buffers_;
};

/// What the shaders of a shape's enabled render items need: one descriptor per distinct stream.
class OPENMAYA_EXPORT MGeometryRequirements
{
public:
    const MVertexBufferDescriptorList& vertexRequirements() const { return vertex_; }

    // Host side: adds a descriptor unless one of the same semantic, semantic name and name is there.
    void hostAdd(const MVertexBufferDescriptor& descriptor);

private:
    MVertexBufferDescriptorList vertex_;
};

/// One drawable of a shape: geometry (an index buffer over the shape's vertex streams), a primitive, a shader, the
/// display modes it draws in and how it is selected. Created with Create, owned by the render item list it is
/// appended to.
class OPENMAYA_EXPORT MRenderItem
{
public:
    enum RenderItemType
    {
        MaterialSceneItem,
        NonMaterialSceneItem,
        DecorationItem,
        OverrideNonMaterialItem
    };

    static MRenderItem* Create(const MString& name, RenderItemType type, MGeometry::Primitive primitive);
    static void Destroy(MRenderItem*& item);
    ~MRenderItem();
    MRenderItem(const MRenderItem&) = delete;
    MRenderItem& operator=(const MRenderItem&) = delete;

    MString name() const { return name_; }
    RenderItemType type() const { return type_; }
    MGeometry::Primitive primitive() const { return primitive_; }
    MGeometry::DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(MGeometry::DrawMode mode) { drawMode_ = mode; }
    bool castsShadows() const { return castsShadows_; }
    void castsShadows(bool on) { castsShadows_ = on; }
    bool receivesShadows() const { return receivesShadows_; }
    void receivesShadows(bool on) { receivesShadows_ = on; }
    bool supportsAdvancedTransparency() const { return advancedTransparency_; }
    void setSupportsAdvancedTransparency(bool on) { advancedTransparency_ = on; }
    bool excludedFromPostEffects() const { return excludedFromPostEffects_; }
    void setExcludedFromPostEffects(bool on) { excludedFromPostEffects_ = on; }
    unsigned int depthPriority() const { return depthPriority_; }
    void depthPriority(unsigned int priority) { depthPriority_ = priority; }
    void setDepthPriority(unsigned int priority) { depthPriority_ = priority; }
    void enable(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    MSelectionMask selectionMask() const { return selectionMask_; }
    void setSelectionMask(const MSelectionMask& mask) { selectionMask_ = mask; }

    /// The item holds a reference to the shader (released when replaced or when the item goes); null removes it.
    bool setShader(const MShaderInstance* shader, const MString* customStreamName = nullptr);
    MShaderInstance* getShader() { return shader_; }
    const MShaderInstance* getShader() const { return shader_; }
    /// Streams the item's shader needs (position only without a shader).
    MStatus requiredVertexBuffers(class MVertexBufferDescriptorList& list) const;

    /// The item takes the data; data with deleteAfterUse is deleted when replaced or with the item.
    void setCustomData(MUserData* data);
    MUserData* customData() const { return customData_; }

    /// A matrix drawn instead of the path's world matrix; null goes back to the path's.
    MStatus setMatrix(const MMatrix* matrix);
    const MMatrix* matrix() const { return hasMatrix_ ? &matrix_ : nullptr; }

    MDagPath sourceDagPath() const { return sourcePath_; }
    /// Uses the buffer's indices to draw; the geometry owning the buffer must outlive the association.
    bool associateWithIndexBuffer(const MIndexBuffer* buffer) const;
    const MIndexBuffer* indexBuffer() const { return indexBuffer_; }

    static const unsigned int sDormantFilledDepthPriority;
    static const unsigned int sDormantWireDepthPriority;
    static const unsigned int sHiliteWireDepthPriority;
    static const unsigned int sActiveWireDepthPriority;
    static const unsigned int sActiveLineDepthPriority;
    static const unsigned int sDormantPointDepthPriority;
    static const unsigned int sActivePointDepthPriority;
    static const unsigned int sSelectionDepthPriority;

    // Host side.
    void hostSetSourcePath(const MDagPath& path) { sourcePath_ = path; }
    /// The vertex buffers a sub-scene override gave the item (empty for items of geometry overrides).
    const MVertexBufferArray& hostVertexBuffers() const { return vertexBuffers_; }
    void hostSetVertexBuffers(const MVertexBufferArray& buffers) { vertexBuffers_ = buffers; }

private:
    MRenderItem(const MString& name, RenderItemType type, MGeometry::Primitive primitive);

    MString name_;
    RenderItemType type_;
    MGeometry::Primitive primitive_;
    MGeometry::DrawMode drawMode_ = MGeometry::kAll;
    bool castsShadows_ = false;
    bool receivesShadows_ = false;
    bool advancedTransparency_ = false;
    bool excludedFromPostEffects_ = true;
    unsigned int depthPriority_ = 0;
    bool enabled_ = true;
    MSelectionMask selectionMask_;
    MShaderInstance* shader_ = nullptr;
    MUserData* customData_ = nullptr;
    bool hasMatrix_ = false;
    MMatrix matrix_;
    MDagPath sourcePath_;
    mutable const MIndexBuffer* indexBuffer_ = nullptr;
    MVertexBufferArray vertexBuffers_;
};

/// The render items of one shape, owned by the list.
class OPENMAYA_EXPORT MRenderItemList
{
public:
    MRenderItemList() = default;
    ~MRenderItemList();
    MRenderItemList(const MRenderItemList&) = delete;
    MRenderItemList& operator=(const MRenderItemList&) = delete;

    int length() const { return static_cast<int>(items_.size()); }
    /// The index of the first item of that name (and primitive and draw mode), or -1.
    int indexOf(const MString& name) const;
    int indexOf(const MString& name, MGeometry::Primitive primitive, MGeometry::DrawMode mode) const;
    /// Null outside 0 .. length() - 1.
    MRenderItem* itemAt(int index);
    const MRenderItem* itemAt(int index) const;
    /// The list takes the item; false for null or an item already in the list.
    bool append(MRenderItem* item);
    /// Deletes the item.
    bool removeAt(int index);
    void clear();

private:
    std::vector<MRenderItem*> items_;
};

} // namespace MHWRender
