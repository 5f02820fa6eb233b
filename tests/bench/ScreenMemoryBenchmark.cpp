// How much memory the program holds while a user visits every screen of a shop-sized book (see ShopBook.h):
// the routed application (its router and route table, as the program builds them) over a copy of the book,
// each screen, each form, and the details and edit form of one record of each kind opened in turn and left when
// its reads have come back. It prints the resident size after
// each screen, what it added to the screen before's, and the peak, and fails when the peak passes the limit.
//
// With --rounds=N it then walks the same screens N times more, as a long day at the counter does, and prints the
// heap in use (what the allocator has handed out and not had back) after each round. The floor is the heap after
// the warm-up rounds (a tenth of them, at least two), measured in the same run; the figures are the heap at the end
// as a ratio to it and the growth per page change after the warm-up (the slope of the heap over the rounds), whose
// target is nothing. With --max-growth=BYTES it fails when that growth is larger.
//
//     ScreenMemoryBenchmark [--entries=100000] [--book-dir=FOLDER] [--limit-mb=120] [--rounds=500]
//                           [--max-growth=BYTES]
//
// Read the figures from a Release build: a sanitized build holds far more for its own bookkeeping.

#include "ShopBook.h"
#include "ShopWindow.h"
#include "data/database/AppDatabase.h"
#include "gui/router/Router.h"
#include "gui/router/RouterView.h"
#include "host/LocalZone.h"
#include "main/routes/AppRouter.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace ledrovo;
using bench::ShopBook;
using bench::ShopWindow;

namespace
{

// The resident size now, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0.0;
}

// The largest resident size so far, in MB.
double peakMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The heap in use, in bytes: every arena's blocks handed out, the mapped ones included.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The least-squares slope of `values` over their positions.
double slopeOf(const QList<double>& values)
{
    const double count = double(values.size());
    if (values.size() < 2)
        return 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (qsizetype index = 0; index < values.size(); ++index) {
        sumX += double(index);
        sumY += values.at(index);
    }
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double covariance = 0.0;
    double variance = 0.0;
    for (qsizetype index = 0; index < values.size(); ++index) {
        covariance += (double(index) - meanX) * (values.at(index) - meanY);
        variance += (double(index) - meanX) * (double(index) - meanX);
    }
    return covariance / variance;
}

// Until the database has answered every call and a few passes of the event loop start no other (a screen's
// first answers start more reads); false after a minute.
bool settle(const AppDatabase& database)
{
    const QDeadlineTimer deadline(60'000);
    int quietPasses = 0;
    while (quietPasses < 5) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The screens a route left are deleted later, as the program's event loop would; outside a running loop
        // only this deletes them, and a screen left standing would be counted in every figure after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (database.callsInFlight() == 0)
            ++quietPasses;
        else {
            quietPasses = 0;
            QThread::msleep(2);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // As the program does, before any thread starts.
    host::LocalZone::keep();
    QApplication application(argc, argv);
    int entries = 100'000;
    double limitMb = 120.0;
    int rounds = 0;
    double maxGrowth = -1.0;
    QString bookFolder;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--entries=", 10) == 0)
            entries = std::atoi(argv[index] + 10);
        else if (std::strncmp(argv[index], "--limit-mb=", 11) == 0)
            limitMb = std::atof(argv[index] + 11);
        else if (std::strncmp(argv[index], "--book-dir=", 11) == 0)
            bookFolder = QString::fromLocal8Bit(argv[index] + 11);
        else if (std::strncmp(argv[index], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[index] + 9);
        else if (std::strncmp(argv[index], "--max-growth=", 13) == 0)
            maxGrowth = std::atof(argv[index] + 13);
    }

    const ShopBook book = ShopBook::open(entries, bookFolder);
    const QTemporaryDir folder;
    const QString path = book.copyInto(folder);
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot copy the book\n");
        return 2;
    }
    std::printf("start: %.1f MB resident\n", residentMb());
    double residentBefore = 0.0;

    ShopWindow shop(path);
    const std::shared_ptr<AppDatabase>& database = shop.database;
    const std::shared_ptr<Router>& router = shop.router;

    bool isSettled = true;
    const QStringList locations {QStringLiteral("/"),
                                 QStringLiteral("/accounts"),
                                 QStringLiteral("/transactions"),
                                 QStringLiteral("/reports"),
                                 QStringLiteral("/contacts"),
                                 QStringLiteral("/debts"),
                                 QStringLiteral("/products"),
                                 QStringLiteral("/inventory"),
                                 QStringLiteral("/warehouses"),
                                 QStringLiteral("/invoices"),
                                 QStringLiteral("/pos"),
                                 QStringLiteral("/daily-summary"),
                                 QStringLiteral("/exchange-rates"),
                                 QStringLiteral("/settings"),
                                 QStringLiteral("/settings/company"),
                                 QStringLiteral("/settings/sync"),
                                 // The forms, each with the pickers and choices it reads.
                                 QStringLiteral("/accounts/new"),
                                 QStringLiteral("/transactions/new"),
                                 QStringLiteral("/contacts/new"),
                                 QStringLiteral("/products/new"),
                                 QStringLiteral("/warehouses/new"),
                                 QStringLiteral("/invoices/new"),
                                 // The details of one record of each kind, and the forms that edit them.
                                 QStringLiteral("/accounts/") + book.sampleAccountId(),
                                 QStringLiteral("/accounts/%1/edit").arg(book.sampleAccountId()),
                                 QStringLiteral("/transactions/") + book.sampleEntryId(),
                                 QStringLiteral("/transactions/%1/edit").arg(book.sampleEntryId()),
                                 QStringLiteral("/contacts/") + book.sampleContactId(),
                                 QStringLiteral("/contacts/%1/edit").arg(book.sampleContactId()),
                                 QStringLiteral("/products/") + book.sampleProductId(),
                                 QStringLiteral("/products/%1/edit").arg(book.sampleProductId()),
                                 QStringLiteral("/warehouses/") + book.sampleWarehouseId(),
                                 QStringLiteral("/warehouses/%1/edit").arg(book.sampleWarehouseId()),
                                 QStringLiteral("/invoices/") + book.sampleInvoiceId(),
                                 QStringLiteral("/")};
    // Printed with ":id" for the record's id.
    const QRegularExpression recordId(QStringLiteral("[0-9a-f]{8}-[0-9a-f-]{27}"));
    for (const QString& location : locations) {
        router->go(location);
        const QString route = QString(location).replace(recordId, QStringLiteral(":id"));
        if (!settle(*database)) {
            std::printf("%-22s did not settle within a minute\n", qPrintable(route));
            isSettled = false;
        }
        const double resident = residentMb();
        std::printf("%-22s %7.1f MB resident (%+6.1f), %7.1f MB peak\n",
                    qPrintable(route),
                    resident,
                    residentBefore > 0.0 ? resident - residentBefore : 0.0,
                    peakMb());
        residentBefore = resident;
        std::fflush(stdout);
    }

    // Back on the first screen every other one is closed: what is still resident once the allocator has
    // returned its free pages is what the program keeps.
    malloc_trim(0);
    std::printf("after closing them, free pages returned: %.1f MB resident\n", residentMb());
    const double peak = peakMb();
    std::printf("peak %.1f MB (limit %.0f MB)\n", peak, limitMb);

    bool isFlat = true;
    if (rounds > 0) {
        const int warmUp = std::max(2, rounds / 10);
        QList<double> heapAfterRound;
        for (int round = 1; round <= rounds && isSettled; ++round) {
            for (const QString& location : locations) {
                router->go(location);
                isSettled = settle(*database) && isSettled;
            }
            heapAfterRound.append(heapInUse());
            if (round <= 5 || round % 25 == 0 || round == warmUp || round == rounds) {
                std::printf("round %4d: heap in use %8.1f KB, %7.1f MB resident\n",
                            round,
                            heapAfterRound.last() / 1024.0,
                            residentMb());
                std::fflush(stdout);
            }
        }
        if (heapAfterRound.size() > warmUp) {
            const double floor = heapAfterRound.at(warmUp - 1);
            const double growthPerRound = slopeOf(heapAfterRound.mid(warmUp - 1));
            const double growthPerChange = growthPerRound / double(locations.size());
            std::printf("heap over %d rounds of %lld page changes: %.1f KB after %d rounds of warm-up (the floor), "
                        "%.1f KB at the end: %.3f of the floor; growth after warm-up %.1f bytes per page change "
                        "(%.1f KB per round)\n",
                        int(heapAfterRound.size()),
                        static_cast<long long>(locations.size()),
                        floor / 1024.0,
                        warmUp,
                        heapAfterRound.last() / 1024.0,
                        heapAfterRound.last() / floor,
                        growthPerChange,
                        growthPerRound / 1024.0);
            isFlat = maxGrowth < 0.0 || growthPerChange <= maxGrowth;
        }
    }
    // The screens go while the container they read from still stands (the router holds its pages weakly).
    shop.close([&database] { settle(*database); });
    return isSettled && isFlat && peak <= limitMb ? 0 : 1;
}
