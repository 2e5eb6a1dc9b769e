#include "Private/Hair/StrandPoints.h"

#include "Private/Hair/CommonHairSA.h"
#include "Private/ParallelFor.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The hair's own vertex array can serve when the hair keeps its vertices and stores them in the asked space (or
// has no strand transforms, so that both spaces are one).
template <typename Hair, typename Interface>
Hair* StoringHair(Interface& hair, int space)
{
    auto* common = dynamic_cast<Hair*>(&hair);
    if (common == nullptr || (space != common->GetCoordinateSpace() && common->HasStrandToObjectTransforms()))
    {
        return nullptr;
    }
    return common;
}
} // namespace

StrandPoints::StrandPoints(const IHair& hair, int space)
    : space_(space)
    , offsets_(hair)
{
    if (const CommonHairSA* common = StoringHair<const CommonHairSA>(hair, space))
    {
        readable_ = common->GetStoredVertices();
        direct_ = true;
        return;
    }
    ReadCopy(hair);
    readable_ = copy_.data();
}

StrandPoints::StrandPoints(IHair& hair, int space, WritableAccess)
    : target_(&hair)
    , space_(space)
    , offsets_(hair)
{
    if (CommonHairSA* common = StoringHair<CommonHairSA>(hair, space))
    {
        writable_ = common->GetStoredVerticesForWriting();
        readable_ = writable_;
        direct_ = true;
        return;
    }
    ReadCopy(hair);
    writable_ = copy_.data();
    readable_ = writable_;
}

void StrandPoints::ReadCopy(const IHair& hair)
{
    copy_.assign(std::size_t(std::max(hair.GetVertexCount(), 0)), Vector3(0.0f, 0.0f, 0.0f));
    // Strands that cannot be read are marked from the loop's threads: the offsets must not be shared by then.
    offsets_.MakeOwn();
    const bool read =
        ParallelFor(0, offsets_.GetStrandCount(),
                    [&](int first, int last)
                    {
                        for (int s = first; s < last; ++s)
                        {
                            const int count = offsets_.GetPointCount(s);
                            if (offsets_.IsReadable(s) && count > 0 &&
                                !hair.GetStrandPoints(s, 0, count, copy_.data() + offsets_.GetFirstVertex(s), space_))
                            {
                                offsets_.MarkUnreadable(s);
                            }
                        }
                    });
    if (!read)
    {
        for (int s = 0; s < offsets_.GetStrandCount(); ++s)
        {
            offsets_.MarkUnreadable(s);
        }
    }
}

bool StrandPoints::Store(int strand)
{
    if (writable_ == nullptr || !offsets_.IsReadable(strand))
    {
        return false;
    }
    if (direct_)
    {
        return true;
    }
    const StrandSlice<Vector3> points = offsets_.Slice(writable_, strand);
    return points.empty() || target_->SetStrandPoints(strand, 0, points.size(), points.data(), space_);
}

} // namespace Hirsuvel
} // namespace Zantiv
