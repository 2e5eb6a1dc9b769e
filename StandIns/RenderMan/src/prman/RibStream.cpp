// The Ri calls as RIB text: the stream, transform blocks and curves primitives with their parameter lists.
#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "RenderMan/PrmanHost.h"
#include "ri.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <new>
#include <sstream>
#include <thread>
#include <vector>

RtToken RI_P = "P";
RtToken RI_WIDTH = "width";
RtToken RI_CONSTANTWIDTH = "constantwidth";
RtToken RI_LINEAR = "linear";
RtToken RI_CUBIC = "cubic";
RtToken RI_NONPERIODIC = "nonperiodic";
RtToken RI_PERIODIC = "periodic";

namespace
{

using PrmanHost::Report;
using PrmanHost::Severity;

struct Stream
{
    bool open = false;
    std::string file;
    std::string text;
};

Stream& Current()
{
    static Stream stream;
    return stream;
}

/// How many values of a parameter a primitive takes: per class, times components of its type.
enum class ValueClass
{
    Constant,
    Uniform,
    Varying,
    Vertex,
};

struct Declaration
{
    ValueClass valueClass = ValueClass::Constant;
    int components = 1;
    bool integer = false;
    std::string name;
};

/// The token's declaration: the predeclared "P", "width" and "constantwidth", or an inline one; false otherwise.
bool Declare(const std::string& token, Declaration& declaration)
{
    if (token == RI_P || token == RI_WIDTH || token == RI_CONSTANTWIDTH)
    {
        declaration.name = token;
        declaration.valueClass =
            token == RI_P ? ValueClass::Vertex : (token == RI_WIDTH ? ValueClass::Varying : ValueClass::Constant);
        declaration.components = token == RI_P ? 3 : 1;
        return true;
    }
    std::istringstream words(token);
    std::string category, type, extra;
    words >> category >> type >> declaration.name;
    const std::pair<const char*, ValueClass> classes[] = {{"constant", ValueClass::Constant},
                                                          {"uniform", ValueClass::Uniform},
                                                          {"varying", ValueClass::Varying},
                                                          {"vertex", ValueClass::Vertex}};
    bool known = false;
    for (const auto& [name, value] : classes)
    {
        known = known || category == name;
        declaration.valueClass = category == name ? value : declaration.valueClass;
    }
    const bool triple = type == "point" || type == "vector" || type == "normal" || type == "color";
    declaration.integer = type == "int";
    declaration.components = triple ? 3 : 1;
    return known && (triple || type == "float" || type == "int") && !declaration.name.empty() && !(words >> extra);
}

void AppendNumber(std::string& text, float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    text.append(buffer, result.ptr);
}

void AppendNumber(std::string& text, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

template <class T>
void AppendValues(std::string& text, const T* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            text += ' ';
        }
        AppendNumber(text, values[i]);
    }
}

/// Values of a block of a long list; lists are cut into blocks of this size whatever the number of threads, so
/// the text never depends on it.
constexpr std::size_t ListBlockSize = 65536;

/// The values between brackets, with single spaces between them. The blocks of a long list are written on
/// several threads (as many as the machine runs at once), then joined in order.
template <class T>
void AppendList(std::string& text, const T* values, std::size_t count)
{
    text += '[';
    const std::size_t blockCount = (count + ListBlockSize - 1) / ListBlockSize;
    const std::size_t threads = std::min<std::size_t>(blockCount, std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 1)
    {
        AppendValues(text, values, count);
        text += ']';
        return;
    }
    std::vector<std::string> blocks(blockCount);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&]
    {
        try
        {
            for (std::size_t block = next++; block < blockCount; block = next++)
            {
                const std::size_t begin = block * ListBlockSize;
                const std::size_t size = std::min(ListBlockSize, count - begin);
                blocks[block].reserve(size * 12);
                AppendValues(blocks[block], values + begin, size);
            }
        }
        catch (...)
        {
            failed = true;
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < threads; ++i)
    {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    if (failed)
    {
        throw std::bad_alloc();
    }
    std::size_t size = text.size() + blockCount;
    for (const std::string& block : blocks)
    {
        size += block.size();
    }
    text.reserve(size + 1);
    for (std::size_t block = 0; block < blockCount; ++block)
    {
        text += block > 0 ? " " : "";
        text += blocks[block];
    }
    text += ']';
}

/// The counts of one primitive's value classes; false with the reason for a curve the type cannot take.
struct ClassCounts
{
    std::size_t uniform = 0, varying = 0, vertex = 0;
};

bool CountValues(bool cubic, bool periodic, RtInt ncurves, const RtInt* nvertices, ClassCounts& counts,
                 std::string& error)
{
    counts.uniform = std::size_t(ncurves);
    for (RtInt i = 0; i < ncurves; ++i)
    {
        const int n = nvertices[i];
        const bool fits =
            cubic ? (periodic ? n >= 3 && n % 3 == 0 : n >= 4 && (n - 4) % 3 == 0) : (periodic ? n >= 3 : n >= 2);
        if (!fits)
        {
            error = "curve " + std::to_string(i) + " has " + std::to_string(n) + " vertices, which a " +
                    (cubic ? "cubic" : "linear") + " curve cannot have";
            return false;
        }
        counts.vertex += std::size_t(n);
        counts.varying += std::size_t(cubic ? (periodic ? n / 3 : (n - 4) / 3 + 2) : n);
    }
    return true;
}

std::size_t ValueCount(const Declaration& declaration, const ClassCounts& counts)
{
    const std::size_t per[] = {1, counts.uniform, counts.varying, counts.vertex};
    return per[int(declaration.valueClass)] * std::size_t(declaration.components);
}

void WriteCurves(RtToken type, RtInt ncurves, const RtInt* nvertices, RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer params[])
{
    const std::string typeText = type != nullptr ? type : "";
    const std::string wrapText = wrap != nullptr ? wrap : "";
    ClassCounts counts;
    std::string error;
    if ((typeText != RI_LINEAR && typeText != RI_CUBIC) || (wrapText != RI_NONPERIODIC && wrapText != RI_PERIODIC))
        error = "the type \"" + typeText + "\" or the wrap \"" + wrapText + "\" is not one of curves";
    else if (ncurves < 0 || (ncurves > 0 && nvertices == nullptr))
        error = "no vertex counts for " + std::to_string(ncurves) + " curves";
    if (!error.empty() ||
        !CountValues(typeText == RI_CUBIC, wrapText == RI_PERIODIC, ncurves, nvertices, counts, error))
    {
        Report(Severity::Error, "RiCurves: " + error + ": the primitive is dropped");
        return;
    }
    std::string& text = Current().text;
    text += "Curves \"" + typeText + "\" ";
    AppendList(text, nvertices, std::size_t(ncurves));
    text += " \"" + wrapText + "\"";
    for (RtInt i = 0; i < n; ++i)
    {
        Declaration declaration;
        const std::string token = tokens[i] != nullptr ? tokens[i] : "";
        const bool declared = Declare(token, declaration);
        const std::size_t count = declared ? ValueCount(declaration, counts) : 0;
        if (!declared || (params[i] == nullptr && count > 0))
        {
            Report(Severity::Error, "RiCurves: the token \"" + token + "\" is not declared or has no values");
            continue;
        }
        text += " \"" + token + "\" ";
        if (declaration.integer)
            AppendList(text, static_cast<const int*>(params[i]), count);
        else
            AppendList(text, static_cast<const float*>(params[i]), count);
    }
    text += '\n';
}

/// Past this many pairs a parameter list is taken to lack its RI_NULL.
constexpr int MaxParameters = 256;

} // namespace

RtVoid RiBegin(RtToken name)
{
    if (Current().open)
    {
        RiEnd();
    }
    Current() = Stream{true, name != nullptr ? name : "", "##RenderMan RIB\nversion 3.04\n"};
}

RtVoid RiEnd()
{
    Stream& stream = Current();
    if (!stream.open)
    {
        Report(Severity::Error, "RiEnd: no stream was begun");
        return;
    }
    stream.open = false;
    if (stream.file.empty())
    {
        return;
    }
    Zantiv::AtomicFileWriter writer(stream.file);
    if (!writer.Open() || !writer.Write(stream.text) || !writer.Commit())
    {
        Report(Severity::Error, "RiEnd: " + writer.ErrorText());
        writer.Abandon();
    }
}

RtVoid RiTransformBegin()
{
    Current().text += "TransformBegin\n";
}

RtVoid RiTransformEnd()
{
    Current().text += "TransformEnd\n";
}

RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer params[])
{
    if (!Current().open)
    {
        Report(Severity::Error, "RiCurves: no stream was begun");
        return;
    }
    const std::size_t length = Current().text.size();
    try
    {
        WriteCurves(type, ncurves, nvertices, wrap, n < 0 ? 0 : n, tokens, params);
    }
    catch (const std::exception& e)
    {
        Current().text.resize(length);
        Report(Severity::Error, std::string("RiCurves: the primitive cannot be written: ") + e.what());
    }
}

RtVoid RiCurves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...)
{
    RtToken tokens[MaxParameters];
    RtPointer params[MaxParameters];
    RtInt n = 0;
    std::va_list arguments;
    va_start(arguments, wrap);
    for (RtToken token = va_arg(arguments, RtToken); token != RI_NULL && n < MaxParameters;
         token = va_arg(arguments, RtToken))
    {
        tokens[n] = token;
        params[n++] = va_arg(arguments, RtPointer);
    }
    va_end(arguments);
    RiCurvesV(type, ncurves, nvertices, wrap, n, tokens, params);
}

namespace PrmanHost
{

std::string RibText()
{
    return Current().text;
}

} // namespace PrmanHost
