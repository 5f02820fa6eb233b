# Warning set and sanitizers for the project's own targets (never third-party code).
option(LEDROVO_WERROR "Treat warnings as errors" OFF)
option(LEDROVO_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

add_library(ledrovo_options INTERFACE)
target_compile_features(ledrovo_options INTERFACE cxx_std_20)
target_compile_options(ledrovo_options INTERFACE
    -Wall -Wextra -Wundef -Wpointer-arith -Wformat=2 -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wshadow -Wimplicit-fallthrough)
if(LEDROVO_WERROR)
    target_compile_options(ledrovo_options INTERFACE -Werror)
endif()
# A coroutine task started and dropped loses whatever it throws: every source file sees the task type as
# [[nodiscard]], so such a drop does not compile. A target with a precompiled header has it as that header's first
# line instead (cmake/BuildSpeed.cmake).
target_compile_options(ledrovo_options INTERFACE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:LEDROVO_PRECOMPILED>>>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/../src/platform/services/TaskMustBeUsed.h>")
target_compile_definitions(ledrovo_options INTERFACE
    QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
# GCC collects its own garbage from a small heap up, and each collection hands memory back to the system that the
# next pages of the unit take again: a unit of this project's templates spends a tenth of its time there, and more
# in the system than in the compiler. Collecting from 512 MB up, the heap doubling in between, makes the same code in
# 8 to 20 % less time, the largest units at the same peak memory (about 2.6 GB) and the others up to a tenth more.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(ledrovo_options INTERFACE --param=ggc-min-expand=100 --param=ggc-min-heapsize=524288)
endif()
if(LEDROVO_SANITIZE)
    # Of the undefined-behaviour checks, the three made at every pointer use (null, alignment, pointer-overflow)
    # are left out: they double the code generated for the units of coroutines and JSON templates (one sync unit
    # compiles in 73 s instead of 131 s). A null or wild access still stops the test with its stack, through the
    # address sanitizer; arithmetic, shifts, bounds, enums, bools, returns and dynamic types stay checked.
    target_compile_options(ledrovo_options INTERFACE -fsanitize=address,undefined
        -fno-sanitize=null,alignment,pointer-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(ledrovo_options INTERFACE -fsanitize=address,undefined)
    # Line tables alone for debug information: a sanitizer's report and a crashed case's stack still name the
    # file and line of every frame, while the compiler writes (and the linker reads) a third less than full
    # information (types, variables) costs. Left uncompressed, the libraries take about the disk that full
    # information compressed took.
    target_compile_options(ledrovo_options INTERFACE -g1)
    # The LLVM linker, where it is installed (scripts/setup.sh installs it): it links the sanitized test programs
    # several times faster than the default one.
    find_program(LEDROVO_LLD_PROGRAM ld.lld)
    if(LEDROVO_LLD_PROGRAM)
        target_link_options(ledrovo_options INTERFACE -fuse-ld=lld)
    endif()
endif()
