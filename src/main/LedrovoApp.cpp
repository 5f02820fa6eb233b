#include "main/LedrovoApp.h"

#include "gui/router/RouterView.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/WheelFocusRule.h"
#include "main/ErrorHooks.h"
#include "main/routes/AppRouter.h"
#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/widgets/auth/AuthGuard.h"
#include "providers/DatabaseProviders.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>

#include <utility>

namespace ledrovo
{

namespace
{

// The size of the default UI font on each platform at a text scale of 1.
#ifdef Q_OS_WIN
constexpr double referenceFontPoints = 9.0;
#else
constexpr double referenceFontPoints = 10.0;
#endif

// Long enough to read a sentence of two lines.
constexpr int unpreparedCodesNoticeMs = 12000;

} // namespace

LedrovoApp::LedrovoApp(QWidget* parent, const std::function<void(ProviderContainer&)>& configure)
    : QWidget(parent)
    , _container(std::make_unique<ProviderContainer>())
{
    setObjectName(QStringLiteral("ledrovoApp"));
    ErrorHooks::installFailureWording();
    if (configure)
        configure(*_container);
    // The first frame of a window still to be shown holds the sign-in check's page, never the routed application.
    QWidget* shell = window();
    _isBeforeFirstFrame = shell != this && !shell->isVisible();
    applyLocaleAndTheme();

    std::shared_ptr<Router> router = _container->read(appRouterProvider);
    _routerView = new RouterView(*router, this);
    _messenger = new SnackBarMessenger(this);
    _guard = new AuthGuard(
        *_container, _routerView, this, _isBeforeFirstFrame ? AuthGuard::Watch::later : AuthGuard::Watch::now);

    // One cell for both: the messenger floats over the bottom of the application, placed by the layout.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_guard, 0, 0);
    layout->addWidget(_messenger, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    layout->setAlignment(_messenger, Qt::AlignBottom | Qt::AlignHCenter);

    // The rest of the start follows that frame, or the application being shown, whichever comes first.
    if (_isBeforeFirstFrame) {
        shell->installEventFilter(this);
        _routerView->installEventFilter(this);
    } else {
        _completeStart();
    }
}

bool LedrovoApp::eventFilter(QObject* watched, QEvent* event)
{
    if (!_hasCompletedStart) {
        if (watched == _routerView && event->type() == QEvent::Show)
            _completeStart();
        else if (watched == window() && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint))
            // Queued: the frame this event starts is drawn first.
            QMetaObject::invokeMethod(this, &LedrovoApp::_completeStart, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void LedrovoApp::afterFirstFrame(std::function<void()> step)
{
    if (_hasCompletedStart)
        step();
    else
        _afterFirstFrame.push_back(std::move(step));
}

void LedrovoApp::_completeStart()
{
    if (std::exchange(_hasCompletedStart, true))
        return;
    window()->removeEventFilter(this);
    _routerView->removeEventFilter(this);
    if (std::exchange(_isBeforeFirstFrame, false)) {
        AppFonts::loadCairo(AppFonts::Faces::remaining);
        if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
            application && !AppTheme::completeStyleSheet(*application))
            AppLogger::w(QStringLiteral("The drop-down mark could not be written"));
        _guard->watchSignIn();
    }
    for (const std::function<void()>& step : std::exchange(_afterFirstFrame, {}))
        step();
    router().go(QStringLiteral("/"));
    startDetached(_tellOfUnpreparedCodes(), QStringLiteral("Checking the codes of a book open for reading"));
}

QCoro::Task<> LedrovoApp::_tellOfUnpreparedCodes()
{
    const QPointer<LedrovoApp> self(this);
    const std::shared_ptr<AppDatabase> database = _container->read(databaseProvider);
    const std::optional<QString> notice = co_await database->readOnlyNotice();
    if (self && notice)
        self->_messenger->showMessage(*notice, Tone::Warning, unpreparedCodesNoticeMs);
}

LedrovoApp::~LedrovoApp()
{
    QCoreApplication::removeTranslator(&_qtTranslator);
    // The container ends first: its router deletes the pages while the view that holds them still stands.
    _container.reset();
}

QString LedrovoApp::title()
{
    return QStringLiteral("ليدروفي - نظام المحاسبة");
}

double LedrovoApp::clampTextScale(double systemScale)
{
    return std::clamp(systemScale, minimumTextScale, maximumTextScale);
}

double LedrovoApp::systemTextScale()
{
    const double points = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    return points > 0 ? points / referenceFontPoints : 1.0;
}

QPalette LedrovoApp::systemPalette()
{
    // Captured on first use, before this class sets the application palette.
    static const QPalette palette = QGuiApplication::palette();
    return palette;
}

Router& LedrovoApp::router() const
{
    return *_container->read(appRouterProvider);
}

void LedrovoApp::applyLocaleAndTheme()
{
    const QPalette platformPalette = systemPalette();
    // Arabic with Western digits and "." decimals for the toolkit's own widgets (calendars, spin boxes);
    // our own texts are formatted by Formatters.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    if (_qtTranslator.load(QLocale(QLocale::Arabic),
                           QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&_qtTranslator);

    if (!AppFonts::loadCairo(_isBeforeFirstFrame ? AppFonts::Faces::firstFrame : AppFonts::Faces::all))
        AppLogger::w(QStringLiteral("The Cairo font was not found; searched ")
                     + AppFonts::fontFolders().join(QStringLiteral(", ")));
    _textScale = clampTextScale(systemTextScale());
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const bool isDark = AppTheme::isDarkPalette(platformPalette);
        AppTheme::apply(*application,
                        isDark ? AppTheme::dark() : AppTheme::light(),
                        _textScale,
                        _isBeforeFirstFrame ? AppTheme::Sheet::firstFrame : AppTheme::Sheet::whole);
        ledrovo::WheelFocusRule::install(*application);
    }
}

} // namespace ledrovo
