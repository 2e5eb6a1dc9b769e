// NURBS surface geometry.
#include "StandIns/Maya/src/nodes/SurfaceGeometry.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include <maya/MArgList.h>

#include "StandIns/Maya/src/graph/BinaryIO.h"
#include "StandIns/Maya/src/nodes/ArgReader.h"
#include "StandIns/Maya/src/nodes/CurveGeometry.h"

namespace MayaHost
{
namespace
{
/// The most CVs a scene file's surface may have in one direction.
constexpr int kMaxCVsPerDirection = 1 << 20;

MStatus SurfaceDamaged()
{
    return MStatus(MS::kFailure, "the surface value is damaged");
}

MStatus ValidateDirection(int degree, int form, const std::vector<double>& knots, const char* direction)
{
    const std::string d = direction;
    if (degree < 1 || degree > 7)
        return MStatus(MS::kInvalidParameter, "the surface degree in " + d + " must be 1 to 7");
    if (form < SurfaceGeometry::kOpen || form > SurfaceGeometry::kPeriodic)
        return MStatus(MS::kInvalidParameter, "invalid surface form in " + d);
    if (static_cast<int>(knots.size()) < 2 * degree)
        return MStatus(MS::kInvalidParameter, "a surface of degree " + std::to_string(degree) + " in " + d +
                                                  " needs at least " + std::to_string(2 * degree) + " knots");
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (knots[i] < knots[i - 1])
            return MStatus(MS::kInvalidParameter, "the knots in " + d + " must not decrease");
    const int cvs = static_cast<int>(knots.size()) - degree + 1;
    if (!(knots[static_cast<std::size_t>(cvs - 1)] > knots[static_cast<std::size_t>(degree - 1)]))
        return MStatus(MS::kInvalidParameter, "the surface's knot domain in " + d + " is empty");
    return MS::kSuccess;
}

/// Gauss-Legendre abscissae and weights on [0, 1].
constexpr double kGaussX[4] = {0.0694318442029737, 0.3300094782075719, 0.6699905217924281, 0.9305681557970263};
constexpr double kGaussW[4] = {0.1739274225687269, 0.3260725774312731, 0.3260725774312731, 0.1739274225687269};

/// The distinct knots of a direction's domain: the bounds of its spans.
std::vector<double> SpanBounds(const std::vector<double>& knots, int degree)
{
    const int cvs = static_cast<int>(knots.size()) - degree + 1;
    std::vector<double> bounds;
    for (int i = degree - 1; i <= cvs - 1; ++i)
        if (bounds.empty() || knots[static_cast<std::size_t>(i)] > bounds.back())
            bounds.push_back(knots[static_cast<std::size_t>(i)]);
    return bounds;
}
} // namespace

int SurfaceGeometry::numCVsU() const
{
    return std::max(0, static_cast<int>(knotsU.size()) - degreeU + 1);
}

int SurfaceGeometry::numCVsV() const
{
    return std::max(0, static_cast<int>(knotsV.size()) - degreeV + 1);
}

MStatus SurfaceGeometry::validate() const
{
    MStatus s = ValidateDirection(degreeU, formU, knotsU, "U");
    if (s)
        s = ValidateDirection(degreeV, formV, knotsV, "V");
    if (!s)
        return s;
    const std::size_t needed = static_cast<std::size_t>(numCVsU()) * static_cast<std::size_t>(numCVsV());
    if (cvs.size() != needed)
        return MStatus(MS::kInvalidParameter, "the knots ask for " + std::to_string(numCVsU()) + " x " +
                                                  std::to_string(numCVsV()) + " CVs, not " +
                                                  std::to_string(cvs.size()));
    return MS::kSuccess;
}

void SurfaceGeometry::domainU(double& start, double& end) const
{
    const int n = numCVsU();
    start = n > 0 ? knotsU[static_cast<std::size_t>(degreeU - 1)] : 0.0;
    end = n > 0 ? knotsU[static_cast<std::size_t>(n - 1)] : 0.0;
}

void SurfaceGeometry::domainV(double& start, double& end) const
{
    const int n = numCVsV();
    start = n > 0 ? knotsV[static_cast<std::size_t>(degreeV - 1)] : 0.0;
    end = n > 0 ? knotsV[static_cast<std::size_t>(n - 1)] : 0.0;
}

MPoint SurfaceGeometry::evaluate(double u, double v, MVector* du, MVector* dv) const
{
    if (cvs.empty() || numCVsU() < degreeU + 1 || numCVsV() < degreeV + 1)
        return MPoint();
    std::vector<double> Nu, dNu, Nv, dNv;
    const int firstU = CurveGeometry::BasisAt(knotsU, numCVsU(), degreeU, u, Nu, dNu);
    const int firstV = CurveGeometry::BasisAt(knotsV, numCVsV(), degreeV, v, Nv, dNv);
    // Sums of the weighted CVs and of the weights, and their derivatives along u and v.
    MVector sum, sumU, sumV;
    double weight = 0.0, weightU = 0.0, weightV = 0.0;
    for (int a = 0; a <= degreeU; ++a)
        for (int b = 0; b <= degreeV; ++b)
        {
            const MPoint& p = cv(firstU + a, firstV + b);
            const double w = p.w == 0.0 ? 1.0 : p.w;
            const MVector pw(p.x * w, p.y * w, p.z * w);
            const double n = Nu[static_cast<std::size_t>(a)] * Nv[static_cast<std::size_t>(b)];
            const double nU = dNu[static_cast<std::size_t>(a)] * Nv[static_cast<std::size_t>(b)];
            const double nV = Nu[static_cast<std::size_t>(a)] * dNv[static_cast<std::size_t>(b)];
            sum += pw * n;
            weight += w * n;
            sumU += pw * nU;
            weightU += w * nU;
            sumV += pw * nV;
            weightV += w * nV;
        }
    if (weight == 0.0)
        weight = 1.0;
    const MVector position = sum / weight;
    if (du)
        *du = (sumU - position * weightU) / weight;
    if (dv)
        *dv = (sumV - position * weightV) / weight;
    return MPoint(position);
}

MVector SurfaceGeometry::normal(double u, double v) const
{
    double u0, u1, v0, v1;
    domainU(u0, u1);
    domainV(v0, v1);
    MVector du, dv;
    evaluate(u, v, &du, &dv);
    MVector n = du ^ dv;
    // At a pole (a row of CVs in one point) the derivative along the row vanishes: step into the surface.
    for (double step = 1e-6; n.length() < 1e-12 && step < 0.5; step *= 10.0)
    {
        const double uu = u + (u < 0.5 * (u0 + u1) ? 1.0 : -1.0) * step * (u1 - u0);
        const double vv = v + (v < 0.5 * (v0 + v1) ? 1.0 : -1.0) * step * (v1 - v0);
        evaluate(uu, vv, &du, &dv);
        n = du ^ dv;
    }
    return n.length() > 0.0 ? n.normal() : MVector(0.0, 0.0, 1.0);
}

MPoint SurfaceGeometry::closest(const MPoint& point, double* u, double* v) const
{
    double u0, u1, v0, v1;
    domainU(u0, u1);
    domainV(v0, v1);
    const int samplesU = 8 * std::max(1, numCVsU() - degreeU), samplesV = 8 * std::max(1, numCVsV() - degreeV);
    double bestU = u0, bestV = v0, best = 1e300;
    for (int i = 0; i <= samplesU; ++i)
        for (int j = 0; j <= samplesV; ++j)
        {
            const double su = u0 + (u1 - u0) * i / samplesU, sv = v0 + (v1 - v0) * j / samplesV;
            const double d = evaluate(su, sv).distanceTo(point);
            if (d < best)
            {
                best = d;
                bestU = su;
                bestV = sv;
            }
        }
    // A pattern search about the best sample, halving the steps.
    double stepU = (u1 - u0) / samplesU, stepV = (v1 - v0) / samplesV;
    for (int k = 0; k < 60; ++k)
    {
        bool moved = false;
        for (const auto& [a, b] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        {
            const double su = std::clamp(bestU + a * stepU, u0, u1), sv = std::clamp(bestV + b * stepV, v0, v1);
            const double d = evaluate(su, sv).distanceTo(point);
            if (d < best)
            {
                best = d;
                bestU = su;
                bestV = sv;
                moved = true;
            }
        }
        if (!moved)
        {
            stepU *= 0.5;
            stepV *= 0.5;
        }
    }
    if (u)
        *u = bestU;
    if (v)
        *v = bestV;
    return evaluate(bestU, bestV);
}

double SurfaceGeometry::area() const
{
    if (cvs.empty())
        return 0.0;
    const std::vector<double> spansU = SpanBounds(knotsU, degreeU), spansV = SpanBounds(knotsV, degreeV);
    // Four Gauss points per span, each span cut in four, in both directions.
    constexpr int kCuts = 4;
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < spansU.size(); ++i)
        for (std::size_t j = 0; j + 1 < spansV.size(); ++j)
        {
            const double hu = (spansU[i + 1] - spansU[i]) / kCuts, hv = (spansV[j + 1] - spansV[j]) / kCuts;
            for (int cu = 0; cu < kCuts; ++cu)
                for (int cv = 0; cv < kCuts; ++cv)
                    for (int a = 0; a < 4; ++a)
                        for (int b = 0; b < 4; ++b)
                        {
                            MVector du, dv;
                            evaluate(spansU[i] + hu * (cu + kGaussX[a]), spansV[j] + hv * (cv + kGaussX[b]), &du, &dv);
                            total += (du ^ dv).length() * kGaussW[a] * kGaussW[b] * hu * hv;
                        }
        }
    return total;
}

// Maya's text form: "degreeU degreeV formU formV rational", the u knots and the v knots (each count first), then the
// CVs (count first), u-major, each x y z and w when rational. Forms are 0 open, 1 closed, 2 periodic.
MStatus SurfaceGeometry::writeASCII(std::ostream& out) const
{
    const bool rational = std::any_of(cvs.begin(), cvs.end(), [](const MPoint& p) { return p.w != 1.0; });
    out << "\n\t\t" << degreeU << ' ' << degreeV << ' ' << formU - kOpen << ' ' << formV - kOpen << ' '
        << (rational ? "yes" : "no");
    for (const auto* knots : {&knotsU, &knotsV})
    {
        out << "\n\t\t" << knots->size();
        for (double k : *knots)
            out << ' ' << std::setprecision(17) << k;
    }
    out << "\n\t\t\n\t\t" << cvs.size();
    for (const auto& p : cvs)
    {
        out << "\n\t\t" << std::setprecision(17) << p.x << ' ' << p.y << ' ' << p.z;
        if (rational)
            out << ' ' << p.w;
    }
    out << "\n\t\t";
    return MS::kSuccess;
}

MStatus SurfaceGeometry::readASCII(const MArgList& args, unsigned& index)
{
    ArgReader r{args, index};
    SurfaceGeometry s;
    s.degreeU = r.integer();
    s.degreeV = r.integer();
    s.formU = r.integer() + kOpen;
    s.formV = r.integer() + kOpen;
    const bool rational = r.boolean();
    if (!r.ok || s.degreeU < 1 || s.degreeU > 64 || s.degreeV < 1 || s.degreeV > 64)
        return SurfaceDamaged();
    for (auto* knots : {&s.knotsU, &s.knotsV})
    {
        const int n = r.count(1);
        for (int i = 0; i < n && r.ok; ++i)
            knots->push_back(r.number());
    }
    const int n = r.count(rational ? 4u : 3u);
    if (!r.ok || s.numCVsU() > kMaxCVsPerDirection || s.numCVsV() > kMaxCVsPerDirection)
        return SurfaceDamaged();
    for (int i = 0; i < n && r.ok; ++i)
    {
        MPoint p;
        p.x = r.number();
        p.y = r.number();
        p.z = r.number();
        p.w = rational ? r.number() : 1.0;
        s.cvs.push_back(p);
    }
    if (!r.ok)
        return SurfaceDamaged();
    MStatus valid = s.validate();
    if (!valid)
        return valid;
    *this = std::move(s);
    return MS::kSuccess;
}

MStatus SurfaceGeometry::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    for (int value : {degreeU, degreeV, formU, formV})
        w.i32(value);
    for (const auto* knots : {&knotsU, &knotsV})
    {
        w.u32(static_cast<std::uint32_t>(knots->size()));
        for (double k : *knots)
            w.f64(k);
    }
    w.u32(static_cast<std::uint32_t>(cvs.size()));
    for (const auto& p : cvs)
        for (double c : {p.x, p.y, p.z, p.w})
            w.f64(c);
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus SurfaceGeometry::readBinary(const char* data, std::size_t size)
{
    BinaryReader r(data, size);
    SurfaceGeometry s;
    s.degreeU = r.i32();
    s.degreeV = r.i32();
    s.formU = r.i32();
    s.formV = r.i32();
    for (auto* knots : {&s.knotsU, &s.knotsV})
    {
        const std::uint32_t n = r.count(8);
        for (std::uint32_t i = 0; i < n; ++i)
            knots->push_back(r.f64());
    }
    const std::uint32_t n = r.count(32);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        MPoint p;
        p.x = r.f64();
        p.y = r.f64();
        p.z = r.f64();
        p.w = r.f64();
        s.cvs.push_back(p);
    }
    if (!r.ok())
        return SurfaceDamaged();
    MStatus valid = s.validate();
    if (!valid)
        return valid;
    *this = std::move(s);
    return MS::kSuccess;
}

} // namespace MayaHost
