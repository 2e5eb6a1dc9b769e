#include "Core/Template.h"

#include "Core/NumberArrayText.h"
#include "Core/TemplateObjectDefinitions.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/SplineMesh.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace Zantiv
{
namespace Core
{

namespace
{

/// Values of 20 or more wide characters are stored as child elements, shorter ones as attributes.
constexpr std::size_t AttributeValueLimit = 20;

/// Longest piece of a bad value that a log message quotes.
constexpr std::size_t QuotedValueLimit = 64;

std::string Quote(std::wstring_view text)
{
    std::string narrow = ToNarrowString(text.substr(0, QuotedValueLimit));
    if (text.size() > QuotedValueLimit)
    {
        narrow += "...";
    }
    return narrow;
}

/// Blank-separated floats of an element's text, parsed as StringToFloatArray does. False, after logging the
/// offending piece, for a piece that is no number, is out of range or is not finite.
bool ParseFloats(const pugi::xml_node& node, const char* what, std::vector<float>& values)
{
    const std::vector<std::wstring> pieces = SplitString(ToWideString(std::string_view(node.child_value())), L' ');
    values.clear();
    values.reserve(pieces.size());
    for (const std::wstring& piece : pieces)
    {
        double value = 0.0;
        if (!TryStringToDouble(ToNarrowStringLossy(piece), value) || !std::isfinite(static_cast<float>(value)))
        {
            ZANTIV_LOG_ERROR("Invalid number \"{}\" in {} of a groom template", Quote(piece), what);
            return false;
        }
        values.push_back(static_cast<float>(value));
    }
    return true;
}

/// Blank-separated integers of an element's text, parsed as StringToIntArray does. False, after logging the
/// offending piece, for a piece that is no number or lies outside 32 bits.
bool ParseInts(const pugi::xml_node& node, const char* what, std::vector<int>& values)
{
    const std::vector<std::wstring> pieces = SplitString(ToWideString(std::string_view(node.child_value())), L' ');
    values.clear();
    values.reserve(pieces.size());
    for (const std::wstring& piece : pieces)
    {
        int value = 0;
        if (!TryStringToInt(ToNarrowStringLossy(piece), value))
        {
            ZANTIV_LOG_ERROR("Invalid number \"{}\" in {} of a groom template", Quote(piece), what);
            return false;
        }
        values.push_back(value);
    }
    return true;
}

std::vector<Vector3> ToVectors(const std::vector<float>& floats)
{
    std::vector<Vector3> vertices;
    vertices.reserve(floats.size() / 3);
    for (std::size_t i = 0; i + 2 < floats.size(); i += 3)
    {
        vertices.push_back(MakeVector3(floats[i], floats[i + 1], floats[i + 2]));
    }
    return vertices;
}

void SetText(pugi::xml_node node, const std::wstring& text)
{
    node.text().set(ToNarrowString(std::wstring_view(text)).c_str());
}

void ReadFlags(const pugi::xml_node& node, OperatorTemplate& operatorTemplate)
{
    if (node.attribute("referenced").as_bool())
    {
        operatorTemplate.referenced = true;
    }
    if (node.attribute("optional").as_bool())
    {
        operatorTemplate.optional = true;
    }
}

void ReadNameAndParameters(const pugi::xml_node& node, OperatorTemplate& operatorTemplate)
{
    for (const pugi::xml_attribute& attribute : node.attributes())
    {
        if (std::strcmp(attribute.name(), "name") == 0)
        {
            operatorTemplate.name = ToWideString(std::string_view(attribute.value()));
        }
        else
        {
            operatorTemplate.parameters.push_back(
                {attribute.name(), ToWideString(std::string_view(attribute.value()))});
        }
    }
    for (const pugi::xml_node& child : node.children())
    {
        // Comments and stray text of hand-edited files are not parameters.
        if (child.type() == pugi::node_element)
        {
            operatorTemplate.parameters.push_back({child.name(), ToWideString(std::string_view(child.child_value()))});
        }
    }
}

/// Reads "Vertices", "VertexCounts" and "VertexConnects" into a new polygon mesh. Missing children give an
/// empty mesh. Refuses malformed numbers, no vertices, no faces, faces of fewer than three corners, counts that
/// do not add up to the number of corner indices, and indices outside the vertices.
bool LoadPolygonMesh(const pugi::xml_node& node, OperatorTemplate& operatorTemplate)
{
    operatorTemplate.polygonMesh = std::make_unique<Geometry::PolygonMesh>();
    const pugi::xml_node verticesNode = node.child("Vertices");
    const pugi::xml_node vertexCountsNode = node.child("VertexCounts");
    const pugi::xml_node vertexConnectsNode = node.child("VertexConnects");
    if (!verticesNode || !vertexCountsNode || !vertexConnectsNode)
    {
        return true;
    }
    std::vector<float> floats;
    std::vector<int> vertexCounts;
    std::vector<int> vertexConnects;
    if (!ParseFloats(verticesNode, "Vertices", floats) || !ParseInts(vertexCountsNode, "VertexCounts", vertexCounts) ||
        !ParseInts(vertexConnectsNode, "VertexConnects", vertexConnects))
    {
        return false;
    }
    const std::vector<Vector3> vertices = ToVectors(floats);
    const std::size_t vertexCount = vertices.size();
    if (!ZANTIV_CHECK(vertexCount > 0))
    {
        return false;
    }
    if (vertexCounts.empty())
    {
        ZANTIV_LOG_ERROR("Polygon mesh inside template has no faces");
        return false;
    }
    std::int64_t cornerCount = 0;
    for (const int count : vertexCounts)
    {
        if (count < 3)
        {
            ZANTIV_LOG_ERROR("Polygon mesh inside template has a face of {} vertices", count);
            return false;
        }
        cornerCount += count;
    }
    if (cornerCount != static_cast<std::int64_t>(vertexConnects.size()))
    {
        ZANTIV_LOG_ERROR("Polygon mesh inside template has {} face vertex indices for {} face vertices",
                         vertexConnects.size(), cornerCount);
        return false;
    }
    for (const int index : vertexConnects)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
        {
            ZANTIV_LOG_ERROR("Polygon mesh inside template uses vertex {} of {}", index, vertexCount);
            return false;
        }
    }
    if (!operatorTemplate.polygonMesh->Set(vertices.data(), static_cast<unsigned>(vertexCount), vertexCounts.data(),
                                           static_cast<unsigned>(vertexCounts.size()), vertexConnects.data(), nullptr,
                                           0, nullptr))
    {
        ReportCheckFailure(ZANTIV_LOCATION,
                           "polygonMesh->Set( &vertices[0], vertexCount, &vertexCounts[0], unsigned( "
                           "vertexCounts.size() ), &vertexConnects[0], nullptr, 0, nullptr )",
                           nullptr);
        return false;
    }
    return true;
}

/// Reads "Vertices" and "Offsets" into a new polyline mesh. Missing children give an empty mesh. Refuses
/// malformed numbers, no vertices, no strips, and offsets that do not start at 0, rise strictly and stay below
/// the vertex count.
bool LoadPolylineMesh(const pugi::xml_node& node, OperatorTemplate& operatorTemplate)
{
    operatorTemplate.polylineMesh = std::make_unique<Geometry::PolylineMesh>();
    const pugi::xml_node verticesNode = node.child("Vertices");
    const pugi::xml_node offsetsNode = node.child("Offsets");
    if (!verticesNode || !offsetsNode)
    {
        return true;
    }
    std::vector<float> floats;
    std::vector<int> offsets;
    if (!ParseFloats(verticesNode, "Vertices", floats) || !ParseInts(offsetsNode, "Offsets", offsets))
    {
        return false;
    }
    std::vector<Vector3> vertices = ToVectors(floats);
    const std::size_t vertexCount = vertices.size();
    if (!ZANTIV_CHECK(vertexCount > 0))
    {
        return false;
    }
    if (offsets.empty())
    {
        ZANTIV_LOG_ERROR("Polyline mesh inside template has no strips");
        return false;
    }
    for (std::size_t i = 0; i < offsets.size(); ++i)
    {
        const int offset = offsets[i];
        const bool ordered = i == 0 ? offset == 0 : offset > offsets[i - 1];
        if (!ordered || offset < 0 || static_cast<std::size_t>(offset) >= vertexCount)
        {
            ZANTIV_LOG_ERROR("Polyline mesh inside template has strip offset {} at strip {} of {} vertices", offset, i,
                             vertexCount);
            return false;
        }
    }
    operatorTemplate.polylineMesh->Set(vertices, offsets);
    return true;
}

/// Reads "Splines" into a new spline mesh, nine numbers per knot. A spline whose count is not a positive
/// multiple of nine is logged and left without knots. Refuses only malformed numbers.
bool LoadCurves(const pugi::xml_node& node, OperatorTemplate& operatorTemplate)
{
    const pugi::xml_node splinesNode = node.child("Splines");
    if (!splinesNode)
    {
        return true;
    }
    std::vector<pugi::xml_node> splineNodes;
    for (const pugi::xml_node& child : splinesNode.children("Spline"))
    {
        splineNodes.push_back(child);
    }
    auto splineMesh = std::make_unique<Geometry::SplineMesh>();
    splineMesh->SetSplineCount(static_cast<unsigned>(splineNodes.size()));
    for (std::size_t i = 0; i < splineNodes.size(); ++i)
    {
        std::vector<float> values;
        if (!ParseFloats(splineNodes[i], "Spline", values))
        {
            return false;
        }
        if (values.empty() || values.size() % 9 != 0)
        {
            ZANTIV_LOG_ERROR("Spline knot must have in, position, and out vectors in sets of 3");
            continue;
        }
        const unsigned spline = static_cast<unsigned>(i);
        const unsigned knotCount = static_cast<unsigned>(values.size() / 9);
        splineMesh->SetKnotCount(spline, knotCount);
        for (unsigned k = 0; k < knotCount; ++k)
        {
            const float* v = &values[9 * static_cast<std::size_t>(k)];
            splineMesh->SetKnot(spline, k, MakeVector3(v[0], v[1], v[2]), MakeVector3(v[3], v[4], v[5]),
                                MakeVector3(v[6], v[7], v[8]));
        }
    }
    operatorTemplate.splineMesh = std::move(splineMesh);
    return true;
}

void SavePolygonMesh(pugi::xml_node node, const OperatorTemplate& operatorTemplate)
{
    pugi::xml_node verticesNode = node.append_child("Vertices");
    pugi::xml_node vertexCountsNode = node.append_child("VertexCounts");
    pugi::xml_node vertexConnectsNode = node.append_child("VertexConnects");
    if (!ZANTIV_CHECK(verticesNode) || !ZANTIV_CHECK(vertexCountsNode) || !ZANTIV_CHECK(vertexConnectsNode))
    {
        return;
    }
    if (!operatorTemplate.polygonMesh)
    {
        return;
    }
    Geometry::PolygonMesh& mesh = *operatorTemplate.polygonMesh;
    std::vector<float> vertices;
    const unsigned vertexCount = mesh.GetVertexCount();
    const Vector3* vertexData = mesh.GetVertices();
    vertices.reserve(static_cast<std::size_t>(vertexCount) * 3);
    for (unsigned i = 0; i < vertexCount && vertexData != nullptr; ++i)
    {
        vertices.push_back(vertexData[i][0]);
        vertices.push_back(vertexData[i][1]);
        vertices.push_back(vertexData[i][2]);
    }
    unsigned faceCount = 0;
    const int* faceOffsets = nullptr;
    const int* faceVertexIndices = nullptr;
    const int* textureCoordinateIndices = nullptr;
    int faceVertexIndexCount = 0;
    mesh.GetFaces(faceCount, faceOffsets, faceVertexIndices, textureCoordinateIndices, faceVertexIndexCount);
    std::vector<int> vertexCounts;
    vertexCounts.reserve(faceCount);
    std::int64_t cornerCount = 0;
    for (unsigned j = 0; j < faceCount && faceOffsets != nullptr; ++j)
    {
        const int end = j + 1 < faceCount ? faceOffsets[j + 1] : faceVertexIndexCount;
        vertexCounts.push_back(end - faceOffsets[j]);
        cornerCount += end - faceOffsets[j];
    }
    std::vector<int> vertexConnects;
    if (faceVertexIndices != nullptr && cornerCount > 0)
    {
        vertexConnects.assign(faceVertexIndices, faceVertexIndices + cornerCount);
    }
    SetText(verticesNode, FloatArrayToString(vertices, L' '));
    SetText(vertexCountsNode, IntArrayToString(vertexCounts, L' '));
    SetText(vertexConnectsNode, IntArrayToString(vertexConnects, L' '));
}

void SaveCurves(pugi::xml_node node, const OperatorTemplate& operatorTemplate)
{
    if (!operatorTemplate.splineMesh)
    {
        return;
    }
    const Geometry::SplineMesh& mesh = *operatorTemplate.splineMesh;
    pugi::xml_node splinesNode = node.append_child("Splines");
    const unsigned splineCount = mesh.GetSplineCount();
    for (unsigned s = 0; s < splineCount; ++s)
    {
        std::vector<float> values;
        const unsigned knotCount = mesh.GetKnotCount(s);
        values.reserve(static_cast<std::size_t>(knotCount) * 9);
        for (unsigned k = 0; k < knotCount; ++k)
        {
            Vector3 in, position, out;
            mesh.GetKnot(s, k, in, position, out);
            for (const Vector3* v : {&in, &position, &out})
            {
                values.push_back((*v)[0]);
                values.push_back((*v)[1]);
                values.push_back((*v)[2]);
            }
        }
        SetText(splinesNode.append_child("Spline"), FloatArrayToString(values, L' '));
    }
}

void SavePolylineMesh(pugi::xml_node node, const OperatorTemplate& operatorTemplate)
{
    pugi::xml_node verticesNode = node.append_child("Vertices");
    pugi::xml_node offsetsNode = node.append_child("Offsets");
    if (!ZANTIV_CHECK(verticesNode) || !ZANTIV_CHECK(offsetsNode))
    {
        return;
    }
    if (!operatorTemplate.polylineMesh)
    {
        return;
    }
    Geometry::PolylineMesh& mesh = *operatorTemplate.polylineMesh;
    std::vector<float> vertices;
    const unsigned vertexCount = mesh.GetVertexCount();
    vertices.reserve(static_cast<std::size_t>(vertexCount) * 3);
    for (unsigned i = 0; i < vertexCount; ++i)
    {
        const Vector3& v = mesh.GetVertex(i);
        vertices.push_back(v[0]);
        vertices.push_back(v[1]);
        vertices.push_back(v[2]);
    }
    const unsigned stripCount = mesh.GetStripCount();
    std::vector<int> offsets;
    offsets.reserve(stripCount);
    for (unsigned s = 0; s < stripCount; ++s)
    {
        offsets.push_back(mesh.GetStripOffset(s));
    }
    SetText(verticesNode, FloatArrayToString(vertices, L' '));
    SetText(offsetsNode, IntArrayToString(offsets, L' '));
}

void SaveParameters(pugi::xml_node node, const OperatorTemplate& operatorTemplate)
{
    for (const TemplateParameter& parameter : operatorTemplate.parameters)
    {
        const std::string value = ToNarrowString(std::wstring_view(parameter.value));
        if (parameter.value.size() < AttributeValueLimit)
        {
            node.append_attribute(parameter.name.c_str()).set_value(value.c_str());
        }
        else
        {
            node.append_child(parameter.name.c_str()).text().set(value.c_str());
        }
    }
}

/// Collects what pugixml writes.
class StringWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

/// Saves content to path atomically. False, with nothing changed at path and the reason logged, on failure.
bool SaveFileContent(const std::string& path, const std::string& content)
{
    std::string error;
    if (!ReplaceFileContent(path, content, &error))
    {
        ZANTIV_LOG_ERROR("Could not write {}: {}", path, error);
        return false;
    }
    return true;
}

} // namespace

OperatorTemplate& Template::AddOperator()
{
    operators.emplace_back();
    return operators.back();
}

void Template::RemoveLastOperator()
{
    if (!operators.empty())
    {
        operators.pop_back();
    }
}

bool Template::Load(std::wstring_view text, const IOperatorDefinitionLibrary& library)
{
    if (text.empty())
    {
        ZANTIV_LOG_ERROR("No groom template given");
        return false;
    }
    const std::string narrow = ToNarrowString(text);
    pugi::xml_document document;
    pugi::xml_parse_result result;
    if (text[0] == L'<')
    {
        result = document.load_buffer(narrow.data(), narrow.size(), pugi::parse_default, pugi::encoding_utf8);
    }
    else
    {
        result = document.load_file(narrow.c_str(), pugi::parse_default, pugi::encoding_auto);
    }
    if (!result)
    {
        // pugixml keeps what it parsed before the error; a damaged document is never read.
        if (text[0] == L'<')
        {
            ZANTIV_LOG_ERROR("Could not read groom template: {} at offset {}", result.description(), result.offset);
        }
        else
        {
            ZANTIV_LOG_ERROR("Could not read groom template {}: {} at offset {}", narrow, result.description(),
                             result.offset);
        }
        return false;
    }
    return LoadFromXmlDocument(document, library);
}

bool Template::Save(std::wstring_view filePath, const IOperatorDefinitionLibrary& library) const
{
    if (!ZANTIV_CHECK(!filePath.empty()))
    {
        return false;
    }
    return SaveFileContent(ToNarrowString(filePath), SaveToString(library));
}

std::string Template::SaveToString(const IOperatorDefinitionLibrary& library) const
{
    pugi::xml_document document;
    SaveToXmlDocument(document, library);
    StringWriter writer;
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.text);
}

bool Template::LoadFromXmlDocument(const pugi::xml_document& document, const IOperatorDefinitionLibrary& library)
{
    const pugi::xml_node root = document.child(library.GetGroomFormatName());
    if (!root)
    {
        return false;
    }
    name = ToWideString(std::string_view(root.attribute("name").value()));
    title = ToWideString(std::string_view(root.attribute("title").value()));
    const pugi::xml_node stackNode = root.child("Stack");
    if (!ZANTIV_CHECK(stackNode))
    {
        return false;
    }
    for (const pugi::xml_node& node : stackNode.children())
    {
        if (node.type() != pugi::node_element)
        {
            continue;
        }
        OperatorTemplate& operatorTemplate = AddOperator();
        const OperatorDefinition* operatorDefinition = library.FindDefinition(node.name());
        if (!ZANTIV_CHECK_MSG(operatorDefinition != nullptr, fmt::format("Operator {} is not supported", node.name())))
        {
            return false;
        }
        operatorTemplate.type = operatorDefinition->type;
        switch (operatorDefinition->type)
        {
        case OperatorType_PolygonMesh:
            if (!LoadPolygonMesh(node, operatorTemplate))
            {
                ZANTIV_LOG_ERROR("Polygon mesh inside template has invalid values");
                return false;
            }
            ReadFlags(node, operatorTemplate);
            break;
        case OperatorType_Curves:
            if (!LoadCurves(node, operatorTemplate))
            {
                ZANTIV_LOG_ERROR("Curves inside template have invalid values");
                return false;
            }
            ReadFlags(node, operatorTemplate);
            break;
        case OperatorType_PolylineMesh:
            if (!LoadPolylineMesh(node, operatorTemplate))
            {
                ZANTIV_LOG_ERROR("Polyline mesh inside template has invalid values");
                return false;
            }
            ReadFlags(node, operatorTemplate);
            break;
        case OperatorType_Sphere:
            ReadFlags(node, operatorTemplate);
            ReadNameAndParameters(node, operatorTemplate);
            break;
        case OperatorType_Invalid:
            ZANTIV_FAIL("OperatorType_Invalid");
            break;
        default:
            ReadNameAndParameters(node, operatorTemplate);
            break;
        }
    }
    return true;
}

void Template::SaveToXmlDocument(pugi::xml_document& document, const IOperatorDefinitionLibrary& library) const
{
    pugi::xml_node root = document.append_child(library.GetGroomFormatName());
    if (!name.empty())
    {
        root.append_attribute("name").set_value(ToNarrowString(std::wstring_view(name)).c_str());
    }
    if (!title.empty())
    {
        root.append_attribute("title").set_value(ToNarrowString(std::wstring_view(title)).c_str());
    }
    if (!thumbnailPngBase64.empty())
    {
        root.append_child("Thumbnail").text().set(thumbnailPngBase64.c_str());
    }
    pugi::xml_node stackNode = root.append_child("Stack");
    for (std::size_t i = 0; i < operators.size(); ++i)
    {
        const OperatorTemplate& operatorTemplate = operators[i];
        const OperatorDefinition* operatorDefinition = library.GetDefinition(operatorTemplate.type);
        if (!ZANTIV_CHECK(operatorDefinition != nullptr))
        {
            return;
        }
        pugi::xml_node node = stackNode.append_child(operatorDefinition->GetName());
        if (!operatorTemplate.name.empty())
        {
            node.append_attribute("name").set_value(ToNarrowString(std::wstring_view(operatorTemplate.name)).c_str());
        }
        if (i == 0)
        {
            if (operatorTemplate.referenced)
            {
                node.append_attribute("referenced").set_value("true");
            }
            if (operatorTemplate.optional)
            {
                node.append_attribute("optional").set_value("true");
            }
        }
        switch (operatorTemplate.type)
        {
        case OperatorType_PolygonMesh:
            SavePolygonMesh(node, operatorTemplate);
            break;
        case OperatorType_Curves:
            SaveCurves(node, operatorTemplate);
            break;
        case OperatorType_PolylineMesh:
            SavePolylineMesh(node, operatorTemplate);
            break;
        default:
            SaveParameters(node, operatorTemplate);
            break;
        }
    }
}

std::string Template::LoadThumbnailPngBase64(std::wstring_view filePath, const char* rootName)
{
    pugi::xml_document document;
    if (!document.load_file(ToNarrowString(filePath).c_str()))
    {
        return std::string();
    }
    const pugi::xml_node groomNode = document.child(rootName != nullptr ? rootName : "");
    if (!ZANTIV_CHECK(groomNode))
    {
        return std::string();
    }
    return groomNode.child("Thumbnail").child_value();
}

std::wstring Template::EnsureFileExtension(std::wstring_view path, std::wstring_view extension)
{
    if (path.size() >= extension.size() && path.substr(path.size() - extension.size()) == extension)
    {
        return std::wstring(path);
    }
    std::wstring result(path);
    result.append(extension);
    return result;
}

} // namespace Core
} // namespace Zantiv
