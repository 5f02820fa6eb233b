#pragma once

#include "data/errors/ErrorMessages.h"
// The three statement tabs of the reports screen. Each shows one provider value: a loading circle, the error
// with "إعادة المحاولة" (retryRequested), "لا توجد بيانات متاحة" without a tenant, or the statement.

#include "data/engine/TrialBalance.h"
#include "gui/ui/Icons.h"
#include "platform/state/AsyncValue.h"
#include "providers/reports/ReportProviders.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace ledrovo
{

class PageScaffold;
template <typename T>
class RecordTableModel;

// The shared frame of a tab: the states around a body that the tab fills for each value. The frame is made when
// the screen builds the tab (build()): the one in sight first, the others on later turns of the event loop, so that
// the screen's first frame does not wait for tabs nobody has looked at yet. A value given before then waits for it.
class StatementTab : public QWidget
{
    Q_OBJECT

public:
    explicit StatementTab(const QString& name, QWidget* parent = nullptr);

    bool isBuilt() const { return _isBuilt; }
    // Makes the frame and the body's own widgets, each in the parent it stays in, and draws the value waiting.
    void build();
    // The same in two turns' work: the frame first, then the value.
    void buildStep();

    // What the tabs' figures share: an amount as the statements show it, a label given its name, a label centred,
    // a row that starts one widget on one side and ends another on the other, and the statement's title card.
    static QString amountText(double amount);
    static QLabel* named(QLabel* label, const QString& objectName);
    static QLabel* centred(QLabel* label);
    static QWidget* spread(QWidget* start, QWidget* end);
    static QWidget* titleCard(IconName icon, const QString& title);

signals:
    void retryRequested();

protected:
    // The widgets the body keeps through every value (the trial balance's table), made once with the frame.
    virtual void buildBody() { }
    // Draws now once the tab is built, or when it is: only the last value given before then is drawn.
    void whenBuilt(std::function<void()> draw);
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
    // Styles what the tab holds now.
    void _styleNow();

    PageScaffold* _scaffold = nullptr;
    QVBoxLayout* _column = nullptr;
    std::function<void()> _waitingDraw;
    bool _isBuilt = false;
};

// The columns of the trial balance table.
enum class TrialBalanceColumn
{
    Code,
    Account,
    Debit,
    Credit,
    Count,
};

class TrialBalanceTab : public StatementTab
{
    Q_OBJECT

public:
    explicit TrialBalanceTab(QWidget* parent = nullptr);

    void showValue(const AsyncValue<std::optional<TrialBalance>>& value);

protected:
    void buildBody() override;

private:
    void _draw(const AsyncValue<std::optional<TrialBalance>>& value);

    RecordTableModel<TrialBalanceEntry>* _rows;
    QWidget* _table = nullptr;
    QWidget* _emptyRows = nullptr;
    QLabel* _totalDebitLabel = nullptr;
    QLabel* _totalCreditLabel = nullptr;
    QLabel* _statusLabel = nullptr;
};

class IncomeStatementTab : public StatementTab
{
    Q_OBJECT

public:
    explicit IncomeStatementTab(QWidget* parent = nullptr);

    void showValue(const AsyncValue<std::optional<ReportEquations>>& value);

private:
    void _draw(const AsyncValue<std::optional<ReportEquations>>& value);
};

class BalanceSheetTab : public StatementTab
{
    Q_OBJECT

public:
    explicit BalanceSheetTab(QWidget* parent = nullptr);

    void showValue(const AsyncValue<std::optional<ReportEquations>>& value);

private:
    void _draw(const AsyncValue<std::optional<ReportEquations>>& value);
};

} // namespace ledrovo
