# Fails unless the plug-in library exports the type information of the hair interfaces, which renderer bridges
# built apart cast hair objects to, and no C++ name of its own beyond them. Run with -DPLUGIN=<path of the plug-in>.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} --dyn-syms --wide ${PLUGIN} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${PLUGIN}")
endif()
set(interfaces 6Zantiv8Hirsuvel5IHair 6Zantiv7Plugins8Hirsuvel17IHair__deprecated
    6Zantiv7Plugins8Hirsuvel18IHair2__deprecated)
foreach(interface IN LISTS interfaces)
    foreach(kind ZTI ZTS)
        if(NOT symbols MATCHES " (GLOBAL|WEAK) +DEFAULT +[0-9]+ _${kind}N${interface}E\n")
            message(FATAL_ERROR "${PLUGIN} does not export _${kind}N${interface}E")
        endif()
    endforeach()
endforeach()
# Defined names: a section index instead of UND.
string(REGEX MATCHALL " (GLOBAL|WEAK) +DEFAULT +[0-9]+ _Z[^\n]*" defined "${symbols}")
list(LENGTH defined count)
if(NOT count EQUAL 6)
    message(FATAL_ERROR "${PLUGIN} exports ${count} C++ names, not the 6 of the hair interfaces: ${defined}")
endif()
message(STATUS "${PLUGIN} exports the hair interfaces' type information")
