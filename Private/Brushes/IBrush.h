// IBrush: a scripted brush. The user-defined brush hands it each drag step's strands, brush settings, drag vector
// and amount; the script edits the guides through the guides editor it receives. The scripting layer implements it;
// the brush parameters hold it by shared pointer.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IGuidesEditor;
class IHair;

namespace Brushes
{

class Parameters;

class IBrush
{
public:
    virtual ~IBrush() = default;

    // Runs the script on one strand of a hair at a position with an amount and a list of values; reserved is
    // passed on unread. No brush of the core calls it.
    virtual bool ApplyToStrand(IHair* hair, int strandIndex, int reserved, const Vector3& position, float amount,
                               const std::vector<float>& values) = 0;
    // Runs the script on the listed strands of the editor's guides with the brush settings, the drag vector in the
    // guides' object space and the amount of the step. False when the script is missing or fails.
    virtual bool ApplyToStrandList(IGuidesEditor* editor, Parameters* parameters, const Vector3& direction,
                                   float amount, const std::vector<int>& strandIndices) = 0;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
