/*
 * Checks what widgets look like, in two ways. The geometry checks compare rectangles, mapped to
 * the window's coordinates or asked of the style, and report each misfit as a non-fatal failure.
 * The pixel checks read a rendered image: one counts colours to find a blank picture, the other
 * lists the columns that hold something dark. isPictured joins both ways, first making sure that
 * nothing around the part cuts it off and then that its grabbed pixels aren't blank.
 */
#include "support/PictureChecks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

namespace testsupport
{

namespace
{

// The share of a picture that may differ from its commonest colour and still count as blank: a stray line or
// corner, not a word of text.
constexpr double blankShare = 0.001;

QString describe(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

} // namespace

::testing::AssertionResult isNotBlank(const QImage& picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return ::testing::AssertionFailure() << "the picture is empty";
    // Gives every pixel 32 bits, so that a scan line can be read as QRgb values, and drops
    // transparency, which would otherwise split one colour into several.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            ++counts[line[x]];
    }
    const qint64 total = qint64(pixels.width()) * pixels.height();
    // There is at least one count here, as empty pictures were turned away above.
    const qint64 commonest = *std::max_element(counts.cbegin(), counts.cend());
    const qint64 others = total - commonest;
    // A picture of 200 by 100 has 20,000 pixels, so the limit is 20: with 15 pixels off the
    // commonest colour it is blank, with 25 it isn't.
    if (double(others) > blankShare * double(total))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the picture is blank: " << others << " of " << total
                                         << " pixels differ from its commonest colour";
}

void expectControlsWithinSides(const QWidget* window, const std::string& where)
{
    const QRect windowRect = window->rect();
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would show if the window did, so the window itself
        // may still be hidden. Controls without an object name are passed over.
        if (!child->isVisibleTo(window) || child->objectName().isEmpty())
            continue;
        if (!qobject_cast<const QAbstractButton*>(child) && !qobject_cast<const QLineEdit*>(child))
            continue;
        const QRect rect(child->mapTo(window, QPoint(0, 0)), child->size());
        EXPECT_GE(rect.left(), windowRect.left()) << where << " " << child->objectName().toStdString();
        // QRect::right() is the last column inside, on both sides of the comparison: in a window
        // 400 wide it is 399, which a button 100 wide at 300 just reaches. Top and bottom aren't
        // checked, so contents may run on downwards.
        EXPECT_LE(rect.right(), windowRect.right()) << where << " " << child->objectName().toStdString();
    }
}

// Compares heights only: a text too long for its drop-down passes, one whose line is taller than
// its field fails.
void expectDropDownTextsWhole(const QWidget* window, const std::string& where)
{
    for (const QComboBox* comboBox : window->findChildren<QComboBox*>()) {
        if (!comboBox->isVisibleTo(window))
            continue;
        int room = 0;
        int needed = 0;
        // An editable drop-down draws its text in a line edit with a style and font of its own, so
        // both room and need are measured there; otherwise the style tells the edit field's
        // rectangle.
        if (const QLineEdit* field = comboBox->lineEdit()) {
            // Where the field draws its text, inside what the style sheet puts around it.
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth
                = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
            room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).height();
            needed = field->fontMetrics().height();
        } else {
            QStyleOptionComboBox option;
            option.initFrom(comboBox);
            option.editable = false;
            option.currentText = comboBox->currentText();
            room = comboBox->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, comboBox)
                       .height();
            needed = comboBox->fontMetrics().height();
        }
        EXPECT_GE(room, needed) << where << " " << describe(comboBox).toStdString() << " shows \""
                                << comboBox->currentText().toStdString() << "\" in " << room << " of " << needed
                                << " pixels";
    }
}

::testing::AssertionResult isPictured(QWidget* window, const QWidget* part)
{
    if (!part)
        return ::testing::AssertionFailure() << "there is no such part";
    const std::string name = describe(part).toStdString();
    if (!part->isVisibleTo(window) || part->width() <= 0 || part->height() <= 0)
        return ::testing::AssertionFailure() << name << " is not shown";
    const QRect rect(part->mapTo(window, QPoint(0, 0)), part->size());
    // Each ancestor clips its children, so fitting the window isn't enough: a part spanning rows
    // 180 to 220 is cut off by a scroll viewport that ends at row 200, however tall the window is.
    for (const QWidget* around = part->parentWidget(); around; around = around->parentWidget()) {
        const QRect aroundRect(around->mapTo(window, QPoint(0, 0)), around->size());
        if (!aroundRect.contains(rect))
            return ::testing::AssertionFailure() << name << " is cut off by " << describe(around).toStdString();
        // Stops at the window, which has to be an ancestor of the part: mapTo can't map to it from
        // further out.
        if (around == window)
            break;
    }
    // Grabs just the part's rectangle, so that a busy window can't hide a part that drew nothing.
    if (::testing::AssertionResult shown = isNotBlank(window->grab(rect).toImage()); !shown)
        return ::testing::AssertionFailure() << name << ": " << shown.message();
    return ::testing::AssertionSuccess() << name << " is pictured whole";
}

// Answers the columns in ascending order, in the picture's own coordinates, so gaps in the numbers
// are gaps between the marks: 4, 5, 9 means nothing dark in 6 to 8. The strip must lie inside the
// picture.
QList<int> inkedColumns(const QImage& picture, const QRect& strip)
{
    QList<int> columns;
    for (int x = strip.left(); x <= strip.right(); ++x) {
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                columns << x;
                // One dark pixel is enough, and leaving here keeps a column from being listed
                // twice.
                break;
            }
        }
    }
    return columns;
}

} // namespace testsupport
