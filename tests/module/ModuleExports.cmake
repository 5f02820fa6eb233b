# Fails unless the application module exports exactly one dynamic symbol: its entry point.
# Run by CTest with -DNM and -DMODULE.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the symbols of ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
    # A lower-case type letter is a local symbol: the linker keeps some of those (C++ library type
    # information, GNU-unique objects) in the dynamic table, but nothing outside can bind to them.
    if(line MATCHES "^[0-9a-fA-F]* *[a-z] ")
        continue()
    endif()
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list(APPEND exported ${name})
endforeach()
if(NOT exported STREQUAL "ledrovo_module_start")
    message(FATAL_ERROR "${MODULE} exports [${exported}], not only ledrovo_module_start")
endif()
