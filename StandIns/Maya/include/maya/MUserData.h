// Data a plug-in attaches to a render item (or hands between the phases of a draw override). With
// deleteAfterUse the item owning it deletes it when it is replaced or when the item goes.
#pragma once

#include <maya/MTypes.h>

class OPENMAYA_EXPORT MUserData
{
public:
    explicit MUserData(bool deleteAfterUse)
        : deleteAfterUse_(deleteAfterUse)
    {
    }
    virtual ~MUserData() = default;
    bool deleteAfterUse() const { return deleteAfterUse_; }
    void setDeleteAfterUse(bool on) { deleteAfterUse_ = on; }

private:
    bool deleteAfterUse_;
};

namespace MHWRender
{
using ::MUserData;
}
