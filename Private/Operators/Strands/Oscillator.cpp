#include "Private/Operators/Strands/Oscillator.h"

#include "NativeTools/StringTools.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdSets.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using Matrix3 = Geometry::Matrix<3, 3, float>;

// x without its component along the unit direction n.
Vector3 Across(const Vector3& x, const Vector3& n)
{
    return x - n * x.dot(n);
}

// The component of x across n, kept at x's length when it is long enough to carry a direction.
Vector3 AcrossKeepingLength(const Vector3& x, const Vector3& n)
{
    Vector3 across = Across(x, n);
    if (across.length() > 0.0001f)
    {
        across.SetLength(x.length());
    }
    return across;
}

// The rotation by angle about the unit axis: I + sin [a]x + (1 - cos) [a]x^2.
Matrix3 Rotation(const Vector3& a, float angle)
{
    Matrix3 cross = Matrix3::Zero();
    cross(0, 1) = -a[2];
    cross(0, 2) = a[1];
    cross(1, 0) = a[2];
    cross(1, 2) = -a[0];
    cross(2, 0) = -a[1];
    cross(2, 1) = a[0];
    Matrix3 result = Matrix3::Identity();
    result += cross * std::sin(angle);
    result += (cross * cross) * (1.0f - std::cos(angle));
    return result;
}

// The map's value at the strand (coordinates read only when there is a map) times the channel's value at its
// root.
float MapAndChannelFactor(const StrandMapSampler& map, const StrandChannelSelector& channel, int strand,
                          const std::vector<Vector3>& textureCoordinates, const HairBaseSA* base,
                          const IPolygonMeshSA* mesh)
{
    float value = 1.0f;
    if (map.HasMap())
    {
        value *= map.GetValue(strand, textureCoordinates[std::size_t(strand)][2], 1.0f);
    }
    if (channel.type != StrandChannelSelector::Type_None && base != nullptr)
    {
        value *= base->GetPointData(channel.type, channel.index, strand, 0, mesh);
    }
    return value;
}

// Bends the strand's c points about the axis across root-to-tip and the displacement, every segment by
// |displacement| / (c - 1) more than the one before, blended by amount with the input points. False, leaving the
// points, when the turn per segment is below 0.0001.
bool BendStrandByDisplacement(const StrandSlice<Vector3>& points, int c, const Vector3& root, const Vector3& tip,
                              const Vector3& displacement, float a, const StrandTransform& inverseReference)
{
    const float theta = displacement.length() / float(c - 1);
    if (std::abs(theta) < 0.0001f)
    {
        return false;
    }
    Vector3 bendAxis = inverseReference.transformVector((tip - root).cross(displacement));
    bendAxis.Normalize();
    const Matrix3 step = Rotation(bendAxis, theta);
    Matrix3 running = Matrix3::Identity();
    Vector3 previousBent = points.front();
    Vector3 previousInput = points.front();
    for (int j = 1; j < c; ++j)
    {
        running = running * step;
        const Vector3 input = points[j];
        const Vector3 bent = previousBent + running * (input - previousInput);
        points[j] = a == 1.0f ? bent : bent * a + input * (1.0f - a);
        previousBent = bent;
        previousInput = input;
    }
    return true;
}

} // namespace

const Core::OperatorDefinition& Oscillator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Oscillator", OperatorId,
        {ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("amount", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
         ParameterDefinition("damping", ParameterType_Float, ParameterValue(0.3f), ParameterKind_None),
         ParameterDefinition("timeScale", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
         ParameterDefinition("stiffness", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
         ParameterDefinition("inertia", ParameterType_Float, ParameterValue(0.1f), ParameterKind_None),
         ParameterDefinition("gravity", ParameterType_Vector3, ParameterValue(Core::MakeVector3(0.0f, 0.0f, 0.0f)),
                             ParameterKind_None),
         ParameterDefinition("iterationCount", ParameterType_Int, ParameterValue(4), ParameterKind_None)});
    return definition;
}

Oscillator::Oscillator()
    : ParameterContainer(GetDefinition())
{
}

Oscillator::~Oscillator() = default;

bool Oscillator::Step(IHair& hair, const StrandTransform& referenceTransform, float timeStep, double currentTime,
                      const IPolygonMeshSA* mesh, bool parallel)
{
    reference_ = referenceTransform;
    Geometry::InvertTransform(inverseReference_, referenceTransform, true);
    strandGroupTester_.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(StrandGroupPattern, pattern);
    strandGroupTester_.SetAllowedGroupSet(
        ToNarrowString(std::wstring_view(pattern != nullptr ? pattern : L"")).c_str());
    GetFloat(Amount, amount_);
    GetFloat(Damping, damping_);
    GetFloat(TimeScale, timeScale_);
    GetFloat(Stiffness, stiffness_);
    GetFloat(Inertia, inertia_);
    GetVector3(Gravity, gravity_);
    GetInt(IterationCount, iterationCount_);

    const int n = hair.GetStrandCount();
    textureCoordinates_.assign(std::size_t(std::max(n, 0)), Vector3(0.0f, 0.0f, 0.0f));
    StrandMapSampler* maps[4] = {&amountMap, &dampingMap, &stiffnessMap, &inertiaMap};
    if (n > 0 && (amountMap.HasMap() || dampingMap.HasMap() || stiffnessMap.HasMap() || inertiaMap.HasMap()))
    {
        hair.GetTextureCoordinates(0, 0, n, textureCoordinates_.data(), IHair::StrandDataType::PerStrand);
        for (StrandMapSampler* map : maps)
        {
            map->SetStrandCoordinates(Span<const Vector3>(textureCoordinates_.data(), n));
        }
    }
    if (mesh != nullptr)
    {
        amountChannel.PrepareMesh(mesh);
        dampingChannel.PrepareMesh(mesh);
        stiffnessChannel.PrepareMesh(mesh);
        inertiaChannel.PrepareMesh(mesh);
    }
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    if (HairBaseSA* base = dynamic_cast<HairBaseSA*>(&hair))
    {
        base->UpdateStrandTransformationsIfNeeded(mesh, true);
    }
    if (int(states_.size()) != n)
    {
        states_.assign(std::size_t(std::max(n, 0)), StrandState{Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)});
        std::vector<int> counts(std::size_t(std::max(n, 0)), 0);
        if (n > 0)
        {
            hair.GetStrandPointCounts(0, n, counts.data());
        }
        for (int s = 0; s < n; ++s)
        {
            Vector3 tip(0.0f, 0.0f, 0.0f);
            if (counts[std::size_t(s)] > 0)
            {
                hair.GetStrandPoints(s, counts[std::size_t(s)] - 1, 1, &tip, CoordinateSpace_Object);
            }
            states_[std::size_t(s)].tip = reference_.transformPoint(tip);
        }
    }
    if (timeStep < 0.0f)
    {
        return false;
    }
    GatherFieldForces(hair, n, timeStep * timeScale_, currentTime);
    GetHiddenStrandIdSet(hair, hiddenStrandIds_);
    GetFrozenStrandIdSet(hair, frozenStrandIds_);
    hair_ = &hair;
    StrandPoints strands(hair, CoordinateSpace_Object, StrandPoints::Writable);
    strands_ = &strands;
    auto body = [&](int first, int end) { UpdateStrands(first, end, timeStep, mesh); };
    bool stepped = true;
    if (parallel)
    {
        stepped = ParallelFor(0, n, body);
    }
    else
    {
        body(0, n);
    }
    strands_ = nullptr;
    for (StrandMapSampler* map : maps)
    {
        map->Reset();
    }
    hair.InvalidateCaches();
    return stepped;
}

void Oscillator::GatherFieldForces(const IHair& hair, int strandCount, float stepSeconds, double currentTime)
{
    fieldForces_.clear();
    const bool anyField = std::any_of(forceFields_.begin(), forceFields_.end(),
                                      [](const FieldPointer& field) { return field != nullptr; });
    if (!anyField || strandCount <= 0)
    {
        return;
    }
    std::vector<int> counts(std::size_t(strandCount), 0);
    hair.GetStrandPointCounts(0, strandCount, counts.data());
    std::vector<Vector3> tips(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<Vector3> velocities(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    for (int s = 0; s < strandCount; ++s)
    {
        Vector3 tip(0.0f, 0.0f, 0.0f);
        if (counts[std::size_t(s)] > 0)
        {
            hair.GetStrandPoints(s, counts[std::size_t(s)] - 1, 1, &tip, CoordinateSpace_Object);
        }
        tips[std::size_t(s)] = reference_.transformPoint(tip);
        velocities[std::size_t(s)] = states_[std::size_t(s)].velocity;
    }
    for (const FieldPointer& field : forceFields_)
    {
        if (field != nullptr)
        {
            field->GetForcesCumulative(fieldForces_, tips, velocities, double(stepSeconds), currentTime);
        }
    }
    // A field that answers nothing leaves the strands without a force.
    fieldForces_.resize(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
}

void Oscillator::UpdateStrands(int first, int end, float timeStep, const IPolygonMeshSA* mesh)
{
    IHair& hair = *hair_;
    StrandPoints& strands = *strands_;
    const int count = end - first;
    if (count <= 0)
    {
        return;
    }
    const float h = iterationCount_ > 0 ? timeStep * timeScale_ / float(iterationCount_) : 0.0f;
    std::vector<unsigned> ids(std::size_t(count), 0u);
    std::vector<int> pointCounts(std::size_t(count), 0);
    IHair::GetStrandIds(hair, first, count, ids.data());
    hair.GetStrandPointCounts(first, count, pointCounts.data());
    const HairBaseSA* base = dynamic_cast<const HairBaseSA*>(&hair);
    for (int k = 0; k < count; ++k)
    {
        const int s = first + k;
        const unsigned id = ids[std::size_t(k)];
        const int c = pointCounts[std::size_t(k)];
        if (c <= 0 || !strandGroupTester_.IsOperatorApplicableToStrand(s) || hiddenStrandIds_.count(id) != 0 ||
            frozenStrandIds_.count(id) != 0)
        {
            continue;
        }
        const StrandResponse response = ResponseOf(s, base, mesh);
        const StrandSlice<Vector3> points = strands.GetWritable(s);
        if (points.size() != c)
        {
            continue;
        }
        const Vector3 root = reference_.transformPoint(points.front());
        const Vector3 tip = reference_.transformPoint(points.back());
        const float rootToTip = (tip - root).length();
        if (rootToTip < 0.0001f)
        {
            continue;
        }
        const Vector3 axis = (tip - root) / rootToTip;
        const Vector3 fieldForce = fieldForces_.empty() ? Vector3(0.0f, 0.0f, 0.0f) : fieldForces_[std::size_t(s)];
        const Vector3 displacement = AdvanceSpring(states_[std::size_t(s)], tip, axis, response, h, fieldForce);
        if (c >= 2 && BendStrandByDisplacement(points, c, root, tip, displacement, response.amount, inverseReference_))
        {
            strands.Store(s);
        }
    }
}

Oscillator::StrandResponse Oscillator::ResponseOf(int strand, const HairBaseSA* base, const IPolygonMeshSA* mesh) const
{
    StrandResponse response;
    response.amount = amount_ * MapAndChannelFactor(amountMap, amountChannel, strand, textureCoordinates_, base, mesh);
    response.damping =
        damping_ * MapAndChannelFactor(dampingMap, dampingChannel, strand, textureCoordinates_, base, mesh);
    response.stiffness =
        stiffness_ * MapAndChannelFactor(stiffnessMap, stiffnessChannel, strand, textureCoordinates_, base, mesh);
    response.inertia =
        inertia_ * MapAndChannelFactor(inertiaMap, inertiaChannel, strand, textureCoordinates_, base, mesh);
    return response;
}

Vector3 Oscillator::AdvanceSpring(StrandState& state, const Vector3& tip, const Vector3& axis,
                                  const StrandResponse& response, float h, const Vector3& fieldForce) const
{
    const Vector3 motion = Across(tip - state.tip, axis);
    Vector3 velocity = AcrossKeepingLength(state.velocity, axis);
    Vector3 displacement = AcrossKeepingLength(state.displacement, axis);
    displacement -= motion * response.inertia;
    const Vector3 gravity = Across(gravity_, axis);
    for (int iteration = 0; iteration < iterationCount_; ++iteration)
    {
        velocity += gravity * h - displacement * (response.stiffness * h);
        velocity += fieldForce * h;
        velocity *= 1.0f - response.damping * h;
        displacement += velocity * h;
    }
    state = StrandState{tip, velocity, displacement};
    return displacement;
}

} // namespace Hirsuvel
} // namespace Zantiv
