// Writes keyed values into a Maya argument list, one argument per value; vectors as one encoded string
// "v<x>_<y>_<z>" with '.' written 'p' and '-' written 'm' (MArgListValueReader reads it back).
#pragma once

#include "Private/GuideEditing/IValueWriter.h"

#include <maya/MArgList.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The encoded form of a vector: each component as a double with 10 significant digits (as %.10g), joined by '_',
/// then '.' replaced by 'p' and '-' by 'm', after a leading 'v'.
std::string EncodeVector3(const Zantiv::Hirsuvel::Vector3& value);

/// Not copyable; the argument list must outlive the writer. A failed append is reported; Write never throws.
class MArgListValueWriter : public Zantiv::Hirsuvel::IValueWriter
{
public:
    explicit MArgListValueWriter(MArgList& arguments);
    MArgListValueWriter(const MArgListValueWriter&) = delete;
    MArgListValueWriter& operator=(const MArgListValueWriter&) = delete;
    virtual ~MArgListValueWriter();

    void Write(double value) override;
    void Write(const wchar_t* text) override;
    void Write(const Zantiv::Hirsuvel::Vector3& value) override;
    void Write(int value) override;

private:
    MArgList& arguments_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
