// A paste of 2 MB of text into a notes field and into a line edit that hold 2,000 characters, on the window's
// thread until the field is painted again, beside the floor of the same run: a plain multi-line edit taking a
// text of the limit's size. The paste keeps only what fits before anything is laid out, so both stay near the
// floor (a paste laid out whole held the window for seconds).
//
// Then the program's window over a small shop book: every route's editable texts (shown or not) each take the same
// paste, and the longest the window is held (the paste and the events it leaves, a search among them) is reported
// with the field that held it and its ratio to the floor.
//
//     TextPasteBenchmark [--entries=300] [--book-dir=FOLDER]

#include "ShopBook.h"
#include "ShopWindow.h"
#include "kit/FormField.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "platform/services/Clock.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace ledrovo;

namespace
{

constexpr int limit = 2000;

struct Stall
{
    double milliseconds = 0;
    QString where;
};

// Milliseconds to paste into the input and handle what the paste left for the event loop; nullopt for no editable
// text.
std::optional<double> timePaste(QWidget* input)
{
    QElapsedTimer timer;
    timer.start();
    if (auto* line = qobject_cast<QLineEdit*>(input); line && !line->isReadOnly()) {
        line->selectAll();
        line->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(input); plain && !plain->isReadOnly()) {
        plain->selectAll();
        plain->paste();
    } else {
        return std::nullopt;
    }
    QCoreApplication::processEvents();
    const double taken = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    return taken;
}

// The longest paste over every editable text of the routes' screens.
Stall longestPasteOverRoutes(bench::ShopWindow& shop, const QStringList& routes)
{
    Stall longest;
    for (const QString& route : routes) {
        shop.router->go(route);
        bench::settle(*shop.database, [] { return true; });
        const QList<QWidget*> inputs = shop.window.findChildren<QWidget*>();
        for (const QPointer<QWidget> input : inputs) {
            if (!input)
                continue;
            const std::optional<double> taken = timePaste(input);
            if (taken && *taken > longest.milliseconds)
                longest = {*taken, route + QLatin1Char(' ') + input->objectName()};
        }
        bench::settle(*shop.database, [] { return true; });
    }
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    int entries = 300;
    QString bookFolder;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--entries=", 10) == 0)
            entries = std::max(1, std::atoi(argv[index] + 10));
        else if (std::strncmp(argv[index], "--book-dir=", 11) == 0)
            bookFolder = QString::fromLocal8Bit(argv[index] + 11);
    }
    const QString limitSized(limit, QLatin1Char('x'));
    QString pasted;
    pasted.reserve(2 * 1024 * 1024);
    while (pasted.size() < 2 * 1024 * 1024)
        pasted += QStringLiteral("A line of pasted text, long enough to wrap in a narrow field. ");
    QGuiApplication::clipboard()->setText(pasted);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* plain = new QPlainTextEdit;
    auto* notes = new TextArea;
    notes->setMaximumLength(limit, QStringLiteral("ملاحظات"));
    auto* name = new TextField(
        {QStringLiteral("name"), QStringLiteral("الاسم"), {}, std::nullopt, TextField::Script::Native, false, limit});
    column->addWidget(plain);
    column->addWidget(notes);
    column->addWidget(name);
    window.resize(600, 500);
    window.show();
    QApplication::processEvents();

    benchmark::RegisterBenchmark("Floor/PlainEditTakesLimitSizedText", [&](benchmark::State& state) {
        for (auto _ : state) {
            plain->clear();
            plain->insertPlainText(limitSized);
            benchmark::DoNotOptimize(plain->grab());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paste/NotesTakeTwoMegabytes", [&](benchmark::State& state) {
        for (auto _ : state) {
            notes->clear();
            notes->paste();
            benchmark::DoNotOptimize(notes->grab());
        }
        if (notes->toPlainText().size() != limit)
            state.SkipWithError("the notes field did not keep exactly its limit");
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paste/LineEditTakesTwoMegabytes", [&](benchmark::State& state) {
        for (auto _ : state) {
            name->lineEdit()->clear();
            name->lineEdit()->paste();
            benchmark::DoNotOptimize(name->grab());
        }
        if (name->text().size() != limit)
            state.SkipWithError("the line edit did not keep exactly its limit");
    })->Unit(benchmark::kMillisecond);

    const bench::ShopBook book = bench::ShopBook::open(entries, bookFolder);
    const QTemporaryDir folder;
    const QString path = book.copyInto(folder);
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot copy the book\n");
        return 2;
    }
    FixedClockScope clock(book.lastEntryDate());
    const QStringList routes {
        QStringLiteral("/"),
        QStringLiteral("/accounts"),
        QStringLiteral("/accounts/new"),
        QStringLiteral("/accounts/") + book.sampleAccountId() + QStringLiteral("/edit"),
        QStringLiteral("/transactions"),
        QStringLiteral("/transactions/new"),
        QStringLiteral("/transactions/") + book.sampleEntryId() + QStringLiteral("/edit"),
        QStringLiteral("/reports"),
        QStringLiteral("/contacts"),
        QStringLiteral("/contacts/new"),
        QStringLiteral("/contacts/") + book.sampleContactId() + QStringLiteral("/edit"),
        QStringLiteral("/debts"),
        QStringLiteral("/products"),
        QStringLiteral("/products/new"),
        QStringLiteral("/products/") + book.sampleProductId() + QStringLiteral("/edit"),
        QStringLiteral("/daily-summary"),
        QStringLiteral("/inventory"),
        QStringLiteral("/warehouses"),
        QStringLiteral("/warehouses/new"),
        QStringLiteral("/warehouses/") + book.sampleWarehouseId() + QStringLiteral("/edit"),
        QStringLiteral("/invoices"),
        QStringLiteral("/invoices/new?type=sales"),
        QStringLiteral("/invoices/") + book.sampleInvoiceId(),
        QStringLiteral("/pos"),
        QStringLiteral("/exchange-rates"),
        QStringLiteral("/verify-transfer"),
        QStringLiteral("/settings"),
        QStringLiteral("/settings/company"),
        QStringLiteral("/settings/sync"),
    };
    std::optional<bench::ShopWindow> shop(std::in_place, path);
    benchmark::RegisterBenchmark("Paste/EveryRouteLongestStall",
                                 [&](benchmark::State& state) {
                                     Stall longest;
                                     for (auto _ : state)
                                         longest = longestPasteOverRoutes(*shop, routes);
                                     // The floor of the same run, as above: a plain edit taking a text of the limit's
                                     // size.
                                     QList<double> floors;
                                     for (int run = 0; run < 5; ++run) {
                                         QElapsedTimer timer;
                                         timer.start();
                                         plain->clear();
                                         plain->insertPlainText(limitSized);
                                         QCoreApplication::processEvents();
                                         floors << static_cast<double>(timer.nsecsElapsed()) / 1e6;
                                     }
                                     std::sort(floors.begin(), floors.end());
                                     state.counters["longest_ms"] = longest.milliseconds;
                                     state.counters["floor_ms"] = floors.at(floors.size() / 2);
                                     state.counters["ratio_to_floor"]
                                         = longest.milliseconds / std::max(floors.at(floors.size() / 2), 0.001);
                                     state.SetLabel(longest.where.toStdString());
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    shop->close([&] { bench::settle(*shop->database, [] { return true; }); });
    shop.reset();
    benchmark::Shutdown();
    return 0;
}
