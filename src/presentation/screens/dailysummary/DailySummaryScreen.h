#pragma once

// The sheet of one day behind "/daily-summary": the day's totals and net, every line of its entries, its exchange
// rates and debt payments, with a band to step from day to day or pick one, and the PDF and WhatsApp actions.
// One layout for every width. The figures follow the day's writes as they happen.

#include "data/repositories/DailySummaryReader.h"
#include "kit/DetailScreenParts.h"
#include "platform/state/AsyncValue.h"
#include "providers/dailysummary/DailySummaryState.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QWidget>

#include <optional>

class QPushButton;

namespace ledrovo
{

class DaySheet;

class DailySummaryScreen : public QWidget
{
    Q_OBJECT

public:
    DailySummaryScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~DailySummaryScreen() override;

    DailySummaryNotifier& day() { return _day; }
    // The summary on the screen; none while the day is computed or after a failure.
    const std::optional<DailySummaryData>& shownSummary() const { return _summary; }

    QCoro::Task<> pickDate();
    // Each does nothing until the day's summary is shown.
    QCoro::Task<> exportPdf();
    QCoro::Task<> shareViaWhatsApp();

protected:
    bool event(QEvent* event) override;

signals:
    // The PDF export ended: its sheet is open or its failure shown.
    void pdfExportFinished();

private:
    void _renderDay();
    void _watchDay();
    void _show(const AsyncValue<DailySummaryData>& value);

    ProviderContainer& _container;
    DailySummaryNotifier _day;
    std::optional<DailySummaryData> _summary;
    QMetaObject::Connection _watch;
    QDate _watchedDay;
    PageScaffold* _states;
    QLabel* _todayLabel;
    QLabel* _dateLabel;
    DaySheet* _sheet;
};

} // namespace ledrovo
