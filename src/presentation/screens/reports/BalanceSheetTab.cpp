/*
 * Draws the balance sheet as a column of cards: assets, an equals sign, liabilities, a plus sign
 * and equity, then a card that sets the two sides against each other. A value enters through
 * showValue, waits until the tab is built, and is then drawn by _draw, which replaces the whole
 * page. The figures and the verdict on the balance come from the AccountingEquation; only the sums
 * for equity and for the right-hand side are made here.
 */
#include "gui/ui/Tone.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/reports/StatementTabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

// A label over an amount, both centred.
QWidget* balanceSheetOverAmount(const QString& label, double amount, const QString& name)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label);
    title->setAlignment(Qt::AlignCenter);
    auto* figure = new QLabel(StatementTab::amountText(amount));
    figure->setObjectName(name);
    figure->setAlignment(Qt::AlignCenter);
    setTextStyle(figure, TextStyle::TitleMedium);
    layout->addWidget(title);
    layout->addWidget(figure);
    return box;
}

} // namespace

BalanceSheetTab::BalanceSheetTab(QWidget* parent)
    : StatementTab(QStringLiteral("balanceSheetTab"), parent)
{
}

// The value is captured by copy because the drawing may run after this call has returned, when the
// caller's reference can no longer be relied on.
void BalanceSheetTab::showValue(const AsyncValue<std::optional<ReportEquations>>& value)
{
    whenBuilt([this, value] { _draw(value); });
}

void BalanceSheetTab::_draw(const AsyncValue<std::optional<ReportEquations>>& value)
{
    // This test guards the double dereference below, which needs both a loaded value and a
    // statement inside it. When showState answers false, nothing more is drawn here.
    if (!showState(value))
        return;
    const AccountingEquation& equation = (*value.valueOrNull())->balanceSheet;
    // Each new value draws a new page, so the earlier content is cleared first; otherwise the
    // pages would pile up in the column.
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
    // Builds one card: a header, a row for each item, and a total between dividers. The total is
    // passed in and not summed from the items, so a caller that adds an item must also change the
    // total. The name goes on the total's label, by which it can be found.
    const auto section
        = [](IconName icon, const QString& title, const QList<Item>& items, double total, const QString& name) {
              QList<QWidget*> rows;
              auto* header = new QWidget;
              auto* headerLayout = new QHBoxLayout(header);
              headerLayout->addWidget(iconLabel(icon, 24));
              headerLayout->addWidget(textLabel(title, TextStyle::TitleMedium), 1);
              rows << header << divider();
              for (const Item& item : items)
                  rows << spread(textLabel(item.label), textLabel(amountText(item.amount), TextStyle::TitleMedium));
              rows << divider()
                   << spread(textLabel(tr("الإجمالي"), TextStyle::TitleMedium),
                             named(textLabel(amountText(total), TextStyle::TitleMedium), name));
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
    // Net income is counted as part of equity: capital of 1000 and net income of 200 give a total
    // of 1200.
    layout->addWidget(section(IconName::People,
                              tr("حقوق الملكية"),
                              {{tr("رأس المال"), equation.equity}, {tr("صافي الدخل"), equation.netIncome}},
                              equation.equity + equation.netIncome,
                              QStringLiteral("equityTotalLabel")));

    // Used for display alone. With liabilities of 300, capital of 1000 and net income of 200 it is
    // 1500, the figure to set against the assets.
    const double otherSide = equation.liabilities + equation.equity + equation.netIncome;
    QList<QWidget*> check;
    // The wording and the tone follow isBalanced as it was delivered; the two sums shown below are
    // not compared here.
    check << centred(
        named(textLabel(equation.isBalanced ? tr("المعادلة المحاسبية متوازنة") : tr("تحذير: المعادلة غير متوازنة"),
                        TextStyle::Body,
                        equation.isBalanced ? Tone::Success : Tone::Warning),
              QStringLiteral("equationStatusLabel")));
    auto* sides = new QWidget;
    auto* sidesLayout = new QHBoxLayout(sides);
    sidesLayout->addWidget(balanceSheetOverAmount(tr("الأصول"), equation.assets, QStringLiteral("assetsSideLabel")), 1);
    sidesLayout->addWidget(textLabel(QStringLiteral("="), TextStyle::TitleLarge));
    sidesLayout->addWidget(
        balanceSheetOverAmount(tr("الخصوم + حقوق الملكية"), otherSide, QStringLiteral("otherSideLabel")), 1);
    check << sides;
    // The difference is shown without its sign, so -50 reads as 50; which side is larger can be
    // seen from the two amounts above it.
    if (!equation.isBalanced)
        check << divider()
              << centred(named(textLabel(tr("الفرق: ") + amountText(std::abs(equation.difference)),
                                         TextStyle::Body,
                                         Tone::Warning),
                               QStringLiteral("differenceLabel")));
    layout->addWidget(card(check, equation.isBalanced ? Tone::Success : Tone::Warning));
    layout->addStretch();
    column()->addWidget(scrollingPage(content));
}

} // namespace ledrovo
