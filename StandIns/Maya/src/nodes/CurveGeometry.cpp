// NURBS curve geometry.
#include "StandIns/Maya/src/nodes/CurveGeometry.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include <maya/MArgList.h>

#include "StandIns/Maya/src/graph/BinaryIO.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/ArgReader.h"

namespace MayaHost
{
namespace
{
/// The full knot vector (first and last knot repeated once more).
std::vector<double> FullKnots(const CurveGeometry& c)
{
    std::vector<double> full;
    full.push_back(c.knots.empty() ? 0.0 : c.knots.front());
    full.insert(full.end(), c.knots.begin(), c.knots.end());
    full.push_back(c.knots.empty() ? 0.0 : c.knots.back());
    return full;
}

int FindSpan(const std::vector<double>& U, int n, int p, double u)
{
    if (u >= U[static_cast<std::size_t>(n + 1)])
        return n;
    if (u <= U[static_cast<std::size_t>(p)])
        return p;
    int low = p, high = n + 1;
    int mid = (low + high) / 2;
    while (u < U[static_cast<std::size_t>(mid)] || u >= U[static_cast<std::size_t>(mid + 1)])
    {
        if (u < U[static_cast<std::size_t>(mid)])
            high = mid;
        else
            low = mid;
        mid = (low + high) / 2;
    }
    return mid;
}

/// Basis functions and their first derivatives at u.
void Basis(const std::vector<double>& U, int span, int p, double u, std::vector<double>& N, std::vector<double>& dN)
{
    std::vector<std::vector<double>> ndu(static_cast<std::size_t>(p + 1),
                                         std::vector<double>(static_cast<std::size_t>(p + 1)));
    std::vector<double> left(static_cast<std::size_t>(p + 1)), right(static_cast<std::size_t>(p + 1));
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j)
    {
        left[static_cast<std::size_t>(j)] = u - U[static_cast<std::size_t>(span + 1 - j)];
        right[static_cast<std::size_t>(j)] = U[static_cast<std::size_t>(span + j)] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r)
        {
            ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] =
                right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
            double denom = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)];
            double temp =
                denom != 0.0 ? ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(j - 1)] / denom : 0.0;
            ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] =
                saved + right[static_cast<std::size_t>(r + 1)] * temp;
            saved = left[static_cast<std::size_t>(j - r)] * temp;
        }
        ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(j)] = saved;
    }
    N.assign(static_cast<std::size_t>(p + 1), 0.0);
    dN.assign(static_cast<std::size_t>(p + 1), 0.0);
    for (int j = 0; j <= p; ++j)
        N[static_cast<std::size_t>(j)] = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)];
    if (p == 0)
        return;
    for (int r = 0; r <= p; ++r)
    {
        double d = 0.0;
        if (r >= 1)
        {
            double denom = ndu[static_cast<std::size_t>(p)][static_cast<std::size_t>(r - 1)];
            if (denom != 0.0)
                d += ndu[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(p - 1)] / denom;
        }
        if (r <= p - 1)
        {
            double denom = ndu[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)];
            if (denom != 0.0)
                d -= ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(p - 1)] / denom;
        }
        dN[static_cast<std::size_t>(r)] = d * p;
    }
}
} // namespace

MStatus CurveGeometry::validate() const
{
    if (degree < 1 || degree > 7)
        return MStatus(MS::kInvalidParameter, "the curve degree must be 1 to 7");
    if (static_cast<int>(cvs.size()) < degree + 1)
        return MStatus(MS::kInvalidParameter, "a curve of degree " + std::to_string(degree) + " needs at least " +
                                                  std::to_string(degree + 1) + " CVs");
    if (knots.size() != cvs.size() + static_cast<std::size_t>(degree) - 1)
        return MStatus(MS::kInvalidParameter, "a curve needs numCVs + degree - 1 knots (" +
                                                  std::to_string(cvs.size() + static_cast<std::size_t>(degree) - 1) +
                                                  "), not " + std::to_string(knots.size()));
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (knots[i] < knots[i - 1])
            return MStatus(MS::kInvalidParameter, "the knots must not decrease");
    double start, end;
    domain(start, end);
    if (!(end > start))
        return MStatus(MS::kInvalidParameter, "the curve's knot domain is empty");
    if (form < kOpen || form > kPeriodic)
        return MStatus(MS::kInvalidParameter, "invalid curve form");
    return MS::kSuccess;
}

void CurveGeometry::domain(double& start, double& end) const
{
    start = knots.size() > static_cast<std::size_t>(degree - 1) ? knots[static_cast<std::size_t>(degree - 1)] : 0.0;
    end = cvs.size() >= 1 && knots.size() >= cvs.size() ? knots[cvs.size() - 1] : 0.0;
}

MPoint CurveGeometry::evaluate(double param, MVector* derivative) const
{
    if (cvs.empty() || knots.size() + 1 < cvs.size())
        return MPoint();
    double start, end;
    domain(start, end);
    param = std::min(std::max(param, start), end);
    std::vector<double> U = FullKnots(*this);
    int n = static_cast<int>(cvs.size()) - 1;
    int span = FindSpan(U, n, degree, param);
    std::vector<double> N, dN;
    Basis(U, span, degree, param, N, dN);
    MPoint point(0, 0, 0, 0);
    MVector d;
    double w = 0.0, dw = 0.0;
    MVector weighted;
    for (int j = 0; j <= degree; ++j)
    {
        const MPoint& cv = cvs[static_cast<std::size_t>(span - degree + j)];
        double cw = cv.w == 0.0 ? 1.0 : cv.w;
        MVector pw(cv.x * cw, cv.y * cw, cv.z * cw);
        weighted += pw * N[static_cast<std::size_t>(j)];
        w += cw * N[static_cast<std::size_t>(j)];
        d += pw * dN[static_cast<std::size_t>(j)];
        dw += cw * dN[static_cast<std::size_t>(j)];
    }
    if (w == 0.0)
        w = 1.0;
    MVector position = weighted / w;
    if (derivative)
        *derivative = (d - position * dw) / w;
    return MPoint(position);
}

double CurveGeometry::lengthAt(double param) const
{
    double start, end;
    domain(start, end);
    param = std::min(std::max(param, start), end);
    const int steps = 256;
    double total = 0.0;
    MPoint previous = evaluate(start);
    for (int i = 1; i <= steps; ++i)
    {
        MPoint current = evaluate(start + (param - start) * i / steps);
        total += current.distanceTo(previous);
        previous = current;
    }
    return total;
}

double CurveGeometry::length(double) const
{
    double start, end;
    domain(start, end);
    return lengthAt(end);
}

double CurveGeometry::paramAtLength(double target) const
{
    double start, end;
    domain(start, end);
    if (target <= 0.0)
        return start;
    double lo = start, hi = end;
    for (int i = 0; i < 60; ++i)
    {
        double mid = 0.5 * (lo + hi);
        if (lengthAt(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

MPoint CurveGeometry::closest(const MPoint& point, double* param) const
{
    double start, end;
    domain(start, end);
    const int samples = 200;
    double best = start, bestDistance = 1e300;
    for (int i = 0; i <= samples; ++i)
    {
        double u = start + (end - start) * i / samples;
        double d = evaluate(u).distanceTo(point);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = u;
        }
    }
    double step = (end - start) / samples;
    for (int i = 0; i < 40; ++i)
    {
        double a = std::max(start, best - step), b = std::min(end, best + step);
        double da = evaluate(a).distanceTo(point), db = evaluate(b).distanceTo(point);
        if (da < bestDistance)
        {
            bestDistance = da;
            best = a;
        }
        if (db < bestDistance)
        {
            bestDistance = db;
            best = b;
        }
        step *= 0.5;
    }
    if (param)
        *param = best;
    return evaluate(best);
}

std::vector<double> CurveGeometry::editPointParams() const
{
    std::vector<double> params;
    int spans = static_cast<int>(cvs.size()) - degree;
    int count = form == kPeriodic ? spans : spans + 1;
    for (int j = 0; j < count; ++j)
    {
        auto k = static_cast<std::size_t>(degree - 1 + j);
        params.push_back(k < knots.size() ? knots[k] : 0.0);
    }
    return params;
}

namespace
{
/// Solves the symmetric system m y = rhs (three right-hand sides) by elimination with partial pivoting; rows
/// without a pivot get zero.
std::vector<MVector> SolveEditPointSystem(std::vector<std::vector<double>> m, std::vector<MVector> rhs)
{
    std::size_t size = rhs.size();
    for (std::size_t col = 0; col < size; ++col)
    {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < size; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        std::swap(m[col], m[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        double d = m[col][col];
        if (std::fabs(d) < 1e-14)
            continue;
        for (std::size_t r = 0; r < size; ++r)
        {
            if (r == col || m[r][col] == 0.0)
                continue;
            double f = m[r][col] / d;
            for (std::size_t k = col; k < size; ++k)
                m[r][k] -= f * m[col][k];
            rhs[r] -= rhs[col] * f;
        }
    }
    std::vector<MVector> y(size);
    for (std::size_t i = 0; i < size; ++i)
        y[i] = std::fabs(m[i][i]) > 1e-14 ? rhs[i] / m[i][i] : MVector();
    return y;
}
} // namespace

MStatus CurveGeometry::cvsForEditPoints(const std::vector<int>& indices, const std::vector<MPoint>& targets,
                                        std::vector<MPoint>& result) const
{
    std::vector<double> params = editPointParams();
    if (indices.size() != targets.size())
        return MStatus(MS::kInvalidParameter, "one target is needed per edit point");
    std::vector<MVector> change(params.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= params.size())
            return MStatus(MS::kInvalidParameter, "edit point " + std::to_string(indices[i]) + " does not exist");
        auto e = static_cast<std::size_t>(indices[i]);
        change[e] = targets[i] - evaluate(params[e]);
    }
    // The basis functions at the edit points, wrapped CVs of a periodic curve folded onto the ones they repeat.
    int n = static_cast<int>(cvs.size()) - 1;
    std::size_t unique = form == kPeriodic ? cvs.size() - static_cast<std::size_t>(degree) : cvs.size();
    std::vector<double> U = FullKnots(*this);
    std::vector<std::vector<double>> B(params.size(), std::vector<double>(unique, 0.0));
    for (std::size_t e = 0; e < params.size(); ++e)
    {
        int span = FindSpan(U, n, degree, params[e]);
        std::vector<double> N, dN;
        Basis(U, span, degree, params[e], N, dN);
        for (int j = 0; j <= degree; ++j)
            B[e][static_cast<std::size_t>(span - degree + j) % unique] += N[static_cast<std::size_t>(j)];
    }
    // The least change of the CVs: B^T (B B^T)^-1 times the change of the edit points.
    std::vector<std::vector<double>> gram(params.size(), std::vector<double>(params.size(), 0.0));
    for (std::size_t a = 0; a < params.size(); ++a)
        for (std::size_t b = 0; b < params.size(); ++b)
            for (std::size_t k = 0; k < unique; ++k)
                gram[a][b] += B[a][k] * B[b][k];
    std::vector<MVector> y = SolveEditPointSystem(gram, change);
    result = cvs;
    for (std::size_t k = 0; k < unique; ++k)
    {
        MVector delta;
        for (std::size_t e = 0; e < params.size(); ++e)
            delta += y[e] * B[e][k];
        result[k] = MPoint(result[k].x + delta.x, result[k].y + delta.y, result[k].z + delta.z, result[k].w);
    }
    for (std::size_t k = unique; k < result.size(); ++k)
        result[k] = result[k - unique];
    return MS::kSuccess;
}

CurveGeometry CurveGeometry::Interpolate(const std::vector<MPoint>& points, int degree, bool uniform)
{
    CurveGeometry c;
    int n = static_cast<int>(points.size()) - 1;
    degree = std::max(1, std::min(degree, n));
    c.degree = degree;
    std::vector<double> params(points.size());
    double total = 0.0;
    for (int i = 1; i <= n; ++i)
        total += points[static_cast<std::size_t>(i)].distanceTo(points[static_cast<std::size_t>(i - 1)]);
    for (int i = 0; i <= n; ++i)
    {
        if (uniform || total <= 0.0)
            params[static_cast<std::size_t>(i)] = n > 0 ? double(i) / n : 0.0;
        else
            params[static_cast<std::size_t>(i)] =
                i == 0 ? 0.0
                       : params[static_cast<std::size_t>(i - 1)] +
                             points[static_cast<std::size_t>(i)].distanceTo(points[static_cast<std::size_t>(i - 1)]) /
                                 total;
    }
    // Full knot vector: clamped, interior knots by averaging.
    std::vector<double> U(static_cast<std::size_t>(n + degree + 2));
    for (int i = 0; i <= degree; ++i)
    {
        U[static_cast<std::size_t>(i)] = 0.0;
        U[static_cast<std::size_t>(n + 1 + i)] = 1.0;
    }
    for (int j = 1; j <= n - degree; ++j)
    {
        double sum = 0.0;
        for (int i = j; i < j + degree; ++i)
            sum += params[static_cast<std::size_t>(i)];
        U[static_cast<std::size_t>(j + degree)] = sum / degree;
    }
    // Solve the collocation system.
    std::size_t size = points.size();
    std::vector<std::vector<double>> A(size, std::vector<double>(size, 0.0));
    for (int k = 0; k <= n; ++k)
    {
        int span = FindSpan(U, n, degree, params[static_cast<std::size_t>(k)]);
        std::vector<double> N, dN;
        Basis(U, span, degree, params[static_cast<std::size_t>(k)], N, dN);
        for (int j = 0; j <= degree; ++j)
            A[static_cast<std::size_t>(k)][static_cast<std::size_t>(span - degree + j)] =
                N[static_cast<std::size_t>(j)];
    }
    std::vector<MVector> rhs(size);
    for (std::size_t i = 0; i < size; ++i)
        rhs[i] = MVector(points[i]);
    for (std::size_t col = 0; col < size; ++col)
    {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < size; ++r)
            if (std::fabs(A[r][col]) > std::fabs(A[pivot][col]))
                pivot = r;
        std::swap(A[col], A[pivot]);
        std::swap(rhs[col], rhs[pivot]);
        double d = A[col][col];
        if (std::fabs(d) < 1e-14)
            continue;
        for (std::size_t r = 0; r < size; ++r)
        {
            if (r == col || A[r][col] == 0.0)
                continue;
            double f = A[r][col] / d;
            for (std::size_t k = col; k < size; ++k)
                A[r][k] -= f * A[col][k];
            rhs[r] -= rhs[col] * f;
        }
    }
    for (std::size_t i = 0; i < size; ++i)
    {
        MVector v = std::fabs(A[i][i]) > 1e-14 ? rhs[i] / A[i][i] : MVector(points[i]);
        c.cvs.push_back(MPoint(v));
    }
    c.knots.assign(U.begin() + 1, U.end() - 1);
    return c;
}

int CurveGeometry::BasisAt(const std::vector<double>& knots, int numCVs, int degree, double param,
                           std::vector<double>& values, std::vector<double>& derivatives)
{
    std::vector<double> U;
    U.push_back(knots.front());
    U.insert(U.end(), knots.begin(), knots.end());
    U.push_back(knots.back());
    const double start = knots[static_cast<std::size_t>(degree - 1)];
    const double end = knots[static_cast<std::size_t>(numCVs - 1)];
    param = std::min(std::max(param, start), end);
    const int span = FindSpan(U, numCVs - 1, degree, param);
    Basis(U, span, degree, param, values, derivatives);
    return span - degree;
}

// Maya's text form: "degree spans form rational dimension", the knots (count first), the CVs (count first), each
// as x y z (x y on a surface) and w when rational. Forms are 0 open, 1 closed, 2 periodic.
MStatus CurveGeometry::writeASCII(std::ostream& out) const
{
    bool rational = std::any_of(cvs.begin(), cvs.end(), [](const MPoint& p) { return p.w != 1.0; });
    int spans = static_cast<int>(cvs.size()) - degree;
    out << "\n\t\t" << degree << ' ' << spans << ' ' << form - kOpen << ' ' << (rational ? "yes" : "no") << " 3";
    out << "\n\t\t" << knots.size();
    for (double k : knots)
        out << ' ' << std::setprecision(17) << k;
    out << "\n\t\t" << cvs.size();
    for (const auto& p : cvs)
    {
        out << "\n\t\t" << std::setprecision(17) << p.x << ' ' << p.y << ' ' << p.z;
        if (rational)
            out << ' ' << p.w;
    }
    out << "\n\t\t";
    return MS::kSuccess;
}

MStatus CurveGeometry::readASCII(const MArgList& args, unsigned& index)
{
    ArgReader r{args, index};
    CurveGeometry c;
    c.degree = r.integer();
    int spans = r.integer();
    c.form = r.integer() + kOpen;
    bool rational = r.boolean();
    int dimension = r.integer();
    if (!r.ok || c.degree < 1 || c.degree > 64 || c.form < kOpen || c.form > kPeriodic ||
        (dimension != 2 && dimension != 3))
        return MStatus(MS::kFailure, "the curve value is damaged");
    int knots = r.count(1);
    for (int i = 0; i < knots && r.ok; ++i)
        c.knots.push_back(r.number());
    unsigned width = static_cast<unsigned>(dimension) + (rational ? 1u : 0u);
    int n = r.count(width);
    for (int i = 0; i < n && r.ok; ++i)
    {
        MPoint p;
        p.x = r.number();
        p.y = r.number();
        p.z = dimension == 3 ? r.number() : 0.0;
        p.w = rational ? r.number() : 1.0;
        c.cvs.push_back(p);
    }
    if (!r.ok || spans != n - c.degree)
        return MStatus(MS::kFailure, "the curve value is damaged");
    MStatus valid = c.validate();
    if (!valid)
        return valid;
    *this = c;
    return MS::kSuccess;
}

MStatus CurveGeometry::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    w.i32(degree);
    w.i32(form);
    w.u32(static_cast<std::uint32_t>(cvs.size()));
    for (const auto& p : cvs)
    {
        w.f64(p.x);
        w.f64(p.y);
        w.f64(p.z);
        w.f64(p.w);
    }
    w.u32(static_cast<std::uint32_t>(knots.size()));
    for (double k : knots)
        w.f64(k);
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus CurveGeometry::readBinary(const char* data, std::size_t size)
{
    BinaryReader r(data, size);
    CurveGeometry c;
    c.degree = r.i32();
    c.form = r.i32();
    std::uint32_t n = r.count(32);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        MPoint p;
        p.x = r.f64();
        p.y = r.f64();
        p.z = r.f64();
        p.w = r.f64();
        c.cvs.push_back(p);
    }
    std::uint32_t k = r.count(8);
    for (std::uint32_t i = 0; i < k; ++i)
        c.knots.push_back(r.f64());
    if (!r.ok())
        return MStatus(MS::kFailure, "the curve value is damaged");
    MStatus valid = c.validate();
    if (!valid)
        return valid;
    *this = c;
    return MS::kSuccess;
}

} // namespace MayaHost
