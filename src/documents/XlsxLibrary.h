#pragma once

// The functions of libxlsxwriter the workbooks use, opened the first time a workbook is written rather than with
// the program: with the crypto library it needs, it is some two-fifths of the symbols the loader binds for the
// module's libraries beside Qt's own, and nothing before a workbook needs either. Where the build names no library file
// to open (LEDROVO_XLSXWRITER_LIBRARY), the library is linked and the table holds its functions as they are.
//
//     const XlsxLibrary& xlsx = XlsxLibrary::functions();
//     lxw_workbook* workbook = xlsx.workbook_new(path);

#include <xlsxwriter.h>

namespace ledrovo
{

struct XlsxLibrary
{
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::worksheet_right_to_left) worksheet_right_to_left = nullptr;
    decltype(&::worksheet_set_paper) worksheet_set_paper = nullptr;
    decltype(&::worksheet_set_portrait) worksheet_set_portrait = nullptr;
    decltype(&::worksheet_fit_to_pages) worksheet_fit_to_pages = nullptr;
    decltype(&::worksheet_repeat_rows) worksheet_repeat_rows = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_merge_range) worksheet_merge_range = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_pattern) format_set_pattern = nullptr;
    decltype(&::format_set_bg_color) format_set_bg_color = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;

    // Opened once for the process, on the first call from any thread. Throws std::runtime_error, naming the
    // library, when it cannot be opened or lacks one of the functions; a later call tries again.
    static const XlsxLibrary& functions();
};

} // namespace ledrovo
