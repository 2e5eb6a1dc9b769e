// The scene as text (see AiHost.h) and its atomic save.
#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "StandIns/Arnold/src/ai/Universe.h"

#include <charconv>
#include <cstring>

namespace
{

using namespace ArnoldHost::Detail;

void Append(std::string& text, float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

template <class Integer>
void AppendInteger(std::string& text, Integer value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

void AppendQuoted(std::string& text, const std::string& value)
{
    text += '"';
    for (const char c : value)
    {
        if (c == '"' || c == '\\')
        {
            text += '\\';
        }
        text += c;
    }
    text += '"';
}

void AppendPointer(std::string& text, const void* pointer, bool isNode)
{
    const auto* node = static_cast<const AtNode*>(pointer);
    if (pointer == nullptr)
        text += "null";
    else if (isNode && IsLiveNode(node))
        text += node->name;
    else
        text += "pointer";
}

void AppendMatrix(std::string& text, const AtMatrix& matrix)
{
    for (int i = 0; i < 16; ++i)
    {
        if (i > 0)
        {
            text += ' ';
        }
        Append(text, matrix.data[i / 4][i % 4]);
    }
}

/// One element of an array of the type.
void AppendElement(std::string& text, std::uint8_t type, const unsigned char* element)
{
    const auto read = [element](auto value)
    {
        std::memcpy(&value, element, sizeof value);
        return value;
    };
    switch (type)
    {
    case AI_TYPE_BYTE:
        return AppendInteger(text, unsigned(read(AtByte())));
    case AI_TYPE_INT:
        return AppendInteger(text, read(int()));
    case AI_TYPE_UINT:
        return AppendInteger(text, read(std::uint32_t()));
    case AI_TYPE_BOOLEAN:
        text += read(bool()) ? "true" : "false";
        return;
    case AI_TYPE_FLOAT:
        return Append(text, read(float()));
    case AI_TYPE_VECTOR2:
    {
        const AtVector2 v = read(AtVector2());
        Append(text, v.x);
        text += ' ';
        return Append(text, v.y);
    }
    case AI_TYPE_VECTOR:
    {
        const AtVector v = read(AtVector());
        Append(text, v.x);
        text += ' ';
        Append(text, v.y);
        text += ' ';
        return Append(text, v.z);
    }
    case AI_TYPE_MATRIX:
        return AppendMatrix(text, read(AtMatrix()));
    default:
        return AppendPointer(text, read(static_cast<void*>(nullptr)), type == AI_TYPE_NODE);
    }
}

void AppendArray(std::string& text, const AtArray& array)
{
    text += TypeName(array.type);
    text += ' ';
    AppendInteger(text, array.nelements);
    text += ' ';
    AppendInteger(text, unsigned(array.nkeys));
    const std::size_t size = ElementSize(array.type);
    const std::size_t count = size == 0 ? 0 : array.bytes.size() / size;
    for (std::size_t i = 0; i < count; ++i)
    {
        text += ' ';
        AppendElement(text, array.type, array.bytes.data() + i * size);
    }
}

void AppendScalar(std::string& text, const Parameter& parameter)
{
    const std::uint8_t type = parameter.def.type;
    text += TypeName(type);
    text += " 1 1 ";
    std::visit(
        [&](const auto& value)
        {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
            {
                if (type == AI_TYPE_ENUM)
                    text += value;
                else
                    AppendQuoted(text, value);
            }
            else if constexpr (std::is_same_v<T, AtMatrix>)
                AppendMatrix(text, value);
            else if constexpr (std::is_same_v<T, void*>)
                AppendPointer(text, value, type == AI_TYPE_NODE);
            else if constexpr (!std::is_same_v<T, std::monostate> && !std::is_same_v<T, ArrayPointer>)
                AppendElement(text, type, reinterpret_cast<const unsigned char*>(&value));
        },
        parameter.value);
}

void AppendNode(std::string& text, const AtNode& node)
{
    text += node.entry->name + " {\n name " + node.name + "\n";
    for (const Parameter& parameter : node.params)
    {
        const auto* array = std::get_if<ArrayPointer>(&parameter.value);
        if (std::holds_alternative<std::monostate>(parameter.value) || (array != nullptr && !*array))
        {
            continue;
        }
        text += ' ' + parameter.def.name + ' ';
        if (array != nullptr)
            AppendArray(text, **array);
        else
            AppendScalar(text, parameter);
        text += '\n';
    }
    text += "}\n";
}

} // namespace

namespace ArnoldHost
{

std::string DumpText()
{
    std::string text;
    for (const auto& node : Detail::DefaultUniverse().nodes)
    {
        AppendNode(text, *node);
    }
    return text;
}

bool WriteDump(const std::string& path, std::string& error)
{
    const std::string text = DumpText();
    Zantiv::AtomicFileWriter writer(path);
    if (!writer.Open() || !writer.Write(text) || !writer.Commit())
    {
        error = writer.ErrorText();
        writer.Abandon();
        return false;
    }
    return true;
}

std::vector<const AtNode*> Nodes()
{
    std::vector<const AtNode*> nodes;
    for (const auto& node : Detail::DefaultUniverse().nodes)
    {
        nodes.push_back(node.get());
    }
    return nodes;
}

std::vector<std::string> ParameterNames(const AtNode* node)
{
    std::vector<std::string> names;
    if (Detail::IsLiveNode(node))
    {
        for (const Detail::Parameter& parameter : node->params)
        {
            names.push_back(parameter.def.name);
        }
    }
    return names;
}

} // namespace ArnoldHost
