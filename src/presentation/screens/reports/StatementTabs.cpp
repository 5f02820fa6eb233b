#include "presentation/screens/reports/StatementTabs.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/ColumnDescriptor.h"
#include "kit/DataTableView.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/text/Formatters.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

QString statementTabsAmountText(double amount)
{
    return Formatters::grouped(amount, 2);
}

QLabel* named(QLabel* label, const QString& objectName)
{
    label->setObjectName(objectName);
    return label;
}

// Start on one side, end on the other.
QWidget* spread(QWidget* start, QWidget* end)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(ThemeData::Spacing::small, 0, ThemeData::Spacing::small, 0);
    layout->addWidget(start);
    layout->addStretch();
    layout->addWidget(end);
    return row;
}

QWidget* titleCard(IconName icon, const QString& title)
{
    auto* iconBox = iconLabel(icon, 40);
    iconBox->setAlignment(Qt::AlignCenter);
    auto* titleText = textLabel(title, TextStyle::TitleLarge);
    titleText->setAlignment(Qt::AlignCenter);
    return card({iconBox, titleText});
}

// A label over an amount, both centred.
QWidget* overAmount(const QString& label, double amount, const QString& name)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label);
    title->setAlignment(Qt::AlignCenter);
    auto* figure = new QLabel(statementTabsAmountText(amount));
    figure->setObjectName(name);
    figure->setAlignment(Qt::AlignCenter);
    setTextStyle(figure, TextStyle::TitleMedium);
    layout->addWidget(title);
    layout->addWidget(figure);
    return box;
}

QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

StatementTab::StatementTab(const QString& name, QWidget* parent)
    : QWidget(parent)
    , _scaffold(new PageScaffold(QString(), this))
{
    setObjectName(name);
    _scaffold->setAppBarVisible(false);
    auto* body = new QWidget;
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    _column->setSpacing(ThemeData::Spacing::medium);
    _scaffold->setBody(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scaffold);
}

void StatementTab::clearColumn()
{
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

void StatementTab::_showError(const QString& text)
{
    _scaffold->showError(tr("خطأ: ") + text, [this] { emit retryRequested(); });
}

void StatementTab::_showLoading()
{
    _scaffold->showLoading();
}

void StatementTab::_showNoData()
{
    _scaffold->showEmpty(IconName::Info, tr("لا توجد بيانات متاحة"));
}

void StatementTab::_showBody()
{
    _scaffold->showContent();
}

TrialBalanceTab::TrialBalanceTab(QWidget* parent)
    : StatementTab(QStringLiteral("trialBalanceTab"), parent)
{
    using Column = ColumnDescriptor<TrialBalanceEntry>;
    // A zero side shows "-", so the column of the balance's side stands out. The sides are summed in the table's
    // own footer, which lines up with its columns at every width.
    const auto side = [](const QString& header, double TrialBalanceEntry::*amountOf) {
        Column column
            = Column::money(header, [amountOf](const TrialBalanceEntry& entry) { return entry.*amountOf; }).withTotal();
        column.format = [](const QVariant& raw) {
            return raw.toDouble() > 0 ? statementTabsAmountText(raw.toDouble()) : QStringLiteral("-");
        };
        return column;
    };
    const QList<Column> columns {
        Column::text(tr("الرمز"), [](const TrialBalanceEntry& entry) { return entry.accountCode; }),
        Column::text(tr("الحساب"),
                     [](const TrialBalanceEntry& entry) {
                         return entry.accountNameAr.isEmpty() ? entry.accountName : entry.accountNameAr;
                     })
            .withWidthShare(2),
        side(tr("مدين"), &TrialBalanceEntry::debit),
        side(tr("دائن"), &TrialBalanceEntry::credit),
    };
    _rows = new RecordTableModel<TrialBalanceEntry>(columns, this);
    auto* table = new DataTableView;
    table->setObjectName(QStringLiteral("trialBalanceTable"));
    table->setRecordModel(new RecordFilterProxyModel(_rows, this));
    _table = table;

    _totalDebitLabel = named(textLabel({}, TextStyle::TitleMedium, Tone::Danger), QStringLiteral("totalDebitLabel"));
    _totalCreditLabel = named(textLabel({}, TextStyle::TitleMedium, Tone::Success), QStringLiteral("totalCreditLabel"));
    _statusLabel = centred(named(textLabel({}), QStringLiteral("balanceStatusLabel")));
    auto* figures = new QWidget;
    auto* figuresLayout = new QHBoxLayout(figures);
    for (auto [title, amount, tone] : {std::tuple(tr("إجمالي المدين"), _totalDebitLabel, Tone::Danger),
                                       std::tuple(tr("إجمالي الدائن"), _totalCreditLabel, Tone::Success)}) {
        auto* figure = new QWidget;
        auto* figureLayout = new QVBoxLayout(figure);
        figureLayout->addWidget(centred(textLabel(title, TextStyle::BodySmall, tone)));
        figureLayout->addWidget(centred(amount));
        figuresLayout->addWidget(figure, 1);
    }

    _emptyRows = new QWidget;
    auto* emptyLayout = new QVBoxLayout(_emptyRows);
    auto* emptyIcon = iconLabel(IconName::Gavel, 64);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyLayout->addStretch();
    emptyLayout->addWidget(emptyIcon);
    emptyLayout->addWidget(centred(named(textLabel(tr("لا توجد أرصدة")), QStringLiteral("noBalancesLabel"))));
    emptyLayout->addStretch();

    column()->addWidget(card({figures, divider(), _statusLabel}));
    column()->addWidget(_table, 1);
    column()->addWidget(_emptyRows, 1);
}

void TrialBalanceTab::showValue(const AsyncValue<std::optional<TrialBalance>>& value)
{
    if (!showState(value))
        return;
    const TrialBalance& trialBalance = **value.valueOrNull();
    _rows->setRecords(trialBalance.entries);
    _table->setVisible(!trialBalance.entries.isEmpty());
    _emptyRows->setVisible(trialBalance.entries.isEmpty());
    _totalDebitLabel->setText(statementTabsAmountText(trialBalance.totalDebit));
    _totalCreditLabel->setText(statementTabsAmountText(trialBalance.totalCredit));
    if (trialBalance.isBalanced) {
        _statusLabel->setText(tr("الميزان متوازن ✓"));
        Tones::apply(_statusLabel, Tone::Success);
    } else {
        _statusLabel->setText(tr("فرق: ")
                              + statementTabsAmountText(std::abs(trialBalance.totalDebit - trialBalance.totalCredit)));
        Tones::apply(_statusLabel, Tone::Warning);
    }
}

IncomeStatementTab::IncomeStatementTab(QWidget* parent)
    : StatementTab(QStringLiteral("incomeStatementTab"), parent)
{
}

void IncomeStatementTab::showValue(const AsyncValue<std::optional<ReportEquations>>& value)
{
    if (!showState(value))
        return;
    const AccountingEquation& equation = (*value.valueOrNull())->incomeStatement;
    clearColumn();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(ThemeData::Spacing::medium);
    layout->addWidget(titleCard(IconName::BarChart, tr("قائمة الدخل")));

    const auto section
        = [](const QString& title, const QString& itemLabel, double amount, Tone tone, const QString& name) {
              auto* header = spread(textLabel(title, TextStyle::TitleMedium, tone),
                                    textLabel(statementTabsAmountText(amount), TextStyle::TitleMedium, tone));
              auto* item = spread(textLabel(itemLabel), named(textLabel(statementTabsAmountText(amount)), name));
              return card({header, divider(), item}, tone);
          };
    layout->addWidget(section(tr("الإيرادات"),
                              tr("إجمالي الإيرادات"),
                              equation.revenue,
                              Tone::Success,
                              QStringLiteral("revenueAmountLabel")));
    layout->addWidget(section(tr("المصروفات"),
                              tr("إجمالي المصروفات"),
                              equation.expenses,
                              Tone::Danger,
                              QStringLiteral("expensesAmountLabel")));

    // Net income of exactly 0 counts as a profit; the amount is shown without its sign.
    const bool isProfit = equation.netIncome >= 0;
    const Tone resultTone = isProfit ? Tone::Success : Tone::Danger;
    auto* resultTitle = named(textLabel(isProfit ? tr("صافي الربح") : tr("صافي الخسارة"), TextStyle::TitleMedium),
                              QStringLiteral("netResultTitleLabel"));
    auto* resultAmount
        = named(textLabel(statementTabsAmountText(std::abs(equation.netIncome)), TextStyle::HeadlineLarge, resultTone),
                QStringLiteral("netResultAmountLabel"));
    layout->addWidget(card({spread(resultTitle, resultAmount)}, resultTone));

    // Read in the same order as the words above it: revenue first, at the reading start. Each figure is kept
    // whole by its own isolate, so a minus sign stays at its number.
    const auto isolated = [](double amount) { return QChar(0x2066) + statementTabsAmountText(amount) + QChar(0x2069); };
    auto* equationLine
        = named(textLabel(isolated(equation.revenue) + QStringLiteral(" - ") + isolated(equation.expenses)
                          + QStringLiteral(" = ") + isolated(equation.netIncome)),
                QStringLiteral("equationLineLabel"));
    equationLine->setFont(QFont(QStringLiteral("monospace")));
    equationLine->setAlignment(Qt::AlignCenter);
    layout->addWidget(card({centred(textLabel(tr("المعادلة"), TextStyle::TitleMedium)),
                            centred(textLabel(tr("الإيرادات - المصروفات = صافي الدخل"), TextStyle::BodySmall)),
                            equationLine}));
    layout->addStretch();
    column()->addWidget(scrollingPage(content));
}

BalanceSheetTab::BalanceSheetTab(QWidget* parent)
    : StatementTab(QStringLiteral("balanceSheetTab"), parent)
{
}

void BalanceSheetTab::showValue(const AsyncValue<std::optional<ReportEquations>>& value)
{
    if (!showState(value))
        return;
    const AccountingEquation& equation = (*value.valueOrNull())->balanceSheet;
    clearColumn();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(ThemeData::Spacing::medium);
    layout->addWidget(titleCard(IconName::BarChart, tr("الميزانية العمومية")));

    struct Item
    {
        QString label;
        double amount;
    };
    const auto section
        = [](IconName icon, const QString& title, const QList<Item>& items, double total, const QString& name) {
              QList<QWidget*> rows;
              auto* header = new QWidget;
              auto* headerLayout = new QHBoxLayout(header);
              headerLayout->addWidget(iconLabel(icon, 24));
              headerLayout->addWidget(textLabel(title, TextStyle::TitleMedium), 1);
              rows << header << divider();
              for (const Item& item : items)
                  rows << spread(textLabel(item.label),
                                 textLabel(statementTabsAmountText(item.amount), TextStyle::TitleMedium));
              rows << divider()
                   << spread(textLabel(tr("الإجمالي"), TextStyle::TitleMedium),
                             named(textLabel(statementTabsAmountText(total), TextStyle::TitleMedium), name));
              return card(rows);
          };
    const auto sign = [](const QString& text) { return centred(textLabel(text, TextStyle::TitleLarge)); };

    layout->addWidget(section(IconName::Wallet,
                              tr("الأصول"),
                              {{tr("إجمالي الأصول"), equation.assets}},
                              equation.assets,
                              QStringLiteral("assetsTotalLabel")));
    layout->addWidget(sign(QStringLiteral("=")));
    layout->addWidget(section(IconName::AccountBalance,
                              tr("الخصوم"),
                              {{tr("إجمالي الخصوم"), equation.liabilities}},
                              equation.liabilities,
                              QStringLiteral("liabilitiesTotalLabel")));
    layout->addWidget(sign(QStringLiteral("+")));
    layout->addWidget(section(IconName::People,
                              tr("حقوق الملكية"),
                              {{tr("رأس المال"), equation.equity}, {tr("صافي الدخل"), equation.netIncome}},
                              equation.equity + equation.netIncome,
                              QStringLiteral("equityTotalLabel")));

    const double otherSide = equation.liabilities + equation.equity + equation.netIncome;
    QList<QWidget*> check;
    check << centred(
        named(textLabel(equation.isBalanced ? tr("المعادلة المحاسبية متوازنة") : tr("تحذير: المعادلة غير متوازنة"),
                        TextStyle::Body,
                        equation.isBalanced ? Tone::Success : Tone::Warning),
              QStringLiteral("equationStatusLabel")));
    auto* sides = new QWidget;
    auto* sidesLayout = new QHBoxLayout(sides);
    sidesLayout->addWidget(overAmount(tr("الأصول"), equation.assets, QStringLiteral("assetsSideLabel")), 1);
    sidesLayout->addWidget(textLabel(QStringLiteral("="), TextStyle::TitleLarge));
    sidesLayout->addWidget(overAmount(tr("الخصوم + حقوق الملكية"), otherSide, QStringLiteral("otherSideLabel")), 1);
    check << sides;
    if (!equation.isBalanced)
        check << divider()
              << centred(named(textLabel(tr("الفرق: ") + statementTabsAmountText(std::abs(equation.difference)),
                                         TextStyle::Body,
                                         Tone::Warning),
                               QStringLiteral("differenceLabel")));
    layout->addWidget(card(check, equation.isBalanced ? Tone::Success : Tone::Warning));
    layout->addStretch();
    column()->addWidget(scrollingPage(content));
}

} // namespace ledrovo
