#pragma once

// Writes one A4 portrait page (2 cm margins, 72 points per inch) holding one layout element, and returns the
// PDF bytes. The element is given the whole area inside the margins; what does not fit runs off the page.
// Safe on a worker thread: it paints on a QPdfWriter, not on a window.

#include "platform/pdf/PdfLayout.h"

#include <QByteArray>
#include <QString>

namespace ledrovo::pdf
{

class PdfPage
{
public:
    static constexpr double marginPoints = 56.6929;

    // Throws std::runtime_error when the writer cannot paint.
    static QByteArray render(const ElementPtr& content, const QString& title);
};

} // namespace ledrovo::pdf
