/*
 * Paints the button's icon and text itself over a ground drawn by the style, while the turning
 * circle is a child widget placed by a layout. The two have to agree on where the centred group
 * lies: paintEvent computes it in pixels, and the row centres the circle together with a spacer as
 * wide as the gap and busy text. setBusy sizes that spacer and switches between the two looks.
 */
#include "kit/BusyButton.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace ledrovo
{

namespace
{

constexpr int busyButtonIconPixels = 18;
constexpr int indicatorPixels = 20;
constexpr int gapPixels = ThemeData::Spacing::small;

} // namespace

BusyButton::BusyButton(const QString& text, std::optional<IconName> icon, QWidget* parent)
    : QPushButton(parent)
    , _icon(icon)
    , _text(text)
    , _indicator(new CircularProgressIndicator(this))
    , _textSpace(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum))
{
    // The text is kept in _text and not given to QPushButton, so the accessible name has to carry
    // it for screen readers.
    setAccessibleName(text);
    setToolTip({});
    _indicator->setObjectName(QStringLiteral("busyIndicator"));
    _indicator->setFixedSize(indicatorPixels, indicatorPixels);
    _indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    _indicator->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(_indicator, 0, Qt::AlignVCenter);
    row->addItem(_textSpace);
    row->addStretch(1);
    setMinimumHeight(44);
}

void BusyButton::setLabel(const QString& text)
{
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void BusyButton::setBusy(bool isBusy)
{
    _isBusy = isBusy;
    setEnabled(!isBusy);
    _indicator->setVisible(isBusy);
    // The busy text is measured here, so it must be set before setBusy(true) for the circle to
    // stand beside it. Without busy text the gap is dropped too and the circle sits alone in the
    // middle.
    const int textPixels = _busyText.isEmpty() ? 0 : gapPixels + fontMetrics().horizontalAdvance(_busyText);
    _textSpace->changeSize(textPixels, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // changeSize does not tell the layout by itself; without this the circle would keep its old
    // place.
    layout()->invalidate();
    update();
}

// Measures the idle text even while busy, so turning busy does not resize the button.
QSize BusyButton::sizeHint() const
{
    // The style's size for the same icon and text, so that padding and borders stay the theme's.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = _text;
    option.iconSize = _icon ? QSize(busyButtonIconPixels, busyButtonIconPixels) : QSize();
    const QSize content(fontMetrics().horizontalAdvance(_text) + (_icon ? busyButtonIconPixels + gapPixels : 0),
                        qMax(fontMetrics().height(), busyButtonIconPixels));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this).expandedTo(QSize(0, 44));
}

void BusyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // CE_PushButton draws the label as well as the frame; with text and icon cleared only the
    // ground and frame are left.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

    const QColor color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QString text = shownText();
    const bool hasLead = _isBusy || _icon.has_value();
    const int leadPixels = _isBusy ? indicatorPixels : busyButtonIconPixels;
    const int textPixels = fontMetrics().horizontalAdvance(text);
    // The gap counts only between a lead and a text. A 120-pixel button that is busy without busy
    // text has a 20-pixel group, starting at (120 - 20) / 2 = 50.
    const int groupPixels = (hasLead ? leadPixels : 0) + (hasLead && !text.isEmpty() ? gapPixels : 0) + textPixels;
    // The group in logical order (icon, then text), placed for the reading direction.
    const int start = (width() - groupPixels) / 2;
    const QRect leadRect(start, (height() - leadPixels) / 2, leadPixels, leadPixels);
    const QRect textRect(start + groupPixels - textPixels, 0, textPixels, height());
    if (_isBusy) {
        // The circle paints itself, so it only needs the text colour of the current enabled state.
        _indicator->setColor(color);
    } else if (_icon) {
        painter.drawPixmap(
            QStyle::visualRect(layoutDirection(), rect(), leadRect),
            Icons::icon(*_icon, IconStyle::Outlined, color).pixmap(busyButtonIconPixels, busyButtonIconPixels));
    }
    painter.setPen(color);
    painter.drawText(QStyle::visualRect(layoutDirection(), rect(), textRect), Qt::AlignCenter, text);
}

} // namespace ledrovo
