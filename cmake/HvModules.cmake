# Helpers that keep each module's CMakeLists.txt to a few lines.
#
# hv_glob_sources(<out-var> <dir>...)
#   Collects the .cpp, .c and .h files directly inside each folder (not below it).
#
# hv_add_test(<name> SOURCES_DIRS <dir>... [LIBS <lib>...] [PROPERTIES <prop> <value>...])
#   One GoogleTest executable; its tests are discovered by CTest when they run.
#
# hv_add_bench(<name> SOURCES_DIRS <dir>... [LIBS <lib>...])
#   One Google Benchmark executable.
#
# Both skip a folder that has no sources yet.
#
# hv_append_sanitizer_preload(<env-list-var>)
#   With HV_SANITIZE, appends to the list the environment that a program not built with the sanitizers (the Python
#   interpreter, the batch runner's children) needs to load sanitized modules: their run-times preloaded.

function(hv_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS
            ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.hpp ${dir}/*.inl)
        list(APPEND files ${found})
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(hv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES_DIRS;LIBS;PROPERTIES" ${ARGN})
    hv_glob_sources(sources ${ARG_SOURCES_DIRS})
    if(NOT sources)
        message(STATUS "${name}: no sources yet")
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE HV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/Tests/Data")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ${ARG_PROPERTIES})
endfunction()

function(hv_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES_DIRS;LIBS" ${ARGN})
    hv_glob_sources(sources ${ARG_SOURCES_DIRS})
    if(NOT sources)
        message(STATUS "${name}: no sources yet")
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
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
