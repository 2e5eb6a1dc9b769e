// The files scripts open with fopen: numbered from 1 (0 is fopen's failure), each closed by fclose or when the
// interpreter ends.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace MayaHost
{

class MelFiles
{
public:
    /// Opens a file in a C mode ("r", "w", "a", each optionally with "+"); 0 when the mode is not one of those or
    /// the file cannot be opened.
    int open(const std::string& path, const std::string& mode);
    /// The open file of an id; null when none is open with it.
    std::FILE* find(long long id) const;
    /// Closes a file; false when none is open with the id or closing it failed (data not written).
    bool close(long long id);

private:
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::map<int, std::unique_ptr<std::FILE, Closer>> files_;
    int next_ = 1;
};

} // namespace MayaHost
