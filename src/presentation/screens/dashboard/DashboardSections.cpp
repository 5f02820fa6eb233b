/*
 * Builds what fills the body of the dashboard: the spinner, the failure notice, the card for an
 * empty book and the page of figures. The page starts with its shortcuts alone; figureSteps() then
 * removes the sections of the previous state and returns closures that build the new ones.
 * DashboardScreen runs these in order, all at once when the page is in sight, or one per event
 * while it is hidden. The steps share the insertion index _at, so running them out of order would
 * misplace the sections.
 */
#include "presentation/screens/dashboard/DashboardSections.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "kit/NoticeBox.h"
#include "presentation/widgets/dashboard/DashboardCards.h"
#include "presentation/widgets/dashboard/DashboardCharts.h"
#include "presentation/widgets/dashboard/ExpensePieChart.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int rowGapPixels = 24;
constexpr int desktopContentMaximumWidth = 1400;

QList<MonthlyData> monthlyData(const QList<MonthlyChartData>& months)
{
    QList<MonthlyData> data;
    for (const MonthlyChartData& month : months)
        data.append({month.monthLabel(), month.revenue, month.expense});
    return data;
}

// The colour follows the position in the list, not the category: the first entry takes
// pieColor(0), and a category that changes place changes colour.
QList<ExpenseCategory> expenseCategories(const QList<ExpenseBreakdown>& expenses)
{
    QList<ExpenseCategory> categories;
    for (int index = 0; index < expenses.size(); ++index)
        categories.append({expenses[index].name, expenses[index].amount, pieColor(index)});
    return categories;
}

QHBoxLayout* rowLayout(QWidget* holder, int gap = rowGapPixels)
{
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    return layout;
}

// Widgets side by side, each at the top of the row; the missing ones are left out.
QWidget* row(const QList<std::pair<QWidget*, int>>& items, int gap = rowGapPixels)
{
    auto* holder = new QWidget;
    QHBoxLayout* layout = rowLayout(holder, gap);
    for (const auto& [widget, stretch] : items) {
        if (widget)
            layout->addWidget(widget, stretch, Qt::AlignTop);
    }
    return holder;
}

} // namespace

namespace DashboardSections
{

QWidget* loading()
{
    auto* holder = new QWidget;
    auto* centre = new QVBoxLayout(holder);
    auto* spinner = new CircularProgressIndicator;
    spinner->setObjectName(QStringLiteral("dashboardProgressIndicator"));
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    return holder;
}

// The caller's message stands above a retry button, with a stretch at either end to keep both in
// the middle of the height.
QWidget* failure(const QString& message, std::function<void()> retry)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("dashboardFailure"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(rowGapPixels, rowGapPixels, rowGapPixels, rowGapPixels);
    auto* notice = new NoticeBox(QStringLiteral("dashboardError"), Tone::Danger);
    notice->setMessage(message);
    // A free function has no tr(), so the context is named by hand to find the text among the
    // screen's translations.
    auto* retryButton = new QPushButton(QCoreApplication::translate("DashboardScreen", "إعادة المحاولة"));
    retryButton->setObjectName(QStringLiteral("dashboardRetryButton"));
    retryButton->setProperty("variant", QStringLiteral("outlined"));
    // With the holder as context, the connection ends when the holder is destroyed.
    QObject::connect(retryButton, &QPushButton::clicked, holder, std::move(retry));
    column->addStretch();
    column->addWidget(notice);
    column->addWidget(retryButton, 0, Qt::AlignHCenter);
    column->addStretch();
    return holder;
}

QWidget* noEntriesCard(QObject* context, std::function<void()> addFirst)
{
    auto* empty = new QLabel(QCoreApplication::translate("DashboardScreen", "لا توجد عمليات بعد"));
    empty->setAlignment(Qt::AlignCenter);
    auto* add
        = new QPushButton(Icons::icon(IconName::Add), QCoreApplication::translate("DashboardScreen", "إضافة قيد جديد"));
    add->setObjectName(QStringLiteral("addFirstEntryButton"));
    add->setProperty("variant", QStringLiteral("outlined"));
    // The context is the caller's object, so the callback cannot run once that object is gone.
    QObject::connect(add, &QPushButton::clicked, context, std::move(addFirst));
    auto* buttonRow = row({{add, 0}}, 0);
    QFrame* frame
        = card({iconLabel(IconName::ReceiptLong, 64, AppTheme::current().onSurfaceVariant), empty, buttonRow});
    frame->layout()->setAlignment(Qt::AlignHCenter);
    frame->layout()->setContentsMargins(24, 24, 24, 24);
    frame->setObjectName(QStringLiteral("noEntriesCard"));
    return frame;
}

} // namespace DashboardSections

// Returns the page, which takes the figures, and hands back through area the scroll area, which
// goes into the layout. The page lives inside the scroll area, so deleting the area ends both.
DashboardPage* DashboardPage::inScrollArea(bool isDesktop, const QList<QuickAction>& actions, QScrollArea** area)
{
    auto* page = new DashboardPage(isDesktop, actions);
    // In the middle of the width, scrolling up and down only.
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch();
    // The page takes all the width up to its maximum, and the two empty stretches share what is
    // left. On the desktop, a view 1600 wide gives the page 1400 and leaves 100 on each side.
    centring->addWidget(page, 100);
    centring->addStretch();
    QScrollArea* scroll = scrollingPage(centred);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("dashboardScrollArea"));
    *area = scroll;
    return page;
}

DashboardPage::DashboardPage(bool isDesktop, const QList<QuickAction>& actions)
    : _isDesktop(isDesktop)
    , _column(new QVBoxLayout(this))
{
    const int margin = isDesktop ? rowGapPixels : ThemeData::Spacing::large;
    _column->setContentsMargins(margin, margin, margin, margin);
    _column->setSpacing(isDesktop ? rowGapPixels : ThemeData::Spacing::large);
    if (isDesktop) {
        setMaximumWidth(desktopContentMaximumWidth);
        auto* top = new QWidget;
        // Set on the desktop only. The shortcuts are in this row from the start with stretch 1;
        // figureSteps() later puts the figures before them with stretch 2.
        _topRow = rowLayout(top);
        _topRow->addWidget(DashboardActions::quickActionsCard(actions), 1, Qt::AlignTop);
        _column->addWidget(top);
    } else {
        _column->addWidget(DashboardActions::quickActionsRow(actions));
    }
    // Stays last, as sections are inserted before it, and keeps a short page at the top.
    _column->addStretch();
}

// Remembers the section for the next figureSteps() to delete, and styles it now, so that this work
// falls in the step that built it and not when the page shows.
void DashboardPage::_keep(QWidget* section)
{
    _sections.append(section);
    section->ensurePolished();
}

void DashboardPage::_put(QWidget* section)
{
    _column->insertWidget(_at++, section);
    _keep(section);
}

// The old sections go during this call, not when the steps run. The steps hold copies of the state
// because they may run in later events, but they hold the page itself by plain pointer: the caller
// must drop unfinished steps once the page is deleted or this is called again, as the screen does
// with its _showing count.
QList<std::function<void()>> DashboardPage::figureSteps(const DashboardState& state, std::function<QWidget*()> recent)
{
    // Nothing in these sections reads the figures again by itself, so none of them is running when they go.
    for (const QPointer<QWidget>& section : std::as_const(_sections))
        delete section.data();
    _sections.clear();
    // Example on mobile without an error: the figures go in at 0, the shortcuts move to 1, and _at
    // ends at 2, where the next section goes. On the desktop the figures join the top row at 0, so
    // _at ends at 1. An error notice adds one to either.
    _at = 0;
    QList<std::function<void()>> steps {[this, state] {
        // The screen shows the failure instead when there are no figures at all, so here the
        // notice stands above figures read earlier.
        if (state.error) {
            auto* notice = new NoticeBox(QStringLiteral("dashboardError"), Tone::Danger);
            notice->setMessage(*state.error);
            _put(notice);
        }
        QWidget* metrics = DashboardCards::metricsSection(state.stats);
        if (_isDesktop) {
            _topRow->insertWidget(0, metrics, 2, Qt::AlignTop);
            _keep(metrics);
        } else {
            _put(metrics);
        }
        // Past the shortcuts (on the desktop, the row of the figures and the shortcuts).
        ++_at;
    }};
    // Null when there are no months to draw; the steps below leave out a missing chart.
    const auto chart = [months = state.chartData]() -> QWidget* {
        return months.isEmpty() ? nullptr : new RevenueExpenseChart(monthlyData(months));
    };
    const auto pie = [expenses = state.expenses]() -> QWidget* {
        return expenses.isEmpty() ? nullptr : new ExpensePieChart(expenseCategories(expenses));
    };
    const auto alerts = [stats = state.stats] { return DashboardCards::alertsSection(stats); };
    if (_isDesktop) {
        steps.append([this, chart, pie] {
            QWidget* left = chart();
            QWidget* right = pie();
            // Two charts share the row equally, a single one takes the full width, and with none
            // nothing is inserted.
            if (left && right)
                _put(row({{left, 1}, {right, 1}}));
            else if (left || right)
                _put(left ? left : right);
        });
        steps.append([this, alerts, recent] { _put(row({{alerts(), 1}, {recent(), 2}})); });
        return steps;
    }
    const QList<std::function<QWidget*()>> sections {chart, pie, alerts, std::move(recent)};
    for (const std::function<QWidget*()>& section : sections) {
        // The section is captured by copy, since the list it comes from ends with this call.
        steps.append([this, section] {
            if (QWidget* built = section())
                _put(built);
        });
    }
    return steps;
}

} // namespace ledrovo
