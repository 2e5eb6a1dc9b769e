// Function sets of data values: numeric, string, matrix, arrays, geometry, plug-in data and components.
#include <maya/MFnComponent.h>
#include <maya/MFnData.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MFnNurbsSurfaceData.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnPointArrayData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MFnStringArrayData.h>
#include <maya/MFnStringData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MPxData.h>
#include <maya/MPxGeometryData.h>

#include <algorithm>
#include <unordered_set>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/HostObject.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
template <typename T>
T* As(const MObject& object)
{
    return dynamic_cast<T*>(object.hostObject().get());
}

MObject Attach(MFnBase& fn, const std::shared_ptr<DataObject>& data, MStatus* status)
{
    MObject object(data);
    fn.setObject(object);
    SetStatus(status, MS::kSuccess);
    return object;
}
} // namespace

MFnData::MFnData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnData::accepts(const MObject& object) const
{
    return DataOf(object) != nullptr;
}

// ---- Numeric ------------------------------------------------------------------------------------------------

MFnNumericData::MFnNumericData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnNumericData::accepts(const MObject& object) const
{
    return As<NumericData>(object) != nullptr;
}

MObject MFnNumericData::create(Type dataType, MStatus* status)
{
    if (dataType <= kInvalid || dataType >= kLast)
    {
        SetStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    auto data = std::make_shared<NumericData>();
    data->value.setNumericType(dataType);
    return Attach(*this, data, status);
}

MFnNumericData::Type MFnNumericData::numericType(MStatus* status) const
{
    auto* d = As<NumericData>(object_);
    SetStatus(status, d ? MS::kSuccess : MS::kFailure);
    return d ? d->value.numeric : kInvalid;
}

namespace
{
template <typename T>
MStatus GetN(const MObject& object, unsigned count, T* out[])
{
    auto* d = As<NumericData>(object);
    if (!d || NumericComponentCount(d->value.numeric) < count)
        return MS::kFailure;
    for (unsigned i = 0; i < count; ++i)
        *out[i] = static_cast<T>(d->value.get(i));
    return MS::kSuccess;
}
MStatus SetN(const MObject& object, unsigned count, const double* values)
{
    auto* d = As<NumericData>(object);
    if (!d || NumericComponentCount(d->value.numeric) < count)
        return MS::kFailure;
    for (unsigned i = 0; i < count; ++i)
        d->value.set(i, values[i]);
    return MS::kSuccess;
}
} // namespace

MStatus MFnNumericData::getData(short& v) const
{
    short* o[] = {&v};
    return GetN(object_, 1, o);
}
MStatus MFnNumericData::getData(int& v) const
{
    int* o[] = {&v};
    return GetN(object_, 1, o);
}
MStatus MFnNumericData::getData(float& v) const
{
    float* o[] = {&v};
    return GetN(object_, 1, o);
}
MStatus MFnNumericData::getData(double& v) const
{
    double* o[] = {&v};
    return GetN(object_, 1, o);
}
MStatus MFnNumericData::getData(bool& v) const
{
    double d = 0;
    double* o[] = {&d};
    MStatus s = GetN(object_, 1, o);
    v = d != 0.0;
    return s;
}
MStatus MFnNumericData::getData2Short(short& a, short& b) const
{
    short* o[] = {&a, &b};
    return GetN(object_, 2, o);
}
MStatus MFnNumericData::getData2Int(int& a, int& b) const
{
    int* o[] = {&a, &b};
    return GetN(object_, 2, o);
}
MStatus MFnNumericData::getData2Float(float& a, float& b) const
{
    float* o[] = {&a, &b};
    return GetN(object_, 2, o);
}
MStatus MFnNumericData::getData2Double(double& a, double& b) const
{
    double* o[] = {&a, &b};
    return GetN(object_, 2, o);
}
MStatus MFnNumericData::getData3Short(short& a, short& b, short& c) const
{
    short* o[] = {&a, &b, &c};
    return GetN(object_, 3, o);
}
MStatus MFnNumericData::getData3Int(int& a, int& b, int& c) const
{
    int* o[] = {&a, &b, &c};
    return GetN(object_, 3, o);
}
MStatus MFnNumericData::getData3Float(float& a, float& b, float& c) const
{
    float* o[] = {&a, &b, &c};
    return GetN(object_, 3, o);
}
MStatus MFnNumericData::getData3Double(double& a, double& b, double& c) const
{
    double* o[] = {&a, &b, &c};
    return GetN(object_, 3, o);
}
MStatus MFnNumericData::getData4Double(double& a, double& b, double& c, double& d) const
{
    double* o[] = {&a, &b, &c, &d};
    return GetN(object_, 4, o);
}
MStatus MFnNumericData::setData(short v)
{
    double d[] = {double(v)};
    return SetN(object_, 1, d);
}
MStatus MFnNumericData::setData(int v)
{
    double d[] = {double(v)};
    return SetN(object_, 1, d);
}
MStatus MFnNumericData::setData(float v)
{
    double d[] = {double(v)};
    return SetN(object_, 1, d);
}
MStatus MFnNumericData::setData(double v)
{
    return SetN(object_, 1, &v);
}
MStatus MFnNumericData::setData(bool v)
{
    double d[] = {v ? 1.0 : 0.0};
    return SetN(object_, 1, d);
}
MStatus MFnNumericData::setData2Short(short a, short b)
{
    double d[] = {double(a), double(b)};
    return SetN(object_, 2, d);
}
MStatus MFnNumericData::setData2Int(int a, int b)
{
    double d[] = {double(a), double(b)};
    return SetN(object_, 2, d);
}
MStatus MFnNumericData::setData2Float(float a, float b)
{
    double d[] = {a, b};
    return SetN(object_, 2, d);
}
MStatus MFnNumericData::setData2Double(double a, double b)
{
    double d[] = {a, b};
    return SetN(object_, 2, d);
}
MStatus MFnNumericData::setData3Short(short a, short b, short c)
{
    double d[] = {double(a), double(b), double(c)};
    return SetN(object_, 3, d);
}
MStatus MFnNumericData::setData3Int(int a, int b, int c)
{
    double d[] = {double(a), double(b), double(c)};
    return SetN(object_, 3, d);
}
MStatus MFnNumericData::setData3Float(float a, float b, float c)
{
    double d[] = {a, b, c};
    return SetN(object_, 3, d);
}
MStatus MFnNumericData::setData3Double(double a, double b, double c)
{
    double d[] = {a, b, c};
    return SetN(object_, 3, d);
}
MStatus MFnNumericData::setData4Double(double a, double b, double c, double e)
{
    double d[] = {a, b, c, e};
    return SetN(object_, 4, d);
}

// ---- String and matrix --------------------------------------------------------------------------------------

MFnStringData::MFnStringData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnStringData::accepts(const MObject& object) const
{
    return As<StringData>(object) != nullptr;
}
MObject MFnStringData::create(const MString& value, MStatus* status)
{
    auto data = std::make_shared<StringData>();
    data->text = value;
    return Attach(*this, data, status);
}
MObject MFnStringData::create(MStatus* status)
{
    return create(MString(), status);
}
MString MFnStringData::string(MStatus* status) const
{
    auto* d = As<StringData>(object_);
    SetStatus(status, d ? MS::kSuccess : MS::kFailure);
    return d ? d->text : MString();
}
MStatus MFnStringData::set(const MString& value)
{
    auto* d = As<StringData>(object_);
    if (!d)
        return MS::kFailure;
    d->text = value;
    return MS::kSuccess;
}

MFnMatrixData::MFnMatrixData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnMatrixData::accepts(const MObject& object) const
{
    return As<MatrixData>(object) != nullptr;
}
MObject MFnMatrixData::create(const MMatrix& value, MStatus* status)
{
    auto data = std::make_shared<MatrixData>();
    data->matrix = value;
    return Attach(*this, data, status);
}
MObject MFnMatrixData::create(MStatus* status)
{
    return create(MMatrix(), status);
}
const MMatrix& MFnMatrixData::matrix(MStatus* status) const
{
    auto* d = As<MatrixData>(object_);
    SetStatus(status, d ? MS::kSuccess : MS::kFailure);
    return d ? d->matrix : MMatrix::identity;
}
MStatus MFnMatrixData::set(const MMatrix& value)
{
    auto* d = As<MatrixData>(object_);
    if (!d)
        return MS::kFailure;
    d->matrix = value;
    return MS::kSuccess;
}

// ---- Arrays -------------------------------------------------------------------------------------------------

#define MAYAHOST_ARRAY_FN(Fn, DataT, ArrayT, ElementT)                                                                 \
    Fn::Fn(const MObject& object, MStatus* status)                                                                     \
    {                                                                                                                  \
        attach(object, status);                                                                                        \
    }                                                                                                                  \
    bool Fn::accepts(const MObject& object) const                                                                      \
    {                                                                                                                  \
        return As<DataT>(object) != nullptr;                                                                           \
    }                                                                                                                  \
    MObject Fn::create(const ArrayT& values, MStatus* status)                                                          \
    {                                                                                                                  \
        auto data = std::make_shared<DataT>();                                                                         \
        data->array = values;                                                                                          \
        return Attach(*this, data, status);                                                                            \
    }                                                                                                                  \
    MObject Fn::create(MStatus* status)                                                                                \
    {                                                                                                                  \
        return create(ArrayT(), status);                                                                               \
    }                                                                                                                  \
    unsigned int Fn::length(MStatus* status) const                                                                     \
    {                                                                                                                  \
        auto* d = As<DataT>(object_);                                                                                  \
        SetStatus(status, d ? MS::kSuccess : MS::kFailure);                                                            \
        return d ? d->array.length() : 0u;                                                                             \
    }                                                                                                                  \
    ArrayT Fn::array(MStatus* status)                                                                                  \
    {                                                                                                                  \
        auto* d = As<DataT>(object_);                                                                                  \
        SetStatus(status, d ? MS::kSuccess : MS::kFailure);                                                            \
        return d ? d->array : ArrayT();                                                                                \
    }                                                                                                                  \
    ArrayT& Fn::hostArray()                                                                                            \
    {                                                                                                                  \
        static thread_local ArrayT empty;                                                                              \
        auto* d = As<DataT>(object_);                                                                                  \
        return d ? d->array : empty;                                                                                   \
    }                                                                                                                  \
    MStatus Fn::set(const ArrayT& values)                                                                              \
    {                                                                                                                  \
        auto* d = As<DataT>(object_);                                                                                  \
        if (!d)                                                                                                        \
            return MS::kFailure;                                                                                       \
        d->array = values;                                                                                             \
        return MS::kSuccess;                                                                                           \
    }                                                                                                                  \
    MStatus Fn::copyTo(ArrayT& values) const                                                                           \
    {                                                                                                                  \
        auto* d = As<DataT>(object_);                                                                                  \
        if (!d)                                                                                                        \
            return MS::kFailure;                                                                                       \
        values = d->array;                                                                                             \
        return MS::kSuccess;                                                                                           \
    }

MAYAHOST_ARRAY_FN(MFnIntArrayData, IntArrayData, MIntArray, int)
MAYAHOST_ARRAY_FN(MFnFloatArrayData, FloatArrayData, MFloatArray, float)
MAYAHOST_ARRAY_FN(MFnDoubleArrayData, DoubleArrayData, MDoubleArray, double)
MAYAHOST_ARRAY_FN(MFnPointArrayData, PointArrayData, MPointArray, MPoint)
MAYAHOST_ARRAY_FN(MFnVectorArrayData, VectorArrayData, MVectorArray, MVector)
MAYAHOST_ARRAY_FN(MFnStringArrayData, StringArrayData, MStringArray, MString)

int MFnIntArrayData::operator[](unsigned int index) const
{
    auto* d = As<IntArrayData>(object_);
    return d && index < d->array.length() ? d->array[index] : 0;
}
float MFnFloatArrayData::operator[](unsigned int index) const
{
    auto* d = As<FloatArrayData>(object_);
    return d && index < d->array.length() ? d->array[index] : 0.0f;
}
double MFnDoubleArrayData::operator[](unsigned int index) const
{
    auto* d = As<DoubleArrayData>(object_);
    return d && index < d->array.length() ? d->array[index] : 0.0;
}
MVector MFnVectorArrayData::operator[](unsigned int index) const
{
    auto* d = As<VectorArrayData>(object_);
    return d && index < d->array.length() ? d->array[index] : MVector();
}
MPoint MFnPointArrayData::operator[](unsigned int index) const
{
    auto* d = As<PointArrayData>(object_);
    return d && index < d->array.length() ? d->array[index] : MPoint();
}

// ---- Geometry -----------------------------------------------------------------------------------------------

MFnGeometryData::MFnGeometryData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnGeometryData::accepts(const MObject& object) const
{
    return As<GeometryData>(object) != nullptr;
}

namespace
{
MMatrix* MatrixOf(const MObject& object)
{
    if (auto* plugin = As<PluginData>(object))
        if (auto* geometry = dynamic_cast<MPxGeometryData*>(plugin->data()))
            return const_cast<MMatrix*>(&geometry->matrix());
    if (auto* g = As<GeometryData>(object))
        return &g->matrix;
    return nullptr;
}
} // namespace

MStatus MFnGeometryData::setMatrix(const MMatrix& matrix)
{
    if (auto* plugin = As<PluginData>(object_))
        if (auto* geometry = dynamic_cast<MPxGeometryData*>(plugin->data()))
        {
            geometry->setMatrix(matrix);
            return MS::kSuccess;
        }
    MMatrix* m = MatrixOf(object_);
    if (!m)
        return MS::kFailure;
    *m = matrix;
    return MS::kSuccess;
}
MStatus MFnGeometryData::getMatrix(MMatrix& matrix) const
{
    MMatrix* m = MatrixOf(object_);
    if (!m)
        return MS::kFailure;
    matrix = *m;
    return MS::kSuccess;
}
bool MFnGeometryData::isIdentity(MStatus* status) const
{
    MMatrix* m = MatrixOf(object_);
    SetStatus(status, m ? MS::kSuccess : MS::kFailure);
    return !m || m->isEquivalent(MMatrix::identity);
}
bool MFnGeometryData::hasObjectGroup(unsigned int id, MStatus* status) const
{
    auto* g = As<GeometryData>(object_);
    SetStatus(status, g ? MS::kSuccess : MS::kFailure);
    return g && g->objectGroups.count(id);
}
MStatus MFnGeometryData::addObjectGroup(unsigned int id)
{
    auto* g = As<GeometryData>(object_);
    if (!g)
        return MS::kFailure;
    if (!g->objectGroups.count(id))
        g->objectGroups[id] = std::make_shared<ComponentData>();
    return MS::kSuccess;
}
MStatus MFnGeometryData::removeObjectGroup(unsigned int id)
{
    auto* g = As<GeometryData>(object_);
    if (!g || !g->objectGroups.erase(id))
        return MS::kFailure;
    return MS::kSuccess;
}
MObject MFnGeometryData::objectGroupComponent(unsigned int id, MStatus* status) const
{
    auto* g = As<GeometryData>(object_);
    if (!g || !g->objectGroups.count(id))
    {
        SetStatus(status, MS::kFailure);
        return MObject();
    }
    SetStatus(status, MS::kSuccess);
    return MObject(g->objectGroups.at(id));
}
MStatus MFnGeometryData::setObjectGroupComponent(unsigned int id, const MObject& component)
{
    auto* g = As<GeometryData>(object_);
    auto c = std::dynamic_pointer_cast<ComponentData>(component.hostObject());
    if (!g || !c || !g->objectGroups.count(id))
        return MS::kFailure;
    g->objectGroups[id] = std::static_pointer_cast<ComponentData>(c->clone());
    return MS::kSuccess;
}
unsigned int MFnGeometryData::objectGroupCount(MStatus* status) const
{
    auto* g = As<GeometryData>(object_);
    SetStatus(status, g ? MS::kSuccess : MS::kFailure);
    return g ? static_cast<unsigned int>(g->objectGroups.size()) : 0u;
}
unsigned int MFnGeometryData::objectGroup(unsigned int index, MStatus* status) const
{
    auto* g = As<GeometryData>(object_);
    if (!g || index >= g->objectGroups.size())
    {
        SetStatus(status, MS::kFailure);
        return 0;
    }
    auto it = g->objectGroups.begin();
    std::advance(it, index);
    SetStatus(status, MS::kSuccess);
    return it->first;
}

MFnMeshData::MFnMeshData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnMeshData::accepts(const MObject& object) const
{
    return As<MeshData>(object) != nullptr;
}
MObject MFnMeshData::create(MStatus* status)
{
    return Attach(*this, std::make_shared<MeshData>(), status);
}

MFnNurbsCurveData::MFnNurbsCurveData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnNurbsCurveData::accepts(const MObject& object) const
{
    return As<CurveData>(object) != nullptr;
}
MObject MFnNurbsCurveData::create(MStatus* status)
{
    return Attach(*this, std::make_shared<CurveData>(), status);
}

MFnNurbsSurfaceData::MFnNurbsSurfaceData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnNurbsSurfaceData::accepts(const MObject& object) const
{
    return As<SurfaceData>(object) != nullptr;
}
MObject MFnNurbsSurfaceData::create(MStatus* status)
{
    return Attach(*this, std::make_shared<SurfaceData>(), status);
}

// ---- Plug-in data -------------------------------------------------------------------------------------------

MFnPluginData::MFnPluginData(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnPluginData::accepts(const MObject& object) const
{
    return As<PluginData>(object) != nullptr;
}
MObject MFnPluginData::create(const MTypeId& id, MStatus* status)
{
    MStatus s;
    auto data = PluginData::Create(id, &s);
    if (!data)
    {
        SetStatus(status, s);
        return MObject();
    }
    return Attach(*this, data, status);
}
MTypeId MFnPluginData::typeId(MStatus* status) const
{
    auto* d = As<PluginData>(object_);
    SetStatus(status, d ? MS::kSuccess : MS::kFailure);
    return d ? d->typeId() : MTypeId();
}
MPxData* MFnPluginData::data(MStatus* status)
{
    auto* d = As<PluginData>(object_);
    SetStatus(status, d ? MS::kSuccess : MS::kFailure);
    return d ? d->data() : nullptr;
}
const MPxData* MFnPluginData::constData(MStatus* status) const
{
    auto* d = As<PluginData>(object_);
    SetStatus(status, d ? MS::kSuccess : MS::kFailure);
    return d ? d->data() : nullptr;
}

// ---- Components ---------------------------------------------------------------------------------------------

MFnComponent::MFnComponent(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnComponent::accepts(const MObject& object) const
{
    return As<ComponentData>(object) != nullptr;
}
int MFnComponent::elementCount(MStatus* status) const
{
    auto* c = As<ComponentData>(object_);
    SetStatus(status, c ? MS::kSuccess : MS::kFailure);
    if (!c)
        return 0;
    return c->complete ? c->completeCount : static_cast<int>(c->indices.length());
}
MFn::Type MFnComponent::componentType(MStatus* status) const
{
    auto* c = As<ComponentData>(object_);
    SetStatus(status, c ? MS::kSuccess : MS::kFailure);
    return c ? c->componentType : MFn::kInvalid;
}
bool MFnComponent::isEmpty(MStatus* status) const
{
    return elementCount(status) == 0;
}
bool MFnComponent::isEqual(const MObject& other, MStatus* status) const
{
    auto* a = As<ComponentData>(object_);
    auto* b = As<ComponentData>(other);
    SetStatus(status, a && b ? MS::kSuccess : MS::kFailure);
    if (!a || !b || a->componentType != b->componentType)
        return false;
    std::vector<int> x(a->indices.begin(), a->indices.end()), y(b->indices.begin(), b->indices.end());
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y && a->complete == b->complete;
}
bool MFnComponent::isComplete(MStatus* status) const
{
    auto* c = As<ComponentData>(object_);
    SetStatus(status, c ? MS::kSuccess : MS::kFailure);
    return c && c->complete;
}
bool MFnComponent::hasWeights() const
{
    auto* c = As<ComponentData>(object_);
    return c && c->weights.length() > 0;
}

MFnSingleIndexedComponent::MFnSingleIndexedComponent(const MObject& object, MStatus* status)
{
    attach(object, status);
}
bool MFnSingleIndexedComponent::accepts(const MObject& object) const
{
    auto* c = As<ComponentData>(object);
    return c && TypeInherits(c->componentType, MFn::kSingleIndexedComponent);
}
MObject MFnSingleIndexedComponent::create(MFn::Type componentType, MStatus* status)
{
    if (!TypeInherits(componentType, MFn::kSingleIndexedComponent))
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "not a single-indexed component type"));
        return MObject();
    }
    auto data = std::make_shared<ComponentData>();
    data->componentType = componentType;
    return Attach(*this, data, status);
}
MStatus MFnSingleIndexedComponent::addElement(int element)
{
    auto* c = As<ComponentData>(object_);
    if (!c)
        return MS::kFailure;
    if (element < 0)
        return MS::kInvalidParameter;
    for (int e : c->indices)
        if (e == element)
            return MS::kSuccess;
    c->indices.append(element);
    return MS::kSuccess;
}
MStatus MFnSingleIndexedComponent::addElements(const MIntArray& elements)
{
    auto* c = As<ComponentData>(object_);
    if (!c)
        return MS::kFailure;
    // One look-up per element: components of many thousand elements are common.
    std::unordered_set<int> present(c->indices.begin(), c->indices.end());
    for (int e : elements)
    {
        if (e < 0)
            return MS::kInvalidParameter;
        if (present.insert(e).second)
            c->indices.append(e);
    }
    return MS::kSuccess;
}
int MFnSingleIndexedComponent::element(int index, MStatus* status) const
{
    auto* c = As<ComponentData>(object_);
    if (!c)
    {
        SetStatus(status, MS::kFailure);
        return -1;
    }
    if (c->complete)
    {
        SetStatus(status, index >= 0 && index < c->completeCount ? MS::kSuccess : MS::kInvalidParameter);
        return index;
    }
    if (index < 0 || static_cast<unsigned>(index) >= c->indices.length())
    {
        SetStatus(status, MS::kInvalidParameter);
        return -1;
    }
    SetStatus(status, MS::kSuccess);
    return c->indices[static_cast<unsigned>(index)];
}
MStatus MFnSingleIndexedComponent::getElements(MIntArray& elements) const
{
    auto* c = As<ComponentData>(object_);
    if (!c)
        return MS::kFailure;
    elements.clear();
    if (c->complete)
        for (int i = 0; i < c->completeCount; ++i)
            elements.append(i);
    else
        elements = c->indices;
    return MS::kSuccess;
}
MStatus MFnSingleIndexedComponent::setCompleteData(int numElements)
{
    auto* c = As<ComponentData>(object_);
    if (!c || numElements < 0)
        return MS::kFailure;
    c->complete = true;
    c->completeCount = numElements;
    return MS::kSuccess;
}
MStatus MFnSingleIndexedComponent::getCompleteData(int& numElements) const
{
    auto* c = As<ComponentData>(object_);
    if (!c)
        return MS::kFailure;
    numElements = c->complete ? c->completeCount : 0;
    return MS::kSuccess;
}
