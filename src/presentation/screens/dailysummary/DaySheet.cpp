/*
 * Lays out one day's figures as a column of parts and refills them each time render is called. The
 * constructor builds what each day uses, namely the totals, the net card, the list of lines and an
 * empty box for rates. The other parts, which are the notice for no lines, the rates heading and
 * the debts, are built by render when a day first needs them, slotted in by _place, and from then
 * on only shown or hidden. Lines go through one reused model, while the rows for rates and other
 * currencies are deleted and made again.
 */
#include "presentation/screens/dailysummary/DaySheet.h"

#include "gui/theme/AppTheme.h"
#include "kit/ColumnDescriptor.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/text/Formatters.h"
#include "providers/dailysummary/DailySummaryProviders.h"
#include "providers/dailysummary/DailySummaryState.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

// Puts the start widgets at the leading edge and the end widget at the trailing one, with the
// stretch between them. A null end leaves only the start widgets and the stretch.
QWidget* row(const QList<QWidget*>& start, QWidget* end)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : start)
        layout->addWidget(widget);
    layout->addStretch();
    if (end)
        layout->addWidget(end);
    return box;
}

// The columns of the day's lines, a tile each.
enum class DayLineColumn
{
    Description,
    Account,
    Amount,
    // Has to stay last: its value, 3, is the number of columns before it.
    Count,
};

} // namespace

// An empty name leaves the label without an object name, and a missing tone leaves its colour to
// the text style. DailySummaryScreen builds its day labels with this too.
QLabel* DaySheet::styledLabel(const QString& text, TextStyle style, const QString& name, std::optional<Tone> tone)
{
    auto* result = new QLabel(text);
    setTextStyle(result, style);
    if (!name.isEmpty())
        result->setObjectName(name);
    if (tone)
        Tones::apply(result, *tone);
    return result;
}

DaySheet::DaySheet(QWidget* parent)
    : QWidget(parent)
{
    QWidget* totals = _buildTotals();
    // Both net labels start empty, because their wording and tone depend on the sign that render
    // works out.
    _netTitleLabel = styledLabel({}, TextStyle::TitleMedium, QStringLiteral("netTitleLabel"));
    _netAmountLabel = styledLabel({}, TextStyle::TitleLarge, QStringLiteral("netAmountLabel"));
    _netCard = card({row({iconLabel(IconName::BarChart, 24), _netTitleLabel}, _netAmountLabel)});

    // Creates _transactionsHeading and _linesList, so it has to run before the layout below adds
    // them.
    _buildLines();

    // Its rates: the heading comes with the first day that has some.
    _ratesBox = new QWidget;
    _rates = new QVBoxLayout(_ratesBox);
    _rates->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::medium, ThemeData::Spacing::large, ThemeData::Spacing::medium);
    layout->setSpacing(ThemeData::Spacing::medium);
    layout->addWidget(totals);
    layout->addWidget(_netCard);
    layout->addWidget(_transactionsHeading);
    layout->addWidget(_linesList, 1);
    layout->addWidget(_ratesBox);
}

// Inserts a part built late at its proper place in the column. The caller lists the parts that
// belong after it, nearest first; the first one that exists marks the position, and null entries
// are parts not built yet. With no match the part goes to the end.
void DaySheet::_place(QWidget* part, std::initializer_list<QWidget*> later, int stretch)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The constructor leaves five items, with _ratesBox at index 4. The notice for no lines, built
    // while there is no rates heading, goes in at 4 and pushes the box to 5; a heading built later
    // goes in at 5, between the two. Built the other way round, they end up in the same order.
    int index = column->count();
    for (QWidget* next : later) {
        if (next) {
            index = column->indexOf(next);
            break;
        }
    }
    column->insertWidget(index, part, stretch);
}

QWidget* DaySheet::_buildTotals()
{
    _revenueLabel = styledLabel({}, TextStyle::TitleLarge, QStringLiteral("revenueLabel"), Tone::Success);
    _expensesLabel = styledLabel({}, TextStyle::TitleLarge, QStringLiteral("expensesLabel"), Tone::Danger);
    auto* totals = new QWidget;
    auto* totalsLayout = new QHBoxLayout(totals);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    // Both cards have a stretch of 1, so neither is favoured when the width is shared out. Their
    // headings are fixed, and only the two amount labels are kept as members for render.
    totalsLayout->addWidget(card({row({iconLabel(IconName::Wallet, 20),
                                       styledLabel(tr("الإيرادات"), TextStyle::TitleMedium, {}, Tone::Success)},
                                      nullptr),
                                  _revenueLabel}),
                            1);
    totalsLayout->addWidget(card({row({iconLabel(IconName::Wallet, 20),
                                       styledLabel(tr("المصروفات"), TextStyle::TitleMedium, {}, Tone::Danger)},
                                      nullptr),
                                  _expensesLabel}),
                            1);
    return totals;
}

// Every line of the day: one model, one list, however many lines the day has; a label when there are none.
void DaySheet::_buildLines()
{
    using Column = ColumnDescriptor<TransactionSummary>;
    using enum DayLineColumn;
    const QList<Column> columns = columnsInOrder<DayLineColumn, TransactionSummary>({
        {Description, Column::text(tr("البيان"), [](const TransactionSummary& line) { return line.description; })},
        {Account,
         Column::text(tr("الحساب"),
                      [](const TransactionSummary& line) { return line.accountName.value_or(QString()); })},
        {Amount,
         Column::text(tr("المبلغ"),
                      [](const TransactionSummary& line) { return DailySummaryNotifier::moneyText(line.amount); })
             .withRole([](const TransactionSummary& line, int role) -> QVariant {
                 // Only the text colour is set here. It follows the line's isIncome flag and not
                 // the sign of its amount.
                 if (role != Qt::ForegroundRole)
                     return {};
                 const ThemeData& theme = AppTheme::current();
                 return (line.isIncome ? theme.success : theme.danger).foreground;
             })},
    });
    // The model is created once and render replaces its records, so the list and its filter model
    // stay in place from day to day.
    _lines = new RecordTableModel<TransactionSummary>(columns, this);
    auto* list
        = new MobileListView(TileParts<DayLineColumn> {.title = Description, .subtitle = Account, .trailing = Amount});
    list->setObjectName(QStringLiteral("dayLinesList"));
    list->setRecordModel(new RecordFilterProxyModel(_lines, this));
    _linesList = list;
    _transactionsHeading = styledLabel({}, TextStyle::TitleMedium, QStringLiteral("transactionsHeadingLabel"));
}

void DaySheet::_buildNoLines()
{
    _noLines = new QWidget;
    auto* noLinesLayout = new QVBoxLayout(_noLines);
    auto* inbox = iconLabel(IconName::Inventory, 64);
    inbox->setAlignment(Qt::AlignCenter);
    auto* noLinesText
        = styledLabel(tr("لا توجد معاملات في هذا اليوم"), TextStyle::Body, QStringLiteral("noLinesLabel"));
    noLinesText->setAlignment(Qt::AlignCenter);
    noLinesLayout->addStretch();
    noLinesLayout->addWidget(inbox);
    noLinesLayout->addWidget(noLinesText);
    noLinesLayout->addStretch();
    // The notice is given the same stretch as the list, so it fills the space that the hidden list
    // leaves. It belongs before the rates, whether or not their heading exists yet.
    _place(_noLines, {_ratesHeading, _ratesBox}, 1);
}

void DaySheet::_buildDebts()
{
    _collectedLabel = styledLabel({}, TextStyle::TitleMedium, QStringLiteral("collectedLabel"), Tone::Success);
    _paidLabel = styledLabel({}, TextStyle::TitleMedium, QStringLiteral("paidOutLabel"), Tone::Danger);
    _collectedRow = row({styledLabel(tr("تم تحصيله"), TextStyle::Body)}, _collectedLabel);
    _paidRow = row({styledLabel(tr("تم سداده"), TextStyle::Body)}, _paidLabel);
    _debts = new QWidget;
    auto* debtsLayout = new QVBoxLayout(_debts);
    debtsLayout->setContentsMargins(0, 0, 0, 0);
    debtsLayout->addWidget(styledLabel(tr("حركة الديون"), TextStyle::TitleMedium, QStringLiteral("debtsHeadingLabel")));
    // The rows of other currencies get a container of their own, so that render can empty it
    // without touching the collected and paid rows of the same card.
    auto* otherCurrencies = new QWidget;
    _otherCurrencyRows = new QVBoxLayout(otherCurrencies);
    _otherCurrencyRows->setContentsMargins(0, 0, 0, 0);
    debtsLayout->addWidget(card({_collectedRow, _paidRow, otherCurrencies}));
    // Nothing is named as coming after the debts, so they go to the end of the column.
    _place(_debts, {});
}

void DaySheet::render(const DailySummaryData& summary)
{
    _revenueLabel->setText(DailySummaryNotifier::moneyText(summary.totalRevenue));
    _expensesLabel->setText(DailySummaryNotifier::moneyText(summary.totalExpenses));
    // The sign chooses the title and the tone, and the amount is shown without it: revenue 500 and
    // expenses 800 give -300, shown as a loss of 300 in the danger tone. A net of exactly 0 counts
    // as a profit.
    const double net = summary.totalRevenue - summary.totalExpenses;
    const Tone netTone = net >= 0 ? Tone::Success : Tone::Danger;
    _netTitleLabel->setText(net >= 0 ? tr("صافي الربح") : tr("صافي الخسارة"));
    _netAmountLabel->setText(DailySummaryNotifier::moneyText(std::abs(net)));
    Tones::apply(_netAmountLabel, netTone);
    Tones::apply(_netCard, netTone);

    _transactionsHeading->setText(tr("المعاملات (") + QString::number(summary.transactions.size())
                                  + QStringLiteral(")"));
    _transactionsHeading->setVisible(!summary.transactions.isEmpty());
    // Has to come before the height below, which asks the list for the size of its first row.
    _lines->setRecords(summary.transactions);
    _linesList->setVisible(!summary.transactions.isEmpty());
    // The smaller number is taken first, so the cast to int works on a value no larger than
    // minimumShownLines.
    const int shownLines = static_cast<int>(qMin<qsizetype>(summary.transactions.size(), minimumShownLines));
    // Keeps room for a few lines when the page is taller than the window. With 2 lines, a row hint
    // of 60 and a frame width of 1, that is 2 * 60 + 2 = 122. A day without lines gets 0, and no
    // row is measured.
    _linesList->setMinimumHeight(
        shownLines > 0 ? shownLines * _linesList->sizeHintForRow(0) + 2 * _linesList->frameWidth() : 0);
    // The parts a day may not need are built the first time one does: most days have no rates and no debts paid.
    if (summary.transactions.isEmpty() && !_noLines)
        _buildNoLines();
    // Once built, the notice stays in the column and is only switched, so a later day with lines
    // has to hide it.
    if (_noLines)
        _noLines->setVisible(summary.transactions.isEmpty());

    // takeAt hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are deleted, the widget first because it is reached through the item.
    while (QLayoutItem* item = _rates->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ExchangeRateSummary& rate : summary.exchangeRates) {
        auto* tile = new ListTile(IconName::Currency, rate.fromCurrency + QStringLiteral(" → ") + rate.toCurrency, {});
        tile->setTrailing(styledLabel(Formatters::fixed(rate.rate, 2), TextStyle::TitleMedium));
        _rates->addWidget(tile);
    }
    if (!summary.exchangeRates.isEmpty() && !_ratesHeading) {
        _ratesHeading = styledLabel(tr("أسعار الصرف"), TextStyle::TitleMedium, QStringLiteral("ratesHeadingLabel"));
        // At this point the box already holds the new tiles, and the heading goes directly above
        // it.
        _place(_ratesHeading, {_ratesBox});
    }
    if (_ratesHeading)
        _ratesHeading->setVisible(!summary.exchangeRates.isEmpty());

    // One of the four is enough. A day with 0 collected and 0 paid out but 20 collected in USD
    // still shows the debts, with only the USD row in the card.
    const bool hasDebts = summary.collected > 0 || summary.paidOut > 0 || !summary.collectedInOtherCurrencies.isEmpty()
        || !summary.paidOutInOtherCurrencies.isEmpty();
    if (hasDebts && !_debts)
        _buildDebts();
    // Until a day has had debts, the labels used below do not exist. Anything added after this
    // point is skipped on such days, so parts unrelated to debts belong above it. Once the debts
    // are built, a day without any still passes through, to hide them and clear the old rows.
    if (!_debts)
        return;
    _debts->setVisible(hasDebts);
    _collectedRow->setVisible(summary.collected > 0);
    // The decimals are looked up once for the sheet's own currency; the rows of other currencies
    // below ask for their own.
    const int debtDecimals = summary.decimalsOf(DailySummaryReader::sheetCurrency);
    _collectedLabel->setText(DailySummaryNotifier::moneyText(summary.collected, debtDecimals));
    _paidRow->setVisible(summary.paidOut > 0);
    _paidLabel->setText(DailySummaryNotifier::moneyText(summary.paidOut, debtDecimals));
    // Amounts of other currencies each on a row of their own, never added to the sheet's figures.
    while (QLayoutItem* item = _otherCurrencyRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addCurrencyRows = [this,
                                  &summary](const QMap<QString, double>& amounts, const QString& title, Tone tone) {
        // A QMap is walked in key order, so EUR comes before USD whatever the order of the
        // payments.
        for (auto amount = amounts.cbegin(); amount != amounts.cend(); ++amount) {
            const int decimals = summary.decimalsOf(amount.key());
            QLabel* figure = styledLabel(Formatters::fixed(amount.value(), decimals) + QLatin1Char(' ') + amount.key(),
                                         TextStyle::TitleMedium,
                                         QStringLiteral("otherCurrencyAmountLabel"),
                                         tone);
            _otherCurrencyRows->addWidget(row({styledLabel(title, TextStyle::Body)}, figure));
        }
    };
    // Collected amounts come before paid ones. A currency found in both maps gets two rows, told
    // apart by title and tone, and the two are not netted against each other.
    addCurrencyRows(summary.collectedInOtherCurrencies, tr("تم تحصيله"), Tone::Success);
    addCurrencyRows(summary.paidOutInOtherCurrencies, tr("تم سداده"), Tone::Danger);
}

} // namespace ledrovo
