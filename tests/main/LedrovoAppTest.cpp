/*
 * Checks what the program sets up around its pages: the bounded text scale, the hooks that log
 * errors, the root widget, start-up with a failed configuration, the theme and the Firebase core.
 * Errors are provoked in event handlers or through Qt's message functions, then read back from a
 * LogCapture attached to the logger. The logger, its filter and AppConfig belong to the whole
 * process, so tests that change the filter or the configuration put it back. Tests that open the
 * dashboard wait for its reads before the root widget is destroyed.
 */
#include "main/LedrovoApp.h"

#include "gui/router/Router.h"
#include "gui/router/RouterView.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "main/ErrorHooks.h"
#include "main/Main.h"
#include "main/analytics/AnalyticsService.h"
#include "main/config/AppConfig.h"
#include "platform/services/AppLogger.h"
#include "platform/services/FirebaseCore.h"
#include "presentation/screens/dashboard/DashboardScreen.h"
#include "providers/dashboard/DashboardProviders.h"
#include "providers/sync/SyncProviders.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>
#include <stdexcept>

using namespace ledrovo;

namespace
{

// Pairs the scale the system asks for with the one the application is expected to show; the name
// becomes the end of the test's name.
struct ScaleCase
{
    const char* name;
    double system;
    double shown;
};

class TextScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(TextScale, isClampedToTheReadableRange)
{
    EXPECT_DOUBLE_EQ(LedrovoApp::clampTextScale(GetParam().system), GetParam().shown);
}

// Covers both ends and the inside of the range: 2.0 comes down to 1.2 and 0.5 goes up to 0.8,
// while 1.0 and 1.1 pass unchanged.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TextScale,
                         ::testing::Values(ScaleCase {"double", 2.0, 1.2},
                                           ScaleCase {"half", 0.5, 0.8},
                                           ScaleCase {"unchanged", 1.0, 1.0},
                                           ScaleCase {"slightlyLarger", 1.1, 1.1}),
                         [](const auto& row) { return std::string(row.param.name); });

// Reads what the application logger writes while it lives.
class LogCapture
{
public:
    LogCapture()
        : _sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(_output))
    {
        AppLogger::logger().sinks().push_back(_sink);
    }
    // Takes out this object's own sink and leaves the others in place. This has to happen before
    // the members go: the logger shares ownership of the sink, which refers to _output, so a later
    // log line would write into a destroyed stream.
    ~LogCapture()
    {
        auto& sinks = AppLogger::logger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    QString text() const { return QString::fromStdString(_output.str()); }

private:
    // Declared before _sink, whose construction takes a reference to it; members are initialised
    // in this order and destroyed in reverse.
    std::ostringstream _output;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> _sink;
};

TEST(ErrorHooksTest, anExceptionThrownInASlotIsLoggedAndTheProgramKeepsRunning)
{
    ErrorHooks::install();
    LogCapture log;
    QObject receiver;
    bool hasRunAfter = false;
    QTimer::singleShot(0, &receiver, [] { throw std::runtime_error("slot failed on purpose"); });
    // Queued behind the throwing slot, so the flag shows that the event loop still delivers events
    // afterwards.
    QTimer::singleShot(0, &receiver, [&hasRunAfter] { hasRunAfter = true; });
    ASSERT_TRUE(testsupport::waitUntil([&hasRunAfter] { return hasRunAfter; }));
    EXPECT_TRUE(log.text().contains(QStringLiteral("slot failed on purpose")));

    // The same from a signal delivered inside a widget's event handler.
    QWidget widget;
    QObject::connect(
        &widget, &QWidget::windowTitleChanged, &widget, [] { throw std::logic_error("title handler failed"); });
    // The title is changed from the event loop, so the exception is raised while the application
    // delivers events and not in a direct call from the test body.
    QTimer::singleShot(0, &widget, [&widget] { widget.setWindowTitle(QStringLiteral("x")); });
    ASSERT_TRUE(testsupport::waitUntil([&log] { return log.text().contains(QStringLiteral("title handler failed")); }));
}

TEST(ErrorHooksTest, frameworkErrorsAreLogged)
{
    ErrorHooks::install();
    LogCapture log;
    // Qt calls its message handler within qCritical itself, so the text can be checked without
    // waiting.
    qCritical("a critical framework message");
    EXPECT_TRUE(log.text().contains(QStringLiteral("a critical framework message")));
}

// A field whose focus handler fails, to show that a failure inside an event handler is still caught while a
// user's click is being delivered.
class FailingLineEdit : public QLineEdit
{
protected:
    void focusInEvent(QFocusEvent*) override { throw std::runtime_error("focus handler failed"); }
};

// A window with a field, a tooltip button and a tall scroll area, driven through the window as the platform
// would (Qt Test's window helpers deliver spontaneous events, and only those reach the hook as from a user).
class HookedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ErrorHooks::install();
        auto* column = new QVBoxLayout(&_window);
        _field = new QLineEdit(&_window);
        _button = new QPushButton(QStringLiteral("زر"), &_window);
        _button->setToolTip(QStringLiteral("تلميح الزر"));
        _failing = new FailingLineEdit;
        _failing->setParent(&_window);
        // A tall child of the scroll area's viewport: a wheel over it reaches the scroll area only when Qt
        // passes it on from the child, which it does for spontaneous events alone.
        _inside = new QLabel(QStringLiteral("نص"));
        // Far taller than the 150 pixels given to the scroll area below, so the scroll bar has a
        // range to move in.
        _inside->setMinimumHeight(2000);
        _scroll = new QScrollArea(&_window);
        _scroll->setWidgetResizable(true);
        _scroll->setWidget(_inside);
        _scroll->setFixedHeight(150);
        column->addWidget(_field);
        column->addWidget(_button);
        column->addWidget(_failing);
        column->addWidget(_scroll);
        _window.resize(300, 400);
        _window.show();
        QApplication::setActiveWindow(&_window);
        // Widgets get keyboard focus only in an active window, so no test body may start before
        // this one is active; a failed assertion here keeps the body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    }

    // The mouse helpers are called on the window's handle and take positions relative to it, so
    // the widget's centre is translated into the window's coordinates.
    QPoint centreOf(QWidget* widget) const { return widget->mapTo(&_window, widget->rect().center()); }

    QWidget _window;
    // These point to widgets that _window owns through the parent chain and deletes with itself;
    // nothing here may delete them.
    QLineEdit* _field = nullptr;
    QPushButton* _button = nullptr;
    FailingLineEdit* _failing = nullptr;
    QLabel* _inside = nullptr;
    QScrollArea* _scroll = nullptr;
};

TEST_F(HookedWindow, aClickFocusesTheFieldAndTypedKeysReachIt)
{
    // Puts the focus elsewhere first, so that finding it on the field later can only be the work
    // of the click.
    _button->setFocus();
    QTest::mouseClick(_window.windowHandle(), Qt::LeftButton, {}, centreOf(_field));
    EXPECT_TRUE(_field->hasFocus());
    // The keys are sent to the window, not to the field, so the text arrives only by way of the
    // focus the click has set.
    for (const char key : {'a', 'b', 'c'})
        QTest::keyClick(_window.windowHandle(), key);
    EXPECT_EQ(_field->text(), QStringLiteral("abc"));
}

TEST_F(HookedWindow, theWheelOverAChildScrollsItsScrollArea)
{
    QScrollBar* bar = _scroll->verticalScrollBar();
    // Starting from the top makes a value above 0 proof that the wheel moved the content.
    ASSERT_EQ(bar->value(), 0);
    const QPoint inWindow = _scroll->viewport()->mapTo(&_window, _scroll->viewport()->rect().center());
    // The pixel delta is left empty and the angle delta is -120, one notch of an ordinary wheel
    // turned towards the user, which scrolls down and raises the bar's value.
    QWheelEvent wheel(inWindow,
                      _window.mapToGlobal(inWindow),
                      QPoint(),
                      QPoint(0, -120),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    // As the platform delivers it: a spontaneous event to the window, which hands it on to the widget under it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Calling notify() directly keeps the spontaneous mark set above;
    // QCoreApplication::sendEvent() would clear it before delivery.
    QApplication::instance()->notify(_window.windowHandle(), &wheel);
    EXPECT_GT(bar->value(), 0);
}

TEST_F(HookedWindow, hoveringShowsTheTooltip)
{
    // Passing over the field first makes the next move an entry into the button from another
    // widget.
    QTest::mouseMove(_window.windowHandle(), centreOf(_field));
    QTest::mouseMove(_window.windowHandle(), centreOf(_button));
    // Qt shows a tooltip only after a delay, so its visibility is polled.
    EXPECT_TRUE(testsupport::waitUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("تلميح الزر"));
    // The tooltip belongs to the whole application, so it is hidden here instead of being left for
    // the next test.
    QToolTip::hideText();
}

TEST_F(HookedWindow, anExceptionInAnEventHandlerIsLoggedAndTheWindowGoesOn)
{
    LogCapture log;
    QTest::mouseClick(_window.windowHandle(), Qt::LeftButton, {}, centreOf(_failing));
    // The focus handler runs while the click is being delivered, so its message is already in the
    // log when mouseClick returns.
    EXPECT_TRUE(log.text().contains(QStringLiteral("focus handler failed")));
    // The failed handler must not leave the window stuck: a second click still moves the focus to
    // an ordinary field.
    QTest::mouseClick(_window.windowHandle(), Qt::LeftButton, {}, centreOf(_field));
    EXPECT_TRUE(_field->hasFocus());
}

// The program's own Qt lines go through the application logger, so a release build prints none of them;
// framework errors are still printed as Qt prints them.
TEST(ErrorHooksTest, releaseBuildPrintsOnlyFrameworkErrors)
{
    ErrorHooks::install();
    // Asks Qt to write its messages to standard error even where it would choose another output,
    // since that is the stream being captured.
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    AppLogger::useFilterOf(AppLogger::Build::Release);
    ::testing::internal::CaptureStderr();
    qDebug("a debug line");
    qInfo("an info line");
    qWarning("a warning line");
    qCritical("a critical framework message");
    const QString printed = QString::fromStdString(::testing::internal::GetCapturedStderr());
    // The filter and the environment variable are process-wide, so both are put back as soon as
    // the output has been collected.
    AppLogger::useFilterOf(AppLogger::currentBuild);
    qunsetenv("QT_FORCE_STDERR_LOGGING");

    EXPECT_FALSE(printed.contains(QStringLiteral("a debug line")));
    EXPECT_FALSE(printed.contains(QStringLiteral("an info line")));
    EXPECT_FALSE(printed.contains(QStringLiteral("a warning line")));
    EXPECT_TRUE(printed.contains(QStringLiteral("a critical framework message")));
}

// Awaits the initialisation and reports whether it failed (QCoro::waitFor hangs on a task that has already
// failed).
QCoro::Task<> initializeConfig(bool& hasFailed)
{
    try {
        co_await AppConfig::initialize();
    } catch (const std::logic_error&) {
        // Swallowing the exception lets the coroutine finish normally, and the flag carries the
        // outcome out. It is a reference, so the caller's variable must outlive the task.
        hasFailed = true;
    }
}

// Home is the dashboard, which reads the book and the sync state as it opens: the program is not closed
// while those reads still run on the database worker.
void waitForTheDashboard(ProviderContainer& container)
{
    EXPECT_TRUE(testsupport::eventually([&container] {
        // Not loading is not enough by itself: a refresh must have been recorded too, and the sync
        // status must have delivered a value.
        const ledrovo::DashboardState state = container.read(ledrovo::dashboardNotifierProvider);
        return !state.isLoading && state.lastRefresh && container.read(ledrovo::syncStatusProvider).hasData();
    }));
}

TEST(LedrovoAppTest, setsArabicRightToLeftWithWesternDigitsAndOpensAtHome)
{
    // Built with no hidden window around it, the application is at home as soon as the constructor
    // returns, so the route is checked without waiting.
    LedrovoApp app;
    EXPECT_EQ(LedrovoApp::title(), QStringLiteral("ليدروفي - نظام المحاسبة"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QLocale().language(), QLocale::Arabic);
    // The language is Arabic, yet 1234.5 with two decimals comes out in Western digits with a
    // comma for thousands and a point: 1,234.50.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(app.router().currentState().name, QStringLiteral("dashboard"));
    // Only the bounds are checked, since the exact scale may differ from one system to another.
    EXPECT_GE(app.textScale(), LedrovoApp::minimumTextScale);
    EXPECT_LE(app.textScale(), LedrovoApp::maximumTextScale);
    EXPECT_EQ(SnackBarMessenger::of(app.routerView()), app.messenger());
    waitForTheDashboard(app.container());
}

// In the program's window, still hidden while the module starts, home is not built before the first frame (which
// shows the sign-in check's page), and is right after it.
TEST(LedrovoAppTest, inAWindowYetToBeShownOpensHomeAfterTheFirstFrame)
{
    QMainWindow window;
    auto* app = new LedrovoApp(&window);
    // The window takes ownership of its central widget, so app is deleted with it.
    window.setCentralWidget(app);
    EXPECT_NE(app->router().currentState().name, QStringLiteral("dashboard"));
    EXPECT_EQ(app->routerView()->findChild<DashboardScreen*>(), nullptr);
    window.resize(1280, 720);
    window.show();
    EXPECT_TRUE(
        testsupport::waitUntil([app] { return app->router().currentState().name == QStringLiteral("dashboard"); }));
    waitForTheDashboard(app->container());
}

TEST(LedrovoAppTest, startApplicationBuildsTheWindowAndGoesOnWhenConfigurationFails)
{
    // The order matters: reset, initialise once successfully, then let start-up try again. That
    // second attempt is the one that throws.
    AppConfig::resetForTesting();
    bool hasFailed = false;
    testsupport::waitForTask(initializeConfig(hasFailed)); // so that the initialisation inside start-up fails
    // Opened only after the first initialisation, so the message looked for below comes from
    // start-up itself.
    LogCapture log;
    QMainWindow window;
    ledrovo::startApplication(window);
    EXPECT_EQ(window.windowTitle(), LedrovoApp::title());
    EXPECT_TRUE(qobject_cast<LedrovoApp*>(window.centralWidget()));
    EXPECT_TRUE(log.text().contains(QStringLiteral("AppConfig is already initialized")));
    // The steps besides configuration must still have run. Analytics is initialised and yet not
    // enabled: the two states are separate.
    EXPECT_TRUE(FirebaseCore::instance().isInitialized());
    EXPECT_TRUE(AnalyticsService::instance().isInitialized());
    EXPECT_FALSE(AnalyticsService::instance().isEnabled());
    // A plain condition instead of an assertion, so that the reset at the end is reached even if
    // the central widget is not the expected one.
    if (auto* app = qobject_cast<LedrovoApp*>(window.centralWidget()))
        waitForTheDashboard(app->container());
    AppConfig::resetForTesting();
}

TEST(AppConfigTest, initializesOnce)
{
    AppConfig::resetForTesting();
    EXPECT_THROW(AppConfig::instance(), std::logic_error);
    bool hasFailed = false;
    testsupport::waitForTask(initializeConfig(hasFailed));
    EXPECT_FALSE(hasFailed);
    EXPECT_TRUE(AppConfig::isInitialized());
    EXPECT_EQ(AppConfig::instance().secureStore(), ledrovo::SecureStore::shared());
    // The flag is still false after the first call, so only this second attempt can turn it true;
    // the wait polls the flag instead of the task.
    auto second = initializeConfig(hasFailed);
    ASSERT_TRUE(testsupport::waitUntil([&hasFailed] { return hasFailed; }));
    // Leaves the configuration uninitialised, as it was at the start, for whichever test runs
    // next.
    AppConfig::resetForTesting();
}

struct PaletteCase
{
    const char* name;
    QColor window;
    QColor text;
    bool isDark;
};

class SystemPalette : public ::testing::TestWithParam<PaletteCase>
{
};

TEST_P(SystemPalette, choosesDarkOnlyForADarkPlatformPalette)
{
    QPalette palette;
    palette.setColor(QPalette::Window, GetParam().window);
    palette.setColor(QPalette::WindowText, GetParam().text);
    EXPECT_EQ(AppTheme::isDarkPalette(palette), GetParam().isDark);
}

// A light window with black text is light and a dark one with white text is dark. Two invalid
// colours, as when the platform reports none, count as light.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SystemPalette,
                         ::testing::Values(PaletteCase {"light", QColor(0xEF, 0xEF, 0xEF), Qt::black, false},
                                           PaletteCase {"dark", QColor(0x20, 0x20, 0x20), Qt::white, true},
                                           PaletteCase {"unknown", QColor(), QColor(), false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AppThemeTest, darkChangesSurfacesButKeepsTheBrandColours)
{
    const ThemeData light = AppTheme::light();
    const ThemeData dark = AppTheme::dark();
    for (const auto& [lightColor, darkColor] : {std::pair {light.primary, dark.primary},
                                                std::pair {light.secondary, dark.secondary},
                                                std::pair {light.error, dark.error}})
        EXPECT_EQ(lightColor, darkColor);
    // The same three bytes appear below as #1e88e5: the style sheet writes the colour in
    // lower-case hexadecimal.
    EXPECT_EQ(light.primary, QColor(0x1E, 0x88, 0xE5));
    EXPECT_NE(light.appBarBackground, dark.appBarBackground);
    EXPECT_NE(light.inputFill, dark.inputFill);
    EXPECT_LT(light.cardElevation, dark.cardElevation);
    EXPECT_TRUE(AppTheme::styleSheet(light, 1.0).contains(QStringLiteral("border: 2px solid #1e88e5")));
    EXPECT_TRUE(AppTheme::styleSheet(light, 1.0).contains(QStringLiteral("border: 1px solid #e53935")));
}

TEST(FirebaseCoreTest, answersTheTwoChannelCallsAndKeepsTheFirstOptions)
{
    FirebaseCore& core = FirebaseCore::instance();
    // The instance lasts as long as the process, and an earlier test may have initialised it
    // already. The call must not add a second app then, so the list below has one entry in either
    // case.
    core.handleChannelCall(
        QStringLiteral("initializeApp"),
        {{QStringLiteral("options"), QVariantMap {{QStringLiteral("projectId"), QStringLiteral("p")}}}});
    const QVariantList apps = core.handleChannelCall(QStringLiteral("initializeCore"), {}).toList();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first().toMap().value(QStringLiteral("name")).toString(), FirebaseCore::defaultAppName);
    // A method name the core does not answer throws instead of returning an empty value.
    EXPECT_THROW(core.handleChannelCall(QStringLiteral("deleteApp"), {}), std::invalid_argument);
}

} // namespace
