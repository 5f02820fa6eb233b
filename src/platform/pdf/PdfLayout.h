#pragma once

// A small box layout for one-page documents drawn with QPainter on a QPdfWriter: texts shaped by QTextLayout,
// columns, rows, decorated boxes, tables with a grid, images and spacers. The page reads right to left: a row's
// first child stands at the right, a table's first column too, and "leading" means the right edge.
// Units are PDF points. No widgets; safe on any one thread at a time.
//
//     const pdf::ElementPtr page = pdf::column({
//         pdf::text(QStringLiteral("فاتورة"), titleStyle),
//         pdf::flexibleSpace(),
//         footer,
//     }, pdf::CrossAlignment::stretch);

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;

namespace ledrovo::pdf
{

class Element
{
public:
    virtual ~Element() = default;

    // The size the element wants when it may be at most maxWidth wide. Texts wrap to that width.
    virtual QSizeF measure(QPaintDevice* device, double maxWidth) const = 0;
    // Draws the element into the rectangle its parent gave it (at least its measured size, wider when stretched).
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
    // A flexible element shares the height left over in a column, or the width left over in a row.
    virtual int flex() const { return 0; }
};

using ElementPtr = std::shared_ptr<const Element>;
using Elements = QList<ElementPtr>;

struct TextStyle
{
    QFont font;
    QColor color = Qt::black;
};

// Where a text or a child stands across its box, in reading terms.
enum class HorizontalAlignment
{
    leading, // the right edge of the right-to-left page
    center,
    trailing,
};

enum class CrossAlignment
{
    leading,
    center,
    trailing,
    stretch,
};

enum class MainAlignment
{
    leading,
    spaceBetween,
};

struct BoxStyle
{
    QMarginsF padding {};
    std::optional<QColor> fill {};
    std::optional<QColor> borderColor {};
    double borderWidth = 1.0;
    double cornerRadius = 0.0;
    // A rule along the top edge only (the border draws all four).
    std::optional<QColor> topRuleColor {};
    double topRuleWidth = 1.0;
    std::optional<double> width {};
};

struct TableRow
{
    Elements cells {};
    std::optional<QColor> fill {};
};

inline QMarginsF uniform(double space)
{
    return {space, space, space, space};
}
inline QMarginsF symmetric(double horizontal, double vertical)
{
    return {horizontal, vertical, horizontal, vertical};
}

ElementPtr
text(const QString& content, const TextStyle& style, HorizontalAlignment alignment = HorizontalAlignment::leading);
ElementPtr column(Elements children, CrossAlignment alignment = CrossAlignment::leading);
ElementPtr row(Elements children, MainAlignment alignment = MainAlignment::leading);
ElementPtr box(ElementPtr child, const BoxStyle& style);
// Fixed space: along a column it is vertical, along a row horizontal; both sizes are kept.
ElementPtr space(double width, double height);
ElementPtr verticalSpace(double height);
ElementPtr horizontalSpace(double width);
// Takes the space left over along its column or row.
ElementPtr flexibleSpace(int flex = 1);
// Gives its child the space left over along a row, shared with the other expanded children by flex.
ElementPtr expanded(ElementPtr child, int flex = 1);
// A full-width line.
ElementPtr divider(const QColor& color, double thickness = 1.0);
// The image fitted whole and centred in a box of the given size.
ElementPtr image(const QImage& picture, double width, double height);
// Columns share the width in the ratio of their flex values; every cell gets a thin grid border.
ElementPtr
table(QList<int> columnFlex, QList<TableRow> rows, const QColor& gridColor = Qt::black, double gridWidth = 0.5);
// Places the child across the full width at one edge or the centre.
ElementPtr align(ElementPtr child, HorizontalAlignment alignment);

} // namespace ledrovo::pdf
