// A paste of 2 MB of text into a notes field and into a line edit that hold 2,000 characters, on the window's
// thread until the field is painted again, beside the floor of the same run: a plain multi-line edit taking a
// text of the limit's size. The paste keeps only what fits before anything is laid out, so both stay near the
// floor (a paste laid out whole held the window for seconds).

#include "kit/FormField.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace ledrovo;

namespace
{

constexpr int limit = 2000;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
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

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
