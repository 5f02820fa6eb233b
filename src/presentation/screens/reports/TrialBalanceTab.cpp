/*
 * Shows the trial balance as a card of totals above a table of accounts, or a "no balances" notice
 * in the table's place. The constructor makes the columns and the record model, buildBody makes
 * the widgets once with the tab's frame, and each later value only refills them. That is why
 * drawing here never empties the column: the labels, the table and the notice are kept as members
 * and must outlive every value.
 */
#include "gui/ui/Tone.h"
#include "kit/ColumnDescriptor.h"
#include "kit/DataTableView.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "presentation/screens/reports/StatementTabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

TrialBalanceTab::TrialBalanceTab(QWidget* parent)
    : StatementTab(QStringLiteral("trialBalanceTab"), parent)
{
    using Column = ColumnDescriptor<TrialBalanceEntry>;
    // A zero side shows "-", so the column of the balance's side stands out. The sides are summed in the table's
    // own footer, which lines up with its columns at every width.
    const auto side = [](const QString& header, double TrialBalanceEntry::*amountOf) {
        // The pointer to member lets one lambda make both money columns; they differ only in their
        // header and in the field they read.
        Column column
            = Column::money(header, [amountOf](const TrialBalanceEntry& entry) { return entry.*amountOf; }).withTotal();
        // Only the text of a cell changes here; the accessor above still returns the number. An
        // entry with debit 150 and credit 0 shows its amount under debit and a dash under credit.
        column.format
            = [](const QVariant& raw) { return raw.toDouble() > 0 ? amountText(raw.toDouble()) : QStringLiteral("-"); };
        return column;
    };
    using enum TrialBalanceColumn;
    const QList<Column> columns = columnsInOrder<TrialBalanceColumn, TrialBalanceEntry>({
        {Code, Column::text(tr("الرمز"), [](const TrialBalanceEntry& entry) { return entry.accountCode; })},
        {Account,
         Column::text(tr("الحساب"),
                      [](const TrialBalanceEntry& entry) {
                          // The Arabic name is preferred, and accountName stands in when it is
                          // empty.
                          return entry.accountNameAr.isEmpty() ? entry.accountName : entry.accountNameAr;
                      })
             .withWidthShare(2)},
        {Debit, side(tr("مدين"), &TrialBalanceEntry::debit)},
        {Credit, side(tr("دائن"), &TrialBalanceEntry::credit)},
    });
    // Made in the constructor and not in buildBody, which needs it to exist when it connects the
    // table. The tab owns it as its parent.
    _rows = new RecordTableModel<TrialBalanceEntry>(columns, this);
}

void TrialBalanceTab::buildBody()
{
    _totalDebitLabel = named(textLabel({}, TextStyle::TitleMedium, Tone::Danger), QStringLiteral("totalDebitLabel"));
    _totalCreditLabel = named(textLabel({}, TextStyle::TitleMedium, Tone::Success), QStringLiteral("totalCreditLabel"));
    _statusLabel = centred(named(textLabel({}), QStringLiteral("balanceStatusLabel")));
    auto* figures = new QWidget;
    auto* figuresLayout = new QHBoxLayout(figures);
    // The totals' labels are made before this loop because _draw needs them later; the loop only
    // sets each under its title. Equal stretch gives both halves the same width.
    for (auto [title, amount, tone] : {std::tuple(tr("إجمالي المدين"), _totalDebitLabel, Tone::Danger),
                                       std::tuple(tr("إجمالي الدائن"), _totalCreditLabel, Tone::Success)}) {
        auto* figure = new QWidget;
        auto* figureLayout = new QVBoxLayout(figure);
        figureLayout->addWidget(centred(textLabel(title, TextStyle::BodySmall, tone)));
        figureLayout->addWidget(centred(amount));
        figuresLayout->addWidget(figure, 1);
    }
    column()->addWidget(card({figures, divider(), _statusLabel}));

    // The column is the layout of the frame's body, so its parent widget is that body and the
    // table is created where it stays.
    auto* table = new DataTableView(column()->parentWidget());
    table->setObjectName(QStringLiteral("trialBalanceTable"));
    column()->addWidget(table, 1);
    table->setRecordModel(new RecordFilterProxyModel(_rows, this));
    _table = table;

    // This takes the same stretch as the table. Only one of the two is visible after a draw, so it
    // fills the space the other leaves.
    _emptyRows = new QWidget;
    column()->addWidget(_emptyRows, 1);
    auto* emptyLayout = new QVBoxLayout(_emptyRows);
    auto* emptyIcon = iconLabel(IconName::Gavel, 64);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyLayout->addStretch();
    emptyLayout->addWidget(emptyIcon);
    emptyLayout->addWidget(centred(named(textLabel(tr("لا توجد أرصدة")), QStringLiteral("noBalancesLabel"))));
    emptyLayout->addStretch();
}

void TrialBalanceTab::showValue(const AsyncValue<std::optional<TrialBalance>>& value)
{
    whenBuilt([this, value] { _draw(value); });
}

void TrialBalanceTab::_draw(const AsyncValue<std::optional<TrialBalance>>& value)
{
    if (!showState(value))
        return;
    const TrialBalance& trialBalance = **value.valueOrNull();
    // The rows are replaced inside the kept model, so the table and its proxy stay connected from
    // one value to the next.
    _rows->setRecords(trialBalance.entries);
    _table->setVisible(!trialBalance.entries.isEmpty());
    _emptyRows->setVisible(trialBalance.entries.isEmpty());
    _totalDebitLabel->setText(amountText(trialBalance.totalDebit));
    _totalCreditLabel->setText(amountText(trialBalance.totalCredit));
    // The verdict comes with the data and is not worked out from the totals here.
    if (trialBalance.isBalanced) {
        _statusLabel->setText(tr("الميزان متوازن ✓"));
        Tones::apply(_statusLabel, Tone::Success);
    } else {
        // The difference is shown without its side: debit 1000 and credit 940 give 60, and so do
        // the same totals swapped.
        _statusLabel->setText(tr("فرق: ") + amountText(std::abs(trialBalance.totalDebit - trialBalance.totalCredit)));
        Tones::apply(_statusLabel, Tone::Warning);
    }
}

} // namespace ledrovo
