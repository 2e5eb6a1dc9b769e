// The files scripts open with fopen.
#include "StandIns/Maya/src/mel/MelFiles.h"

#include <limits>

namespace MayaHost
{

int MelFiles::open(const std::string& path, const std::string& mode)
{
    static const char* const kModes[] = {"r", "w", "a", "r+", "w+", "a+"};
    bool known = false;
    for (const char* m : kModes)
        known = known || mode == m;
    if (!known || path.empty() || next_ == std::numeric_limits<int>::max())
        return 0;
    std::FILE* file = std::fopen(path.c_str(), mode.c_str());
    if (!file)
        return 0;
    int id = next_++;
    files_[id].reset(file);
    return id;
}

std::FILE* MelFiles::find(long long id) const
{
    auto it = id > 0 && id <= std::numeric_limits<int>::max() ? files_.find(static_cast<int>(id)) : files_.end();
    return it == files_.end() ? nullptr : it->second.get();
}

bool MelFiles::close(long long id)
{
    std::FILE* file = find(id);
    if (!file)
        return false;
    files_[static_cast<int>(id)].release();
    files_.erase(static_cast<int>(id));
    return std::fclose(file) == 0;
}

} // namespace MayaHost
