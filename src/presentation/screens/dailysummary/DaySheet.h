#pragma once

#include "data/repositories/DailySummaryReader.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/DetailScreenParts.h"

#include <QWidget>

#include <initializer_list>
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
    void _buildNoLines();
    void _buildDebts();
    // A part built when first needed, put before the first of `later` that stands already (else last).
    void _place(QWidget* part, std::initializer_list<QWidget*> later, int stretch = 0);

    QLabel* _revenueLabel;
    QLabel* _expensesLabel;
    QFrame* _netCard;
    QLabel* _netTitleLabel;
    QLabel* _netAmountLabel;
    QLabel* _transactionsHeading;
    RecordTableModel<TransactionSummary>* _lines;
    MobileListView* _linesList;
    QWidget* _noLines = nullptr;
    QLabel* _ratesHeading = nullptr;
    QWidget* _ratesBox;
    QVBoxLayout* _rates;
    QWidget* _debts = nullptr;
    QWidget* _collectedRow = nullptr;
    QLabel* _collectedLabel = nullptr;
    QWidget* _paidRow = nullptr;
    // One row per other currency a debt was paid in that day.
    QVBoxLayout* _otherCurrencyRows = nullptr;
    QLabel* _paidLabel = nullptr;
};

} // namespace ledrovo
