// How long each screen of a shop-sized book (see ShopBook.h) takes to show what it is for, as a user meets it, beside
// a floor measured in the same run: the routed application over a copy of the book, at 1280 x 720, the clock at the
// book's last entry. Each screen is opened several times from a light screen (the settings), and each time:
// - its first frame: the first paint of the window after the route changed;
// - its rows: the first paint of a list's rows (a list screen), or its last paint once every read it started has
//   been answered (the dashboard, the daily summary, the reports, the accounts);
// - its floor: that first frame plus the same rows read plainly (PlainReader.h) just before, on a connection of
//   its own;
// - the longest stall of the window's thread while it opened (support/EventLoopHeartbeat.h), and how much of it the
//   thread spent on a processor: on a loaded machine the rest is waiting for one;
// - what the window's thread waited for a processor from the route's change to the rows (the kernel's run-queue
//   figure): a ratio far above the others with a wait to match is the machine's load, not the screen.
// It prints the medians and, for the ratio of rows to floor, the range over the runs, and the first opening on its own
// (its shown, its ratio to its own floor, its stall): a screen whose reads the provider graph keeps (the chart's
// balances, the statements) is slow only then, and a list is met first as a user opens it once a day.
//
//     ScreenOpeningBenchmark [--entries=100000] [--book-dir=FOLDER] [--runs=5] [--screens=/contacts,/inventory]
//                            [--slow-events=8] [--shots=FOLDER]
//
// With --shots=FOLDER it keeps a picture of each screen once it has settled, at 1280 x 720 and at 500 x 800
// (FOLDER/reports-wide.png, FOLDER/reports-narrow.png, ...), to look at what the book's figures look like there.
//
// With --slow-events=MS it also lists every event of the window's thread that took MS or more while a screen opened
// (its receiver and type, the outermost event only): what to move or slice when a screen stalls the window.
//
// It fails when a screen shows no rows or does not settle within a minute. Read the figures from a Release build.

#include "Median.h"
#include "PlainReader.h"
#include "ShopBook.h"
#include "ShopWindow.h"
#include "data/database/AppDatabase.h"
#include "gui/router/Router.h"
#include "gui/router/RouterView.h"
#include "host/LocalZone.h"
#include "kit/ListPage.h"
#include "main/routes/AppRouter.h"
#include "platform/services/Clock.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"
#include "support/EventLoopHeartbeat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace ledrovo;
using bench::medianOf;
using bench::PlainReader;
using bench::settle;
using bench::ShopBook;
using bench::ShopWindow;

namespace
{

// The paints of the window since the last arm(), in ns of one clock.
class PaintWatch : public QObject
{
public:
    PaintWatch(const QWidget& window, const testsupport::EventLoopHeartbeat& heartbeat)
        : _window(window)
        , _heartbeat(heartbeat)
    {
        _clock.start();
    }

    void arm()
    {
        _start = _clock.nsecsElapsed();
        _firstFrame = 0;
        _rowsPainted = 0;
        _lastPaint = 0;
        _armedWaitMs = _heartbeat.waitedSoFarMs();
        _shownWaitMs = 0.0;
    }
    qint64 sinceArmNs() const { return _clock.nsecsElapsed() - _start; }
    qint64 firstFrameNs() const { return _firstFrame; }
    qint64 rowsPaintedNs() const { return _rowsPainted; }
    qint64 lastPaintNs() const { return _lastPaint; }
    // What the window's thread waited for a processor from arm() to the list's rows (or the last paint).
    double shownWaitMs() const { return _shownWaitMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &_window)
            return false;
        const qint64 at = sinceArmNs();
        if (_firstFrame == 0)
            _firstFrame = at;
        _lastPaint = at;
        if (_rowsPainted == 0) {
            _shownWaitMs = _heartbeat.waitedSoFarMs() - _armedWaitMs;
            if (isListRows(widget))
                _rowsPainted = at;
        }
        return false;
    }

private:
    // The viewport of a list page's view with rows.
    static bool isListRows(QWidget* widget)
    {
        auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
        if (!view || view->viewport() != widget || !view->model() || view->model()->rowCount() == 0)
            return false;
        for (QWidget* above = view->parentWidget(); above; above = above->parentWidget()) {
            if (qobject_cast<ListPage*>(above))
                return true;
        }
        return false;
    }

    const QWidget& _window;
    const testsupport::EventLoopHeartbeat& _heartbeat;
    double _armedWaitMs = 0.0;
    double _shownWaitMs = 0.0;
    QElapsedTimer _clock;
    qint64 _start = 0;
    qint64 _firstFrame = 0;
    qint64 _rowsPainted = 0;
    qint64 _lastPaint = 0;
};

// Times each event the application delivers on its thread, the outermost only, and lists those over a limit.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    void listSlowEvents(double limitMs) { _limitNs = qint64(limitMs * 1e6); }
    void setLabel(QString label)
    {
        _label = std::move(label);
        _opening.start();
    }

    // Runs `work` as if it were one event (a click that changes the route, in the program).
    void timeOutsideEvents(const QString& name, const std::function<void()>& work)
    {
        QElapsedTimer clock;
        clock.start();
        ++_depth;
        work();
        --_depth;
        const qint64 took = clock.nsecsElapsed();
        if (_limitNs > 0 && took >= _limitNs)
            std::printf("  slow event %-15s %6.1f ms  %s\n", qPrintable(_label), double(took) / 1e6, qPrintable(name));
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        // The workers' events run on threads of their own: only the window's thread stalls the window.
        if (_limitNs <= 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (_depth > 0)
            return deliver(receiver, event);
        QString receiverName
            = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ') + receiver->objectName();
        // A bare timer or object says little: its owner says what it runs for.
        if (receiver->objectName().isEmpty() && receiver->parent())
            receiverName += QStringLiteral("in ") + QString::fromLatin1(receiver->parent()->metaObject()->className())
                + QLatin1Char(' ') + receiver->parent()->objectName();
        const int type = int(event->type());
        QElapsedTimer clock;
        clock.start();
        const bool result = deliver(receiver, event);
        const qint64 took = clock.nsecsElapsed();
        if (took >= _limitNs && !_label.isEmpty())
            std::printf("  slow event %-15s at %6.1f %6.1f ms  type %d  %s\n",
                        qPrintable(_label),
                        double(_opening.nsecsElapsed() - took) / 1e6,
                        double(took) / 1e6,
                        type,
                        qPrintable(receiverName));
        return result;
    }

private:
    bool deliver(QObject* receiver, QEvent* event)
    {
        ++_depth;
        const bool result = QApplication::notify(receiver, event);
        --_depth;
        return result;
    }

    qint64 _limitNs = 0;
    int _depth = 0;
    QString _label;
    QElapsedTimer _opening;
};

struct Screen
{
    const char* location;
    bool hasListRows; // timed to its rows painted; the others to their last paint once settled
    std::function<qint64(PlainReader&)> plainRead; // the floor's read of what the screen shows first
};

QList<Screen> screens(const QDateTime& now)
{
    const QString tenant = ShopBook::tenantId;
    return {
        {"/invoices",
         true,
         [tenant](PlainReader& plain) {
             return plain.read("SELECT * FROM invoices LEFT JOIN contacts ON contacts.id = invoices.contact_id "
                               "WHERE invoices.tenant_id = ? AND invoices.deleted_at IS NULL "
                               "ORDER BY invoices.invoice_date DESC, invoices.invoice_number DESC LIMIT 200",
                               {tenant});
         }},
        {"/debts",
         true,
         [tenant](PlainReader& plain) {
             return plain.read("SELECT * FROM debts LEFT JOIN contacts ON contacts.id = debts.contact_id "
                               "WHERE debts.tenant_id = ? AND debts.deleted_at IS NULL "
                               "AND debts.debt_type = 'receivable' ORDER BY debts.debt_date DESC LIMIT 200",
                               {tenant});
         }},
        {"/contacts",
         true,
         [tenant](PlainReader& plain) {
             const qint64 rows = plain.read("SELECT * FROM contacts WHERE tenant_id = ? AND deleted_at IS NULL "
                                            "ORDER BY name LIMIT 200",
                                            {tenant});
             plain.read("SELECT contact_id, debt_type, SUM(remaining_amount) FROM debts "
                        "WHERE contact_id IN (SELECT id FROM contacts WHERE tenant_id = ? AND deleted_at IS NULL "
                        "                     ORDER BY name LIMIT 200) "
                        "AND status IN ('open', 'partial') AND deleted_at IS NULL GROUP BY contact_id, debt_type",
                        {tenant});
             return rows;
         }},
        {"/products",
         true,
         [tenant](PlainReader& plain) {
             return plain.read(
                 "SELECT * FROM products WHERE tenant_id = ? AND deleted_at IS NULL ORDER BY name LIMIT 200", {tenant});
         }},
        {"/inventory",
         true,
         [tenant](PlainReader& plain) {
             return plain.read("SELECT * FROM inventory_items LEFT JOIN inventory_categories "
                               "ON inventory_categories.id = inventory_items.category_id "
                               "WHERE inventory_items.tenant_id = ? AND inventory_items.deleted_at IS NULL "
                               "ORDER BY inventory_items.name LIMIT 200",
                               {tenant});
         }},
        {"/transactions",
         true,
         [tenant](PlainReader& plain) {
             return plain.read("SELECT * FROM transactions WHERE tenant_id = ? "
                               "ORDER BY transaction_date DESC, created_at DESC LIMIT 200",
                               {tenant});
         }},
        {"/accounts",
         false,
         [tenant](PlainReader& plain) {
             const qint64 rows = plain.read(
                 "SELECT * FROM accounts WHERE tenant_id = ? AND deleted_at IS NULL ORDER BY code", {tenant});
             plain.read("SELECT account_id, SUM(debit), SUM(credit) FROM transaction_lines GROUP BY account_id");
             return rows;
         }},
        {"/reports", false, [](PlainReader& plain) { return plain.read("SELECT sum(debit) FROM transaction_lines"); }},
        {"/", false, [tenant, now](PlainReader& plain) { return plain.readDashboardSums(tenant, now); }},
        {"/daily-summary",
         false,
         [tenant, now](PlainReader& plain) { return plain.readDailySummary(tenant, now.date()); }},
    };
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // As the program does, before any thread starts.
    host::LocalZone::keep();
    TimedApplication application(argc, argv);
    int entries = 100'000;
    int runs = 5;
    QString bookFolder;
    QString shotFolder;
    QStringList only;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--entries=", 10) == 0)
            entries = std::atoi(argv[index] + 10);
        else if (std::strncmp(argv[index], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[index] + 7));
        else if (std::strncmp(argv[index], "--book-dir=", 11) == 0)
            bookFolder = QString::fromLocal8Bit(argv[index] + 11);
        else if (std::strncmp(argv[index], "--screens=", 10) == 0)
            only = QString::fromLocal8Bit(argv[index] + 10).split(QLatin1Char(','));
        else if (std::strncmp(argv[index], "--shots=", 8) == 0)
            shotFolder = QString::fromLocal8Bit(argv[index] + 8);
        else if (std::strncmp(argv[index], "--slow-events=", 14) == 0)
            application.listSlowEvents(std::atof(argv[index] + 14));
    }

    const ShopBook book = ShopBook::open(entries, bookFolder);
    const QTemporaryDir folder;
    const QString path = book.copyInto(folder);
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot copy the book\n");
        return 2;
    }
    const QDateTime now = book.lastEntryDate();
    FixedClockScope clock(now);

    ShopWindow shop(path);
    const std::shared_ptr<AppDatabase>& database = shop.database;
    const std::shared_ptr<Router>& router = shop.router;
    QWidget& window = shop.window;
    const QString neutral = QStringLiteral("/settings");
    router->go(neutral);
    bool isSound = settle(*database, [] { return true; });

    PlainReader plain(path);
    testsupport::EventLoopHeartbeat heartbeat;
    PaintWatch paints(window, heartbeat);
    application.installEventFilter(&paints);

    std::printf("%-15s %9s %9s %9s %9s %18s %9s %23s %22s %15s   (medians of %d runs, ms; ratio = shown / (frame + "
                "read); stall: median (longest, its processor time); first: the first opening's shown, ratio and "
                "stall; waited: what the window's thread waited for a processor until the rows showed, median "
                "(in the run of the highest ratio))\n",
                "screen",
                "frame",
                "read",
                "floor",
                "shown",
                "ratio (range)",
                "shown/read",
                "stall",
                "first",
                "waited",
                runs);
    for (const Screen& screen : screens(now)) {
        const QString location = QString::fromLatin1(screen.location);
        if (!only.isEmpty() && !only.contains(location))
            continue;
        QList<double> frames, reads, floors, shown, ratios, stalls, stallsBusy, waits;
        for (int run = 0; run < runs; ++run) {
            router->go(neutral);
            isSound = settle(*database, [] { return true; }) && isSound;

            QElapsedTimer reading;
            reading.start();
            if (screen.plainRead(plain) == 0) {
                std::printf("%-15s the floor read no rows\n", screen.location);
                isSound = false;
            }
            const double readMs = double(reading.nsecsElapsed()) / 1e6;

            heartbeat.reset();
            paints.arm();
            application.setLabel(location);
            application.timeOutsideEvents(QStringLiteral("the route's change"),
                                          [&router, &location] { router->go(location); });
            const bool opened = settle(*database, [&paints, &screen] {
                return paints.firstFrameNs() > 0 && (!screen.hasListRows || paints.rowsPaintedNs() > 0);
            });
            heartbeat.beat();
            application.setLabel({});
            if (!opened) {
                std::printf("%-15s %s within a minute\n",
                            screen.location,
                            screen.hasListRows ? "painted no rows" : "did not settle");
                isSound = false;
                break;
            }
            const double frameMs = double(paints.firstFrameNs()) / 1e6;
            const double shownMs = double(screen.hasListRows ? paints.rowsPaintedNs() : paints.lastPaintNs()) / 1e6;
            frames << frameMs;
            reads << readMs;
            floors << frameMs + readMs;
            shown << shownMs;
            ratios << shownMs / (frameMs + readMs);
            stalls << heartbeat.longestMs();
            stallsBusy << heartbeat.longestBusyMs();
            waits << paints.shownWaitMs();
        }
        if (shown.isEmpty())
            continue;
        QList<double> overRead;
        for (qsizetype run = 0; run < shown.size(); ++run)
            overRead << shown.at(run) / reads.at(run);
        const qsizetype longest = std::max_element(stalls.cbegin(), stalls.cend()) - stalls.cbegin();
        const qsizetype slowest = std::max_element(ratios.cbegin(), ratios.cend()) - ratios.cbegin();
        std::printf("%-15s %9.1f %9.2f %9.1f %9.1f %6.2f (%.2f-%.2f) %9.2f %8.1f (%5.1f, %5.1f) %7.1f %5.2f /%6.1f"
                    " %7.1f (%5.1f)\n",
                    screen.location,
                    medianOf(frames),
                    medianOf(reads),
                    medianOf(floors),
                    medianOf(shown),
                    medianOf(ratios),
                    *std::min_element(ratios.cbegin(), ratios.cend()),
                    *std::max_element(ratios.cbegin(), ratios.cend()),
                    medianOf(overRead),
                    medianOf(stalls),
                    stalls.at(longest),
                    stallsBusy.at(longest),
                    shown.first(),
                    ratios.first(),
                    stalls.first(),
                    medianOf(waits),
                    waits.at(slowest));
        std::fflush(stdout);
        if (!shotFolder.isEmpty()) {
            QDir().mkpath(shotFolder);
            const QString name = location == QStringLiteral("/") ? QStringLiteral("dashboard") : location.mid(1);
            for (const auto& [size, width] :
                 {std::pair(QSize(1280, 720), "wide"), std::pair(QSize(500, 800), "narrow")}) {
                window.resize(size);
                isSound = settle(*database, [] { return true; }) && isSound;
                window.grab().save(
                    QDir(shotFolder).filePath(name + QStringLiteral("-%1.png").arg(QLatin1String(width))));
            }
            window.resize(1280, 720);
        }
    }

    application.removeEventFilter(&paints);
    // The screens go while the container they read from still stands (the router holds its pages weakly).
    shop.close([&database] { settle(*database, [] { return true; }); });
    return isSound ? 0 : 1;
}
