# Fails when a file includes a header of a floor it must not reach (the floors, bottom to top: platform/, data/,
# gui/, kit/, documents/, providers/, presentation/, main/):
#   - the platform's own layers (platform/) are the bottom of the program: they never include data/, gui/, kit/,
#     documents/, providers/, presentation/ or the programs (main/, host/, module/);
#   - the data layer (data/) and the SQL layer (platform/sql/) never include presentation/, kit/ or a
#     QtWidgets header;
#   - the data layer never includes the floors above it (gui/, documents/, providers/, main/): what it needs of
#     them it declares as an interface of its own;
#   - what draws (gui/) knows nothing of the book: it never includes data/ or anything above it;
#   - the kit (kit/) never includes data/, documents/ or providers/: it takes loaders and models;
#   - screens and their widgets (presentation/) never include SQL, HTTP or file-system headers, and never reach a
#     repository or a service (a header named *Repository.h or *Service.h, the providers of repositories and
#     services, or a name *RepositoryProvider / *ServiceProvider in their code): they read and write the book
#     through the notifiers and providers of providers/<area>/;
#   - a notifier lives with its area's providers: only providers/<area>/ (and the state container itself)
#     include platform/state/StateNotifier.h.
# Run as a script: cmake -DSOURCE_DIR=<src> -DWIDGETS_DIR=<QtWidgets include folder>
#                        [-DEXCEPTIONS_FILE=<file>] -P CheckLayerIncludes.cmake
# An exceptions file lists "<file under SOURCE_DIR> <include>" pairs, one a line (# starts a comment), for
# includes that are being moved out; an exception that no longer matches is reported so it can be deleted.

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR OR NOT WIDGETS_DIR)
    message(FATAL_ERROR "SOURCE_DIR and WIDGETS_DIR are required")
endif()

file(GLOB widget_headers RELATIVE "${WIDGETS_DIR}" "${WIDGETS_DIR}/*")
if(NOT widget_headers)
    message(FATAL_ERROR "no QtWidgets headers in ${WIDGETS_DIR}")
endif()

set(sql_http_prefixes
    "platform/sql/" "platform/http/" "data/database/AppDatabase.h" "data/database/dao/"
    "data/database/connection/" "data/api/" "sqlite3.h" "QSql" "QtSql" "QNetwork" "QtNetwork" "QHttp")
set(file_system_headers
    QFile QDir QFileInfo QSaveFile QTemporaryFile QTemporaryDir QStandardPaths QDirIterator QFileSystemWatcher
    QFileDevice QLockFile QImageReader QImageWriter fstream filesystem cstdio stdio.h)

set(road_reason "screens read and write the book through providers/<area>/, never a repository or service")

set(exceptions "")
if(EXCEPTIONS_FILE)
    file(STRINGS "${EXCEPTIONS_FILE}" exception_lines REGEX "^[^#].*[^ ]")
    foreach(line IN LISTS exception_lines)
        string(REGEX REPLACE "[ \t]+" ";" pair "${line}")
        list(JOIN pair "|" key)
        list(APPEND exceptions "${key}")
    endforeach()
endif()
set(used_exceptions "")

# Appends to `violations` when <file> includes <header> against its layer's rule.
function(check_include file header)
    set(reason "")
    if(file MATCHES "^platform/" AND header MATCHES "^(data|gui|kit|documents|providers|presentation|main|host|module)/")
        set(reason "the platform's layers are the bottom: they include nothing of the program above them")
    elseif(file MATCHES "^data/" AND header MATCHES "^(gui|documents|providers|main)/")
        set(reason "the data layer must not reach the floors above it, it declares an interface of its own")
    elseif(file MATCHES "^gui/" AND header MATCHES "^(data|kit|documents|providers|presentation|main)/")
        set(reason "what draws knows nothing of the book or the floors above it")
    elseif(file MATCHES "^kit/" AND header MATCHES "^(data|documents|providers)/")
        set(reason "the kit must not read data, it takes a loader or a model")
    elseif(header STREQUAL "platform/state/StateNotifier.h" AND NOT file MATCHES "^(providers/[^/]+|platform/state)/")
        set(reason "a notifier belongs in its area's folder under providers/")
    elseif(file MATCHES "^(data|platform/sql)/")
        if(header MATCHES "^(presentation|kit)/" OR header MATCHES "^QtWidgets(/|$)")
            set(reason "the data layer must not reach widgets")
        elseif(header IN_LIST widget_headers)
            set(reason "the data layer must not include a QtWidgets header")
        endif()
    elseif(file MATCHES "^presentation/")
        foreach(prefix IN LISTS sql_http_prefixes)
            string(FIND "${header}" "${prefix}" at)
            if(at EQUAL 0)
                set(reason "screens must not run SQL or HTTP, they ask a provider or service")
            endif()
        endforeach()
        get_filename_component(base "${header}" NAME)
        if(base IN_LIST file_system_headers)
            set(reason "screens must not touch files, they ask a provider")
        elseif(base MATCHES "(Repository|Service)\\.h$" OR header MATCHES "^providers/(Repository|Service)Providers\\.h$")
            set(reason "${road_reason}")
        endif()
    endif()
    if(reason)
        if("${file}|${header}" IN_LIST exceptions)
            set(used_exceptions ${used_exceptions} "${file}|${header}" PARENT_SCOPE)
        else()
            set(violations ${violations} "${file} includes ${header}: ${reason}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

set(violations "")
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
if(NOT sources)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
list(SORT sources)
foreach(file IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS include_lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
        check_include("${file}" "${header}")
    endforeach()
    # A repository or service reached through a provider that hands it out breaks the same rule.
    if(file MATCHES "^presentation/")
        file(STRINGS "${SOURCE_DIR}/${file}" using_lines REGEX "[A-Za-z_](Repository|Service)Provider")
        foreach(line IN LISTS using_lines)
            string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*(Repository|Service)Provider[A-Za-z0-9_]*" names "${line}")
            foreach(name IN LISTS names)
                if("${file}|${name}" IN_LIST exceptions)
                    list(APPEND used_exceptions "${file}|${name}")
                else()
                    list(APPEND violations "${file} names ${name}: ${road_reason}")
                endif()
            endforeach()
        endforeach()
    endif()
endforeach()
list(REMOVE_DUPLICATES violations)

foreach(exception IN LISTS exceptions)
    if(NOT exception IN_LIST used_exceptions)
        string(REPLACE "|" " " shown "${exception}")
        message(WARNING "the exception \"${shown}\" matches nothing any more: delete it")
    endif()
endforeach()

if(violations)
    list(LENGTH violations count)
    list(JOIN violations "\n  " listed)
    message(FATAL_ERROR "${count} include(s) or use(s) cross a layer:\n  ${listed}")
endif()
message(STATUS "every include stays in its layer")
