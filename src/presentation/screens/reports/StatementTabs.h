#pragma once

#include "data/errors/ErrorMessages.h"
// The three statement tabs of the reports screen. Each shows one provider value: a loading circle, the error
// with "إعادة المحاولة" (retryRequested), "لا توجد بيانات متاحة" without a tenant, or the statement.

#include "data/engine/TrialBalance.h"
#include "platform/state/AsyncValue.h"
#include "providers/reports/ReportProviders.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace ledrovo
{

class PageScaffold;
template <typename T>
class RecordTableModel;

// The shared frame of a tab: the states around a body that the tab fills for each value.
class StatementTab : public QWidget
{
    Q_OBJECT

public:
    explicit StatementTab(const QString& name, QWidget* parent = nullptr);

    PageScaffold* scaffold() const { return _scaffold; }

signals:
    void retryRequested();

protected:
    // Shows the loading, error or "no data" state and answers false, or shows the body and answers true.
    template <typename T>
    bool showState(const AsyncValue<std::optional<T>>& value)
    {
        if (value.hasError()) {
            _showError(ErrorMessages::forUser(value.error()));
            return false;
        }
        if (value.isLoading()) {
            _showLoading();
            return false;
        }
        if (!value.value()) {
            _showNoData();
            return false;
        }
        _showBody();
        return true;
    }
    // The body's column, emptied before each value is drawn (except the trial balance's, which keeps its table).
    QVBoxLayout* column() const { return _column; }
    void clearColumn();

private:
    void _showError(const QString& text);
    void _showLoading();
    void _showNoData();
    void _showBody();

    PageScaffold* _scaffold;
    QVBoxLayout* _column;
};

class TrialBalanceTab : public StatementTab
{
    Q_OBJECT

public:
    explicit TrialBalanceTab(QWidget* parent = nullptr);

    void showValue(const AsyncValue<std::optional<TrialBalance>>& value);

private:
    RecordTableModel<TrialBalanceEntry>* _rows;
    QWidget* _table;
    QWidget* _emptyRows;
    QLabel* _totalDebitLabel;
    QLabel* _totalCreditLabel;
    QLabel* _statusLabel;
};

class IncomeStatementTab : public StatementTab
{
    Q_OBJECT

public:
    explicit IncomeStatementTab(QWidget* parent = nullptr);

    void showValue(const AsyncValue<std::optional<ReportEquations>>& value);
};

class BalanceSheetTab : public StatementTab
{
    Q_OBJECT

public:
    explicit BalanceSheetTab(QWidget* parent = nullptr);

    void showValue(const AsyncValue<std::optional<ReportEquations>>& value);
};

} // namespace ledrovo
