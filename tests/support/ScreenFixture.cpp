/*
 * Gives each test a window, a provider container and an application look of its own, and takes
 * them down in an order that lets pending database work finish. The constructor sets the look and
 * the signed-in tenant before a test body can read the container. Seeding and rate recording write
 * to the database that databaseProvider answers and wait for the write to end. A screen then goes
 * into the window's layout, and resizing, photographing and part checks all work on that one
 * window.
 */
#include "support/ScreenFixture.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/CurrencyRepository.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/WheelFocusRule.h"
#include "providers/DatabaseProviders.h"
#include "support/DatabaseIdle.h"
#include "support/PictureChecks.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace testsupport
{

using namespace ledrovo;

namespace
{

RouteTable placeholderRoutes()
{
    // The screens under test are opened directly; the router only needs somewhere to go back to.
    return RouteTable {{{QStringLiteral("/"),
                         QStringLiteral("home"),
                         [](const RouteState&, QWidget* parent) { return new QWidget(parent); }}},
                       {}};
}

// Lets posted layout, resize and paint events run, so that a picture shows the laid-out screen.
void settle()
{
    // Handling one event can post another: a resize asks for a layout, which moves children and
    // asks for paints. One pass could leave the later ones waiting, and a fixed count ends even if
    // events keep coming.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

QDateTime ScreenFixture::now()
{
    // Built without a zone, so it is read in the local one: under CAT-2 this is 07:05:30 UTC.
    return QDateTime(QDate(2025, 7, 3), QTime(9, 5, 30));
}

// The old look is captured in the initializer list, before the body changes it; captured later,
// the destructor would put the test's look back.
ScreenFixture::ScreenFixture()
    : _lookBefore {QApplication::style()->name(), qApp->styleSheet(), QApplication::palette(), QApplication::font()}
    , _container(std::make_unique<ProviderContainer>())
    , _router(placeholderRoutes())
{
    AppFonts::loadCairo();
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    WheelFocusRule::install(*qApp);
    _window.setLayoutDirection(Qt::RightToLeft);
    const QString tenant = tenantId();
    // Overridden before anything reads the container, so whatever depends on the tenant finds it
    // at the first read. The lambda owns its copy of the id, as it runs after this constructor's
    // local is gone.
    _container->overrideWith(signedInTenantIdProvider, [tenant](Ref&) { return std::optional<QString>(tenant); });
    auto* layout = new QVBoxLayout(&_window);
    layout->setContentsMargins(0, 0, 0, 0);
    _messenger = new SnackBarMessenger(&_window);
}

ScreenFixture::~ScreenFixture()
{
    // Screens first (they hold the container), then the container and its database.
    qDeleteAll(_window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // Every read the screens and their providers started, and any that those start in turn, must be back
    // before the book closes, or its coroutine is cut off.
    {
        // The block gives up this share of the database before the container is reset; held
        // longer, it would keep the database alive past it.
        std::shared_ptr<AppDatabase> book = database();
        waitForDatabaseIdle(*book);
    }
    _container.reset();
    qApp->setStyleSheet(_lookBefore.styleSheet);
    QApplication::setStyle(QStyleFactory::create(_lookBefore.styleName));
    // The palette comes after the style because setting a style can change the application's
    // palette.
    QApplication::setPalette(_lookBefore.palette);
    QApplication::setFont(_lookBefore.font);
}

std::shared_ptr<AppDatabase> ScreenFixture::database()
{
    return _container->read(databaseProvider);
}

SeededBook ScreenFixture::seed(SeedCounts counts)
{
    const std::shared_ptr<AppDatabase> book = database();
    return waitForTask(seedBook(*book, counts, tenantId(), now()));
}

void ScreenFixture::recordRate(const QString& fromCurrency,
                               const QString& toCurrency,
                               double rate,
                               const QDateTime& effective)
{
    ledrovo::CurrencyRepository rates(*database());
    waitForTask(rates.recordRate({.tenantId = tenantId(),
                                  .fromCurrency = fromCurrency,
                                  .toCurrency = toCurrency,
                                  .rate = rate,
                                  .effectiveDate = effective}));
}

void ScreenFixture::show(QWidget* screen, QSize size)
{
    // The layout makes the screen a child of the window, which is how the destructor finds and
    // deletes it. A second screen shown in the same test stands below the first and shares the
    // height.
    _window.layout()->addWidget(screen);
    resizeTo(size);
    _window.show();
    settle();
}

void ScreenFixture::resizeTo(QSize size)
{
    _window.resize(size);
    settle();
}

QStringList ScreenFixture::saveScreenshots(const QString& name)
{
    QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
    // The fallback folder goes with the fixture, so the answered paths hold only while the test
    // runs.
    if (folder.isEmpty())
        folder = _folder.filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    const QSize before = _window.size();
    QStringList files;
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        const QString file
            = QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        const QImage picture = _window.grab().toImage();
        // These checks record failures without stopping, so a faulty picture is still saved for a
        // look and the second size is still taken.
        EXPECT_TRUE(isNotBlank(picture)) << file.toStdString();
        expectControlsWithinSides(&_window, file.toStdString());
        expectDropDownTextsWhole(&_window, file.toStdString());
        if (picture.save(file))
            files << file;
        else
            ADD_FAILURE() << "could not save " << file.toStdString();
    }
    resizeTo(before);
    return files;
}

::testing::AssertionResult ScreenFixture::pictured(const QString& objectName)
{
    QApplication::processEvents();
    // Several widgets may share a name; hidden ones are passed over and the first visible one
    // decides the answer.
    for (QWidget* part : _window.findChildren<QWidget*>(objectName)) {
        if (part->isVisibleTo(&_window))
            return isPictured(&_window, part);
    }
    return ::testing::AssertionFailure() << objectName.toStdString() << " is not shown";
}

} // namespace testsupport
