#pragma once

// A small box layout for documents drawn with QPainter on a QPdfWriter: texts shaped by QTextLayout, columns,
// rows, decorated boxes, tables with a grid, images and spacers. The page reads right to left: a row's first
// child stands at the right, a table's first column too, and "leading" means the right edge.
// Texts keep their line breaks and keep runs of digits in the order they were typed (see BidiText). Their glyphs
// are drawn as outlines over an invisible layer of the logical characters, so that a reader that extracts or
// searches the text finds the letters as typed, not the shaped presentation forms of Arabic.
// Tables, texts, boxes and columns can be split between pages (PdfPage flows them). Units are PDF points.
// No widgets; safe on any one thread at a time.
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
#include <utility>

class QPainter;
class QPaintDevice;

namespace ledrovo::pdf
{

class Element;
using ElementPtr = std::shared_ptr<const Element>;
using Elements = QList<ElementPtr>;

// The part of an element that fits the space left on a page, and the rest that goes on the next page.
using SplitParts = std::pair<ElementPtr, ElementPtr>;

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
    // A shrinkable child of a row takes its natural width only from what the fixed children leave over.
    virtual bool isShrinkable() const { return false; }

    // Page flow. The parts when the element can be cut so that its first part is at most height tall, or
    // nothing when it cannot (it then moves to the next page whole).
    virtual std::optional<SplitParts> split(QPaintDevice* device, double width, double height) const;
    // The least height that must fit on a page for the element to start there (a table's header and first row).
    virtual double leastHeight(QPaintDevice* device, double width) const { return measure(device, width).height(); }
    // Only space: dropped at the top of a page.
    virtual bool isSpace() const { return false; }
    // Moves to the next page together with the start of the element that follows (a heading over its table).
    virtual bool keepsWithNext() const { return false; }
};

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

// The first rows are the header, repeated on every page the table continues on.
struct TableRows
{
    QList<TableRow> header {};
    QList<TableRow> body {};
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
// One line whatever the text holds: cut with "…" at the width it is given (UserText::oneLine).
ElementPtr
line(const QString& content, const TextStyle& style, HorizontalAlignment alignment = HorizontalAlignment::leading);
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
// In a row: as wide as the child wants, but only out of what the other children leave, so that a long name
// wraps instead of squeezing the fields beside it.
ElementPtr shrinkable(ElementPtr child);
// On a page: kept together with the start of the next element of the flow.
ElementPtr keepWithNext(ElementPtr child);
// A full-width line.
ElementPtr divider(const QColor& color, double thickness = 1.0);
// The image fitted whole and centred in a box of the given size.
ElementPtr image(const QImage& picture, double width, double height);
// Columns share the width in the ratio of their flex values; every cell gets a thin grid border. Split between
// pages after a whole row, with the header rows repeated.
ElementPtr table(QList<int> columnFlex, TableRows rows, const QColor& gridColor = Qt::black, double gridWidth = 0.5);
// Places the child across the full width at one edge or the centre.
ElementPtr align(ElementPtr child, HorizontalAlignment alignment);

// WCAG contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor& first, const QColor& second);
// The colour darkened (or lightened on a dark background) in its own hue until it reaches the contrast against
// the background: an accent stays recognisable and readable on its own tint.
QColor readableOn(const QColor& color, const QColor& background, double minimumContrast = 4.5);

} // namespace ledrovo::pdf
