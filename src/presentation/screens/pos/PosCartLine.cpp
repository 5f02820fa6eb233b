/*
 * Shows one cart item as a row and turns clicks, a swipe or a hold into signals, without changing
 * the cart itself. The labels are filled in the constructor and not updated afterwards, so a
 * changed item needs a new widget. The mouse handlers share the press position and a flag: the
 * press records the start, the move previews the outcome and the release decides it.
 */
#include "presentation/screens/pos/PosCartLine.h"

#include "kit/KitWidgets.h"
#include "kit/PressAndHold.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "providers/pos/PosCart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

// A swipe removes the line once it has gone a third of the line's width.
constexpr int swipeShare = 3;

} // namespace

QString PosCartLine::quantityText(double quantity)
{
    return Formatters::quantity(quantity);
}

PosCartLine::PosCartLine(const PosCartItem& item, int decimals, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("cartLine_") + item.product.id);
    // The object name differs from product to product; this property is the mark the lines have in
    // common.
    setProperty("cartLine", true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::small);

    // A product named "sugar" gets "S", one without a name gets "?".
    const QString letter = item.product.name.isEmpty() ? QStringLiteral("?") : item.product.name.left(1).toUpper();
    QLabel* initial = badge(letter);
    initial->setFixedSize(48, 48);
    initial->setAlignment(Qt::AlignCenter);
    layout->addWidget(initial);

    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(PosProductCard::displayName(item.product));
    name->setObjectName(QStringLiteral("cartLineNameLabel"));
    name->setMinimumWidth(40);
    // The name's own width is ignored, so a long name cannot push the buttons and the total out of
    // the row. It takes the space left over, at least 40 pixels.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    auto* detail
        = new QLabel(Formatters::fixed(item.unitPrice, 0) + QStringLiteral(" × ") + quantityText(item.quantity));
    detail->setObjectName(QStringLiteral("cartLineDetailLabel"));
    setTextStyle(detail, TextStyle::BodySmall);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);

    auto* minus = new QToolButton;
    minus->setObjectName(QStringLiteral("decrementButton"));
    minus->setText(QStringLiteral("−"));
    minus->setToolTip(tr("إنقاص"));
    connect(minus, &QToolButton::clicked, this, &PosCartLine::decrementRequested);
    layout->addWidget(minus);
    auto* quantity = new QLabel(quantityText(item.quantity));
    quantity->setObjectName(QStringLiteral("cartLineQuantityLabel"));
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(24);
    layout->addWidget(quantity);
    auto* plus = new QToolButton;
    plus->setObjectName(QStringLiteral("incrementButton"));
    plus->setIcon(Icons::icon(IconName::Add));
    plus->setToolTip(tr("زيادة"));
    connect(plus, &QToolButton::clicked, this, &PosCartLine::incrementRequested);
    layout->addWidget(plus);
    // The unit price beside the name is rounded for display too, so the figures shown need not
    // multiply exactly: without discount or tax, 10.4 × 3 reads "10 × 3" with a total of 31.
    auto* total = new QLabel(Formatters::fixed(item.total(decimals), 0));
    total->setObjectName(QStringLiteral("cartLineTotalLabel"));
    setTextStyle(total, TextStyle::TitleMedium);
    total->setMinimumWidth(56);
    total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    layout->addWidget(total);

    auto* hold = new PressAndHold(this);
    connect(hold, &PressAndHold::held, this, &PosCartLine::optionsRequested);
}

// Positive towards the start, negative the other way. From x 200 to x 80 gives 120 in a
// left-to-right layout and -120 in a right-to-left one, where it cannot count as a swipe.
int PosCartLine::_swipeDistance(QPoint position) const
{
    const int moved = position.x() - _pressedAt.x();
    // The start is on the right when the layout runs right to left.
    return layoutDirection() == Qt::RightToLeft ? moved : -moved;
}

void PosCartLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _pressedAt = event->position().toPoint();
        _isPressed = true;
    }
    QFrame::mousePressEvent(event);
}

void PosCartLine::mouseMoveEvent(QMouseEvent* event)
{
    if (_isPressed) {
        // The line turns red while a swipe would remove it.
        const bool wouldRemove = _swipeDistance(event->position().toPoint()) > width() / swipeShare;
        // Moving back below the limit restores the normal tone, so the user can still change their
        // mind.
        Tones::apply(this, wouldRemove ? Tone::Danger : Tone::Normal);
    }
    QFrame::mouseMoveEvent(event);
}

void PosCartLine::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = _isPressed;
    // The flag and the tone are reset before the signal goes out, because a receiver may delete
    // the line. Releasing another button also ends the swipe, but without removing anything.
    _isPressed = false;
    Tones::apply(this, Tone::Normal);
    if (wasPressed && event->button() == Qt::LeftButton
        && _swipeDistance(event->position().toPoint()) > width() / swipeShare) {
        emit removeRequested();
        // Nothing of the line is touched after the signal, and the base class does not see a
        // release that ended a swipe.
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace ledrovo
