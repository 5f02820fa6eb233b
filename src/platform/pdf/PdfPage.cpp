/*
 * Renders one layout element into an A4 PDF held in memory. A PDF writer sends its output through
 * a buffer into a byte array, and the element paints itself once through a painter on that writer.
 */
#include "platform/pdf/PdfPage.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace ledrovo::pdf
{

QByteArray PdfPage::render(const ElementPtr& content, const QString& title)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Ledrovo"));
        // One device unit per point, so that every size in the layout is in points.
        writer.setResolution(72);
        const QPageLayout page(QPageSize(QPageSize::A4),
                               QPageLayout::Portrait,
                               QMarginsF(marginPoints, marginPoints, marginPoints, marginPoints),
                               QPageLayout::Point);
        if (!writer.setPageLayout(page))
            throw std::runtime_error("The PDF writer refused the A4 page layout");
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("The PDF writer could not start the page");
        painter.setLayoutDirection(Qt::RightToLeft);
        // The painter's origin already stands at the inner corner of the margins, so the area
        // starts at 0,0 and takes only the paint rectangle's size, about 482 by 729 points.
        const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
        content->paint(painter, area);
        // Ending the painter completes the document, so it has to come before bytes is checked and
        // returned.
        if (!painter.end())
            throw std::runtime_error("The PDF writer could not finish the document");
    }
    if (bytes.isEmpty())
        throw std::runtime_error("The PDF writer produced no bytes");
    return bytes;
}

} // namespace ledrovo::pdf
