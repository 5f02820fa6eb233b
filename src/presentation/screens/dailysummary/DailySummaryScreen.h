#pragma once

// The sheet of one day behind "/daily-summary": the day's totals and net, every line of its entries, its exchange
// rates and debt payments, with a band to step from day to day or pick one, and the PDF and WhatsApp actions.
// One layout for every width. The figures follow the day's writes as they happen.

#include "data/repositories/DailySummaryReader.h"
#include "platform/state/AsyncValue.h"
#include "providers/dailysummary/DailySummaryState.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;

class MobileListView;
class PageScaffold;
template <typename T>
class RecordTableModel;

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

signals:
    // The PDF export ended: its sheet is open or its failure shown.
    void pdfExportFinished();

private:
    // The day's lines the sheet keeps room for, however busy the rest of the day is.
    static constexpr int minimumShownLines = 4;

    QWidget* _buildContent();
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
    QLabel* _revenueLabel;
    QLabel* _expensesLabel;
    QFrame* _netCard;
    QLabel* _netTitleLabel;
    QLabel* _netAmountLabel;
    QLabel* _transactionsHeading;
    RecordTableModel<TransactionSummary>* _lines;
    MobileListView* _linesList;
    QWidget* _noLines;
    QLabel* _ratesHeading;
    QVBoxLayout* _rates;
    QWidget* _debts;
    QWidget* _collectedRow;
    QLabel* _collectedLabel;
    QWidget* _paidRow;
    // One row per other currency a debt was paid in that day.
    QVBoxLayout* _otherCurrencyRows;
    QLabel* _paidLabel;
};

} // namespace ledrovo
