#pragma once

// The financial reports behind "/reports": the trial balance, the income statement and the balance sheet in
// three tabs under a header that names their date or period, a period picker and an export menu. One layout
// for every width. The dates live in the screen's ReportsNotifier; every tab shows the figures of those dates.

#include "providers/reports/ReportsState.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;

class BalanceSheetTab;
class IncomeStatementTab;
class PageScaffold;
class PeriodPickerSheet;
class StatementTab;
class TrialBalanceTab;
class TurnSteps;

class ReportsScreen : public QWidget
{
    Q_OBJECT

public:
    ReportsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ReportsScreen() override;

    ReportsNotifier& reports() { return _reports; }
    // The picker open now, for tests; nullptr when none is.
    PeriodPickerSheet* openPicker() const;

    QCoro::Task<> showPicker();
    // The workbook of the tab shown, saved and handed to the share dialog; the outcome shows on the snack bar.
    QCoro::Task<> exportExcel();
    void handleExport(const QString& value);

signals:
    // An export ended, after its snack bar.
    void exportFinished();

private:
    void _buildActions(PageScaffold* page);
    void _buildHeader(QVBoxLayout* column);
    void _buildTabs(QVBoxLayout* column);
    StatementTab* _statementTab(int index) const;
    // Builds the tab in sight, or the next part of the first tab behind it not built yet, and comes back on the next
    // turn for the rest.
    void _buildNextTab();
    void _render();
    void _watchStatements();

    ProviderContainer& _container;
    ReportsNotifier _reports;
    ReportDates _watchedDates;
    QList<QMetaObject::Connection> _watches;
    QLabel* _headerLabel;
    QPushButton* _periodModeButton;
    QTabWidget* _tabs;
    TrialBalanceTab* _trialBalanceTab;
    IncomeStatementTab* _incomeStatementTab;
    BalanceSheetTab* _balanceSheetTab;
    QPointer<PeriodPickerSheet> _picker;
    TurnSteps* _tabTurns;
};

} // namespace ledrovo
