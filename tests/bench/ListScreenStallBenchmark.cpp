// How long the window's thread stops answering while a user works the commerce lists of a shop-sized book (see
// ShopBook.h): the routed application over a copy of the book, each list screen (invoices, debts, contacts,
// products, stock) opened in turn, scrolled to the end of its loaded rows a few times (each time the next page is
// read) and searched by typing a text letter by letter, each letter after the search's pause, so that every
// prefix is read. A timer on the window's thread ticks every millisecond; the longest gap between two ticks in a
// step is that step's longest stall: everything the window's thread did in one go (building the screen, taking a
// page into the model, laying out and painting the rows). Beside it stands the processor time the thread had in
// that stall: less than the stall when the machine was too busy to run the thread.
//
//     ListScreenStallBenchmark [--entries=100000] [--book-dir=FOLDER] [--scrolls=5] [--limit-ms=16]
//
// It prints the longest stall of each step of each screen and fails when a screen shows no rows, a step does not
// settle, or (with --limit-ms) a stall passes the limit. Read the figures from a Release build.

#include "ShopBook.h"
#include "ShopWindow.h"
#include "data/database/AppDatabase.h"
#include "gui/router/Router.h"
#include "gui/router/RouterView.h"
#include "host/LocalZone.h"
#include "kit/DataTableView.h"
#include "kit/ListPage.h"
#include "kit/RecordFilterProxyModel.h"
#include "main/routes/AppRouter.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"
#include "support/EventLoopHeartbeat.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace ledrovo;
using bench::settle;
using bench::ShopBook;
using bench::ShopWindow;
using Heartbeat = testsupport::EventLoopHeartbeat;

namespace
{

// Runs the event loop for about `ms`.
void runFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, deadline.remainingTime())));
}

// The list page of the screen shown.
ListPage* shownPage(QWidget& window)
{
    for (ListPage* page : window.findChildren<ListPage*>()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

struct ListScreen
{
    const char* location;
    const char* search; // typed letter by letter
};

// The longest stall of a step, and the time the window's thread ran during it.
struct Stall
{
    double ms = 0.0;
    double busyMs = 0.0;
};

Stall endOfStep(Heartbeat& heartbeat)
{
    heartbeat.beat();
    return {heartbeat.longestMs(), heartbeat.longestBusyMs()};
}

struct Stalls
{
    Stall opening;
    Stall scrolling;
    Stall typing;
    int rowsLoaded = 0;
    int rowsFound = 0;
};

void typeLetter(QLineEdit* edit, QChar letter)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(edit, &release);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // As the program does, before any thread starts.
    host::LocalZone::keep();
    QApplication application(argc, argv);
    int entries = 100'000;
    int scrolls = 5;
    double limitMs = 0.0;
    QString bookFolder;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--entries=", 10) == 0)
            entries = std::atoi(argv[index] + 10);
        else if (std::strncmp(argv[index], "--scrolls=", 10) == 0)
            scrolls = std::atoi(argv[index] + 10);
        else if (std::strncmp(argv[index], "--limit-ms=", 11) == 0)
            limitMs = std::atof(argv[index] + 11);
        else if (std::strncmp(argv[index], "--book-dir=", 11) == 0)
            bookFolder = QString::fromLocal8Bit(argv[index] + 11);
    }

    const ShopBook book = ShopBook::open(entries, bookFolder);
    const QTemporaryDir folder;
    const QString path = book.copyInto(folder);
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot copy the book\n");
        return 2;
    }

    ShopWindow shop(path);
    const std::shared_ptr<AppDatabase>& database = shop.database;
    const std::shared_ptr<Router>& router = shop.router;
    QWidget& window = shop.window;
    // The home screen first, so that the program's own start is not counted against the first list.
    router->go(QStringLiteral("/"));
    bool isSound = settle(*database, [] { return true; });

    const QList<ListScreen> screens {{"/invoices", "contact 0001"},
                                     {"/debts", "contact 0001"},
                                     {"/contacts", "contact 0001"},
                                     {"/products", "product 0001"},
                                     {"/inventory", "item 00001"}};
    Heartbeat heartbeat;
    std::printf("%-12s %16s %16s %16s %8s %8s   (longest stall of the window thread / its own time in it, ms)\n",
                "screen",
                "opening",
                "scrolling",
                "typing",
                "rows",
                "found");
    double worst = 0.0;
    for (const ListScreen& screen : screens) {
        const QString location = QString::fromLatin1(screen.location);
        Stalls stalls;
        runFor(50);

        heartbeat.reset();
        router->go(location);
        ListPage* page = nullptr;
        const bool opened = settle(*database, [&window, &page] {
            page = shownPage(window);
            return page && page->recordModel() && page->recordModel()->rowCount() > 0;
        });
        stalls.opening = endOfStep(heartbeat);
        if (!opened || !page) {
            std::printf("%-12s shows no rows\n", screen.location);
            isSound = false;
            continue;
        }

        QTableView* table = page->table()->tableView();
        QAbstractItemModel* rows = page->recordModel();
        runFor(50);
        heartbeat.reset();
        // A small book may have no further page.
        for (int scroll = 0; scroll < scrolls && rows->canFetchMore({}); ++scroll) {
            const int before = rows->rowCount();
            table->scrollToBottom();
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            if (!settle(*database, [rows, before] { return rows->rowCount() > before; })) {
                std::printf("%-12s read no further page after %d rows\n", screen.location, before);
                isSound = false;
                break;
            }
        }
        stalls.scrolling = endOfStep(heartbeat);
        stalls.rowsLoaded = rows->rowCount();

        QLineEdit* search = page->searchLineEdit();
        search->setFocus();
        runFor(50);
        heartbeat.reset();
        for (const QChar letter : QString::fromLatin1(screen.search)) {
            typeLetter(search, letter);
            runFor(ListPage::searchPauseMs + 30);
            isSound = settle(*database, [] { return true; }) && isSound;
        }
        stalls.typing = endOfStep(heartbeat);
        stalls.rowsFound = rows->rowCount();
        if (search->text() != QString::fromLatin1(screen.search)) {
            std::printf("%-12s the search field holds \"%s\"\n", screen.location, qPrintable(search->text()));
            isSound = false;
        }

        std::printf("%-12s %8.1f / %5.1f %8.1f / %5.1f %8.1f / %5.1f %8d %8d\n",
                    screen.location,
                    stalls.opening.ms,
                    stalls.opening.busyMs,
                    stalls.scrolling.ms,
                    stalls.scrolling.busyMs,
                    stalls.typing.ms,
                    stalls.typing.busyMs,
                    stalls.rowsLoaded,
                    stalls.rowsFound);
        std::fflush(stdout);
        worst = std::max({worst, stalls.opening.ms, stalls.scrolling.ms, stalls.typing.ms});
    }
    std::printf("worst stall %.1f ms\n", worst);

    router->go(QStringLiteral("/"));
    settle(*database, [] { return true; });
    // The screens go while the container they read from still stands (the router holds its pages weakly).
    shop.close([&database] { settle(*database, [] { return true; }); });
    const bool isWithinLimit = limitMs <= 0.0 || worst <= limitMs;
    return isSound && isWithinLimit ? 0 : 1;
}
