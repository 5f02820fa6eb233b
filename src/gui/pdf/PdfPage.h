#pragma once

// Writes a document on A4 portrait pages (2 cm margins, 72 points per inch) and returns the PDF bytes. The
// blocks of the flow are laid one under the other; a block that does not fit the rest of a page is split where
// it allows (a table after a whole row, with its header repeated; a text after a whole line) or moves to the next
// page. The footer follows the last block once, at the bottom of the last page, and every page carries its
// number. Safe on a worker thread: it paints on a QPdfWriter, not on a window.

#include "gui/pdf/PdfLayout.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace ledrovo::pdf
{

struct PdfDocument
{
    QString title;
    Elements flow {};
    ElementPtr footer {};
    // The line at the foot of every page, given the page's number (from 1) and the number of pages.
    std::function<ElementPtr(int page, int pageCount)> pageNumber {};
};

class PdfPage
{
public:
    static constexpr double marginPoints = 56.6929;
    // Between the content and the page number line.
    static constexpr double pageNumberGap = 8.0;

    // Throws std::runtime_error when the writer cannot paint.
    static QByteArray render(const PdfDocument& document);
    // The number of pages render would write, without painting them.
    static int pageCount(const PdfDocument& document);
};

} // namespace ledrovo::pdf
