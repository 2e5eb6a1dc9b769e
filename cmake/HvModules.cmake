# Helpers that keep each module's CMakeLists.txt to a few lines, and the build's conventions for compile time.
#
# hv_glob_sources(<out-var> [<dir>...] [TREE <dir>...])
#   Collects the .cpp, .c, .h, .hpp and .inl files directly inside each folder given before TREE (not below it), and
#   those inside each folder given after TREE and in all its subfolders (a module whose sources are grouped in
#   folders by kind names its root once). A subfolder of a tree that holds a CMakeLists.txt of its own is another
#   target's and is left out, with everything below it. The list is sorted by path.
#
# hv_add_test(<name> SOURCES_DIRS <dir>... [SOURCES_TREES <dir>...] [LIBS <lib>...] [PROPERTIES <prop> <value>...]
#             [NO_UNITY <file>...] [OPTIMIZED <file>...])
#   One GoogleTest executable of the sources in SOURCES_DIRS (each folder alone) and SOURCES_TREES (each folder with
#   its subfolders, as hv_glob_sources's TREE); its tests are discovered by CTest when they run. OPTIMIZED names
#   test helpers (relative to one of the SOURCES_DIRS or SOURCES_TREES) that do heavy work, such as brute-force
#   references, and so are compiled with the libraries' optimization (HV_LIBRARY_OPTIMIZATION), on their own.
#
# hv_add_bench(<name> SOURCES_DIRS <dir>... [SOURCES_TREES <dir>...] [LIBS <lib>...] [NO_UNITY <file>...])
#   One Google Benchmark executable.
#
# hv_precompile_headers(<target> [<header>...]): see below.
#
# Both skip a folder that has no sources yet.
#
# hv_unity_library(<target> [NO_UNITY <file>...]): see below.
#
# hv_optimize_sources(<target> <level> <file>...): see below.
#
# hv_openvdb_classes_from_library(<target> <file>...): see below.
#
# hv_append_sanitizer_preload(<env-list-var>)
#   With HV_SANITIZE, appends to the list the environment that a program not built with the sanitizers (the Python
#   interpreter, the batch runner's children) needs to load sanitized modules: their run-times preloaded.
#
# Compile time (a cold build on two cores must stay short as the code grows):
# - Test and benchmark executables are unity builds: their sources are compiled HV_EXECUTABLE_UNITY_BATCH_SIZE at a
#   time as one unit, so GoogleTest and the module headers are parsed, and the templates they share instantiated,
#   once a batch (batches of 32 took a fifth less compile time than batches of 8). A new file joins a batch by itself.
#   Keep test files unity-safe: put a file's helpers and tests in a namespace named after the file (an anonymous
#   namespace is shared by the whole batch), #undef the macros a file defines, and keep using-directives inside
#   that namespace; configuring stops at a file with tests or benchmarks that lacks that namespace:
#
#       #include ...
#
#       namespace FooTests
#       {
#       using namespace Zantiv::Hirsuvel;
#       namespace
#       {
#       ... helpers ...
#       } // namespace
#       TEST(Foo, ...) { ... }
#       } // namespace FooTests
#
#   A file that cannot join a batch is named after NO_UNITY (file name, relative to one of the SOURCES_DIRS or
#   SOURCES_TREES) and is compiled on its own. -DHV_UNITY_BUILD=OFF compiles every file on its own, e.g. while
#   editing one test file often.
# - Libraries of many sources are unity builds too (hv_unity_library in their CMakeLists.txt); their sources keep
#   their own code, so two files of one library must not give file-local helpers (anonymous namespace, static) the
#   same name: in one batch they would clash or, worse, one file's overload would be picked by the other's calls.
#   The test UnitySafeLibraries lists such names (scripts/unity-check); rename one of them. A source that is slow
#   to compile on its own (OpenVDB's templates) is named after NO_UNITY; sources that include OpenGL, GLEW, Xlib
#   or EGL headers are compiled on their own by themselves. Library batches hold HV_UNITY_BATCH_SIZE sources (16:
#   a cold build took about 4% less CPU time than with 8; an edit recompiles the sixteen sources of its batch).
# - All test executables share one precompiled header (GoogleTest, GoogleMock and the standard library), all
#   benchmark executables another. Libraries of many sources precompile the standard library and their heavy
#   dependencies' headers (hv_precompile_headers in their CMakeLists.txt). -DHV_PRECOMPILE_HEADERS=OFF turns
#   precompiled headers off.
# - OpenVDB, pybind11 and Eigen stay out of headers that other modules include: include them in .cpp files.
# - Test executables' own code (the test sources, not the libraries they test) is compiled without optimization
#   (HV_TEST_OPTIMIZATION): optimizing GoogleTest's expanded assertions took more than half of the tests' compile
#   time and gained the suite little, since the work runs in the optimized libraries.
# - HV_LIBRARY_OPTIMIZATION sets the optimization of everything else (libraries, plug-ins, programs, benchmarks), after
#   the build type's flags; empty, the build type's (-O3 in Release). With GCC, a cold build at -O1 took 16-19% less
#   CPU time than at -O3 (the libraries' units about 30% less: parsing and instantiating templates stay), at -Og a
#   few percent less again; the suite ran 3-7% longer at -O1. Results do not depend on the level: no flag lets the
#   optimizer change floating-point arithmetic (no -ffast-math, no -march). Precompiled headers take the level of
#   the target they are compiled for, so they match its units (GCC gives a unit that uses a precompiled header the
#   header's level, whatever the unit's own flag). hv_optimize_sources and OPTIMIZED compare with and follow this
#   level.
# - What builds where: the main job (scripts/run-example) and the benchmarks build in build/ with GCC, everything
#   but the tests' own code at the build type's -O3. The test build of scripts/test and CI is build-test/, which
#   scripts/test configures when new with Clang and HV_LIBRARY_OPTIMIZATION=-O0: Clang parses and instantiates
#   templates in about half GCC's time and, unlike GCC, compiles much faster without optimization. A cold build
#   there took 0.40x the CPU time of build/ (Clang at -O1: 0.62x, at -O2: 0.68x) and its suite 1.6 to 1.9 times the
#   CPU time it takes at -O1; its slowest tests are then the brute-force signed-distance checks, under a minute. In
#   test scripts, take a large array's size() once before a loop (size() copies the array): unoptimized, a loop
#   that asked on every pass took minutes. The code must build warning-free and pass the same tests under both
#   compilers. The sanitized build (HV_SANITIZE) stays with GCC: the tests preload GCC's sanitizer run-times into
#   programs built without them.
# - scripts/build-stats lists the slowest units of the last build.

option(HV_UNITY_BUILD "Compile the sources of libraries, test and benchmark executables in batches" ON)
set(HV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources of a library compiled together in one unity batch")
set(HV_EXECUTABLE_UNITY_BATCH_SIZE 32 CACHE STRING
    "Sources of a test or benchmark executable compiled together in one unity batch")
option(HV_PRECOMPILE_HEADERS "Precompile heavy dependency headers" ON)
set(HV_LIBRARY_OPTIMIZATION "" CACHE STRING
    "Optimization flag of the libraries, plug-ins and programs, benchmarks included (empty: the build type's)")
set(HV_TEST_OPTIMIZATION -O0 CACHE STRING
    "Optimization flag of the test executables' own sources (empty: the libraries')")
foreach(setting HV_LIBRARY_OPTIMIZATION HV_TEST_OPTIMIZATION)
    if(${setting} AND NOT ${setting} MATCHES "^-O([0-3sgz]|fast)?$")
        message(FATAL_ERROR "${setting} is '${${setting}}': give one optimization flag (-O0, -O1, -O2, -O3, -Og, "
            "-Os) or leave it empty")
    endif()
endforeach()
# After the build type's flags, so that it wins; test executables then restate HV_TEST_OPTIMIZATION after it.
if(HV_LIBRARY_OPTIMIZATION)
    add_compile_options(${HV_LIBRARY_OPTIMIZATION})
endif()

# hv_library_optimization(<out-var>)
#   The optimization flag the libraries are compiled with: HV_LIBRARY_OPTIMIZATION, else the last one of the build
#   type's flags (empty when they name none, as in Debug).
function(hv_library_optimization out)
    set(level ${HV_LIBRARY_OPTIMIZATION})
    if(NOT level)
        string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
        string(REGEX MATCHALL "-O[0-9sgz]*|-Ofast" levels "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
        list(POP_BACK levels level)
    endif()
    set(${out} "${level}" PARENT_SCOPE)
endfunction()

# hv_optimization_rank(<flag> <out-var>)
#   How much the optimization flag <flag> optimizes: 0 (none, as no flag) to 3 (-O3, -Ofast); -Og ranks as -O1 and
#   -Os, -Oz as -O2.
function(hv_optimization_rank flag out)
    set(rank 0)
    if(flag MATCHES "^-O(3|fast)$")
        set(rank 3)
    elseif(flag MATCHES "^-O[2sz]$")
        set(rank 2)
    elseif(flag MATCHES "^-O[1g]?$")
        set(rank 1)
    endif()
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The headers precompiled for every test executable: GoogleTest and the standard library headers most tests use.
set(HV_TEST_PRECOMPILED_HEADERS
    <gmock/gmock.h> <gtest/gtest.h>
    <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional> <limits> <map> <memory>
    <mutex> <numeric> <optional> <random> <set> <sstream> <string> <thread> <unordered_map> <utility> <vector>)
set(HV_BENCH_PRECOMPILED_HEADERS
    <benchmark/benchmark.h>
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <mutex> <random> <set> <sstream>
    <string> <unordered_map> <vector>)

# The standard headers precompiled for a library of many sources: those most sources include, directly or through
# the foundation's headers.
set(HV_LIBRARY_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory> <mutex> <ostream>
    <set> <sstream> <stdexcept> <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>)

# hv_precompile_headers(<target> [<header>...])
#   Compiles the headers of HV_LIBRARY_PRECOMPILED_HEADERS and the given heavy dependency headers once for the
#   library <target> instead of in each of its sources. Only headers of packages: a project header would hide a
#   missing #include.
function(hv_precompile_headers target)
    if(HV_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} PRIVATE ${HV_LIBRARY_PRECOMPILED_HEADERS} ${ARGN})
    endif()
endfunction()

# hv_unity_library(<target> [NO_UNITY <file>...])
#   Compiles the sources of the library <target> in unity batches of HV_UNITY_BATCH_SIZE; new sources join by
#   themselves. NO_UNITY names sources (relative to the calling CMakeLists.txt) that are compiled on their own.
#   The sources that share batches are listed for the UnitySafeLibraries test.
function(hv_unity_library target)
    cmake_parse_arguments(ARG "" "" "NO_UNITY" ${ARGN})
    if(NOT HV_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${HV_UNITY_BATCH_SIZE})
    # GCC takes a batch's files for headers and warns of every type with a member of a file-local type.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(file IN LISTS ARG_NO_UNITY)
        get_filename_component(file ${file} ABSOLUTE)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${target}: NO_UNITY names ${file}, which does not exist")
        endif()
        set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    # Sources that include OpenGL, GLEW, Xlib or EGL headers compile alone: GLEW must come before gl.h, and the
    # platform headers' macros (None, Bool, Status, ...) would reach the batch mates.
    foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        # Generated sources do not exist yet at configure time (and are batched apart anyway).
        if(path MATCHES "\\.(cpp|c)$" AND EXISTS ${path})
            file(STRINGS ${path} platform_includes LIMIT_COUNT 1 REGEX "^[ \t]*#[ \t]*include[ \t]*<(GL|X11|EGL)/")
            if(platform_includes)
                set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endif()
    endforeach()
    set(batched)
    foreach(source IN LISTS sources)
        # CMake compiles on their own the sources with compile settings of their own.
        set(alone)
        foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                INCLUDE_DIRECTORIES)
            get_source_file_property(value ${source} ${property})
            if(value)
                set(alone ON)
            endif()
        endforeach()
        if(NOT alone AND source MATCHES "\\.(cpp|c)$")
            get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
            list(APPEND batched ${source})
        endif()
    endforeach()
    list(JOIN batched "\n" listing)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/UnitySources/${target}.txt CONTENT "${listing}\n")
    set_property(GLOBAL APPEND PROPERTY HV_UNITY_LIBRARIES ${target})
endfunction()

# hv_optimize_sources(<target> <level> <file>...)
#   Compiles the given sources of the library <target> (relative to the calling CMakeLists.txt) at the optimization
#   <level> (-O1, -O2) where the libraries' level (HV_LIBRARY_OPTIMIZATION) is higher, each on its own and without
#   the library's precompiled header (GCC kept the header's -O3 for a unit that used it, whatever the unit's own
#   flag). For sources that only instantiate a dependency's heavy templates while their hot loops run in that
#   dependency's library; call it before hv_unity_library. Stops the configuration at a file that does not exist.
function(hv_optimize_sources target level)
    hv_library_optimization(current)
    hv_optimization_rank("${current}" current_rank)
    hv_optimization_rank("${level}" rank)
    foreach(file IN LISTS ARGN)
        get_filename_component(file ${file} ABSOLUTE)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${target}: hv_optimize_sources names ${file}, which does not exist")
        endif()
        if(current_rank GREATER rank)
            set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON
                COMPILE_OPTIONS ${level})
        endif()
    endforeach()
endfunction()

# hv_openvdb_classes_from_library(<target> <file>...)
#   Defines HV_OPENVDB_CLASSES_FROM_LIBRARY for the given sources of <target> (relative to the calling
#   CMakeLists.txt) where they are compiled at a level that expands small inline functions in place (-O1 to -O3),
#   so that they can take OpenVDB's grid and tree classes from its library: at -O0, -Og, -Os or with no level such
#   members may be called out of line, and the library does not export them. Call it after hv_optimize_sources.
#   Stops the configuration at a file that does not exist.
function(hv_openvdb_classes_from_library target)
    hv_library_optimization(library_level)
    foreach(file IN LISTS ARGN)
        get_filename_component(file ${file} ABSOLUTE)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${target}: hv_openvdb_classes_from_library names ${file}, which does not exist")
        endif()
        set(level ${library_level})
        get_source_file_property(options ${file} COMPILE_OPTIONS)
        string(REGEX MATCHALL "-O[0-9sgz]*|-Ofast" own_levels "${options}")
        if(own_levels)
            list(POP_BACK own_levels level)
        endif()
        if(level MATCHES "^-O([1-3]|fast)?$")
            set_property(SOURCE ${file} APPEND PROPERTY COMPILE_DEFINITIONS HV_OPENVDB_CLASSES_FROM_LIBRARY)
        endif()
    endforeach()
endfunction()

function(hv_glob_sources out)
    cmake_parse_arguments(ARG "" "" "TREE" ${ARGN})
    set(patterns *.cpp *.c *.h *.hpp *.inl)
    set(files)
    foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
        list(TRANSFORM patterns PREPEND ${dir}/ OUTPUT_VARIABLE globs)
        file(GLOB found CONFIGURE_DEPENDS ${globs})
        list(APPEND files ${found})
    endforeach()
    foreach(tree IN LISTS ARG_TREE)
        list(TRANSFORM patterns PREPEND ${tree}/ OUTPUT_VARIABLE globs)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
        # Folders below the tree's root with a CMakeLists.txt of their own belong to other targets.
        file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${tree}/*/CMakeLists.txt)
        list(TRANSFORM own_lists REPLACE "/CMakeLists.txt$" "/")
        foreach(file IN LISTS found)
            set(kept ON)
            foreach(other IN LISTS own_lists)
                string(FIND "${file}" "${other}" at)
                if(at EQUAL 0)
                    set(kept OFF)
                endif()
            endforeach()
            if(kept)
                list(APPEND files ${file})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# hv_find_in_source_dirs(<out-var> <what> <target> <file> <dir>...)
#   The path of <file> (relative to one of the folders) in the first folder that holds it, or a stop of the
#   configuration naming <target> and what the file was named for.
function(hv_find_in_source_dirs out what target file)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${dir}/${file})
            set(${out} ${dir}/${file} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${target}: ${what} names ${file}, which is in none of its folders")
endfunction()

# hv_executable_optimization(<target> <kind>)
#   For kind Test, compiles the sources of <target> with HV_TEST_OPTIMIZATION (after the build type's flags, so it
#   wins). A precompiled header is only used by units compiled with the same optimization, hence the holder too.
function(hv_executable_optimization target kind)
    if(kind STREQUAL "Test" AND HV_TEST_OPTIMIZATION)
        target_compile_options(${target} PRIVATE ${HV_TEST_OPTIMIZATION})
    endif()
endfunction()

# The target holding the precompiled header that all executables of one kind (Test, Bench) reuse, made on first
# use. It is compiled like those executables (position-independent executable code), as GCC requires.
function(hv_shared_precompiled_headers kind)
    set(holder HvPrecompiled${kind}Headers)
    if(TARGET ${holder})
        return()
    endif()
    string(TOUPPER ${kind} upper)
    set(source ${CMAKE_BINARY_DIR}/${holder}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled header shared by the ${kind} executables.\n")
    add_library(${holder} OBJECT ${source})
    set_target_properties(${holder} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${holder} PRIVATE -fPIE)
    hv_executable_optimization(${holder} ${kind})
    target_link_libraries(${holder} PRIVATE ${ARGN})
    target_precompile_headers(${holder} PRIVATE ${HV_${upper}_PRECOMPILED_HEADERS})
endfunction()

# Stops the configuration when a file of <target> that defines tests or benchmarks joins unity batches without
# the namespace named after it. Which files share a batch changes as files are added, so a clash between two files'
# helpers would otherwise show up later, in somebody else's change.
function(hv_check_unity_safe target)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(alone OR NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(stem ${source} NAME_WE)
        file(STRINGS ${source} defining LIMIT_COUNT 1
            REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|BENCHMARK)\\(")
        if(NOT defining)
            continue()
        endif()
        file(STRINGS ${source} opening REGEX "^namespace ${stem}( *{)?$" LIMIT_COUNT 1)
        if(NOT opening)
            file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
            message(FATAL_ERROR "${shown} is compiled in a batch with other files of ${target}: put its code "
                "after the includes in 'namespace ${stem}' (its helpers, fixtures, using-directives and tests; "
                "see the top of cmake/HvModules.cmake), or name it after NO_UNITY in its CMakeLists.txt.")
        endif()
    endforeach()
endfunction()

# Unity batches and the shared precompiled header for the executable <target> of kind Test or Bench.
function(hv_speed_up_executable target kind)
    cmake_parse_arguments(ARG "" "" "NO_UNITY;DIRS;PCH_LIBS" ${ARGN})
    hv_executable_optimization(${target} ${kind})
    if(HV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${HV_EXECUTABLE_UNITY_BATCH_SIZE})
        # GCC takes a batch's files for headers and warns of every test fixture in an anonymous namespace.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        foreach(file IN LISTS ARG_NO_UNITY)
            hv_find_in_source_dirs(found NO_UNITY ${target} ${file} ${ARG_DIRS})
            set_source_files_properties(${found} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endforeach()
        hv_check_unity_safe(${target})
    endif()
    if(HV_PRECOMPILE_HEADERS)
        hv_shared_precompiled_headers(${kind} ${ARG_PCH_LIBS})
        target_precompile_headers(${target} REUSE_FROM HvPrecompiled${kind}Headers)
    endif()
endfunction()

# The leak checker's options of a sanitized test program: the system libraries' known leaks are suppressed
# (Tests/leak-suppressions.txt says which and why).
function(hv_add_leak_check_options target)
    set(source ${CMAKE_SOURCE_DIR}/Tests/Support/LeakCheckOptions.cpp)
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
        SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON
        COMPILE_DEFINITIONS "HV_LEAK_SUPPRESSIONS=\"${CMAKE_SOURCE_DIR}/Tests/leak-suppressions.txt\"")
endfunction()

function(hv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES_DIRS;SOURCES_TREES;LIBS;PROPERTIES;NO_UNITY;OPTIMIZED" ${ARGN})
    hv_glob_sources(sources ${ARG_SOURCES_DIRS} TREE ${ARG_SOURCES_TREES})
    if(NOT sources)
        message(STATUS "${name}: no sources yet")
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    # Tests/Support/CommaLocale.h builds its locale into the build tree's folder.
    target_compile_definitions(${name} PRIVATE HV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/Tests/Data"
        HV_TEST_LOCALE_DIR="${CMAKE_BINARY_DIR}/Tests/locales")
    hv_speed_up_executable(${name} Test NO_UNITY ${ARG_NO_UNITY} DIRS ${ARG_SOURCES_DIRS} ${ARG_SOURCES_TREES}
        PCH_LIBS GTest::gtest GTest::gmock)
    if(HV_TEST_OPTIMIZATION)
        foreach(file IN LISTS ARG_OPTIMIZED)
            hv_find_in_source_dirs(found OPTIMIZED ${name} ${file} ${ARG_SOURCES_DIRS} ${ARG_SOURCES_TREES})
            # The libraries' level comes before the target's, so it must be restated after it.
            hv_library_optimization(level)
            set_source_files_properties(${found} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON
                COMPILE_OPTIONS "${level}")
        endforeach()
    endif()
    if(HV_SANITIZE)
        hv_add_leak_check_options(${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ${ARG_PROPERTIES})
endfunction()

# Test sources that include Qt headers: Qt wants position-independent code, which the shared precompiled header
# is not, so they build on their own, with Qt's include folders; the executable links Qt through its libraries.
function(hv_qt_test_sources target)
    # Widgets when the caller found it (its include folders hold Gui's), else Gui.
    set(qt_library Qt5::Gui)
    if(TARGET Qt5::Widgets)
        set(qt_library Qt5::Widgets)
    endif()
    foreach(file IN LISTS ARGN)
        set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
            SKIP_PRECOMPILE_HEADERS ON
            SKIP_UNITY_BUILD_INCLUSION ON
            COMPILE_OPTIONS -fPIC
            INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:${qt_library},INTERFACE_INCLUDE_DIRECTORIES>")
    endforeach()
    target_link_libraries(${target} PRIVATE $<LINK_ONLY:${qt_library}>)
endfunction()

function(hv_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES_DIRS;SOURCES_TREES;LIBS;NO_UNITY" ${ARGN})
    hv_glob_sources(sources ${ARG_SOURCES_DIRS} TREE ${ARG_SOURCES_TREES})
    if(NOT sources)
        message(STATUS "${name}: no sources yet")
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    hv_speed_up_executable(${name} Bench NO_UNITY ${ARG_NO_UNITY} DIRS ${ARG_SOURCES_DIRS} ${ARG_SOURCES_TREES}
        PCH_LIBS benchmark::benchmark)
endfunction()

function(hv_append_sanitizer_preload env)
    if(NOT HV_SANITIZE)
        return()
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
        OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
        OUTPUT_VARIABLE ubsan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${env} ${${env}} "LD_PRELOAD=${asan_runtime}:${ubsan_runtime}" "ASAN_OPTIONS=detect_leaks=0" PARENT_SCOPE)
endfunction()
