#pragma once

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStyledItemDelegate>

namespace ledrovo
{

// Draws a text cell of the data table (its icon, if any, then its text on one line cut with an ellipsis). The
// style's own path lays a cell's text out several times (to size it, to cut it, to draw it) and works out the
// places of a check box, an icon and a text for every cell, which is most of the time a table takes to show its
// first rows. Here a cell's text is shaped once, cut once when it is too wide, and its glyphs kept (a bounded
// number of lines, by text, font, width and direction), so a repaint of the same cells draws glyphs without
// shaping them again; the cell's ground goes through the style only where there is one to draw (a selected cell,
// a cell with a background of its own) and its focus frame only on the current cell. A cell with a check box is
// drawn by the style.
class TextCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The most lines kept: a few screens of cells.
    static constexpr int keptLineLimit = 2048;

    explicit TextCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How many shaped lines are kept now.
    int keptLineCount() const { return static_cast<int>(_lines.count()); }

private:
    struct LineKey
    {
        QString text;
        QFont font;
        int width = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::TextElideMode elideMode = Qt::ElideRight;

        bool operator==(const LineKey&) const = default;
    };
    friend size_t qHash(const LineKey& key, size_t seed) noexcept;

    // A text shaped on one line and cut to its width: its glyphs from the line's left edge, the line's width and
    // height.
    struct ShapedLine
    {
        QList<QGlyphRun> glyphs;
        qreal width = 0.0;
        qreal height = 0.0;
    };

    static void _drawFocusFrame(const QStyle& style, const QStyleOptionViewItem& cell, QPainter* painter);
    const ShapedLine& _shaped(const LineKey& key) const;

    mutable QCache<LineKey, ShapedLine> _lines {keptLineLimit};
};

} // namespace ledrovo
