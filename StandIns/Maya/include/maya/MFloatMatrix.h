// 4x4 float matrix in the API's convention (row vectors).
#pragma once

#include <iosfwd>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MMatrix;

class OPENMAYA_EXPORT MFloatMatrix
{
public:
    MFloatMatrix();
    MFloatMatrix(const float m[4][4]);
    MFloatMatrix(const double m[4][4]);
    explicit MFloatMatrix(const MMatrix& m);

    float& operator()(unsigned int row, unsigned int col) { return matrix[row][col]; }
    float operator()(unsigned int row, unsigned int col) const { return matrix[row][col]; }
    float* operator[](unsigned int row) { return matrix[row]; }
    const float* operator[](unsigned int row) const { return matrix[row]; }
    MFloatMatrix operator*(const MFloatMatrix& o) const;
    bool operator==(const MFloatMatrix& o) const;
    bool operator!=(const MFloatMatrix& o) const { return !(*this == o); }
    MFloatMatrix transpose() const;
    MFloatMatrix inverse() const;
    MFloatMatrix& setToIdentity();
    bool isEquivalent(const MFloatMatrix& other, float tolerance = 1.0e-5f) const;
    MStatus get(float dest[4][4]) const;

    float matrix[4][4];
};
