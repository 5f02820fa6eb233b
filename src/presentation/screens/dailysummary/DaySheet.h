#pragma once

#include "data/repositories/DailySummaryReader.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/DetailScreenParts.h"

#include <QWidget>

#include <optional>

class QFrame;

namespace ledrovo
{

// The figures of one day as the daily summary shows them: revenue and expenses, the net, every line of the day's
// entries (or a word that there are none), the exchange rates recorded and the debt payments, other currencies
// each on a row of their own.
class DaySheet : public QWidget
{
    Q_OBJECT

public:
    // The day's lines the sheet keeps room for, however busy the rest of the day is.
    static constexpr int minimumShownLines = 4;

    // A label in a text style of the theme, named when a name is given, in a tone when one is given.
    static QLabel*
    styledLabel(const QString& text, TextStyle style, const QString& name = {}, std::optional<Tone> tone = {});

    explicit DaySheet(QWidget* parent = nullptr);

    void render(const DailySummaryData& summary);

private:
    QWidget* _buildTotals();
    void _buildLines();
    void _buildDebts();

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
