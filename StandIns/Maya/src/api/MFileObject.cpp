// File names: raw, expanded and resolved forms.
#include <maya/MFileObject.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
std::string Expand(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '~' && i == 0 && (text.size() == 1 || text[1] == '/'))
        {
            const char* home = std::getenv("HOME");
            out += home ? home : "~";
            continue;
        }
        if (c != '$' || i + 1 >= text.size())
        {
            out += c;
            continue;
        }
        std::string name;
        std::size_t j = i + 1;
        if (text[j] == '{')
        {
            std::size_t close = text.find('}', j);
            if (close == std::string::npos)
            {
                out += c;
                continue;
            }
            name = text.substr(j + 1, close - j - 1);
            i = close;
        }
        else
        {
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            name = text.substr(i + 1, j - i - 1);
            i = j - 1;
        }
        if (name.empty())
        {
            out += c;
            continue;
        }
        const char* value = std::getenv(name.c_str());
        if (value)
            out += value;
    }
    return out;
}

std::string Normalize(const std::string& path)
{
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
        {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    if (out.empty())
        out = ".";
    return out;
}

void Split(const std::string& full, std::string& path, std::string& name)
{
    std::size_t slash = full.find_last_of('/');
    if (slash == std::string::npos)
    {
        path.clear();
        name = full;
    }
    else
    {
        path = full.substr(0, slash + 1);
        name = full.substr(slash + 1);
    }
}

std::string Join(const MString& path, const MString& name)
{
    std::string p = path.asChar();
    if (!p.empty() && p.back() != '/')
        p += '/';
    return p + name.asChar();
}
} // namespace

MStatus MFileObject::setRawName(const MString& fileName)
{
    name_ = fileName;
    override_ = MString();
    return MS::kSuccess;
}

MStatus MFileObject::setRawPath(const MString& pathName)
{
    path_ = pathName;
    override_ = MString();
    return MS::kSuccess;
}

MStatus MFileObject::setRawFullName(const MString& fullFileName)
{
    std::string path, name;
    Split(fullFileName.asChar(), path, name);
    path_ = MString(path.c_str());
    name_ = MString(name.c_str());
    override_ = MString();
    return MS::kSuccess;
}

MStatus MFileObject::overrideResolvedFullName(const MString& fullFileName, bool)
{
    override_ = fullFileName;
    return MS::kSuccess;
}

MStatus MFileObject::setResolveMethod(MFileResolveMethod method)
{
    method_ = method;
    return MS::kSuccess;
}

MString MFileObject::rawName() const
{
    return name_;
}
MString MFileObject::rawPath() const
{
    return path_;
}
MString MFileObject::rawFullName() const
{
    return MString(Join(path_, name_).c_str());
}
MString MFileObject::expandedPath() const
{
    return MString(Expand(path_.asChar()).c_str());
}
MString MFileObject::expandedFullName() const
{
    return MString(Expand(Join(path_, name_)).c_str());
}

MString MFileObject::resolvedFullName() const
{
    if (override_.length())
        return override_;
    return getResolvedFullName(rawFullName());
}

MString MFileObject::resolvedName() const
{
    std::string path, name;
    Split(resolvedFullName().asChar(), path, name);
    return MString(name.c_str());
}

MString MFileObject::resolvedPath() const
{
    std::string path, name;
    Split(resolvedFullName().asChar(), path, name);
    return MString(path.c_str());
}

bool MFileObject::exists() const
{
    struct stat info;
    return ::stat(resolvedFullName().asChar(), &info) == 0;
}

MString MFileObject::getResolvedFullName(const MString& fileName)
{
    std::string expanded = Expand(fileName.asChar());
    if (expanded.empty())
        return MString();
    return MString(Normalize(expanded).c_str());
}
