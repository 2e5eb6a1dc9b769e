// Reads keyed values from a Maya argument list: the ASCII scene form of recorded guide edits and the arguments of
// the guide-editing command. Vectors are read from the encoded "v" form (MArgListValueWriter) or from three
// numbers.
#pragma once

#include "Private/GuideEditing/IValueReader.h"

#include <maya/MArgList.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Not copyable; the argument list must outlive the reader. Reads never throw: a value that cannot be read is 0
/// (or empty) and the position still moves on.
class MArgListValueReader : public Zantiv::Hirsuvel::IValueReader
{
public:
    explicit MArgListValueReader(const MArgList& arguments, const int* startIndex = nullptr);
    MArgListValueReader(const MArgListValueReader&) = delete;
    MArgListValueReader& operator=(const MArgListValueReader&) = delete;

    int GetCount() const override;
    int SetPosition(int position) override;
    int ReadInt() override;
    double ReadDouble() override;
    /// The encoded vector "v<x>_<y>_<z>" ('p' for '.', 'm' for '-') when the argument is one of more than five
    /// characters starting with 'v' ((0, 0, 0) when a separator is not '_'); otherwise three numbers. The
    /// position ends after the vector's last argument.
    Zantiv::Hirsuvel::Vector3 ReadVector3() override;
    std::wstring ReadString() override;
    /// The position of the first value after the key (its index + 1), to which the reader also moves; -1, the
    /// position unchanged, when the list holds no such key at or after the start. The key matches an argument
    /// equal to it or to it with a leading "-".
    int FindFlag(const wchar_t* name) const override;

    int GetPosition() const { return position_; }
    /// The highest position reached so far; users report it to Maya as the end of what they parsed.
    int GetMaximumPosition() const { return maximumPosition_; }
    int UpdateMaximumPosition();

private:
    void MoveTo(int position) const;

    const MArgList& arguments_;
    const int start_;
    mutable int position_;
    mutable int maximumPosition_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
