/*
 * Builds a centred brand column and starts a single-shot timer that sends the router to "/". Page
 * and router may disappear in either order: the timer dies with the page, and the router is held
 * through a QPointer.
 */
#include "presentation/screens/SplashScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/Icons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

SplashScreen::SplashScreen(Router& router, int delayMs, QWidget* parent)
    : QWidget(parent)
    , _router(&router)
{
    setObjectName(QStringLiteral("splashScreen"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("splashIconLabel"));
    // Rendered once with the primary colour of this moment; a later theme change does not recolour
    // it.
    icon->setPixmap(Icons::icon(IconName::Wallet, IconStyle::Filled, AppTheme::current().primary).pixmap(80, 80));
    auto* brand = new QLabel(QStringLiteral("ليدروفي"), this);
    brand->setObjectName(QStringLiteral("splashBrandLabel"));
    auto* tagline = new QLabel(QStringLiteral("نظام محاسبة ذكي"), this);
    tagline->setObjectName(QStringLiteral("splashTaglineLabel"));
    auto* progress = new CircularProgressIndicator(this);

    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(icon, 0, Qt::AlignCenter);
    column->addWidget(brand, 0, Qt::AlignCenter);
    column->addWidget(tagline, 0, Qt::AlignCenter);
    column->addSpacing(24);
    column->addWidget(progress, 0, Qt::AlignCenter);
    column->addStretch();

    // The timer is a member: leaving the page deletes it, and with it the pending navigation.
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // The router may have been destroyed while the timer was running.
        if (_router)
            _router->go(QStringLiteral("/"));
    });
    // The timeout arrives through the event loop, so even a delay of 0 navigates only after
    // construction.
    _timer.start(delayMs);
}

} // namespace ledrovo
