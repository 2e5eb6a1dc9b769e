// Plug-in data base classes and the geometry iterator base.
#include <maya/MPxData.h>
#include <maya/MPxGeometryData.h>
#include <maya/MPxGeometryIterator.h>

#include <maya/MArgList.h>
#include <maya/MIntArray.h>

MPxData::MPxData() = default;
MPxData::~MPxData() = default;
MStatus MPxData::readASCII(const MArgList&, unsigned&)
{
    return MS::kNotImplemented;
}
MStatus MPxData::readBinary(std::istream&, unsigned)
{
    return MS::kNotImplemented;
}
MStatus MPxData::writeASCII(std::ostream&)
{
    return MS::kNotImplemented;
}
MStatus MPxData::writeBinary(std::ostream&)
{
    return MS::kNotImplemented;
}

MPxGeometryData::MPxGeometryData() = default;
MPxGeometryData::~MPxGeometryData() = default;
MPxGeometryIterator* MPxGeometryData::iterator(MObjectArray&, MObject&, bool)
{
    return nullptr;
}
MPxGeometryIterator* MPxGeometryData::iterator(MObjectArray&, MObject&, bool, bool) const
{
    return nullptr;
}
bool MPxGeometryData::updateCompleteVertexGroup(MObject&) const
{
    return false;
}
bool MPxGeometryData::deleteComponent(const MObjectArray&)
{
    return false;
}
bool MPxGeometryData::deleteComponentsFromGroups(const MObjectArray&, MIntArray&, MObjectArray&, MObject&)
{
    return false;
}
bool MPxGeometryData::smartCopy(const MPxGeometryData* source)
{
    if (!source)
        return false;
    copy(*source);
    return true;
}
void MPxGeometryData::setMatrix(const MMatrix& matrix)
{
    matrix_ = matrix;
}
const MMatrix& MPxGeometryData::matrix() const
{
    return matrix_;
}
bool MPxGeometryData::matrix(MMatrix& matrix) const
{
    matrix = matrix_;
    return !matrix_.isEquivalent(MMatrix::identity);
}

MPxGeometryIterator::MPxGeometryIterator(void* userGeometry, MObjectArray&)
    : geometry_(userGeometry)
{
}
MPxGeometryIterator::MPxGeometryIterator(void* userGeometry, MObject&)
    : geometry_(userGeometry)
{
}
MPxGeometryIterator::~MPxGeometryIterator() = default;
bool MPxGeometryIterator::isDone() const
{
    return current_ >= maxPoints_;
}
void MPxGeometryIterator::next()
{
    ++current_;
}
void MPxGeometryIterator::reset()
{
    current_ = 0;
}
void MPxGeometryIterator::component(MObject&) {}
bool MPxGeometryIterator::hasPoints() const
{
    return false;
}
int MPxGeometryIterator::iteratorCount() const
{
    return static_cast<int>(maxPoints_);
}
MPoint MPxGeometryIterator::point() const
{
    return MPoint();
}
void MPxGeometryIterator::setPoint(const MPoint&) const {}
int MPxGeometryIterator::setPointGetNext(MPoint& point)
{
    setPoint(point);
    next();
    return static_cast<int>(current_);
}
int MPxGeometryIterator::index() const
{
    return static_cast<int>(current_);
}
bool MPxGeometryIterator::hasNormals() const
{
    return false;
}
int MPxGeometryIterator::indexUnsimplified() const
{
    return index();
}
void* MPxGeometryIterator::geometry() const
{
    return geometry_;
}
void MPxGeometryIterator::setCurrentPoint(unsigned int index)
{
    current_ = index;
}
unsigned int MPxGeometryIterator::currentPoint() const
{
    return current_;
}
void MPxGeometryIterator::setMaxPoints(unsigned int count)
{
    maxPoints_ = count;
}
unsigned int MPxGeometryIterator::maxPoints() const
{
    return maxPoints_;
}
