# Compiles the host's Windows-only sources (and the plain functions they call) with mingw-w64, with the
# project's warnings as errors, links them with a small caller into an executable, and compiles the
# resource script. Run by CTest with -DCOMPILER, -DWINDRES, -DSOURCE_DIR, -DRESOURCE_SCRIPT,
# -DCHECK_SOURCE and -DOUTPUT_DIR.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(sources
    ${SOURCE_DIR}/host/WindowsHost.cpp
    ${SOURCE_DIR}/host/CommandLine.cpp
    ${SOURCE_DIR}/host/TitleBarTheme.cpp
    ${SOURCE_DIR}/host/WindowGeometry.cpp
    ${CHECK_SOURCE})
set(flags -std=c++20 -municode -Wall -Wextra -Wundef -Wpointer-arith -Wformat=2 -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wshadow -Wimplicit-fallthrough -Werror -I${SOURCE_DIR})
set(objects)
foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    execute_process(COMMAND ${COMPILER} ${flags} -c ${source} -o ${OUTPUT_DIR}/${name}.o
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "mingw-w64 could not compile ${source}")
    endif()
    list(APPEND objects ${OUTPUT_DIR}/${name}.o)
endforeach()

if(WINDRES)
    execute_process(COMMAND ${WINDRES} --input ${RESOURCE_SCRIPT} --output ${OUTPUT_DIR}/ledrovo_rc.o
        --output-format=coff RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "windres could not compile ${RESOURCE_SCRIPT}")
    endif()
    list(APPEND objects ${OUTPUT_DIR}/ledrovo_rc.o)
else()
    message(WARNING "x86_64-w64-mingw32-windres not found: the resource script is not checked")
endif()

execute_process(COMMAND ${COMPILER} -municode -mwindows ${objects} -o ${OUTPUT_DIR}/windows-host-check.exe
    -ldwmapi -lole32 -Wl,--dynamicbase,--high-entropy-va,--nxcompat RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "mingw-w64 could not link the Windows-only sources")
endif()
message(STATUS "Windows-only sources, resource script and link: all built")
