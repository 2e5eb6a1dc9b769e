// The viewport tests' shape, geometry override and component converter.
#include "ViewportTestShape.h"

#include <maya/MDrawRegistry.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MHWGeometry.h>
#include <maya/MHostMel.h>
#include <maya/MPlug.h>
#include <maya/MPxComponentConverter.h>
#include <maya/MPxGeometryOverride.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MShaderManager.h>
#include <maya/MTypeId.h>
#include <maya/MUserData.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <stdexcept>

using namespace MHWRender;

namespace ViewportTestShape
{

const MString kClassification("drawdb/geometry/viewportTestShape");
const MColor kFillColor(1.0f, 0.0f, 0.0f, 1.0f);
const MColor kWireColor(0.0f, 0.0f, 1.0f, 1.0f);

Log& TheLog()
{
    static Log log;
    return log;
}

void ResetLog()
{
    TheLog() = Log();
}

namespace
{

class Shape : public MPxSurfaceShape
{
public:
    static void* Creator() { return new Shape(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numbers;
        MFnTypedAttribute typed;
        MObject size = numbers.create("size", "sz", MFnNumericData::kDouble, 1.0);
        MObject showColors = numbers.create("showColors", "shc", MFnNumericData::kBoolean, 1);
        MObject refuseHits = numbers.create("refuseHits", "rfh", MFnNumericData::kBoolean, 0);
        MObject componentPicks = numbers.create("componentPicks", "cpk", MFnNumericData::kBoolean, 0);
        MObject throwIn = typed.create("throwIn", "ti", MFnData::kString);
        for (const MObject& a : {size, showColors, refuseHits, componentPicks, throwIn})
            addAttribute(a);
        return MS::kSuccess;
    }
    static const MTypeId id;
};
const MTypeId Shape::id(0x0012a1f0);

/// User data on the colour item, counting the live ones.
class CountedData : public MUserData
{
public:
    CountedData()
        : MUserData(true)
    {
        ++live;
    }
    ~CountedData() override { --live; }
    static int live;
};
int CountedData::live = 0;

MRenderItem* FindOrCreate(MRenderItemList& list, const char* name, MGeometry::Primitive primitive,
                          MShaderManager::MStockShader stock)
{
    const int at = list.indexOf(name);
    if (at >= 0)
        return list.itemAt(at);
    MRenderItem* item = MRenderItem::Create(name, MRenderItem::NonMaterialSceneItem, primitive);
    const MShaderManager* shaders = MRenderer::theRenderer()->getShaderManager();
    MShaderInstance* shader = shaders->getStockShader(stock);
    item->setShader(shader);
    shaders->releaseShader(shader);
    list.append(item);
    return item;
}

void SetColor(MRenderItem& item, const char* parameter, const MColor& c)
{
    const float values[4] = {c.r, c.g, c.b, c.a};
    item.getShader()->setParameter(parameter, values);
}

class Override : public MPxGeometryOverride
{
public:
    static MPxGeometryOverride* Creator(const MObject& object) { return new Override(object); }
    explicit Override(const MObject& object)
        : MPxGeometryOverride(object)
        , node_(object)
    {
        ++TheLog().created;
    }
    ~Override() override { ++TheLog().destroyed; }

    DrawAPI supportedDrawAPIs() const override { return kAllDevices; }

    void updateDG() override
    {
        MFnDependencyNode node(node_);
        const double size = node.findPlug("size", true).asDouble();
        dirty_ = dirty_ || size != size_;
        size_ = size;
        showColors_ = node.findPlug("showColors", true).asBool();
        refuseHits_ = node.findPlug("refuseHits", true).asBool();
        componentPicks_ = node.findPlug("componentPicks", true).asBool();
        throwIn_ = node.findPlug("throwIn", true).asString().asChar();
        call("updateDG");
    }
    bool isIndexingDirty(const MRenderItem&) override { return dirty_; }
    bool isStreamDirty(const MVertexBufferDescriptor&) override { return dirty_; }

    void updateRenderItems(const MDagPath&, MRenderItemList& list) override
    {
        call("updateRenderItems");
        MRenderItem* fill = FindOrCreate(list, "fill", MGeometry::kTriangles, MShaderManager::k3dDefaultMaterialShader);
        SetColor(*fill, "diffuseColor", kFillColor);
        MRenderItem* wire = FindOrCreate(list, "wire", MGeometry::kLines, MShaderManager::k3dThickLineShader);
        SetColor(*wire, "solidColor", kWireColor);
        const float width[2] = {3.0f, 3.0f};
        wire->getShader()->setParameter("lineWidth", width);
        wire->setDepthPriority(MRenderItem::sDormantWireDepthPriority);
        wire->setSelectionMask(MSelectionMask(MSelectionMask::kSelectMeshes));
        MRenderItem* corners = FindOrCreate(list, "corners", MGeometry::kPoints, MShaderManager::k3dFatPointShader);
        SetColor(*corners, "solidColor", MColor(1.0f, 1.0f, 0.0f, 1.0f));
        const float size[2] = {8.0f, 8.0f};
        corners->getShader()->setParameter("pointSize", size);
        corners->setDepthPriority(MRenderItem::sDormantPointDepthPriority);
        MRenderItem* colors = FindOrCreate(list, "colors", MGeometry::kLines, MShaderManager::k3dCPVThickLineShader);
        colors->enable(showColors_);
        colors->getShader()->setParameter("lineWidth", width);
        colors->setDepthPriority(MRenderItem::sActiveWireDepthPriority);
        colors->setCustomData(new CountedData());
    }

    void populateGeometry(const MGeometryRequirements& requirements, const MRenderItemList& items,
                          MGeometry& data) override
    {
        call("populateGeometry");
        TheLog().requiredSemantics.clear();
        const auto& streams = requirements.vertexRequirements();
        MVertexBufferDescriptor d;
        for (int i = 0; i < streams.length(); ++i)
            if (streams.getDescriptor(i, d))
            {
                TheLog().requiredSemantics.push_back(d.semantic());
                fillStream(d, data);
            }
        for (int i = 0; i < items.length(); ++i)
            fillIndices(*items.itemAt(i), data);
        dirty_ = false;
    }

    void cleanUp() override { call("cleanUp"); }

    void updateSelectionGranularity(const MDagPath&, MSelectionContext& context) override
    {
        if (componentPicks_)
            context.setSelectionLevel(MSelectionContext::kComponent);
    }
    bool refineSelectionPath(const MSelectionInfo&, const MRenderItem&, MDagPath&, MObject&, MSelectionMask&) override
    {
        return !refuseHits_;
    }

private:
    void call(const char* name)
    {
        TheLog().calls.push_back(name);
        if (throwIn_ == name)
            throw std::runtime_error(std::string("test failure in ") + name);
    }

    void fillStream(const MVertexBufferDescriptor& d, MGeometry& data) const
    {
        MVertexBuffer* buffer = data.createVertexBuffer(d);
        if (!buffer)
            return;
        if (d.semantic() == MGeometry::kPosition)
            TheLog().positions = buffer;
        const float s = static_cast<float>(size_);
        const float corners[4][3] = {{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}};
        auto* values = static_cast<float*>(buffer->acquire(4, true));
        for (int v = 0; v < 4; ++v)
            for (int k = 0; k < d.dimension(); ++k)
            {
                float x = 0.0f;
                if (d.semantic() == MGeometry::kPosition)
                    x = k < 3 ? corners[v][k] : 1.0f;
                else if (d.semantic() == MGeometry::kNormal)
                    x = k == 2 ? 1.0f : 0.0f;
                else if (d.semantic() == MGeometry::kColor)
                    x = k == 1 || k == 3 ? 1.0f : 0.0f;
                values[v * d.dimension() + k] = x;
            }
        buffer->commit(values);
    }

    static void fillIndices(const MRenderItem& item, MGeometry& data)
    {
        static const std::vector<unsigned int> fill = {0, 1, 2, 0, 2, 3}, wire = {0, 1, 1, 2, 2, 3, 3, 0},
                                               corners = {0, 1, 2, 3}, colors = {0, 2};
        const std::string name = item.name().asChar();
        const auto& indices = name == "fill" ? fill : name == "wire" ? wire : name == "corners" ? corners : colors;
        MIndexBuffer* buffer = data.createIndexBuffer(MGeometry::kUnsignedInt32);
        auto* out = static_cast<unsigned int*>(buffer->acquire(static_cast<unsigned int>(indices.size()), true));
        std::copy(indices.begin(), indices.end(), out);
        buffer->commit(out);
        item.associateWithIndexBuffer(buffer);
    }

    MObject node_;
    double size_ = -1.0;
    bool dirty_ = true;
    bool showColors_ = true;
    bool refuseHits_ = false;
    bool componentPicks_ = false;
    std::string throwIn_;
};

/// Picked outline segments become edges.
class EdgeConverter : public MPxComponentConverter
{
public:
    static MPxComponentConverter* Creator() { return new EdgeConverter(); }
    void initialize(const MRenderItem&) override { component_ = components_.create(MFn::kMeshEdgeComponent); }
    void addIntersection(MIntersection& hit) override { components_.addElement(hit.index()); }
    MObject component() override { return component_; }

private:
    MFnSingleIndexedComponent components_;
    MObject component_;
};

} // namespace

void Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    MObject object = MHostCreatePlugin("ViewportTestTypes", "tests", "1.0");
    MFnPlugin plugin(object);
    plugin.registerShape("viewportTestShape", Shape::id, Shape::Creator, Shape::Initialize, nullptr, &kClassification);
    MDrawRegistry::registerGeometryOverrideCreator(kClassification, "viewportTestOverride", Override::Creator);
    MDrawRegistry::registerComponentConverter("wire", EdgeConverter::Creator);
}

int LiveUserData()
{
    return CountedData::live;
}

} // namespace ViewportTestShape
