/*
 * Places hair roots on a distribution mesh and ties them to guide strands. GenRoots drives the
 * work: it checks the inputs, prepares the channel accessors, optionally limits placement to faces
 * around the guides, then generates roots and guide dependencies together or one after the other.
 * The mesh and hair objects must be set beforehand, because GenRoots and its helpers read them
 * from members. The face mask and the mesh adjacency persist between runs, so changing the mesh or
 * the guide-face option has to reset them. The remaining functions answer density queries,
 * translate an older interpolation setting and supply small geometric helpers.
 */
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& HairFromGuidesGenerator::GetDefinition()
{
    using namespace Core;
    // Built once, on the first call, and shared by reference afterwards. It reads no instance
    // state, which lets the constructor pass it to the base class before this object's own members
    // exist.
    static const OperatorDefinition definition(
        "HairFromGuides", OperatorId,
        {
            ParameterDefinition("distribution", 7,
                                {L"Uniform", L"RandomUV", L"RandomArea", L"RandomFace", L"Vertex", L"CopyInput",
                                 L"FaceCenter", L"Even"}),
            ParameterDefinition("viewCount", ParameterType_Int, ParameterValue(1000), ParameterKind_None),
            ParameterDefinition("renderCount", ParameterType_Int, ParameterValue(10000), ParameterKind_None),
            ParameterDefinition("guideArea", 2, {L"NClosestGuides", L"Barycentric", L"Circle"}),
            ParameterDefinition("guideAreaBarycentricTriangulationType", 0,
                                {L"DistributionMesh", L"NearestNeighbourTriangulation", L"ManualTriangulation"}),
            ParameterDefinition("guideAreaCircleThroughNearest", ParameterType_Bool, ParameterValue(true),
                                ParameterKind_None),
            ParameterDefinition("guideAreaCircleRadius", ParameterType_Float, ParameterValue(5.0f), ParameterKind_None),
            ParameterDefinition("interpolation2", 1, {L"Polar", L"Affine", L"Segment"}),
            ParameterDefinition("interpolation", 2, {L"Polar", L"Affine", L"Barycentric", L"Segment", L"Unused"}),
            ParameterDefinition("interpolationGuideCount", ParameterType_Int, ParameterValue(3), ParameterKind_None),
            ParameterDefinition("topologyBasedOrientation", ParameterType_Int, ParameterValue(1), ParameterKind_None),
            ParameterDefinition("useGuideProximity", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("guideProximityDistance", ParameterType_Float, ParameterValue(50.0f),
                                ParameterKind_None),
            ParameterDefinition("useGuideFaces", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("guideFacesIterationCount", ParameterType_Int, ParameterValue(1), ParameterKind_None),
            ParameterDefinition("interpolateGuidesInUvSpace", ParameterType_Bool, ParameterValue(false),
                                ParameterKind_None),
            ParameterDefinition("generatePerStrandData", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
            ParameterDefinition("generatePerVertexData", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("displacementMapMinimumValue", ParameterType_Float, ParameterValue(0.0f),
                                ParameterKind_None),
            ParameterDefinition("textureGenerationMethod", 1, {L"None", L"InheritFromBase", L"FlatMap"}),
        });
    return definition;
}

HairFromGuidesGenerator::HairFromGuidesGenerator()
    : RootGenerator(OperatorId, GetDefinition())
{
    // The load factor is set first because rehash takes it into account; at 1.0, eight buckets
    // hold eight entries before the table has to grow.
    flatMapCoordinates_.max_load_factor(1.0f);
    flatMapCoordinates_.rehash(8);
}

HairFromGuidesGenerator::~HairFromGuidesGenerator() = default;

void HairFromGuidesGenerator::SetDistributionMesh(IPolygonMeshSA* mesh)
{
    // BuildGuideFaceMask rebuilds the adjacency only when it holds no mesh, so without this reset
    // a new mesh would be expanded with the neighbours of the old one. Setting the same mesh again
    // drops the cache too.
    meshAdjacency_.Clear();
    meshAdjacencySource_ = Geometry::PolygonMesh();
    RootGenerator::SetDistributionMesh(mesh);
}

void HairFromGuidesGenerator::SetHairObjects(IHair* guides, IHair* hair, IHair* roots)
{
    // Null guides are accepted: GenRoots then skips the accessors and the combined placement path.
    // The roots object must be non-null whenever roots are regenerated.
    guides_ = guides;
    hair_ = hair;
    roots_ = roots;
}

// Splits one combined method number into separate interpolation and guide area settings. The
// numbers follow the order of the "interpolation" choices, so 2 (Barycentric) becomes affine
// interpolation with the barycentric area. The fifth choice, 4, has no mapping and raises like any
// other unknown number, leaving both parameters unchanged.
void HairFromGuidesGenerator::SetOldInterpolationMethod(int method)
{
    switch (method)
    {
    case 0:
        SetInt(Parameter_Interpolation2, Interpolation_Polar);
        SetInt(Parameter_GuideArea, GuideArea_NClosestGuides);
        break;
    case 1:
        SetInt(Parameter_Interpolation2, Interpolation_Affine);
        SetInt(Parameter_GuideArea, GuideArea_NClosestGuides);
        break;
    case 2:
        SetInt(Parameter_Interpolation2, Interpolation_Affine);
        SetInt(Parameter_GuideArea, GuideArea_Barycentric);
        break;
    case 3:
        SetInt(Parameter_Interpolation2, Interpolation_Segment);
        SetInt(Parameter_GuideArea, GuideArea_NClosestGuides);
        break;
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
}

// Gives the density as one constant when it cannot vary over the surface. An empty result means a
// map or vertex colours are involved and GetDistributionValue has to be asked per position.
std::optional<float> HairFromGuidesGenerator::GetPlainDistributionValue() const
{
    if (distributionMultiplier_.sampler.HasMap() ||
        distributionChannel_.type == Plugins::MeshValueSource::Type_VertexColor)
    {
        return std::nullopt;
    }
    return countFraction_;
}

// Multiplies the count fraction by the map sample and the mean vertex colour, where present, and
// reports whether the product reaches the threshold. For example, a fraction of 0.8, a map sample
// of 0.5 and a colour mean of 0.5 give 0.2, which fails a threshold of 0.3.
bool HairFromGuidesGenerator::GetDistributionValue(const Vector3& textureCoordinate,
                                                   const MeshSurfacePosition& position, float& value,
                                                   float threshold) const
{
    value = countFraction_;
    // The small margin makes a density of exactly zero fail even at threshold zero. Returning here
    // also avoids sampling, so value then holds just the count fraction.
    if (value < threshold + 1e-5f)
    {
        return false;
    }
    const bool colourSource = distributionChannel_.type == Plugins::MeshValueSource::Type_VertexColor;
    if (!distributionMultiplier_.sampler.HasMap() && !colourSource)
    {
        return true;
    }
    if (distributionMultiplier_.sampler.HasMap())
    {
        value = SampleDistributionMap(distributionMultiplier_.sampler, textureCoordinate, position) * value;
    }
    // Without a mesh there are no colours to read, so the colour factor is left out instead of
    // zeroing the density.
    if (!colourSource || distributionMesh_ == nullptr)
    {
        return threshold + 1e-5f <= value;
    }
    const IPolygonMeshSA& mesh = *distributionMesh_;
    // Stays zero for an invalid face or colour channel, which makes the product zero and rejects
    // the position for any non-negative threshold.
    float mean = 0.0f;
    if (position.faceIndex >= 0 && position.faceIndex < mesh.GetTriangleCount() && distributionChannel_.index >= 0 &&
        distributionChannel_.index < mesh.GetVertexColorChannelCount())
    {
        Vector3 colours[3] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)};
        mesh.GetVertexColors(position.faceIndex, distributionChannel_.index, 0, 3, colours);
        const Vector3& b = position.barycentricCoordinate;
        // Blends the three corner colours by the barycentric weights; the channels are then
        // averaged, so (0.9, 0.6, 0.3) counts as 0.6.
        const Vector3 colour = b[0] * colours[0] + b[1] * colours[1] + b[2] * colours[2];
        mean = (colour[0] + colour[1] + colour[2]) / 3.0f;
    }
    value = mean * value;
    return threshold + 1e-5f <= value;
}

// Marks the faces that carry guide roots, then spreads outwards over shared edges. The
// distribution mesh must be non-null; GenRoots checks this before calling.
void HairFromGuidesGenerator::BuildGuideFaceMask()
{
    const IPolygonMeshSA& mesh = *distributionMesh_;
    const int triangleCount = std::max(mesh.GetTriangleCount(), 0);
    useFaceInclusionMask_ = true;
    // Records that the mask came from here, so GenRoots knows it may remove it once the option is
    // turned off.
    guideFaceMaskInUse_ = true;
    // Every face starts excluded, so missing guides, or guides without surface positions, leave a
    // mask that admits no face.
    faceInclusionMask_.assign(std::size_t(triangleCount), false);

    std::vector<int> ring;
    if (guides_ != nullptr && guides_->HasSurfaceDependency())
    {
        const int guideCount = guides_->GetStrandCount();
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(std::max(guideCount, 0)));
        if (guideCount > 0 && guides_->GetSurfaceDependencies(0, guideCount, positions.data()))
        {
            for (const MeshSurfacePosition& position : positions)
            {
                const int face = position.faceIndex;
                // The mask doubles as the visited set: several guides on one face add it to the
                // ring once.
                if (face >= 0 && face < triangleCount && !faceInclusionMask_[std::size_t(face)])
                {
                    faceInclusionMask_[std::size_t(face)] = true;
                    ring.push_back(face);
                }
            }
        }
    }

    const int iterations = GetIntValue(Parameter_GuideFacesIterationCount);
    // With a count of one or less the mask stays at the guide faces themselves, and no adjacency
    // is built.
    if (iterations <= 1 || ring.empty())
    {
        return;
    }
    if (meshAdjacency_.GetMesh() == nullptr)
    {
        meshAdjacencySource_ = Geometry::PolygonMesh();
        if (!mesh.GetPolygonMesh(meshAdjacencySource_, true, true, false, false, true) ||
            !meshAdjacency_.Set(meshAdjacencySource_))
        {
            // Clearing makes the next call try again. The mask remains usable, limited to the
            // guide faces.
            meshAdjacency_.Clear();
            return;
        }
    }
    const int adjacencyFaces = meshAdjacency_.GetFaceCount();
    for (int iteration = 0; iteration < iterations && !ring.empty(); ++iteration)
    {
        std::vector<int> next;
        for (int face : ring)
        {
            if (face >= adjacencyFaces)
            {
                continue;
            }
            for (int edge : meshAdjacency_.GetFaceEdges(face))
            {
                const int other = meshAdjacency_.GetOtherEdgeFace(edge, face);
                // Skips edges with no valid face on the other side and faces already reached, so
                // the spread cannot run in circles.
                if (other >= 0 && other < triangleCount && !faceInclusionMask_[std::size_t(other)])
                {
                    faceInclusionMask_[std::size_t(other)] = true;
                    next.push_back(other);
                }
            }
        }
        // Only newly added faces are expanded next; the loop ends early once nothing new is found.
        ring.swap(next);
    }
}

// Returns false on a failed check or failed generation. A missing mesh or invalid texture channel
// returns true instead and leaves the roots untouched. Existing roots are reused when the caller
// says they are valid, except for GuidesAsHair, which always regenerates.
bool HairFromGuidesGenerator::GenRoots(bool rootsAreValid)
{
    const RootGenerationMethod method = generationMethod_;
    const bool needsMesh = (method < 0 || method >= 2) && method != GuidesAsHair;
    const bool needsTextureChannel = method == Uniform || method == RandomUV;
    if ((needsMesh || needsTextureChannel) && distributionMesh_ == nullptr)
    {
        return true;
    }
    // Dereferencing the mesh is fine here because the previous test has already returned if this
    // method lacks one.
    if (needsTextureChannel && !distributionMesh_->IsTextureCoordinateChannelValid(textureChannel_))
    {
        return true;
    }
    const int guideCount = GetIntValue(Parameter_InterpolationGuideCount);
    // The limit of one to three guides applies only outside the circle guide area.
    if (!UsesCircleGuideArea() && !ZANTIV_CHECK(guideCount >= 1 && guideCount <= 3))
    {
        return false;
    }

    // Done even when the roots are kept, since the guide dependencies are generated again on
    // either path.
    if (guides_ != nullptr)
    {
        distributionChannelAccessor_.Initialize(*guides_, distributionMesh_, distributionChannel_.ToSelector());
        partingsChannelAccessor_.Initialize(*guides_, distributionMesh_, partingsChannel_.ToSelector());
    }
    distributionChannel_.ToSelector().PrepareMesh(distributionMesh_);
    partingsChannel_.ToSelector().PrepareMesh(distributionMesh_);

    if (!(rootsAreValid && method != GuidesAsHair))
    {
        if (!ZANTIV_CHECK(roots_ != nullptr))
        {
            return false;
        }
        roots_->SetHasSurfaceDependency(true);
        roots_->SetHasGuideDependency(true);
        roots_->SetUsesStrandIds(true);
        ResetRandomGenerator(2048);

        if (GetBoolValue(Parameter_UseGuideFaces) && distributionMesh_ != nullptr)
        {
            BuildGuideFaceMask();
        }
        else if (guideFaceMaskInUse_)
        {
            // Runs only if the mask was built from guide faces, so a mask set by other means
            // survives.
            useFaceInclusionMask_ = false;
            faceInclusionMask_.clear();
            guideFaceMaskInUse_ = false;
        }

        StrandMapSampler& density = distributionMultiplier_.sampler;
        density.PrepareContext();
        BuildFlatMapLayout();
        // Restarts the generator from the same seed, so random numbers drawn during the layout
        // step cannot shift the sequence used for the roots.
        ResetRandomGenerator(2048);
        density.PrepareContext();

        if (guides_ != nullptr && distributionMesh_ != nullptr)
        {
            // The dependencies read the roots from the arrays: the roots hair is written once, with the kept roots.
            PlacedRoots placed;
            // The roots are produced through the callback, which fills the local arrays by
            // reference; those arrays must therefore outlive this call. The density sampler is
            // reset only afterwards for the same reason.
            const bool found = GenerateHairGuideDependencies(
                &placed, [&] { return GenerateRoots(method, placed.positions, placed.ids); });
            density.Reset();
            return found;
        }
        RootList list;
        const bool generated = GenerateRoots(method, list);
        // Reset comes before the result is tested so that the failure path releases the sampler as
        // well.
        density.Reset();
        if (!generated)
        {
            return false;
        }
        const int count = int(list.size());
        roots_->SetStrandCount(count);
        WriteRootsToHair(list, *roots_);
    }
    return GenerateHairGuideDependencies();
}

// Projects the point onto the segment and clamps to its ends. With a = (0,0,0), b = (4,0,0) and
// point (1,3,0), r is 4 and the squared length 16, so the nearest point lies a quarter of the way
// along, at (1,0,0), and the distance is 3.
float HairFromGuidesGenerator::GetPointSegmentDistance(const Vector3& point, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const Vector3 ap = point - a;
    const float r = ap.dot(ab);
    const float lengthSquared = ab.lengthSquared();
    Vector3 difference;
    // Also catches a segment of zero length, where r is 0, so the division below never sees a zero
    // divisor.
    if (r <= 0.0f)
    {
        difference = ap;
    }
    else if (r >= lengthSquared)
    {
        difference = point - b;
    }
    else
    {
        difference = point - (a + ab * (r / lengthSquared));
    }
    return float(std::sqrt(double(difference.lengthSquared())));
}

// Rodrigues' formula: identity + sin(angle) K + (1 - cos(angle)) K². The axis must have unit
// length, otherwise the result is not a pure rotation; the angle is in radians. A quarter turn
// about z takes x to y.
Geometry::Matrix<3, 3, float> HairFromGuidesGenerator::MakeAxisAngleRotation(const Vector3& axis, float angle)
{
    using Matrix3 = Geometry::Matrix<3, 3, float>;
    // K v = axis x v; stored column by column.
    Matrix3 k = Matrix3::Zero();
    k(0, 1) = -axis[2];
    k(0, 2) = axis[1];
    k(1, 0) = axis[2];
    k(1, 2) = -axis[0];
    k(2, 0) = -axis[1];
    k(2, 1) = axis[0];
    const Matrix3 k2 = k * k;
    Matrix3 rotation = Matrix3::Identity();
    const float s = std::sin(angle);
    const float c = 1.0f - std::cos(angle);
    // The flat index is enough because all three matrices share one type and thus one storage
    // order.
    for (int i = 0; i < 9; ++i)
    {
        rotation[i] += s * k[i] + c * k2[i];
    }
    return rotation;
}

} // namespace Hirsuvel
} // namespace Zantiv
