// Triangle models with proximity queries: the distance between two models and the pairs of triangles of two models
// that intersect. Each query places the models by a rotation and a translation.
#pragma once

#include <memory>
#include <vector>

using PQP_REAL = float;

constexpr int PQP_OK = 0;
/// A model used before EndModel, or a call out of order.
constexpr int PQP_ERR_UNPROCESSED_MODEL = -3;
constexpr int PQP_ERR_BUILD_OUT_OF_SEQUENCE = -4;
constexpr int PQP_ERR_BUILD_EMPTY_MODEL = -5;

constexpr int PQP_ALL_CONTACTS = 1;
constexpr int PQP_FIRST_CONTACT = 2;

/// Triangles with ids, built between BeginModel and EndModel.
class PQP_Model
{
public:
    PQP_Model();
    ~PQP_Model();
    PQP_Model(const PQP_Model&) = delete;
    PQP_Model& operator=(const PQP_Model&) = delete;

    /// Starts a new model (dropping any triangles), reserving room for n triangles.
    int BeginModel(int n = 8);
    int AddTri(const PQP_REAL* p1, const PQP_REAL* p2, const PQP_REAL* p3, int id);
    /// Builds the search structure; a model without triangles is refused.
    int EndModel();
    int NumTris() const;

    struct Data;
    std::unique_ptr<Data> data;
};

/// The closest points of the two models (each in its own model frame) and their distance, with the ids of the two
/// triangles they lie on.
class PQP_DistanceResult
{
public:
    PQP_REAL Distance() const { return distance; }
    const PQP_REAL* P1() const { return p1; }
    const PQP_REAL* P2() const { return p2; }
    int Id1() const { return id1; }
    int Id2() const { return id2; }

    PQP_REAL distance = 0;
    PQP_REAL p1[3] = {0, 0, 0};
    PQP_REAL p2[3] = {0, 0, 0};
    int id1 = -1;
    int id2 = -1;
};

/// The intersecting triangle pairs found (ids of model 1 and model 2).
class PQP_CollideResult
{
public:
    int NumPairs() const { return static_cast<int>(pairs.size()); }
    int Id1(int k) const { return pairs[static_cast<std::size_t>(k)].first; }
    int Id2(int k) const { return pairs[static_cast<std::size_t>(k)].second; }
    bool Colliding() const { return !pairs.empty(); }

    std::vector<std::pair<int, int>> pairs;
};

/// The distance between two models placed by (R1, T1) and (R2, T2). relativeError and absoluteError bound how far
/// the reported distance may exceed the exact one; queueSize is accepted for compatibility. Models must be built.
int PQP_Distance(PQP_DistanceResult* result, PQP_REAL R1[3][3], PQP_REAL T1[3], PQP_Model* o1, PQP_REAL R2[3][3],
                 PQP_REAL T2[3], PQP_Model* o2, PQP_REAL relativeError, PQP_REAL absoluteError, int queueSize = 2);

/// The intersecting triangle pairs (touching counts); with PQP_FIRST_CONTACT only the first one found.
int PQP_Collide(PQP_CollideResult* result, PQP_REAL R1[3][3], PQP_REAL T1[3], PQP_Model* o1, PQP_REAL R2[3][3],
                PQP_REAL T2[3], PQP_Model* o2, int flag = PQP_ALL_CONTACTS);
