// Mesh, NURBS curve and NURBS surface values.
#include <maya/MArgList.h>

#include "StandIns/Maya/src/graph/BinaryIO.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/TypeNames.h"
#include "StandIns/Maya/src/nodes/CurveGeometry.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/SurfaceGeometry.h"

namespace MayaHost
{

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
ShapeData<GeometryT, ApiT, DataT>::ShapeData()
    : geometry(std::make_shared<GeometryT>())
{
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
ShapeData<GeometryT, ApiT, DataT>::ShapeData(std::shared_ptr<GeometryT> g)
    : geometry(std::move(g))
{
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
DataPtr ShapeData<GeometryT, ApiT, DataT>::clone() const
{
    auto copy = std::make_shared<ShapeData>(std::make_shared<GeometryT>(*geometry));
    copyGeometryStateTo(*copy);
    return copy;
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
std::string ShapeData<GeometryT, ApiT, DataT>::typeName() const
{
    return DataTypeName(DataT);
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ShapeData<GeometryT, ApiT, DataT>::writeASCII(std::ostream& out) const
{
    return geometry->writeASCII(out);
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ShapeData<GeometryT, ApiT, DataT>::readASCII(const MArgList& args, unsigned& lastParsed)
{
    unsigned index = 0;
    auto g = std::make_shared<GeometryT>();
    MStatus s = g->readASCII(args, index);
    if (!s)
        return s;
    geometry = g;
    lastParsed = index == 0 ? 0 : index - 1;
    return MS::kSuccess;
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ShapeData<GeometryT, ApiT, DataT>::writeBinary(std::ostream& out) const
{
    return geometry->writeBinary(out);
}

template <typename GeometryT, MFn::Type ApiT, MFnData::Type DataT>
MStatus ShapeData<GeometryT, ApiT, DataT>::readBinary(std::istream& in, unsigned length)
{
    std::string buffer;
    if (!ReadAll(in, length, buffer))
        return MStatus(MS::kFailure, "the " + typeName() + " value is shorter than its declared length");
    auto g = std::make_shared<GeometryT>();
    MStatus s = g->readBinary(buffer.data(), buffer.size());
    if (!s)
        return s;
    geometry = g;
    return MS::kSuccess;
}

template class ShapeData<MeshGeometry, MFn::kMeshData, MFnData::kMesh>;
template class ShapeData<CurveGeometry, MFn::kNurbsCurveData, MFnData::kNurbsCurve>;
template class ShapeData<SurfaceGeometry, MFn::kNurbsSurfaceData, MFnData::kNurbsSurface>;

} // namespace MayaHost
