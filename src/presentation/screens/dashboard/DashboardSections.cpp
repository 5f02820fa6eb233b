#include "presentation/screens/dashboard/DashboardSections.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "kit/NoticeBox.h"
#include "presentation/widgets/dashboard/DashboardCards.h"
#include "presentation/widgets/dashboard/DashboardCharts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

namespace DashboardSections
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

QList<ExpenseCategory> expenseCategories(const QList<ExpenseBreakdown>& expenses)
{
    QList<ExpenseCategory> categories;
    for (int index = 0; index < expenses.size(); ++index)
        categories.append({expenses[index].name, expenses[index].amount, pieColor(index)});
    return categories;
}

QWidget* row(const QList<std::pair<QWidget*, int>>& items, int gap)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (const auto& [widget, stretch] : items) {
        if (widget)
            layout->addWidget(widget, stretch, Qt::AlignTop);
    }
    return holder;
}

// Figures read before a failed reading are shown as they were, under the failure.
void addLaterFailure(QVBoxLayout* column, const std::optional<QString>& error)
{
    if (!error)
        return;
    auto* notice = new NoticeBox(QStringLiteral("dashboardError"), Tone::Danger);
    notice->setMessage(*error);
    column->addWidget(notice);
}

// The page in the middle of the width, scrolling up and down only.
QWidget* centredScrolling(QWidget* page)
{
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch();
    centring->addWidget(page, 100);
    centring->addStretch();
    QScrollArea* scroll = scrollingPage(centred);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("dashboardScrollArea"));
    return scroll;
}

} // namespace

QWidget* loading()
{
    auto* holder = new QWidget;
    auto* centre = new QVBoxLayout(holder);
    auto* spinner = new CircularProgressIndicator;
    spinner->setObjectName(QStringLiteral("dashboardProgressIndicator"));
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    return holder;
}

QWidget* failure(const QString& message, std::function<void()> retry)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("dashboardFailure"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(rowGapPixels, rowGapPixels, rowGapPixels, rowGapPixels);
    auto* notice = new NoticeBox(QStringLiteral("dashboardError"), Tone::Danger);
    notice->setMessage(message);
    auto* retryButton = new QPushButton(QCoreApplication::translate("DashboardScreen", "إعادة المحاولة"));
    retryButton->setObjectName(QStringLiteral("dashboardRetryButton"));
    retryButton->setProperty("variant", QStringLiteral("outlined"));
    QObject::connect(retryButton, &QPushButton::clicked, holder, std::move(retry));
    column->addStretch();
    column->addWidget(notice);
    column->addWidget(retryButton, 0, Qt::AlignHCenter);
    column->addStretch();
    return holder;
}

QWidget* page(const DashboardState& state, bool isDesktop, const QList<QuickAction>& actions, QWidget* recent)
{
    QWidget* metrics = DashboardCards::metricsSection(state.stats);
    QWidget* chart = state.chartData.isEmpty() ? nullptr : new RevenueExpenseChart(monthlyData(state.chartData));
    QWidget* pie = state.expenses.isEmpty() ? nullptr : new ExpensePieChart(expenseCategories(state.expenses));
    QWidget* alerts = DashboardCards::alertsSection(state.stats);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    const int margin = isDesktop ? rowGapPixels : ThemeData::Spacing::large;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(isDesktop ? rowGapPixels : ThemeData::Spacing::large);
    addLaterFailure(column, state.error);
    if (isDesktop) {
        page->setMaximumWidth(desktopContentMaximumWidth);
        column->addWidget(row({{metrics, 2}, {DashboardActions::quickActionsCard(actions), 1}}, rowGapPixels));
        if (chart && pie)
            column->addWidget(row({{chart, 1}, {pie, 1}}, rowGapPixels));
        else if (chart || pie)
            column->addWidget(chart ? chart : pie);
        column->addWidget(row({{alerts, 1}, {recent, 2}}, rowGapPixels));
    } else {
        column->addWidget(metrics);
        column->addWidget(DashboardActions::quickActionsRow(actions));
        for (QWidget* section : {chart, pie, alerts})
            if (section)
                column->addWidget(section);
        column->addWidget(recent);
    }
    column->addStretch();
    return centredScrolling(page);
}

QWidget* noEntriesCard(QObject* context, std::function<void()> addFirst)
{
    auto* empty = new QLabel(QCoreApplication::translate("DashboardScreen", "لا توجد عمليات بعد"));
    empty->setAlignment(Qt::AlignCenter);
    auto* add
        = new QPushButton(Icons::icon(IconName::Add), QCoreApplication::translate("DashboardScreen", "إضافة قيد جديد"));
    add->setObjectName(QStringLiteral("addFirstEntryButton"));
    add->setProperty("variant", QStringLiteral("outlined"));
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

} // namespace ledrovo
