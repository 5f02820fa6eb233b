#include "presentation/widgets/auth/AuthGuard.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/Icons.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/auth/LoginScreen.h"
#include "presentation/screens/auth/RegisterScreen.h"
#include "providers/auth/AuthProvider.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The brand page shown while the sign-in state is not known yet or an operation runs.
QWidget* buildLoadingScreen()
{
    auto* screen = new QWidget;
    screen->setObjectName(QStringLiteral("authLoadingScreen"));
    screen->setAttribute(Qt::WA_StyledBackground);
    const ThemeData& theme = AppTheme::current();

    auto* icon = new QLabel(screen);
    icon->setPixmap(Icons::icon(IconName::Wallet, IconStyle::Filled, theme.onPrimary).pixmap(96, 96));
    auto* brand = new QLabel(QCoreApplication::translate("ledrovo::AuthGuard", "ليدروفي"), screen);
    brand->setObjectName(QStringLiteral("loadingBrandLabel"));
    auto* latinBrand = new QLabel(QStringLiteral("Ledrovee"), screen);
    latinBrand->setObjectName(QStringLiteral("loadingLatinBrandLabel"));
    latinBrand->setProperty("dimmed", true);
    auto* indicator = new CircularProgressIndicator(screen);
    indicator->setColor(theme.onPrimary);
    indicator->setFixedSize(40, 40);
    auto* text = new QLabel(QCoreApplication::translate("ledrovo::AuthGuard", "جاري التحميل..."), screen);
    text->setObjectName(QStringLiteral("loadingTextLabel"));
    text->setProperty("dimmed", true);

    auto* column = new QVBoxLayout(screen);
    column->addStretch();
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(brand, 0, Qt::AlignHCenter);
    column->addWidget(latinBrand, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(indicator, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch();
    Tones::setGround(screen, QStringLiteral("loadingScreen"));
    return screen;
}

void fade(QWidget* widget, qreal from, qreal to, std::function<void()> finished = {})
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(AuthGuard::fadeMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, finished] {
        // The effect renders through a pixmap; drop it once the widget is fully shown.
        widget->setGraphicsEffect(nullptr);
        if (finished)
            finished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

AuthGuard::AuthGuard(ProviderContainer& container, QWidget* routedApplication, QWidget* parent, Watch watch)
    : QWidget(parent)
    , _container(container)
    , _layout(new QStackedLayout(this))
    , _application(routedApplication)
{
    setObjectName(QStringLiteral("authGuard"));
    _layout->setStackingMode(QStackedLayout::StackAll);
    _layout->addWidget(routedApplication);
    routedApplication->hide();
    if (watch == Watch::now)
        watchSignIn();
    else
        _show(AuthState {});
}

void AuthGuard::watchSignIn()
{
    if (_notifier)
        return;
    _notifier = &_container.notifier(authProvider);
    _container.listen(
        authProvider, this, [this](const AuthState& state) { _show(state); }, true);
}

void AuthGuard::_show(const AuthState& state)
{
    QString key;
    switch (state.status) {
    case AuthStatus::Unknown:
    case AuthStatus::Loading:
        key = QStringLiteral("loading");
        break;
    case AuthStatus::Authenticated:
        key = QStringLiteral("app");
        break;
    case AuthStatus::Unauthenticated:
        key = QStringLiteral("auth_navigator");
        break;
    }
    // The same status again (for example a second Loading) keeps the child; a new Unauthenticated state always
    // builds the navigator anew, so it starts at the log-in screen with the latest failure texts.
    if (key == _currentKey && key != QStringLiteral("auth_navigator"))
        return;

    QWidget* next = nullptr;
    if (key == QStringLiteral("app"))
        next = _application;
    else if (key == QStringLiteral("loading"))
        next = buildLoadingScreen();
    else
        next = _buildNavigator(state);

    QPointer<QWidget> previous = _current;
    // A failed attempt comes back to a new log-in screen: it starts with what was typed on the one left behind.
    if (key == QStringLiteral("app"))
        _typed.reset();
    else if (previous && previous->objectName() == QStringLiteral("authNavigator"))
        if (const auto* login = previous->findChild<LoginScreen*>())
            _typed = login->typed();
    _current = next;
    _currentKey = key;
    if (_layout->indexOf(next) < 0)
        _layout->addWidget(next);
    next->show();
    next->raise();
    _layout->setCurrentWidget(next);
    // The first page is drawn as it is: a window's first frame shows it whole, not faded out through an image.
    if (previous)
        fade(next, 0.0, 1.0);

    if (previous && previous != next) {
        // Fade the old child out under the new one. It may be the page whose button started this change, so it is
        // deleted only later; the application is kept, hidden.
        const bool isApplication = previous == _application;
        fade(previous, 1.0, 0.0, [previous, isApplication] {
            if (!previous)
                return;
            if (isApplication)
                previous->hide();
            else
                previous->deleteLater();
        });
        if (!isApplication)
            previous->setEnabled(false);
    }
}

QWidget* AuthGuard::_buildNavigator(const AuthState& state)
{
    auto* navigator = new QStackedWidget;
    navigator->setObjectName(QStringLiteral("authNavigator"));
    QPointer<QStackedWidget> guardedNavigator(navigator);

    const auto returnToFirstPage = [guardedNavigator] {
        if (!guardedNavigator)
            return;
        while (guardedNavigator->count() > 1) {
            QWidget* top = guardedNavigator->widget(guardedNavigator->count() - 1);
            guardedNavigator->removeWidget(top);
            top->deleteLater();
        }
    };
    const auto openRegister = [this, guardedNavigator, returnToFirstPage] {
        if (!guardedNavigator)
            return;
        auto* registerScreen = new RegisterScreen(*_notifier, returnToFirstPage, returnToFirstPage);
        guardedNavigator->addWidget(registerScreen);
        guardedNavigator->setCurrentWidget(registerScreen);
    };
    auto* login = new LoginScreen(*_notifier, state.errorMessage, state.errorMessageAr, openRegister);
    if (_typed)
        login->fillIn(*_typed);
    navigator->addWidget(login);
    return navigator;
}

} // namespace ledrovo
