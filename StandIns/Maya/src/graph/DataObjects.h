// The data values typed and generic attributes hold: numeric data, strings, matrices, arrays, geometry (mesh, NURBS
// curve and NURBS surface data), component lists and plug-in data. Each can copy itself and write and read its scene
// forms.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include <maya/MDoubleArray.h>
#include <maya/MFloatArray.h>
#include <maya/MFnData.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPointArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypeId.h>
#include <maya/MVectorArray.h>

#include "StandIns/Maya/src/graph/HostObject.h"
#include "StandIns/Maya/src/graph/Value.h"

class MArgList;
class MPxData;

namespace MayaHost
{

class MeshGeometry;
class CurveGeometry;
class SurfaceGeometry;

class DataObject : public HostObject
{
public:
    virtual MFnData::Type dataType() const = 0;
    virtual std::shared_ptr<DataObject> clone() const = 0;
    /// The name used after "setAttr -type" in scene files.
    virtual std::string typeName() const = 0;
    /// ASCII scene form: the arguments after the type name.
    virtual MStatus writeASCII(std::ostream& out) const = 0;
    virtual MStatus readASCII(const MArgList& args, unsigned& lastParsed) = 0;
    /// Binary scene form.
    virtual MStatus writeBinary(std::ostream& out) const = 0;
    virtual MStatus readBinary(std::istream& in, unsigned length) = 0;
};
using DataPtr = std::shared_ptr<DataObject>;

class NumericData : public DataObject
{
public:
    MFn::Type apiType() const override { return MFn::kNumericData; }
    MFnData::Type dataType() const override { return MFnData::kNumeric; }
    DataPtr clone() const override { return std::make_shared<NumericData>(*this); }
    std::string typeName() const override;
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    Value value;
};

class StringData : public DataObject
{
public:
    MFn::Type apiType() const override { return MFn::kStringData; }
    MFnData::Type dataType() const override { return MFnData::kString; }
    DataPtr clone() const override { return std::make_shared<StringData>(*this); }
    std::string typeName() const override { return "string"; }
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    MString text;
};

class MatrixData : public DataObject
{
public:
    MFn::Type apiType() const override { return MFn::kMatrixData; }
    MFnData::Type dataType() const override { return MFnData::kMatrix; }
    DataPtr clone() const override { return std::make_shared<MatrixData>(*this); }
    std::string typeName() const override { return "matrix"; }
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    MMatrix matrix;
};

/// Arrays of plain numbers, points, vectors and strings share one template.
template <typename ArrayT, MFn::Type ApiT, MFnData::Type DataT>
class ArrayData : public DataObject
{
public:
    MFn::Type apiType() const override { return ApiT; }
    MFnData::Type dataType() const override { return DataT; }
    DataPtr clone() const override { return std::make_shared<ArrayData>(*this); }
    std::string typeName() const override;
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    ArrayT array;
};

using IntArrayData = ArrayData<MIntArray, MFn::kIntArrayData, MFnData::kIntArray>;
using FloatArrayData = ArrayData<MFloatArray, MFn::kFloatArrayData, MFnData::kFloatArray>;
using DoubleArrayData = ArrayData<MDoubleArray, MFn::kDoubleArrayData, MFnData::kDoubleArray>;
using PointArrayData = ArrayData<MPointArray, MFn::kPointArrayData, MFnData::kPointArray>;
using VectorArrayData = ArrayData<MVectorArray, MFn::kVectorArrayData, MFnData::kVectorArray>;
using StringArrayData = ArrayData<MStringArray, MFn::kStringArrayData, MFnData::kStringArray>;

/// A list of component indices of one component type (vertices, faces, curve points).
class ComponentData : public DataObject
{
public:
    MFn::Type apiType() const override { return componentType; }
    MFnData::Type dataType() const override { return MFnData::kComponentList; }
    DataPtr clone() const override { return std::make_shared<ComponentData>(*this); }
    std::string typeName() const override { return "componentList"; }
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    /// Gives the list the components of Maya's text form: a count, then names such as "f[0:5]" (one type).
    MStatus readComponentNames(const MArgList& args, unsigned& lastParsed);
    /// The indices, all of them for a complete list of known size.
    MIntArray allIndices() const;
    MFn::Type componentType = MFn::kMeshVertComponent;
    bool complete = false;
    int completeCount = 0;
    MIntArray indices;
    MDoubleArray weights;
};

/// Geometry values carry a transformation (the world form of a shape) and object groups.
class GeometryData : public DataObject
{
public:
    MMatrix matrix;
    std::map<unsigned, std::shared_ptr<ComponentData>> objectGroups;

protected:
    /// Gives a copy this value's transformation and its own copies of the object groups.
    void copyGeometryStateTo(GeometryData& copy) const;
};

/// Mesh and NURBS curve values share one template: a geometry with its own scene forms, replaced whole when a
/// value is read.
template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
class ShapeData : public GeometryData
{
public:
    ShapeData();
    explicit ShapeData(std::shared_ptr<GeometryT> geometry);
    MFn::Type apiType() const override { return ApiT; }
    MFnData::Type dataType() const override { return DataT; }
    DataPtr clone() const override;
    std::string typeName() const override;
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    std::shared_ptr<GeometryT> geometry;
};

using MeshData = ShapeData<MeshGeometry, MFn::kMeshData, MFnData::kMesh>;
using CurveData = ShapeData<CurveGeometry, MFn::kNurbsCurveData, MFnData::kNurbsCurve>;
using SurfaceData = ShapeData<SurfaceGeometry, MFn::kNurbsSurfaceData, MFnData::kNurbsSurface>;
// Defined and instantiated with the geometries (ShapeData.cpp).
extern template class ShapeData<MeshGeometry, MFn::kMeshData, MFnData::kMesh>;
extern template class ShapeData<CurveGeometry, MFn::kNurbsCurveData, MFnData::kNurbsCurve>;
extern template class ShapeData<SurfaceGeometry, MFn::kNurbsSurfaceData, MFnData::kNurbsSurface>;

/// A value of a data type registered by a plug-in; owns the plug-in's MPxData object.
class PluginData : public GeometryData
{
public:
    /// Takes ownership of the object and records itself as its owner.
    PluginData(MPxData* data, bool geometry);
    ~PluginData() override;
    MFn::Type apiType() const override { return geometry_ ? MFn::kPluginGeometryData : MFn::kPluginData; }
    MFnData::Type dataType() const override { return geometry_ ? MFnData::kPluginGeometry : MFnData::kPlugin; }
    /// A new value of the same type (through the registered creator) with the contents copied by MPxData::copy.
    DataPtr clone() const override;
    std::string typeName() const override;
    MStatus writeASCII(std::ostream& out) const override;
    MStatus readASCII(const MArgList& args, unsigned& lastParsed) override;
    MStatus writeBinary(std::ostream& out) const override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    MPxData* data() const { return data_; }
    MTypeId typeId() const;

    /// The data object that owns an MPxData, or a new owner when it has none yet.
    static std::shared_ptr<PluginData> OwnerOf(MPxData* data);
    /// A new value of a registered plug-in data type; null when the id is not registered.
    static std::shared_ptr<PluginData> Create(const MTypeId& id, MStatus* status);

private:
    MPxData* data_;
    bool geometry_;
};

/// The data object an MObject refers to, or null.
DataObject* DataOf(const MObject& object);
/// The shortest decimal text that reads back as the same double.
std::string FormatMelNumber(double value);
/// Text quoted for MEL: double quotes with backslash escapes.
std::string QuoteMel(const std::string& text);
/// Creates an empty data object of a built-in type, or null for kPlugin, kAny and kInvalid.
DataPtr CreateData(MFnData::Type type);
/// A mesh or curve value with its transformation applied (the world form of a shape turned into plain geometry);
/// the value itself when it has none or is of another type.
DataPtr TransformedGeometry(const DataPtr& data);

} // namespace MayaHost
