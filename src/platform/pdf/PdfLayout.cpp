/*
 * Lays out and draws pages on a QPainter as a tree of elements, placed right to left. The
 * functions at the end build the elements, and containers hold their children as ElementPtr.
 * Layout takes two passes: measure() passes the width on offer down the tree and returns a size,
 * then paint() receives the final rectangle, and containers measure their children again to place
 * them. No sizes are kept between the passes, so measure() and paint() of a class must follow the
 * same arithmetic or content will overlap or leave gaps. A child with a positive flex() gets a
 * share of what the fixed children leave: height in a column, width in a row.
 */
#include "platform/pdf/PdfLayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace ledrovo::pdf
{

namespace
{

// The x of a child of the given width inside rect, for an alignment in reading terms on a right-to-left page.
double alignedX(const QRectF& rect, double childWidth, HorizontalAlignment alignment)
{
    // Leading means the right edge here. With a rect from 0 to 200 and a child 50 wide, leading
    // gives 150, center 75 and trailing 0.
    switch (alignment) {
    case HorizontalAlignment::leading:
        return rect.right() - childWidth;
    case HorizontalAlignment::center:
        return rect.left() + (rect.width() - childWidth) / 2.0;
    case HorizontalAlignment::trailing:
        return rect.left();
    }
    // Reached only by a value outside the enumerators; it falls back to the left edge, as trailing
    // does.
    return rect.left();
}

// In a right-to-left paragraph the bidirectional algorithm of the shaper turns "300-1234" into "1234-300";
// numbers and codes joined by separators (telephone, tax and document numbers) are kept left to right in an
// embedding.
QString isolateNumberRuns(const QString& content)
{
    // Text whose base direction is left to right already shows such runs in order, so it goes
    // through without added characters.
    if (!content.isRightToLeft())
        return content;
    // A run needs at least one separator between letters or digits: "300-1234" matches as a whole,
    // "1234" alone does not, and in "-3.00" only "3.00" does, the sign staying outside. Only ASCII
    // letters and digits count.
    static const QRegularExpression numberRun(QStringLiteral("([A-Za-z0-9]+(?:[-/.,:][A-Za-z0-9]+)+)"));
    QString isolated = content;
    // U+202A opens a left-to-right embedding and U+202C closes it. Both are invisible, but they
    // stay in the stored content, so its length can differ from that of the text passed in.
    isolated.replace(numberRun, QStringLiteral("\u202A\\1\u202C"));
    return isolated;
}

// Wrapped text in one font and color. The lines are shaped afresh in both passes, through the same
// _layOut, so that they break alike when the width is the same.
class TextElement : public Element
{
public:
    TextElement(QString content, TextStyle style, HorizontalAlignment alignment)
        : _content(isolateNumberRuns(content))
        , _style(std::move(style))
        , _alignment(alignment)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        // Font metrics depend on the device's resolution, so the layout is made for the device
        // that is asked about, not for the screen.
        QTextLayout layout(_content, _style.font, device);
        const double height = _layOut(layout, maxWidth);
        // The widest line decides the width, not the width on offer, so a short text in a row
        // takes only the room it needs. A natural width of 40.2 is reported as 41, one of 40.6 as
        // 42.
        double width = 0.0;
        for (int index = 0; index < layout.lineCount(); ++index)
            width = std::max(width, layout.lineAt(index).naturalTextWidth());
        // Shaped widths are fractional; a hair more keeps the measured width from wrapping when painted.
        return {std::min(maxWidth, std::ceil(width + 0.5)), height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        QTextLayout layout(_content, _style.font, painter.device());
        _layOut(layout, rect.width());
        painter.save();
        painter.setPen(_style.color);
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            // Each line is aligned by its own natural width, so the lines of a centered paragraph
            // are centered one by one.
            const double x = alignedX(QRectF(0, 0, rect.width(), 0), line.naturalTextWidth(), _alignment);
            // QTextLine::draw adds the line's own position to this point. The y set in _layOut
            // therefore moves each line down, and rect.top() is right for all of them.
            line.draw(&painter, QPointF(rect.left() + x - line.x(), rect.top()));
        }
        painter.restore();
    }

private:
    // Each paragraph takes its direction from its first strong character, so that an amount such as "-3.00"
    // keeps its sign in front while Arabic reads right to left; alignment is applied by hand above.
    double _layOut(QTextLayout& layout, double width) const
    {
        QTextOption option;
        option.setTextDirection(_content.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // Without AlignAbsolute, Qt mirrors AlignLeft in a right-to-left paragraph and pushes the
        // line to the right edge. The offset computed in paint() would then be added on top of
        // that shift.
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        // A word wider than the line, such as a long code, is broken inside instead of running out
        // of the rectangle.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0.0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the height is read, because setLineWidth is what fills
            // the line with text and settles its metrics.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }

    QString _content;
    TextStyle _style;
    HorizontalAlignment _alignment;
};

// Stacks children from top to bottom. Fixed children take their measured height, and flexible ones
// divide the height left in the rectangle, which is known only when painting.
class ColumnElement : public Element
{
public:
    ColumnElement(Elements children, CrossAlignment alignment)
        : _children(std::move(children))
        , _alignment(alignment)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        double width = 0.0;
        double height = 0.0;
        for (const ElementPtr& child : _children) {
            // Flexible children add neither width nor height here, so the result is the least the
            // column needs. They get room only if the parent paints the column into a taller
            // rectangle.
            if (child->flex() > 0)
                continue;
            const QSizeF size = child->measure(device, maxWidth);
            width = std::max(width, size.width());
            height += size.height();
        }
        // A stretched column claims all the width on offer; with the other alignments it is as
        // wide as its widest fixed child.
        return {_alignment == CrossAlignment::stretch ? maxWidth : width, height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        QList<QSizeF> sizes;
        double fixedHeight = 0.0;
        int totalFlex = 0;
        for (const ElementPtr& child : _children) {
            const QSizeF size = child->flex() > 0 ? QSizeF() : child->measure(painter.device(), rect.width());
            sizes.append(size);
            fixedHeight += size.height();
            totalFlex += child->flex();
        }
        // Content taller than the rectangle leaves nothing to the flexible children and runs past the bottom.
        const double leftOver = std::max(0.0, rect.height() - fixedHeight);
        double y = rect.top();
        for (qsizetype index = 0; index < _children.size(); ++index) {
            const ElementPtr& child = _children.at(index);
            if (child->flex() > 0) {
                // With 80 left over, children of flex 1 and 3 get 20 and 60. The divisor cannot be
                // zero, since this child's own flex is part of it.
                const double height = leftOver * child->flex() / totalFlex;
                child->paint(painter, QRectF(rect.left(), y, rect.width(), height));
                y += height;
                continue;
            }
            const QSizeF size = sizes.at(index);
            QRectF childRect(rect.left(), y, rect.width(), size.height());
            if (_alignment != CrossAlignment::stretch) {
                const auto alignment = _alignment == CrossAlignment::leading ? HorizontalAlignment::leading
                    : _alignment == CrossAlignment::center                   ? HorizontalAlignment::center
                                                                             : HorizontalAlignment::trailing;
                // The order matters: setLeft keeps the right edge and so changes the width, which
                // setWidth then puts right by moving the right edge. Swapped, the child would get
                // a wrong width.
                childRect.setLeft(alignedX(rect, size.width(), alignment));
                childRect.setWidth(size.width());
            }
            child->paint(painter, childRect);
            y += size.height();
        }
    }

private:
    Elements _children;
    CrossAlignment _alignment;
};

// Places children side by side from the right edge. Both passes take the widths from _widths, so
// the heights are measured at the widths the children are painted with.
class RowElement : public Element
{
public:
    RowElement(Elements children, MainAlignment alignment)
        : _children(std::move(children))
        , _alignment(alignment)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        const QList<double> widths = _widths(device, maxWidth);
        double height = 0.0;
        for (qsizetype index = 0; index < _children.size(); ++index)
            height = std::max(height, _children.at(index)->measure(device, widths.at(index)).height());
        // Children spread apart or flexible need the whole width to have something to share;
        // otherwise the row is as wide as its children together.
        const bool fillsWidth = _alignment == MainAlignment::spaceBetween || _totalFlex() > 0;
        return {fillsWidth ? maxWidth : std::accumulate(widths.begin(), widths.end(), 0.0), height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const QList<double> widths = _widths(painter.device(), rect.width());
        // The start value is 0.0 and not 0 because accumulate sums in the type of its start value;
        // an int would cut off the fraction at each step.
        const double used = std::accumulate(widths.begin(), widths.end(), 0.0);
        // Free space goes between children only when no flexible child has taken it. In a width of
        // 300, children of 50, 50 and 80 leave 120, so each of the two gaps is 60. A single child
        // gets no gap, which also keeps the divisor above zero.
        const double gap = _alignment == MainAlignment::spaceBetween && _children.size() > 1 && _totalFlex() == 0
            ? std::max(0.0, rect.width() - used) / static_cast<double>(_children.size() - 1)
            : 0.0;
        // Right to left: the first child stands at the right edge. Children are centred across the row.
        double right = rect.right();
        for (qsizetype index = 0; index < _children.size(); ++index) {
            const ElementPtr& child = _children.at(index);
            const double width = widths.at(index);
            // A flexible child is given the full height of the row. A fixed one is measured again
            // at its final width, because wrapped text changes height with width, and is then
            // centered by that height.
            const double height = child->flex() > 0 ? rect.height() : child->measure(painter.device(), width).height();
            const double top = rect.top() + (rect.height() - height) / 2.0;
            child->paint(painter, QRectF(right - width, top, width, height));
            right -= width + gap;
        }
    }

    // A row takes no share in its parent even when its own children are flexible; wrapping it in
    // expanded() gives it one.
    int flex() const override { return 0; }

private:
    int _totalFlex() const
    {
        int total = 0;
        for (const ElementPtr& child : _children)
            total += child->flex();
        return total;
    }

    // Fixed children take their natural widths, in order, from what is left; flexible ones share the rest.
    QList<double> _widths(QPaintDevice* device, double maxWidth) const
    {
        QList<double> widths(_children.size(), 0.0);
        double remaining = maxWidth;
        for (qsizetype index = 0; index < _children.size(); ++index) {
            const ElementPtr& child = _children.at(index);
            if (child->flex() > 0)
                continue;
            // Earlier children are served first: a wide one leaves less for those after it, which
            // may have to wrap. The width offered never drops below zero, even when a child took
            // more than it was offered.
            widths[index] = child->measure(device, std::max(0.0, remaining)).width();
            remaining -= widths.at(index);
        }
        // Shared out only after the first loop, so a flexible child's width doesn't depend on
        // where it stands. In a width of 300 with one fixed child of 60, flex 1 and 2 get 80 and
        // 160.
        const int totalFlex = _totalFlex();
        if (totalFlex > 0) {
            for (qsizetype index = 0; index < _children.size(); ++index)
                if (const int flex = _children.at(index)->flex(); flex > 0)
                    widths[index] = std::max(0.0, remaining) * flex / totalFlex;
        }
        return widths;
    }

    Elements _children;
    MainAlignment _alignment;
};

// Adds padding, a fill, a border and a rule along the top to an optional child. The space
// measure() adds around the child is the same that paint() takes off the rectangle.
class BoxElement : public Element
{
public:
    BoxElement(ElementPtr child, BoxStyle style)
        : _child(std::move(child))
        , _style(std::move(style))
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        // A fixed width is capped at what is on offer. Padding comes out of it, so the child is
        // measured at the inner width.
        const double outerWidth = _style.width ? std::min(*_style.width, maxWidth) : maxWidth;
        const double innerWidth = std::max(0.0, outerWidth - _horizontalPadding());
        const QSizeF child = _child ? _child->measure(device, innerWidth) : QSizeF();
        // With a fixed width the box keeps it however narrow the child is; without one it closes
        // around the child: a child of 45 with padding of 10 on each side makes 65.
        const double width = _style.width ? outerWidth : child.width() + _horizontalPadding();
        return {width, child.height() + _style.padding.top() + _style.padding.bottom() + _topRuleSpace()};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A stroke is centered on its path, so half of it would fall outside the rectangle. A
        // border of 2 moves the path in by 1 and its outer edge lands on the rectangle.
        const double inset = _style.borderColor ? _style.borderWidth / 2.0 : 0.0;
        const QRectF shape = rect.adjusted(inset, inset, -inset, -inset);
        QPainterPath path;
        path.addRoundedRect(shape, _style.cornerRadius, _style.cornerRadius);
        if (_style.fill)
            painter.fillPath(path, *_style.fill);
        if (_style.borderColor) {
            painter.setPen(QPen(*_style.borderColor, _style.borderWidth));
            painter.drawPath(path);
        }
        if (_style.topRuleColor) {
            // Half the rule's width down, for the same reason: the whole stroke stays inside the
            // box, in the strip _topRuleSpace reserves.
            const double y = rect.top() + _style.topRuleWidth / 2.0;
            painter.setPen(QPen(*_style.topRuleColor, _style.topRuleWidth));
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        }
        // Restored before the child is painted, so that the box's pen and render hint don't reach
        // it. The child comes last and lies over the fill.
        painter.restore();
        if (_child)
            _child->paint(painter, rect.marginsRemoved(_style.padding).adjusted(0, _topRuleSpace(), 0, 0));
    }

private:
    double _horizontalPadding() const { return _style.padding.left() + _style.padding.right(); }
    double _topRuleSpace() const { return _style.topRuleColor ? _style.topRuleWidth : 0.0; }

    ElementPtr _child;
    BoxStyle _style;
};

// Draws nothing and only takes up room. With flex 0 its size counts; with a positive flex its
// container decides the extent along its own direction.
class SpaceElement : public Element
{
public:
    SpaceElement(double width, double height, int flex)
        : _size(width, height)
        , _flex(flex)
    {
    }

    QSizeF measure(QPaintDevice*, double maxWidth) const override
    {
        return {std::min(_size.width(), maxWidth), _size.height()};
    }
    void paint(QPainter&, const QRectF&) const override { }
    int flex() const override { return _flex; }

private:
    QSizeF _size;
    int _flex;
};

// Gives its child a share of the free space. The child must not be null, as both passes use it
// unchecked.
class ExpandedElement : public Element
{
public:
    ExpandedElement(ElementPtr child, int flex)
        : _child(std::move(child))
        , _flex(flex)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        return {maxWidth, _child->measure(device, maxWidth).height()};
    }
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const double height = _child->measure(painter.device(), rect.width()).height();
        // The child gets at least its natural height: with a share of 30 and a child that needs 50
        // it is painted 50 high, past the rectangle, rather than squeezed.
        _child->paint(painter, QRectF(rect.left(), rect.top(), rect.width(), std::max(height, rect.height())));
    }
    int flex() const override { return _flex; }

private:
    ElementPtr _child;
    int _flex;
};

class DividerElement : public Element
{
public:
    DividerElement(QColor color, double thickness)
        : _color(std::move(color))
        , _thickness(thickness)
    {
    }

    QSizeF measure(QPaintDevice*, double maxWidth) const override { return {maxWidth, _thickness}; }
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        // The thickness is used instead of the rectangle's height, so a taller rectangle doesn't
        // make the line thicker.
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), _thickness), _color);
    }

private:
    QColor _color;
    double _thickness;
};

// A picture fitted into a box of fixed size without distortion.
class ImageElement : public Element
{
public:
    ImageElement(QImage picture, double width, double height)
        : _picture(std::move(picture))
        , _size(width, height)
    {
    }

    QSizeF measure(QPaintDevice*, double maxWidth) const override
    {
        return {std::min(_size.width(), maxWidth), _size.height()};
    }
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        // A null picture still takes its place in measure(), so the layout around it is the same
        // with or without one.
        if (_picture.isNull())
            return;
        // The larger scale that fits both sides is used: a picture of 400 × 200 in a box of 100 ×
        // 100 becomes 100 × 50, and is then centered in the rectangle.
        const QSizeF fitted = QSizeF(_picture.size()).scaled(_size, Qt::KeepAspectRatio);
        const QRectF target(rect.left() + (rect.width() - fitted.width()) / 2.0,
                            rect.top() + (rect.height() - fitted.height()) / 2.0,
                            fitted.width(),
                            fitted.height());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, _picture);
        painter.restore();
    }

private:
    QImage _picture;
    QSizeF _size;
};

// A grid whose column widths come from the flex numbers alone, never from the contents, so the
// columns line up across all rows. Each row is as high as its tallest cell.
class TableElement : public Element
{
public:
    TableElement(QList<int> columnFlex, QList<TableRow> rows, QColor gridColor, double gridWidth)
        : _columnFlex(std::move(columnFlex))
        , _rows(std::move(rows))
        , _gridColor(std::move(gridColor))
        , _gridWidth(gridWidth)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        const QList<double> widths = _columnWidths(maxWidth);
        double height = 0.0;
        for (const TableRow& tableRow : _rows)
            height += _rowHeight(device, tableRow, widths);
        return {maxWidth, height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const QList<double> widths = _columnWidths(rect.width());
        double y = rect.top();
        painter.save();
        painter.setPen(QPen(_gridColor, _gridWidth));
        for (const TableRow& tableRow : _rows) {
            // The same computation as in measure(), so the rows fill the measured height when the
            // width is unchanged.
            const double height = _rowHeight(painter.device(), tableRow, widths);
            if (tableRow.fill)
                painter.fillRect(QRectF(rect.left(), y, rect.width(), height), *tableRow.fill);
            // Right to left: the first column stands at the right edge.
            double right = rect.right();
            for (qsizetype column = 0; column < widths.size(); ++column) {
                // A row may have fewer cells than there are columns, or null ones: the grid still
                // draws an empty box there. Cells beyond the last column are not drawn.
                const QRectF cell(right - widths.at(column), y, widths.at(column), height);
                if (column < tableRow.cells.size() && tableRow.cells.at(column))
                    tableRow.cells.at(column)->paint(painter, cell);
                // Set again for each cell, so the grid doesn't depend on the state a cell leaves
                // the painter in. drawRect also fills with the current brush, and as it comes
                // after the content, any brush but NoBrush would cover it.
                painter.setPen(QPen(_gridColor, _gridWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell);
                right -= widths.at(column);
            }
            y += height;
        }
        painter.restore();
    }

private:
    QList<double> _columnWidths(double width) const
    {
        const int total = std::accumulate(_columnFlex.begin(), _columnFlex.end(), 0);
        QList<double> widths;
        // Flex 2, 1 and 1 over 400 give 200, 100 and 100. When the flex numbers add up to zero,
        // the columns get no width instead of a division by zero.
        for (const int flex : _columnFlex)
            widths.append(total > 0 ? width * flex / total : 0.0);
        return widths;
    }

    double _rowHeight(QPaintDevice* device, const TableRow& tableRow, const QList<double>& widths) const
    {
        double height = 0.0;
        // Stops at the shorter of the two lists, so neither a short row nor one with too many
        // cells is read out of range. A row without cells has no height.
        for (qsizetype column = 0; column < std::min(widths.size(), tableRow.cells.size()); ++column)
            if (tableRow.cells.at(column))
                height = std::max(height, tableRow.cells.at(column)->measure(device, widths.at(column)).height());
        return height;
    }

    QList<int> _columnFlex;
    QList<TableRow> _rows;
    QColor _gridColor;
    double _gridWidth;
};

// Takes the whole width so that there is room to move the child in, then paints the child at its
// own measured size against the chosen side. The child must not be null.
class AlignElement : public Element
{
public:
    AlignElement(ElementPtr child, HorizontalAlignment alignment)
        : _child(std::move(child))
        , _alignment(alignment)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        return {maxWidth, _child->measure(device, maxWidth).height()};
    }
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const QSizeF size = _child->measure(painter.device(), rect.width());
        _child->paint(painter,
                      QRectF(alignedX(rect, size.width(), _alignment), rect.top(), size.width(), size.height()));
    }

private:
    ElementPtr _child;
    HorizontalAlignment _alignment;
};

} // namespace

ElementPtr text(const QString& content, const TextStyle& style, HorizontalAlignment alignment)
{
    return std::make_shared<TextElement>(content, style, alignment);
}

ElementPtr column(Elements children, CrossAlignment alignment)
{
    return std::make_shared<ColumnElement>(std::move(children), alignment);
}

ElementPtr row(Elements children, MainAlignment alignment)
{
    return std::make_shared<RowElement>(std::move(children), alignment);
}

ElementPtr box(ElementPtr child, const BoxStyle& style)
{
    return std::make_shared<BoxElement>(std::move(child), style);
}

ElementPtr space(double width, double height)
{
    return std::make_shared<SpaceElement>(width, height, 0);
}

ElementPtr verticalSpace(double height)
{
    // No width, so that the gap doesn't widen a column that closes around its children.
    return space(0.0, height);
}

ElementPtr horizontalSpace(double width)
{
    return space(width, 0.0);
}

ElementPtr flexibleSpace(int flex)
{
    // Zero or less is raised to 1. With flex 0 this would be a fixed element of no size, and a
    // negative flex would spoil the total the shares are divided by.
    return std::make_shared<SpaceElement>(0.0, 0.0, std::max(1, flex));
}

ElementPtr expanded(ElementPtr child, int flex)
{
    // The same lower bound as in flexibleSpace: an expanded child always has a share, so
    // containers never treat it as fixed.
    return std::make_shared<ExpandedElement>(std::move(child), std::max(1, flex));
}

ElementPtr divider(const QColor& color, double thickness)
{
    return std::make_shared<DividerElement>(color, thickness);
}

ElementPtr image(const QImage& picture, double width, double height)
{
    return std::make_shared<ImageElement>(picture, width, height);
}

ElementPtr table(QList<int> columnFlex, QList<TableRow> rows, const QColor& gridColor, double gridWidth)
{
    return std::make_shared<TableElement>(std::move(columnFlex), std::move(rows), gridColor, gridWidth);
}

ElementPtr align(ElementPtr child, HorizontalAlignment alignment)
{
    return std::make_shared<AlignElement>(std::move(child), alignment);
}

} // namespace ledrovo::pdf
