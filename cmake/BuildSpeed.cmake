# How the project's own libraries compile quickly: precompiled headers and unity batches.
#
# Most of a sanitized Debug build goes on two things that repeat in every source file: reading the same
# third-party headers (Qt, the coroutine library, the JSON library), and emitting the same template
# code (containers, coroutine frames, the typed query layer) once per object file. A precompiled header takes the
# first away; compiling a library's sources in batches of a few files each (a unity build) emits the shared
# templates once per batch instead of once per file.
#
# Only headers from outside the repository are precompiled: they change with the machine's packages alone, so a
# warm compiler cache keeps hitting after any change to the code.
#
#   ledrovo_build_quickly(<target> [UNITY] [WIDGETS] [TESTS] [CORE_TESTS] [BENCHMARKS])
# UNITY compiles the target in unity batches; WIDGETS adds the widget headers to what is precompiled. TESTS is for
# a test program of the widget floors: it takes the one precompiled header they all share (the widget headers and the
# test frameworks' own), built once, instead of one of its own. CORE_TESTS is the same for a test program of the
# floors below the widgets (platform and data), whose header leaves the widgets out: their programs are compiled
# without the widget libraries' definitions, which the test framework's headers read. BENCHMARKS is for a benchmark
# program that links the program's library and no test framework: one precompiled header for them all, like TESTS.
#
# LEDROVO_UNITY_BUILD=OFF builds each file on its own (to check that every file includes what it uses), and
# CMake's own CMAKE_DISABLE_PRECOMPILE_HEADERS=ON leaves the precompiled headers out.

option(LEDROVO_UNITY_BUILD "Compile the project's libraries and test programs in unity batches" ON)
# Most of a unit's time goes on generating the template code its files share; 16 files a batch compile the data
# library in a sixth less processor time than 8, at the same peak memory (the precompiled headers set it, about
# 2.7 GB). 32 gain little more and leave too few batches for two cores to share.
set(LEDROVO_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch of the program's libraries")
# A test program's files name their cases' helpers briefly in unnamed namespaces (a tenant, a case's row), which
# clash once more of them share a batch: they keep batches of 8.
set(LEDROVO_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch of a test program")

# The compiler cache keeps what uses a precompiled header only when told that the header may hide the time macros
# and definitions from it, and not to refuse a header written moments before (the precompiled one is).
# It keys what it keeps by the files the compiler reports it read (its depend mode) rather than by the preprocessed
# text: on a miss, as every unit is on a cold cache, it would otherwise run the preprocessor over the whole unit
# first, every precompiled header in it read as text (about a second a unit).
if(LEDROVO_USE_CCACHE AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# Included ahead of every source file (cmake/CompilerOptions.cmake); a precompiled header has to come first, so
# for a target with one it is the precompiled header's first line instead.
# Named from the include path, not by its place on disk: the precompiled header's text is then the same in every
# clone of the repository, and so is its key in the compiler cache.
set(LEDROVO_FORCED_HEADER [["platform/services/TaskMustBeUsed.h"]])

set(ledrovo_core_headers
    <algorithm> <functional> <memory> <optional> <variant> <vector>
    <QByteArray> <QDateTime> <QHash> <QList> <QMap> <QObject> <QPointer> <QSet> <QString> <QStringList>
    <QVariant> <QCoro/QCoroTask> <nlohmann/json.hpp>)
set(ledrovo_widget_headers
    <QAbstractItemModel> <QBoxLayout> <QFrame> <QGridLayout> <QIcon> <QLabel> <QPainter> <QPushButton>
    <QTabWidget> <QWidget>)
set(ledrovo_core_test_headers <gmock/gmock.h> <gtest/gtest.h> <QSignalSpy> <QTest>)
set(ledrovo_test_headers ${ledrovo_core_test_headers} <QAbstractItemModelTester> <QApplication> <QLineEdit>)

# QtTest defines each test program's own source and build folders, which the precompiled header would then have to
# match; the tests find what they read through LEDROVO_TEST_ASSETS and never ask QtTest for those folders.
function(ledrovo_leave_out_test_folders target)
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# A precompiled header test (or benchmark) programs share, `name`, over `headers`, for programs that link `libraries`
# (the Qt libraries among them decide the definitions the test framework's headers read). It is compiled with the
# programs' own options (the project's warnings and sanitizers, the Qt libraries' definitions); a program whose
# options differ gets a warning, which the project's warnings-as-errors turns into a failed build rather than a slow
# one.
function(ledrovo_add_test_headers name libraries headers)
    set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// A precompiled header that programs share is compiled with this empty file.\n")
    endif()
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${libraries})
    set_property(TARGET ${name} PROPERTY LEDROVO_PRECOMPILED ON)
    ledrovo_leave_out_test_folders(${name})
    target_precompile_headers(${name} PRIVATE ${LEDROVO_FORCED_HEADER} ${headers})
endfunction()

function(ledrovo_build_quickly target)
    cmake_parse_arguments(ARG "UNITY;WIDGETS;TESTS;CORE_TESTS;BENCHMARKS" "" "" ${ARGN})
    if(ARG_UNITY AND LEDROVO_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LEDROVO_UNITY_BATCH_SIZE})
        # In a batch every source file is included by the batch's file, so the compiler takes the types a source
        # file declares for a header's, and warns of each coroutine frame that holds a lambda or a type of the
        # file's unnamed namespace: that a second file including the "header" would see another type. No file
        # includes a source file but the batch, once.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    set_property(TARGET ${target} PROPERTY LEDROVO_PRECOMPILED ON)
    if(ARG_TESTS OR ARG_CORE_TESTS OR ARG_BENCHMARKS)
        set(test_frameworks Qt6::Test GTest::gtest GTest::gmock)
        if(ARG_TESTS)
            set(shared ledrovo_test_headers)
            set(libraries ledrovo_platform Qt6::Widgets ${test_frameworks})
            set(headers ${ledrovo_core_headers} ${ledrovo_widget_headers} ${ledrovo_test_headers})
        elseif(ARG_CORE_TESTS)
            set(shared ledrovo_core_test_headers)
            set(libraries ledrovo_platform ${test_frameworks})
            set(headers ${ledrovo_core_headers} ${ledrovo_core_test_headers})
        else()
            set(shared ledrovo_benchmark_headers)
            set(libraries ledrovo_app)
            set(headers ${ledrovo_core_headers} ${ledrovo_widget_headers} <QApplication>)
        endif()
        if(NOT TARGET ${shared})
            ledrovo_add_test_headers(${shared} "${libraries}" "${headers}")
        endif()
        ledrovo_leave_out_test_folders(${target})
        target_precompile_headers(${target} REUSE_FROM ${shared})
        return()
    endif()
    set(headers ${LEDROVO_FORCED_HEADER} ${ledrovo_core_headers})
    if(ARG_WIDGETS)
        list(APPEND headers ${ledrovo_widget_headers})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Meta-object code only for the targets under `directory` (and the folders below it) that declare a Qt object: a
# target's generated file of no objects still compiles, over the target's precompiled header, in seconds a target.
# Called once their sources are all known. A target has a Qt object when one of its files, or the header beside one
# of its source files (which the meta-object compiler reads too), says so.
function(ledrovo_moc_where_declared directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(automoc ${target} AUTOMOC)
        if(type STREQUAL "INTERFACE_LIBRARY" OR NOT automoc)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(declares OFF)
        foreach(source IN LISTS sources)
            if(source MATCHES "\\$<")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            set(files ${path})
            if(path MATCHES "\\.cpp$")
                string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
                list(APPEND files ${header})
            endif()
            foreach(file IN LISTS files)
                if(EXISTS ${file})
                    file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
                    if(found)
                        set(declares ON)
                        break()
                    endif()
                endif()
            endforeach()
            if(declares)
                break()
            endif()
        endforeach()
        if(NOT declares)
            set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(folder IN LISTS folders)
        ledrovo_moc_where_declared(${folder})
    endforeach()
endfunction()
