/*
 * Builds, measures, cuts and paints the elements of a right-to-left PDF page; the free functions
 * near the end create them as a tree. A parent asks a child for its size at a given width with
 * measure(), then hands it a rectangle in paint(). Sizes are not stored, so both passes work them
 * out again and have to use the same widths. Content too tall for a page goes through split(),
 * which leaves the element as it is and builds two new ones that share the uncut children. The
 * last two functions compare colours and adjust one until it is readable.
 */
#include "gui/pdf/PdfLayout.h"

#include "platform/text/BidiText.h"
#include "platform/text/UserText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ledrovo::pdf
{

namespace
{

// The x of a child of the given width inside rect, for an alignment in reading terms on a right-to-left page.
double alignedX(const QRectF& rect, double childWidth, HorizontalAlignment alignment)
{
    // In a rectangle from 0 to 200, a child 50 wide gets x = 150 for leading, 75 for center and 0
    // for trailing. A leading child wider than the rectangle starts left of it, so the overflow is
    // at the end of the reading direction.
    switch (alignment) {
    case HorizontalAlignment::leading:
        return rect.right() - childWidth;
    case HorizontalAlignment::center:
        return rect.left() + (rect.width() - childWidth) / 2.0;
    case HorizontalAlignment::trailing:
        return rect.left();
    }
    // Reached only with a value outside the enumeration.
    return rect.left();
}

// One paragraph of a text: a line of the source text up to a line break, with its numbers isolated.
struct Paragraph
{
    // Already holds the isolates around its numbers, so code that cuts or copies a paragraph must
    // not add them again.
    QString content;
    // Taken from the first strong character of the paragraph as typed, so that an amount such as "-3.00" keeps
    // its sign in front while Arabic reads right to left.
    bool isRightToLeft = false;
};

// An empty text gives one empty paragraph, and two breaks in a row give an empty one between them.
// Each still gets a line when laid out, so blank lines keep their height.
QList<Paragraph> paragraphsOf(const QString& content)
{
    QString normalized = content;
    // The pair goes first: "a\r\nb" becomes "a\nb". Replacing the single "\r" before it would give
    // "a\n\nb", with a blank line nobody typed.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QChar::LineSeparator, QLatin1Char('\n'));
    normalized.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QList<Paragraph> paragraphs;
    for (const QString& line : normalized.split(QLatin1Char('\n')))
        paragraphs.append({BidiText::isolateNumberRuns(line), line.isRightToLeft()});
    return paragraphs;
}

// Fills the layout with lines stacked from y = 0 and returns their total height. Measuring,
// painting and splitting all break their lines here, so the same paragraph at the same width
// breaks at the same places in all three.
double layOutParagraph(QTextLayout& layout, const Paragraph& paragraph, double width)
{
    QTextOption option;
    option.setTextDirection(paragraph.isRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Alignment is applied by hand when painting.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    // A word wider than the whole line is broken inside, so a long unbroken string still stays
    // within the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0.0;
    // The width has to be set before the height is read, because setting it decides which
    // characters the line takes. createLine() answers an invalid line once the text is used up,
    // which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Fills all glyphs of the runs as one path. The origin is the top left of the whole layout,
// because the glyph positions already include the line's place in it and the baseline.
void drawOutlines(QPainter& painter, const QList<QGlyphRun>& runs, const QPointF& origin, const QColor& color)
{
    QPainterPath outlines;
    // Joined letters overlap where they meet. With the default odd-even rule the overlaps would
    // count as outside and show up as holes.
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype index = 0; index < glyphs.size() && index < positions.size(); ++index) {
            QPainterPath glyph = font.pathForGlyph(glyphs.at(index));
            glyph.translate(origin + positions.at(index));
            outlines.addPath(glyph);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One fill for the whole line also keeps a half-transparent colour even, where glyphs filled
    // one by one would be darker in their overlaps.
    painter.fillPath(outlines, color);
    painter.restore();
}

// A character of the invisible layer: its own (unshaped) glyph and the stretch of the line it covers.
struct PlacedCharacter
{
    // A page coordinate, with the origin added, unlike the glyph positions it is worked out from.
    double left;
    double width;
    quint32 glyph;
    // The glyph's own width before stretching; drawInvisible() divides the covered width by it.
    double advance;
};

// Each character takes the place of the glyphs shaped from it; the characters of one glyph (a ligature such as
// lam-alef) share its width in their reading order. Blanks and direction marks get no place: a reader finds
// the word breaks in the gaps.
QList<PlacedCharacter>
placeCharacters(const QTextLayout& layout, const QTextLine& line, const QPointF& origin, const QRawFont& font)
{
    const QString content = layout.text();
    QList<PlacedCharacter> characters;
    const int end = line.textStart() + line.textLength();
    // There is no step in the loop head: the body moves on by a whole cluster, which is at least
    // one character.
    for (int position = line.textStart(); position < end;) {
        const QList<QGlyphRun> own = line.glyphRuns(position, 1);
        // The bounds start inside out. A character with no glyph leaves them so, fails the left <
        // right test below and gets no place.
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        bool isRightToLeft = false;
        for (const QGlyphRun& run : own) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype index = 0; index < positions.size() && index < advances.size(); ++index) {
                left = std::min(left, positions.at(index).x());
                right = std::max(right, positions.at(index).x() + advances.at(index).x());
            }
            isRightToLeft = isRightToLeft || run.isRightToLeft();
        }
        // Finds the end of the cluster: characters shaped into one glyph each answer that same
        // glyph at the same position. Any difference in position or glyph ends it.
        int clusterEnd = position + 1;
        while (clusterEnd < end) {
            const QList<QGlyphRun> next = line.glyphRuns(clusterEnd, 1);
            // The order of the tests matters. Once the counts are equal and next is not empty, own
            // is not empty either, so constFirst() can be called on both.
            if (next.size() != own.size() || next.isEmpty()
                || next.constFirst().positions() != own.constFirst().positions()
                || next.constFirst().glyphIndexes() != own.constFirst().glyphIndexes())
                break;
            ++clusterEnd;
        }
        if (left < right) {
            // A lam-alef glyph reaching from 10 to 18 stands for two characters, so each gets a
            // share of 4.
            const double share = (right - left) / (clusterEnd - position);
            for (int member = position; member < clusterEnd; ++member) {
                // What the glyph shows: a bracket in a right-to-left run is drawn mirrored.
                const QChar character = isRightToLeft ? content.at(member).mirroredChar() : content.at(member);
                // A skipped character has still been counted in the share, so its neighbours in
                // the cluster keep their places. Half of a surrogate pair has no glyph of its own,
                // and a character the font lacks would be written as the missing-glyph box.
                if (character.isSpace() || character.isSurrogate() || BidiText::isDirectionControl(character)
                    || !font.supportsCharacter(character))
                    continue;
                // Looks the character up by itself, outside the word, so the glyph is the one the
                // font maps to that letter and not a contextual form.
                const QList<quint32> glyphs = font.glyphIndexesForString(QString(character));
                if (glyphs.size() != 1)
                    continue;
                const int order = member - position;
                // Reading order runs from the right edge in a right-to-left run. For the glyph
                // from 10 to 18, the lam (order 0) starts at 18 - 4 = 14 and the alef (order 1) at
                // 18 - 8 = 10. In a left-to-right "fi" ligature the same numbers put the f at 10
                // and the i at 14.
                const double memberLeft = isRightToLeft ? right - (order + 1) * share : left + order * share;
                const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
                characters.append({origin.x() + memberLeft,
                                   share,
                                   glyphs.constFirst(),
                                   advances.isEmpty() ? 0.0 : advances.constFirst().x()});
            }
        }
        position = clusterEnd;
    }
    // Drawn left to right, as the glyphs are, so that a reader joins each word's characters into one word.
    std::stable_sort(
        characters.begin(), characters.end(), [](const PlacedCharacter& first, const PlacedCharacter& second) {
            // Characters with the same left edge keep the order they have in the text, because the
            // sort is stable.
            return first.left < second.left;
        });
    return characters;
}

// Fully transparent, each glyph stretched over the width its shaped form takes.
void drawInvisible(QPainter& painter, const QList<PlacedCharacter>& characters, double baseline, const QRawFont& font)
{
    // The outer save keeps the transparent pen away from later painting. The inner one, taken for
    // each character, undoes its translation and scale, which would otherwise add up along the
    // line.
    painter.save();
    painter.setPen(QColor(0, 0, 0, 0));
    for (const PlacedCharacter& character : characters) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({character.glyph});
        run.setPositions({QPointF(0, 0)});
        // A glyph with an advance of 8 that covers 4 on the page is scaled by 0.5. A mark without
        // an advance, or a stretch of almost no width, is drawn unscaled, which avoids a division
        // by zero and a collapsed glyph.
        const double scale
            = character.advance > 0 && character.width > 0.01 ? character.width / character.advance : 1.0;
        painter.save();
        // The run is placed at the origin and the painter is moved instead, so that the scale
        // widens the glyph from its own left edge and does not shift it along the page.
        painter.translate(character.left, baseline);
        painter.scale(scale, 1.0);
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.restore();
    }
    painter.restore();
}

// The glyphs of a line as filled outlines, and under them the characters of the line as typed in invisible
// text. A PDF reader maps a shaped Arabic glyph back to a presentation form at best (or to nothing for a
// contextual form), so text drawn as glyphs reads back as "ﺍﻟﺠﻤﻬﻮﺭ ﻳﺔ"; the invisible layer gives search, copy
// and text extraction the logical letters where the shaped ones stand on the page.
void drawLine(
    QPainter& painter, const QTextLayout& layout, const QTextLine& line, const QPointF& origin, const QColor& color)
{
    // A line without glyphs, such as an empty paragraph, ends after the outlines. The font choice
    // below relies on there being a first run.
    const QList<QGlyphRun> runs = line.glyphRuns();
    drawOutlines(painter, runs, origin, color);
    if (runs.isEmpty())
        return;
    // The characters are written in the text's own face, even when a run of the line (a mark, a sign) came from
    // another one.
    QRawFont font = runs.constFirst().rawFont();
    // Takes the first run whose family is the one the layout asked for; when none matches, the
    // first run of the line lends its font.
    for (const QGlyphRun& run : runs) {
        if (run.rawFont().familyName() == layout.font().family()) {
            font = run.rawFont();
            break;
        }
    }
    drawInvisible(painter, placeCharacters(layout, line, origin, font), origin.y() + line.y() + line.ascent(), font);
}

// Text of one or more paragraphs, wrapped to the width it is given. It stores finished paragraphs
// rather than the source string, so that split() can pass on pieces with their isolates and
// direction unchanged.
class TextElement : public Element
{
public:
    TextElement(QList<Paragraph> paragraphs, TextStyle style, HorizontalAlignment alignment)
        : _paragraphs(std::move(paragraphs))
        , _style(std::move(style))
        , _alignment(alignment)
    {
    }

    // The width is that of the widest line and the height the sum of all paragraphs, both at
    // maxWidth. A width of 80.2 is reported as 81 and one of 80.6 as 82, but never more than
    // maxWidth.
    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        double width = 0.0;
        double height = 0.0;
        for (const Paragraph& paragraph : _paragraphs) {
            QTextLayout layout(paragraph.content, _style.font, device);
            height += layOutParagraph(layout, paragraph, maxWidth);
            for (int index = 0; index < layout.lineCount(); ++index)
                width = std::max(width, layout.lineAt(index).naturalTextWidth());
        }
        // Shaped widths are fractional; a hair more keeps the measured width from wrapping when painted.
        return {std::min(maxWidth, std::ceil(width + 0.5)), height};
    }

    // Starts at the top of the rectangle and ignores its height, so text in a rectangle that is
    // too low runs out at the bottom. The lines break at the rectangle's width, which therefore
    // must not be less than the measured one.
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        double top = rect.top();
        for (const Paragraph& paragraph : _paragraphs) {
            QTextLayout layout(paragraph.content, _style.font, painter.device());
            const double height = layOutParagraph(layout, paragraph, rect.width());
            for (int index = 0; index < layout.lineCount(); ++index) {
                const QTextLine line = layout.lineAt(index);
                const double x = alignedX(QRectF(0, 0, rect.width(), 0), line.naturalTextWidth(), _alignment);
                // The origin's y is the top of the paragraph for each of its lines: the line's own
                // offset is already in the glyph positions and would otherwise count twice.
                drawLine(painter, layout, line, QPointF(rect.left() + x - line.x(), top), _style.color);
            }
            top += height;
        }
    }

    // Cut after the last whole line that fits; a paragraph cut in two continues on the next page.
    std::optional<SplitParts> split(QPaintDevice* device, double width, double height) const override
    {
        double top = 0.0;
        for (qsizetype index = 0; index < _paragraphs.size(); ++index) {
            const Paragraph& paragraph = _paragraphs.at(index);
            QTextLayout layout(paragraph.content, _style.font, device);
            const double paragraphHeight = layOutParagraph(layout, paragraph, width);
            for (int lineIndex = 0; lineIndex < layout.lineCount(); ++lineIndex) {
                const QTextLine line = layout.lineAt(lineIndex);
                if (top + line.y() + line.height() <= height)
                    continue;
                // The paragraph with that line belongs to the rest as a whole at first. If the
                // line is not its first, the paragraph's opening lines are added to the head and
                // removed from the rest.
                QList<Paragraph> head = _paragraphs.mid(0, index);
                QList<Paragraph> rest = _paragraphs.mid(index);
                if (lineIndex > 0) {
                    head.append({paragraph.content.left(line.textStart()), paragraph.isRightToLeft});
                    // Only the content changes. The direction stays that of the full paragraph,
                    // although the remaining text may begin with a word or number of the other
                    // direction.
                    rest.first().content = paragraph.content.mid(line.textStart());
                }
                // Not even the first line fits, so there is no first part to give.
                if (head.isEmpty())
                    return std::nullopt;
                return SplitParts {std::make_shared<TextElement>(head, _style, _alignment),
                                   std::make_shared<TextElement>(rest, _style, _alignment)};
            }
            top += paragraphHeight;
        }
        // Each line fits, so there is nothing to cut.
        return std::nullopt;
    }

private:
    QList<Paragraph> _paragraphs;
    TextStyle _style;
    HorizontalAlignment _alignment;
};

// One line of text, cut with "…" where the width it is given ends: it never takes more than one line.
class LineElement : public Element
{
public:
    LineElement(QString content, TextStyle style, HorizontalAlignment alignment)
        : _content(std::move(content))
        , _style(std::move(style))
        , _alignment(alignment)
    {
    }

    // Measures the text after cutting, so the result is one line high whatever the length of the
    // content.
    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        return _fitted(device, maxWidth).measure(device, maxWidth);
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        _fitted(painter.device(), rect.width()).paint(painter, rect);
    }

private:
    // Built anew for each call, because where the text is cut depends on the width, which is known
    // only when the parent asks.
    TextElement _fitted(QPaintDevice* device, double width) const
    {
        // Cut only when it does not fit, and then a hair short of the width, so that the shaped line never wraps.
        const QFontMetricsF metrics(_style.font, device);
        // Text 120 wide in a width of 100 is cut to fit 98, ellipsis included; text of exactly 100
        // stays whole. The direction below is taken from the full content, so cutting cannot
        // change it.
        const QString shown = metrics.horizontalAdvance(_content) <= width
            ? _content
            : metrics.elidedText(_content, Qt::ElideRight, width - 2.0);
        return TextElement(
            {Paragraph {BidiText::isolateNumberRuns(shown), _content.isRightToLeft()}}, _style, _alignment);
    }

    QString _content;
    TextStyle _style;
    HorizontalAlignment _alignment;
};

// Stacks its children from top to bottom. Flexible children take a part of the height left over
// when painted, and count for nothing when the column is measured or cut.
class ColumnElement : public Element
{
public:
    ColumnElement(Elements children, CrossAlignment alignment)
        : _children(std::move(children))
        , _alignment(alignment)
    {
    }

    // Answers the least the column needs. Its flexible children get room only when the parent
    // paints it in a taller rectangle than this.
    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        double width = 0.0;
        double height = 0.0;
        for (const ElementPtr& child : _children) {
            if (child->flex() > 0)
                continue;
            const QSizeF size = child->measure(device, maxWidth);
            width = std::max(width, size.width());
            height += size.height();
        }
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
                // Children with a flex of 1 and 2 share a leftover height of 90 as 30 and 60. The
                // total includes this child's own positive flex, so it is not zero here.
                const double height = leftOver * child->flex() / totalFlex;
                child->paint(painter, QRectF(rect.left(), y, rect.width(), height));
                y += height;
                continue;
            }
            const QSizeF size = sizes.at(index);
            QRectF childRect(rect.left(), y, rect.width(), size.height());
            // A stretched child keeps the full width of the column. With the other alignments the
            // rectangle shrinks to the measured width and moves to its side, which is why the
            // sizes were kept.
            if (_alignment != CrossAlignment::stretch) {
                const auto alignment = _alignment == CrossAlignment::leading ? HorizontalAlignment::leading
                    : _alignment == CrossAlignment::center                   ? HorizontalAlignment::center
                                                                             : HorizontalAlignment::trailing;
                childRect.setLeft(alignedX(rect, size.width(), alignment));
                childRect.setWidth(size.width());
            }
            child->paint(painter, childRect);
            y += size.height();
        }
    }

    // The children that fit, and the first part of the child that does not when it can be cut.
    std::optional<SplitParts> split(QPaintDevice* device, double width, double height) const override
    {
        double y = 0.0;
        for (qsizetype index = 0; index < _children.size(); ++index) {
            const ElementPtr& child = _children.at(index);
            // The child is measured at the same width as in paint(), so the page break falls where
            // the painted content really ends.
            const double childHeight = child->flex() > 0 ? 0.0 : child->measure(device, width).height();
            if (y + childHeight <= height) {
                y += childHeight;
                continue;
            }
            // Children before this one go into the head whole. This one gives the head its first
            // part if it can be cut within the height still free, and otherwise moves to the rest
            // undivided.
            Elements head = _children.mid(0, index);
            Elements rest;
            if (const std::optional<SplitParts> parts = child->split(device, width, height - y)) {
                head.append(parts->first);
                rest.append(parts->second);
            } else {
                rest.append(child);
            }
            rest.append(_children.mid(index + 1));
            // A heading is not left alone at the foot of a page.
            const bool isOnlyHeading = std::all_of(head.begin(), head.end(), [](const ElementPtr& part) {
                // The test is also true for an empty head, so a column whose first child neither
                // fits nor can be cut answers nullopt rather than an empty first part. With a
                // heading of 20 and an uncuttable child of 100 in a height of 60, the head would
                // be the heading alone, so both stay together.
                return part->keepsWithNext() || part->isSpace();
            });
            if (isOnlyHeading)
                return std::nullopt;
            return SplitParts {column(head, _alignment), column(rest, _alignment)};
        }
        return std::nullopt;
    }

private:
    Elements _children;
    CrossAlignment _alignment;
};

// Places its children side by side from the right edge. The widths come from _widths() in
// measuring and painting alike, so text wraps the same way in both.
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
        // Each height is taken at the width the child really gets, since a narrower child may wrap
        // to more lines.
        for (qsizetype index = 0; index < _children.size(); ++index)
            height = std::max(height, _children.at(index)->measure(device, widths.at(index)).height());
        // Flexible children or gaps between the children can only use width that the row claims,
        // so in both cases it asks for all of it. Otherwise it is as wide as its children
        // together.
        const bool fillsWidth = _alignment == MainAlignment::spaceBetween || _totalFlex() > 0;
        return {fillsWidth ? maxWidth : std::accumulate(widths.begin(), widths.end(), 0.0), height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const QList<double> widths = _widths(painter.device(), rect.width());
        const double used = std::accumulate(widths.begin(), widths.end(), 0.0);
        // Three children taking 140 of 200 leave 60, which makes two gaps of 30. A single child
        // has no gap, which also avoids dividing by zero, and flexible children have already taken
        // the free width.
        const double gap = _alignment == MainAlignment::spaceBetween && _children.size() > 1 && _totalFlex() == 0
            ? std::max(0.0, rect.width() - used) / static_cast<double>(_children.size() - 1)
            : 0.0;
        // Right to left: the first child stands at the right edge. Children are centred across the row.
        double right = rect.right();
        for (qsizetype index = 0; index < _children.size(); ++index) {
            const ElementPtr& child = _children.at(index);
            const double width = widths.at(index);
            // A flexible child gets the full height of the row. Another keeps its own and is
            // centred: 20 high in a row of 40, it starts 10 below the top.
            const double height = child->flex() > 0 ? rect.height() : child->measure(painter.device(), width).height();
            const double top = rect.top() + (rect.height() - height) / 2.0;
            child->paint(painter, QRectF(right - width, top, width, height));
            right -= width + gap;
        }
    }

    // The children's flex divides the width inside this row; to its own parent the row is a fixed
    // child.
    int flex() const override { return 0; }

private:
    int _totalFlex() const
    {
        int total = 0;
        for (const ElementPtr& child : _children)
            total += child->flex();
        return total;
    }

    // Fixed children take their natural widths, in order, from what is left; then shrinkable ones, from what the
    // fixed ones leave; flexible ones share the rest.
    QList<double> _widths(QPaintDevice* device, double maxWidth) const
    {
        QList<double> widths(_children.size(), 0.0);
        double remaining = maxWidth;
        // Of a width of 300, a plain child of 100 is served first, even when it stands after a
        // shrinkable one that would like 250. The shrinkable one is then measured with the
        // remaining 200 and has to wrap or cut its content to that.
        for (const bool shrinkablePass : {false, true}) {
            for (qsizetype index = 0; index < _children.size(); ++index) {
                const ElementPtr& child = _children.at(index);
                if (child->flex() > 0 || child->isShrinkable() != shrinkablePass)
                    continue;
                widths[index] = child->measure(device, std::max(0.0, remaining)).width();
                remaining -= widths.at(index);
            }
        }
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

// Draws a background, border and top rule around an optional child. Padding and the top rule take
// up space; the border does not, and lies over the outer edge of the padding.
class BoxElement : public Element
{
public:
    BoxElement(ElementPtr child, BoxStyle style)
        : _child(std::move(child))
        , _style(std::move(style))
    {
    }

    // A style width is the outer width, padding included: with 200 and a padding of 10 on each
    // side, the child is measured at 180. Without one, the child may use all the width offered and
    // the box closes around what it took.
    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        const double outerWidth = _style.width ? std::min(*_style.width, maxWidth) : maxWidth;
        const double innerWidth = std::max(0.0, outerWidth - _horizontalPadding());
        const QSizeF child = _child ? _child->measure(device, innerWidth) : QSizeF();
        const double width = _style.width ? outerWidth : child.width() + _horizontalPadding();
        return {width, child.height() + _style.padding.top() + _style.padding.bottom() + _topRuleSpace()};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A border is drawn half to each side of its path. Moving the path in by half the border
        // width, 1 for a border of 2, keeps the whole stroke inside the rectangle.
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
            // The line is centred on y, so half its width below the top edge makes it fill exactly
            // the space that _topRuleSpace() reserves above the child.
            const double y = rect.top() + _style.topRuleWidth / 2.0;
            painter.setPen(QPen(*_style.topRuleColor, _style.topRuleWidth));
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        }
        // Restored before the child is painted, so that the pen and the antialiasing of the frame
        // do not carry over to it.
        painter.restore();
        if (_child)
            _child->paint(painter, rect.marginsRemoved(_style.padding).adjusted(0, _topRuleSpace(), 0, 0));
    }

    // The child cut in two, each part in a box of the same style.
    std::optional<SplitParts> split(QPaintDevice* device, double width, double height) const override
    {
        if (!_child)
            return std::nullopt;
        const double outerWidth = _style.width ? std::min(*_style.width, width) : width;
        const double innerWidth = std::max(0.0, outerWidth - _horizontalPadding());
        // What the frame leaves for the child: a height of 100 with a padding of 10 above and
        // below and a rule of 2 gives 78. Both parts pay this again, since each is a full box with
        // its own padding, border and rule.
        const double innerHeight = height - _style.padding.top() - _style.padding.bottom() - _topRuleSpace();
        if (innerHeight <= 0)
            return std::nullopt;
        const std::optional<SplitParts> parts = _child->split(device, innerWidth, innerHeight);
        if (!parts)
            return std::nullopt;
        return SplitParts {box(parts->first, _style), box(parts->second, _style)};
    }

private:
    double _horizontalPadding() const { return _style.padding.left() + _style.padding.right(); }
    double _topRuleSpace() const { return _style.topRuleColor ? _style.topRuleWidth : 0.0; }

    ElementPtr _child;
    BoxStyle _style;
};

// Takes up room and paints nothing. A fixed space has a size and a flex of 0, a flexible one a
// size of zero and a positive flex.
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
    // Lets a column disregard spaces when it checks whether a heading would stand alone at the end
    // of a page.
    bool isSpace() const override { return true; }

private:
    QSizeF _size;
    int _flex;
};

// Makes its child take a share of the free space: of the width in a row, of the height in a
// column.
class ExpandedElement : public Element
{
public:
    ExpandedElement(ElementPtr child, int flex)
        : _child(std::move(child))
        , _flex(flex)
    {
    }

    // Claims the full width offered, because its child is painted across all of it, however narrow
    // the content is.
    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        return {maxWidth, _child->measure(device, maxWidth).height()};
    }
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const double height = _child->measure(painter.device(), rect.width()).height();
        // The child gets at least the height it needs. If the share is smaller than that, it runs
        // past the bottom instead of being squeezed.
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
    // Paints its own thickness from the top, even when the rectangle it gets is higher.
    void paint(QPainter& painter, const QRectF& rect) const override
    {
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), _thickness), _color);
    }

private:
    QColor _color;
    double _thickness;
};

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
        // A missing picture still keeps its measured place, so the layout around it does not move.
        if (_picture.isNull())
            return;
        // A picture of 400 by 200 in a place of 100 by 100 becomes 100 by 50 and is centred with
        // 25 above and below. Smaller pictures are enlarged in the same way.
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

// Rows of cells whose column widths follow from the flex numbers alone, not from the content, so
// the parts of a table cut across pages keep the same columns.
class TableElement : public Element
{
public:
    TableElement(QList<int> columnFlex, TableRows rows, QColor gridColor, double gridWidth)
        : _columnFlex(std::move(columnFlex))
        , _rows(std::move(rows))
        , _gridColor(std::move(gridColor))
        , _gridWidth(gridWidth)
    {
    }

    // The grid lines add nothing to the height; they are drawn over the edges of the cells.
    QSizeF measure(QPaintDevice* device, double maxWidth) const override
    {
        const QList<double> widths = _columnWidths(maxWidth);
        double height = 0.0;
        for (const TableRow& tableRow : _rows.header + _rows.body)
            height += _rowHeight(device, tableRow, widths);
        return {maxWidth, height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override
    {
        const QList<double> widths = _columnWidths(rect.width());
        double y = rect.top();
        // For each row the fill is painted first, then cell by cell the content and its grid line,
        // so the fill does not cover the text or the lines of its own row.
        for (const TableRow& tableRow : _rows.header + _rows.body) {
            const double height = _rowHeight(painter.device(), tableRow, widths);
            if (tableRow.fill)
                painter.fillRect(QRectF(rect.left(), y, rect.width(), height), *tableRow.fill);
            // Right to left: the first column stands at the right edge.
            double right = rect.right();
            for (qsizetype column = 0; column < widths.size(); ++column) {
                const QRectF cell(right - widths.at(column), y, widths.at(column), height);
                // A row may have fewer cells than there are columns, or empty pointers among them.
                // Such a place gets its grid line and no content.
                if (column < tableRow.cells.size() && tableRow.cells.at(column))
                    tableRow.cells.at(column)->paint(painter, cell);
                painter.save();
                painter.setPen(QPen(_gridColor, _gridWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell);
                painter.restore();
                right -= widths.at(column);
            }
            y += height;
        }
    }

    // After the last whole body row that fits under the header; the rest starts with the header again.
    std::optional<SplitParts> split(QPaintDevice* device, double width, double height) const override
    {
        const QList<double> widths = _columnWidths(width);
        double used = 0.0;
        // The header is counted first because it stands at the top of both parts.
        for (const TableRow& tableRow : _rows.header)
            used += _rowHeight(device, tableRow, widths);
        qsizetype fitting = 0;
        while (fitting < _rows.body.size()) {
            const double rowHeight = _rowHeight(device, _rows.body.at(fitting), widths);
            // With a header of 20, rows of 30 and a height of 100, two rows reach 80 and a third
            // would reach 110, so the table is cut after the second. Rows are not cut inside.
            if (used + rowHeight > height)
                break;
            used += rowHeight;
            ++fitting;
        }
        // With no fitting row the first part would be a bare header and the rest as long as
        // before, so cutting would get nowhere. With all rows fitting there is no rest.
        if (fitting == 0 || fitting == _rows.body.size())
            return std::nullopt;
        return SplitParts {table(_columnFlex, {_rows.header, _rows.body.mid(0, fitting)}, _gridColor, _gridWidth),
                           table(_columnFlex, {_rows.header, _rows.body.mid(fitting)}, _gridColor, _gridWidth)};
    }

    // The header and the first body row: the least height at which split() can put a row on the
    // page. The two have to stay in step.
    double leastHeight(QPaintDevice* device, double width) const override
    {
        const QList<double> widths = _columnWidths(width);
        double height = 0.0;
        for (const TableRow& tableRow : _rows.header)
            height += _rowHeight(device, tableRow, widths);
        if (!_rows.body.isEmpty())
            height += _rowHeight(device, _rows.body.constFirst(), widths);
        return height;
    }

private:
    QList<double> _columnWidths(double width) const
    {
        const int total = std::accumulate(_columnFlex.begin(), _columnFlex.end(), 0);
        QList<double> widths;
        for (const int flex : _columnFlex)
            widths.append(total > 0 ? width * flex / total : 0.0);
        return widths;
    }

    // The tallest cell sets the height of the row. Cells beyond the last column are ignored, as
    // they are in paint().
    double _rowHeight(QPaintDevice* device, const TableRow& tableRow, const QList<double>& widths) const
    {
        double height = 0.0;
        for (qsizetype column = 0; column < std::min(widths.size(), tableRow.cells.size()); ++column)
            if (tableRow.cells.at(column))
                height = std::max(height, tableRow.cells.at(column)->measure(device, widths.at(column)).height());
        return height;
    }

    QList<int> _columnFlex;
    TableRows _rows;
    QColor _gridColor;
    double _gridWidth;
};

// Stands for its child everywhere; only the answer to one question of the row or the page flow differs.
class MarkedElement : public Element
{
public:
    // A row asks for the first mark when it hands out widths, a column for the second when it
    // looks for a place to cut.
    enum class Mark
    {
        shrinkable,
        keepWithNext,
    };

    MarkedElement(ElementPtr child, Mark mark)
        : _child(std::move(child))
        , _mark(mark)
    {
    }

    QSizeF measure(QPaintDevice* device, double maxWidth) const override { return _child->measure(device, maxWidth); }
    void paint(QPainter& painter, const QRectF& rect) const override { _child->paint(painter, rect); }
    bool isShrinkable() const override { return _mark == Mark::shrinkable; }
    bool keepsWithNext() const override { return _mark == Mark::keepWithNext; }
    double leastHeight(QPaintDevice* device, double width) const override { return _child->leastHeight(device, width); }

private:
    ElementPtr _child;
    Mark _mark;
};

// Claims the full width and puts the child at one side of it or in the middle, at the child's own
// size.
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

// Runs from 0 for black to 1 for white, since the three weights add up to 1. The channels are made
// linear first, and the alpha value plays no part.
double relativeLuminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

// The default for elements that move to the next page whole. As nullopt is also the answer of an
// element that fits completely, a caller has to measure first to tell the two cases apart, as
// ColumnElement does.
std::optional<SplitParts> Element::split(QPaintDevice*, double, double) const
{
    return std::nullopt;
}

ElementPtr text(const QString& content, const TextStyle& style, HorizontalAlignment alignment)
{
    return std::make_shared<TextElement>(paragraphsOf(content), style, alignment);
}

ElementPtr line(const QString& content, const TextStyle& style, HorizontalAlignment alignment)
{
    // The content goes through UserText::oneLine() first, because LineElement makes a single
    // paragraph of it and does not divide it at line breaks.
    return std::make_shared<LineElement>(UserText::oneLine(content), style, alignment);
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
    return space(0.0, height);
}

ElementPtr horizontalSpace(double width)
{
    return space(width, 0.0);
}

ElementPtr flexibleSpace(int flex)
{
    // At least 1, because with a flex of 0 it would count as a fixed space of no size and vanish.
    return std::make_shared<SpaceElement>(0.0, 0.0, std::max(1, flex));
}

ElementPtr expanded(ElementPtr child, int flex)
{
    // At least 1, because with a flex of 0 a row would treat it as a fixed child and give it all
    // the width that is left.
    return std::make_shared<ExpandedElement>(std::move(child), std::max(1, flex));
}

ElementPtr shrinkable(ElementPtr child)
{
    return std::make_shared<MarkedElement>(std::move(child), MarkedElement::Mark::shrinkable);
}

ElementPtr keepWithNext(ElementPtr child)
{
    return std::make_shared<MarkedElement>(std::move(child), MarkedElement::Mark::keepWithNext);
}

ElementPtr divider(const QColor& color, double thickness)
{
    return std::make_shared<DividerElement>(color, thickness);
}

ElementPtr image(const QImage& picture, double width, double height)
{
    return std::make_shared<ImageElement>(picture, width, height);
}

ElementPtr table(QList<int> columnFlex, TableRows rows, const QColor& gridColor, double gridWidth)
{
    return std::make_shared<TableElement>(std::move(columnFlex), std::move(rows), gridColor, gridWidth);
}

ElementPtr align(ElementPtr child, HorizontalAlignment alignment)
{
    return std::make_shared<AlignElement>(std::move(child), alignment);
}

// The order of the colours does not matter. The result goes from 1 for equal luminance to 1.05 /
// 0.05 = 21 for black and white, and the added 0.05 keeps the divisor above zero for black.
double contrastRatio(const QColor& first, const QColor& second)
{
    const double lighter = std::max(relativeLuminance(first), relativeLuminance(second));
    const double darker = std::min(relativeLuminance(first), relativeLuminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

// Keeps the hue and saturation and moves the lightness in steps of 0.01 until the contrast is
// reached. A colour that already has it gets no step. A contrast the background does not allow
// ends the search after 100 steps, near black or white, with the best that direction offers.
QColor readableOn(const QColor& color, const QColor& background, double minimumContrast)
{
    // Dark text on a light background, light text on a dark one.
    const bool darken = relativeLuminance(background) > 0.18;
    // At a background luminance of 0.18, the limit above, black reaches a contrast of 0.23 / 0.05
    // = 4.6 and white 1.05 / 0.23, about 4.57. Lighter backgrounds therefore leave more room
    // towards black, and clearly darker ones towards white.
    QColor readable = color.toHsl();
    for (int step = 0; step < 100 && contrastRatio(readable, background) < minimumContrast; ++step) {
        const float lightness
            = darken ? std::max(0.0f, readable.lightnessF() - 0.01f) : std::min(1.0f, readable.lightnessF() + 0.01f);
        // A colour that had to be changed comes out fully opaque.
        readable = QColor::fromHslF(readable.hslHueF(), readable.hslSaturationF(), lightness, 1.0f);
    }
    return readable.toRgb();
}

} // namespace ledrovo::pdf
