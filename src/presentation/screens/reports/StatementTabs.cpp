/*
 * Builds the frame shared by the statement tabs and draws the income statement in it. A tab starts
 * as an empty widget: one buildStep makes the page frame and the body's column, the next marks the
 * tab built and runs the draw that was waiting. Values come in through showValue, which wraps the
 * drawing in whenBuilt, so they are drawn at once or kept until the second step. Each draw first
 * asks showState whether there is a statement to show, and the income statement then empties the
 * column and builds its cards anew.
 */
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
#include <utility>

namespace ledrovo
{

// Only the name and an empty layout are made here. The frame and the column stay null until the
// first buildStep, so nothing may use column() before then.
StatementTab::StatementTab(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void StatementTab::build()
{
    // Two passes for a fresh tab, one when the frame is already made, none when the tab is built.
    while (!_isBuilt)
        buildStep();
}

void StatementTab::buildStep()
{
    // The frame's pointer tells the two steps apart: null means the first step is still to do.
    if (!_scaffold) {
        _scaffold = new PageScaffold(QString(), this);
        _scaffold->setAppBarVisible(false);
        layout()->addWidget(_scaffold);
        auto* body = new QWidget;
        _scaffold->setBody(body);
        _column = new QVBoxLayout(body);
        _column->setContentsMargins(
            ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
        _column->setSpacing(ThemeData::Spacing::medium);
        // Called after the column is set, because an override adds its widgets to column(). It
        // cannot move to the constructor, where a virtual call would not reach the derived class.
        buildBody();
        // Shown now with all it holds, so that a tab in sight is painted once, whole.
        _scaffold->show();
    } else {
        _isBuilt = true;
        // The flag is set before the draw runs, so a whenBuilt call made during it draws directly
        // instead of being stored with no later step to run it. The exchange empties the member,
        // which lets the captured value go once the draw ends.
        if (const std::function<void()> draw = std::exchange(_waitingDraw, nullptr))
            draw();
    }
    _styleNow();
}

void StatementTab::whenBuilt(std::function<void()> draw)
{
    // A second value given before the tab is built replaces the first, so one draw at most is
    // waiting.
    if (!isBuilt()) {
        _waitingDraw = std::move(draw);
        return;
    }
    draw();
    _styleNow();
}

void StatementTab::_styleNow()
{
    // In this turn, each widget once. Left to the turns after, each new widget would be styled at its own request,
    // a hidden tab's all in one go at the next layout, and a scrolling page's content before its page takes it, and
    // so again when it does. A widget styled before is passed over.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->ensurePolished();
}

QString StatementTab::amountText(double amount)
{
    return Formatters::grouped(amount, 2);
}

QLabel* StatementTab::named(QLabel* label, const QString& objectName)
{
    label->setObjectName(objectName);
    return label;
}

QLabel* StatementTab::centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The stretch between the two takes the spare width. The row follows the layout direction, so in a
// right-to-left layout the start widget stands on the right.
QWidget* StatementTab::spread(QWidget* start, QWidget* end)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(ThemeData::Spacing::small, 0, ThemeData::Spacing::small, 0);
    layout->addWidget(start);
    layout->addStretch();
    layout->addWidget(end);
    return row;
}

QWidget* StatementTab::titleCard(IconName icon, const QString& title)
{
    auto* iconBox = iconLabel(icon, 40);
    iconBox->setAlignment(Qt::AlignCenter);
    auto* titleText = textLabel(title, TextStyle::TitleLarge);
    titleText->setAlignment(Qt::AlignCenter);
    return card({iconBox, titleText});
}

void StatementTab::clearColumn()
{
    // Taking an item out of the layout hands over the item but does not delete its widget, so both
    // are disposed of here. The widget goes through deleteLater and stays a child of the body
    // until the event loop gets to it.
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

void StatementTab::_showError(const QString& text)
{
    // The tab loads nothing itself: the retry button only emits the signal, and whoever listens
    // must ask for the value again.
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

IncomeStatementTab::IncomeStatementTab(QWidget* parent)
    : StatementTab(QStringLiteral("incomeStatementTab"), parent)
{
}

void IncomeStatementTab::showValue(const AsyncValue<std::optional<ReportEquations>>& value)
{
    // The value is captured by copy, since the draw may run on a later turn, when the caller's
    // reference no longer holds.
    whenBuilt([this, value] { _draw(value); });
}

void IncomeStatementTab::_draw(const AsyncValue<std::optional<ReportEquations>>& value)
{
    if (!showState(value))
        return;
    // Both dereferences rest on showState having answered true: there is a value, and its optional
    // is not empty.
    const AccountingEquation& equation = (*value.valueOrNull())->incomeStatement;
    clearColumn();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(ThemeData::Spacing::medium);
    layout->addWidget(titleCard(IconName::BarChart, tr("قائمة الدخل")));

    // The amount appears twice in a section, in the coloured header and in the item row. Only the
    // label in the item row gets the object name.
    const auto section
        = [](const QString& title, const QString& itemLabel, double amount, Tone tone, const QString& name) {
              auto* header = spread(textLabel(title, TextStyle::TitleMedium, tone),
                                    textLabel(amountText(amount), TextStyle::TitleMedium, tone));
              auto* item = spread(textLabel(itemLabel), named(textLabel(amountText(amount)), name));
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
    // A net income of -250 gives the loss title, the danger tone and the amount 250: the title and
    // the colour carry the sign.
    auto* resultAmount
        = named(textLabel(amountText(std::abs(equation.netIncome)), TextStyle::HeadlineLarge, resultTone),
                QStringLiteral("netResultAmountLabel"));
    layout->addWidget(card({spread(resultTitle, resultAmount)}, resultTone));

    // Read in the same order as the words above it: revenue first, at the reading start. Each figure is kept
    // whole by its own isolate, so a minus sign stays at its number.
    const auto isolated = [](double amount) { return QChar(0x2066) + amountText(amount) + QChar(0x2069); };
    // Here the sign is kept, unlike in the card above. Revenue 100, expenses 150 and net income
    // -50 read as 100 - 150 = -50.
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

} // namespace ledrovo
