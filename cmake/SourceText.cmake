# Reading C++ sources in the checks that run as CMake scripts.
#
# blank_comments_and_literals(<text variable>): comments and literals are blanked before anything is read, so that a
# "co_await [x] {" in a comment or a brace in a string counts for nothing. They are found in one left-to-right pass
# (a quote inside a comment, a "//" inside a string) and marked, then emptied line by line so that line numbers still
# hold, then each becomes one "@".
string(ASCII 2 token_start)
string(ASCII 3 token_end)
set(line_comment "//[^\n]*")
set(block_comment "/\\*[^*]*\\*+([^*/][^*]*\\*+)*/")
set(string_literal "\"[^\"\\\n]*(\\\\.[^\"\\\n]*)*\"")
set(char_literal "'[^'\\\n]*(\\\\.[^'\\\n]*)*'")
set(token_regex "(${line_comment}|${block_comment}|${string_literal}|${char_literal})")

function(blank_comments_and_literals text_var)
    string(REGEX REPLACE "${token_regex}" "${token_start}\\1${token_end}" text "${${text_var}}")
    set(line_inside_token "${token_start}[^${token_end}\n]*\n")
    while(text MATCHES "${line_inside_token}")
        string(REGEX REPLACE "${line_inside_token}" "\n${token_start}" text "${text}")
    endwhile()
    string(REGEX REPLACE "${token_start}[^${token_end}]*${token_end}" "@" text "${text}")
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()
