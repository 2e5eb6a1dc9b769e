// The RenderMan Interface calls the RenderMan bridge makes: a RIB stream begun and ended on a file, transform
// blocks, and curves primitives with their parameter lists, plus the three entry points of a dynamically loaded
// procedural. The stand-in writes the calls as RIB text (RenderMan/PrmanHost.h reads it back).
#pragma once

#define RI_API __attribute__((visibility("default")))

using RtVoid = void;
using RtInt = int;
using RtFloat = float;
using RtPointer = void*;
using RtToken = const char*;
using RtString = const char*;

#define RI_NULL nullptr

extern "C"
{
    extern RI_API RtToken RI_P;
    extern RI_API RtToken RI_WIDTH;
    extern RI_API RtToken RI_CONSTANTWIDTH;
    extern RI_API RtToken RI_LINEAR;
    extern RI_API RtToken RI_CUBIC;
    extern RI_API RtToken RI_NONPERIODIC;
    extern RI_API RtToken RI_PERIODIC;

    /// Begins a RIB stream written to the file name (null: kept in memory only); a stream already begun is ended
    /// first.
    RI_API RtVoid RiBegin(RtToken name);
    /// Ends the stream and writes its file (atomically); a failure is reported as an error message.
    RI_API RtVoid RiEnd();
    RI_API RtVoid RiTransformBegin();
    RI_API RtVoid RiTransformEnd();
    /// A curves primitive: its type ("linear" or "cubic", cubic curves taking the current basis, whose step is 3),
    /// ncurves curves of nvertices[i] vertices, the wrap mode, then token and value-array pairs ended by RI_NULL.
    /// Tokens are "P" (3 floats a vertex), "width" (a float a varying position), "constantwidth" (one float) or
    /// inline declarations "<constant|uniform|varying|vertex> <float|int|point|vector|normal|color> <name>". A bad
    /// type, wrap or vertex count drops the primitive, an undeclared token its value, each with an error message.
    RI_API RtVoid RiCurves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...);
    RI_API RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                            RtPointer params[]);
}

/// The entry points a dynamically loaded procedural exports (extern "C").
using RtConvertParametersFunc = RtPointer (*)(RtString parameters);
using RtSubdivideFunc = RtVoid (*)(RtPointer data, RtFloat detail);
using RtFreeFunc = RtVoid (*)(RtPointer data);
