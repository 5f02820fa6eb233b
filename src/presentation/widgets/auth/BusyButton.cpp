/*
 * Swaps its text for a centred child indicator while busy; setBusy() changes both together.
 */
#include "presentation/widgets/auth/BusyButton.h"

#include "core/theme/AppTheme.h"
#include "presentation/widgets/auth/BusyIndicator.h"

namespace ledrovo
{

BusyButton::BusyButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , _text(text)
    , _indicator(new BusyIndicator(20, AppTheme::current().onPrimary, this))
{
    _indicator->setObjectName(QStringLiteral("busyIndicator"));
    _indicator->hide();
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BusyButton::setBusy(bool busy)
{
    _busy = busy;
    setEnabled(!busy);
    // The label comes back from _text, the text given at construction, so a text set in another
    // way is lost here.
    setText(busy ? QString() : _text);
    _indicator->setVisible(busy);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Centres the indicator: in a 200 by 48 button the 20-pixel circle sits at (90, 14).
    _indicator->move((width() - _indicator->width()) / 2, (height() - _indicator->height()) / 2);
}

} // namespace ledrovo
