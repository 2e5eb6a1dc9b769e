// Reading the text forms of geometry data (setAttr -type values in scene files) argument after argument.
#pragma once

#include <string>
#include <vector>

#include <maya/MArgList.h>
#include <maya/MString.h>

namespace MayaHost
{

/// Reads arguments in order from `index`; a missing or malformed one leaves `ok` false (and the reads after it
/// return zeros), so that a reader checks once at the end.
struct ArgReader
{
    const MArgList& args;
    unsigned& index;
    bool ok = true;

    bool more() const { return index < args.length(); }
    template <typename T>
    T next(T (MArgList::*read)(unsigned int, MStatus*) const)
    {
        MStatus s;
        T v = (args.*read)(index++, &s);
        ok = ok && s;
        return v;
    }
    std::string word() { return next(&MArgList::asString).asChar(); }
    int integer() { return next(&MArgList::asInt); }
    double number() { return next(&MArgList::asDouble); }
    /// A boolean written as yes/no (or 1/0).
    bool boolean()
    {
        std::string w = more() ? word() : (ok = false, std::string());
        ok = ok && (w == "yes" || w == "no" || w == "1" || w == "0");
        return w == "yes" || w == "1";
    }
    /// A count and the integers.
    void integers(std::vector<int>& values)
    {
        values.resize(static_cast<std::size_t>(count(1)));
        for (auto& v : values)
            v = integer();
    }
    /// A count that the remaining arguments can hold at `width` arguments per item.
    int count(unsigned width)
    {
        int n = integer();
        if (!ok || n < 0 || (width > 0 && static_cast<unsigned long long>(n) * width > args.length() - index))
        {
            ok = false;
            return 0;
        }
        return n;
    }
};

} // namespace MayaHost
