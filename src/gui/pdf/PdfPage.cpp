/*
 * Flows a document's elements over A4 pages and paints the result to PDF bytes. Layout is finished
 * before painting starts: the flow measures and cuts elements against the writer and records a
 * position for each, and painting then walks those records page by page. Counting pages runs the
 * same layout without painting, so both entry points agree on the page breaks. Writer setup must
 * come before any measuring, since sizes depend on its resolution and page layout.
 */
#include "gui/pdf/PdfPage.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace ledrovo::pdf
{

namespace
{

// An element with its place on a page, top counted down from the upper edge of the content area.
// The width is not stored, as it is the full content width for each element.
struct Placement
{
    ElementPtr element;
    double top = 0.0;
    double height = 0.0;
};

using Page = QList<Placement>;

// Lays the flow on pages of the given content height; the footer goes last, at the bottom of the last page.
class PageFlow
{
public:
    PageFlow(QPaintDevice* device, double width, double height)
        : _device(device)
        , _width(width)
        , _height(height)
    {
    }

    // Adds to the pages already held, so an instance serves for one flow.
    QList<Page> pages(const Elements& flow, const ElementPtr& footer)
    {
        for (qsizetype index = 0; index < flow.size(); ++index)
            _place(flow.at(index), _keptHeight(flow, index));
        if (footer) {
            // The footer sits against the bottom edge, or directly after the content if that
            // leaves no slack: with a height of 700, content to 500 and a footer of 50, it starts
            // at 650. With content to 680 it gets a page of its own. The check on _top avoids a
            // blank page before a footer taller than a page.
            const double footerHeight = footer->measure(_device, _width).height();
            if (_top + footerHeight > _height && _top > 0)
                _newPage();
            _pages.last().append({footer, std::max(_top, _height - footerHeight), footerHeight});
        }
        return _pages;
    }

private:
    // What must fit with an element that keeps with the next: the chain of such elements and the start of the
    // element after them.
    double _keptHeight(const Elements& flow, qsizetype index) const
    {
        double height = 0.0;
        for (qsizetype next = index; next < flow.size(); ++next) {
            const ElementPtr& element = flow.at(next);
            if (!element->keepsWithNext())
                return height + element->leastHeight(_device, _width);
            // Kept elements count whole, the one after them only by its least height: a heading of
            // 20 over a table of 500 that can start in 40 needs 60, not 520.
            height += element->measure(_device, _width).height();
        }
        return height;
    }

    // Each pass places the element, cuts it and goes on with the rest, or opens a page and tries
    // again. keptHeight matters only for an element that keeps with the next.
    void _place(ElementPtr element, double keptHeight)
    {
        while (element) {
            if (_top == 0 && element->isSpace())
                return;
            const double height = element->measure(_device, _width).height();
            const double needed = element->keepsWithNext() ? keptHeight : height;
            if (_top + needed <= _height) {
                _append(element, height);
                return;
            }
            if (!element->keepsWithNext()) {
                if (const std::optional<SplitParts> parts = element->split(_device, _width, _height - _top)) {
                    _append(parts->first, parts->first->measure(_device, _width).height());
                    _newPage();
                    element = parts->second;
                    continue;
                }
            }
            // Only a page with something on it is left behind; on an empty one a new page would
            // offer the same height again and the loop would not end.
            if (_top > 0) {
                _newPage();
                continue;
            }
            // Taller than a whole page and not to be cut: it runs past the bottom rather than disappear.
            _append(element, height);
            return;
        }
    }

    void _append(const ElementPtr& element, double height)
    {
        _pages.last().append({element, _top, height});
        _top += height;
    }

    void _newPage()
    {
        _pages.append(Page());
        _top = 0.0;
    }

    QPaintDevice* _device;
    double _width;
    double _height;
    double _top = 0.0;
    // Starts with one empty page, so last() is valid and an empty flow still gives a page.
    QList<Page> _pages {Page()};
};

} // namespace

namespace
{

// The writer's pages laid out: A4 with the margins, one device unit per point.
struct LaidOut
{
    QRectF area;
    QList<Page> pages;
};

LaidOut layOut(QPdfWriter& writer, const PdfDocument& document)
{
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Ledrovo"));
    writer.setResolution(72);
    const QPageLayout page(
        QPageSize(QPageSize::A4),
        QPageLayout::Portrait,
        QMarginsF(PdfPage::marginPoints, PdfPage::marginPoints, PdfPage::marginPoints, PdfPage::marginPoints),
        QPageLayout::Point);
    if (!writer.setPageLayout(page))
        throw std::runtime_error("The PDF writer refused the A4 page layout");
    // The origin is zero because the painter's coordinates already start inside the margins.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
    // The number line's height is the same for every page: measured on the widest numbers it can show.
    const double numberHeight = document.pageNumber
        ? document.pageNumber(999, 999)->measure(&writer, area.width()).height() + PdfPage::pageNumberGap
        : 0.0;
    // The number line's height is taken off every page, so neither flow nor footer is laid out
    // over it.
    PageFlow flow(&writer, area.width(), area.height() - numberHeight);
    return {area, flow.pages(document.flow, document.footer)};
}

} // namespace

int PdfPage::pageCount(const PdfDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    return static_cast<int>(layOut(writer, document).pages.size());
}

QByteArray PdfPage::render(const PdfDocument& document)
{
    QByteArray bytes;
    {
        // The block ends the writer and the buffer before bytes is read. The buffer is declared
        // first so that it outlives the writer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        const LaidOut laidOut = layOut(writer, document);
        const QRectF& area = laidOut.area;
        const QList<Page>& pages = laidOut.pages;
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("The PDF writer could not start the page");
        painter.setLayoutDirection(Qt::RightToLeft);
        for (qsizetype index = 0; index < pages.size(); ++index) {
            // Starting the painter already opened the first page.
            if (index > 0 && !writer.newPage())
                throw std::runtime_error("The PDF writer could not add a page");
            for (const Placement& placement : pages.at(index))
                placement.element->paint(
                    painter, QRectF(area.left(), area.top() + placement.top, area.width(), placement.height));
            if (document.pageNumber) {
                const ElementPtr number
                    = document.pageNumber(static_cast<int>(index + 1), static_cast<int>(pages.size()));
                const double height = number->measure(&writer, area.width()).height();
                number->paint(painter, QRectF(area.left(), area.bottom() - height, area.width(), height));
            }
        }
        if (!painter.end())
            throw std::runtime_error("The PDF writer could not finish the document");
    }
    if (bytes.isEmpty())
        throw std::runtime_error("The PDF writer produced no bytes");
    return bytes;
}

} // namespace ledrovo::pdf
