// Test helper: the solver library built with the tests, bound once per process as the solver table, its log
// records handed to the error scope of the calling thread as the plug-in's log callback does. A test program that
// includes it defines ZUVO_SOLVER_FOLDER, the folder of the built library with a trailing separator.
#pragma once

#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <utility>

namespace Zantiv::Testing
{

inline void NoteSolverLog(int level, const char* text)
{
    Zuvo::LibraryErrorScope::Note(level, text);
}

/// False when the library cannot be loaded.
inline bool BindBuiltSolverLibrary()
{
    static const bool bound = []
    {
        auto loaded = Zuvo::Library::Load(ZUVO_SOLVER_FOLDER);
        Zuvo::Library& table = Zuvo::GetSolverLibrary();
        table = std::move(loaded.first);
        if (table.IsLoaded())
        {
            table.Zuvo_SetLogCallback(&NoteSolverLog);
        }
        return table.IsLoaded();
    }();
    return bound;
}

} // namespace Zantiv::Testing
