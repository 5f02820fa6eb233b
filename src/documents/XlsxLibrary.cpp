#include "documents/XlsxLibrary.h"

#include <QLibrary>

#include <stdexcept>
#include <string>

namespace ledrovo
{

namespace
{

#ifdef LEDROVO_XLSXWRITER_LIBRARY

// Each function by its own name; a missing one fails the whole table.
template <typename Function>
void resolve(QLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        throw std::runtime_error(std::string("The workbook library ") + LEDROVO_XLSXWRITER_LIBRARY + " has no " + name);
}

#define LEDROVO_XLSX_RESOLVE(name) resolve(library, table.name, #name)

XlsxLibrary opened()
{
    // A name, not a path: found where the system keeps its libraries, as the loader finds the others.
    QLibrary library(QStringLiteral(LEDROVO_XLSXWRITER_LIBRARY));
    if (!library.load())
        throw std::runtime_error("The workbook library " LEDROVO_XLSXWRITER_LIBRARY " cannot be opened: "
                                 + library.errorString().toStdString());
    XlsxLibrary table;

#else

#define LEDROVO_XLSX_RESOLVE(name) table.name = &::name

XlsxLibrary opened()
{
    XlsxLibrary table;

#endif

    LEDROVO_XLSX_RESOLVE(workbook_new);
    LEDROVO_XLSX_RESOLVE(workbook_add_worksheet);
    LEDROVO_XLSX_RESOLVE(workbook_add_format);
    LEDROVO_XLSX_RESOLVE(workbook_close);
    LEDROVO_XLSX_RESOLVE(worksheet_right_to_left);
    LEDROVO_XLSX_RESOLVE(worksheet_set_paper);
    LEDROVO_XLSX_RESOLVE(worksheet_set_portrait);
    LEDROVO_XLSX_RESOLVE(worksheet_fit_to_pages);
    LEDROVO_XLSX_RESOLVE(worksheet_repeat_rows);
    LEDROVO_XLSX_RESOLVE(worksheet_set_column);
    LEDROVO_XLSX_RESOLVE(worksheet_merge_range);
    LEDROVO_XLSX_RESOLVE(worksheet_write_string);
    LEDROVO_XLSX_RESOLVE(worksheet_write_number);
    LEDROVO_XLSX_RESOLVE(worksheet_write_blank);
    LEDROVO_XLSX_RESOLVE(worksheet_write_datetime);
    LEDROVO_XLSX_RESOLVE(format_set_bold);
    LEDROVO_XLSX_RESOLVE(format_set_align);
    LEDROVO_XLSX_RESOLVE(format_set_pattern);
    LEDROVO_XLSX_RESOLVE(format_set_bg_color);
    LEDROVO_XLSX_RESOLVE(format_set_font_size);
    LEDROVO_XLSX_RESOLVE(format_set_num_format);
    LEDROVO_XLSX_RESOLVE(lxw_strerror);
    // The library stays open for the life of the process (QLibrary leaves it loaded when it goes).
    return table;
}

#undef LEDROVO_XLSX_RESOLVE

} // namespace

const XlsxLibrary& XlsxLibrary::functions()
{
    static const XlsxLibrary table = opened();
    return table;
}

} // namespace ledrovo
