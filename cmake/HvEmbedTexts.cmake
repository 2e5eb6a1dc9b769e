# Writes a C++ source that defines each input file's text as a constant character array.
#
#   cmake -DOUTPUT=<file.cpp> -DNAMESPACE=<a::b> -DINPUTS=<symbol=path;...> -P HvEmbedTexts.cmake
#
# Each symbol becomes `extern const char symbol[]` in the namespace, holding the file's bytes unchanged.
set(delimiter "hv_embedded_text")
set(content "// Generated from the files named below; edit those instead.\n\nnamespace ${NAMESPACE}\n{\n")
foreach(entry IN LISTS INPUTS)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} symbol)
    math(EXPR pathStart "${split} + 1")
    string(SUBSTRING "${entry}" ${pathStart} -1 path)
    file(READ "${path}" text)
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${path} contains the raw-string delimiter ${delimiter}")
    endif()
    get_filename_component(name "${path}" NAME)
    string(APPEND content "\n// ${name}\nextern const char ${symbol}[] = R\"${delimiter}(${text})${delimiter}\";\n")
endforeach()
string(APPEND content "\n} // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
