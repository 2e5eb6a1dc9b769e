# Finds Imath (vectors, matrices, boxes, the half type) and defines the imported target Imath::Imath.
#
# Debian's Imath package configuration also declares the Python bindings' library, which lives in another package,
# and complains on every configure when that is not installed; only the C++ library is used here, so it is found
# directly. Sets Imath_FOUND, Imath_VERSION, Imath_INCLUDE_DIR and Imath_LIBRARY.

find_path(Imath_INCLUDE_DIR Imath/ImathConfig.h)
find_library(Imath_LIBRARY NAMES Imath-3_1 Imath)

if(Imath_INCLUDE_DIR AND EXISTS "${Imath_INCLUDE_DIR}/Imath/ImathConfig.h")
    file(STRINGS "${Imath_INCLUDE_DIR}/Imath/ImathConfig.h" imath_version_line
        REGEX "^#define[ \t]+IMATH_VERSION_STRING[ \t]+\"[^\"]*\"")
    string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" Imath_VERSION "${imath_version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Imath
    REQUIRED_VARS Imath_LIBRARY Imath_INCLUDE_DIR
    VERSION_VAR Imath_VERSION)
mark_as_advanced(Imath_INCLUDE_DIR Imath_LIBRARY)

if(Imath_FOUND AND NOT TARGET Imath::Imath)
    add_library(Imath::Imath UNKNOWN IMPORTED)
    # Imath's own headers include each other by their bare names, hence the second folder.
    set_target_properties(Imath::Imath PROPERTIES
        IMPORTED_LOCATION "${Imath_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Imath_INCLUDE_DIR};${Imath_INCLUDE_DIR}/Imath"
        INTERFACE_LINK_LIBRARIES m)
endif()
