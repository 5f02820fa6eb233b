/*
 * Turns one set of monthly figures into cards. metricsSection() formats the figures through
 * DashboardTexts, decides for each whether its trend is good news, and places three large and
 * three small cards on a grid; alertsSection() asks DashboardTexts for the alerts and wraps them
 * in a card. The cards only display what their constructors receive and have no way to update, so
 * changed figures need newly built sections. Both functions return widgets without a parent, which
 * the caller has to place.
 */
#include "presentation/widgets/dashboard/DashboardCards.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QLabel* dashboardCardsTextLabel(const QString& text, TextStyle style, const QString& objectName = {})
{
    auto* label = new QLabel(text);
    setTextStyle(label, style);
    // A narrow window wraps a long figure at its currency rather than widening the page.
    label->setWordWrap(true);
    // Only labels that are given a name get one; the others keep Qt's empty default.
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QColor alertColor(AlertType type)
{
    const ThemeData& theme = AppTheme::current();
    // The switch has no default, so a compiler can point out a type added without a colour. The
    // return after it serves a value that matches no case. Low balance and overdue share a colour
    // and are told apart by alertIcon().
    switch (type) {
    case AlertType::lowBalance:
    case AlertType::overdue:
        return theme.warning.foreground;
    case AlertType::info:
        return theme.primary;
    case AlertType::critical:
        return theme.danger.foreground;
    }
    return theme.primary;
}

IconName alertIcon(AlertType type)
{
    // Follows the same pattern as alertColor(): a new alert type needs a case in both.
    switch (type) {
    case AlertType::lowBalance:
        return IconName::Wallet;
    case AlertType::info:
        return IconName::Info;
    case AlertType::overdue:
        return IconName::Calendar;
    case AlertType::critical:
        return IconName::ErrorOutline;
    }
    return IconName::Info;
}

void padCard(QFrame* frame, QBoxLayout* layout)
{
    // Shared by the three card classes, so that their marking and margins stay the same. The
    // layout must be the one installed on the frame.
    frame->setProperty("card", true);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::medium, ThemeData::Spacing::large, ThemeData::Spacing::medium);
}

} // namespace

StatCard::StatCard(const Content& content, QWidget* parent)
    : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    padCard(this, column);
    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel(content.icon, 20, content.color));
    top->addStretch();
    auto* trend = new QWidget;
    auto* trendRow = new QHBoxLayout(trend);
    trendRow->setContentsMargins(0, 0, 0, 0);
    trendRow->setSpacing(ThemeData::Spacing::extraSmall);
    const ThemeData& theme = AppTheme::current();
    // isTrendUp says whether the change is welcome, not whether the number grew. It picks arrow,
    // colour and chip tone together, so the three cannot disagree; the caller decides what counts
    // as welcome.
    const QColor trendColor = content.isTrendUp ? theme.success.foreground : theme.danger.foreground;
    trendRow->addWidget(iconLabel(content.isTrendUp ? IconName::TrendingUp : IconName::TrendingDown, 14, trendColor));
    QLabel* chip = badge(content.trend, content.isTrendUp ? Tone::Success : Tone::Danger);
    chip->setObjectName(QStringLiteral("trendBadge"));
    trendRow->addWidget(chip);
    top->addWidget(trend);
    column->addLayout(top);
    // The value is named so that it can be looked up within its card; MiniStatCard uses the same
    // name for its own value.
    column->addWidget(dashboardCardsTextLabel(content.value, TextStyle::TitleLarge, QStringLiteral("valueLabel")));
    column->addWidget(dashboardCardsTextLabel(content.title, TextStyle::BodySmall));
    if (!content.subtitle.isEmpty())
        column->addWidget(dashboardCardsTextLabel(content.subtitle, TextStyle::BodySmall));
}

MiniStatCard::MiniStatCard(
    const QString& title, const QString& value, IconName icon, const QColor& color, QWidget* parent)
    : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    padCard(this, column);
    column->addWidget(iconLabel(icon, 24, color));
    column->addWidget(dashboardCardsTextLabel(value, TextStyle::TitleMedium, QStringLiteral("valueLabel")));
    column->addWidget(dashboardCardsTextLabel(title, TextStyle::BodySmall));
}

AlertsWidget::AlertsWidget(const QList<DashboardAlert>& alerts, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("alertsWidget"));
    auto* column = new QVBoxLayout(this);
    padCard(this, column);
    setProperty("tone", Tones::name(Tone::Danger));
    // A widget hidden explicitly stays hidden when its parent is shown, and a layout gives it no
    // room, so an empty list leaves no trace on the page. alertsSection() does not get this far
    // with an empty list; this serves those who create the widget directly.
    if (alerts.isEmpty()) {
        hide();
        return;
    }
    const ThemeData& theme = AppTheme::current();
    auto* header = new QHBoxLayout;
    header->addWidget(iconLabel(IconName::Warning, 20, theme.danger.foreground));
    header->addWidget(dashboardCardsTextLabel(tr("تنبيهات"), TextStyle::TitleMedium));
    header->addStretch();
    // The badge counts all the alerts, while the loop below stops at shownAlerts: five alerts give
    // a badge of 5 above three rows. The alerts shown are the first in the list, so its order
    // decides which ones are left out.
    QLabel* count = badge(QString::number(alerts.size()), Tone::Danger);
    count->setObjectName(QStringLiteral("alertCountBadge"));
    header->addWidget(count);
    column->addLayout(header);
    for (int index = 0; index < alerts.size() && index < shownAlerts; ++index) {
        const DashboardAlert& alert = alerts[index];
        column->addWidget(divider());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("alertRow"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, ThemeData::Spacing::extraSmall, 0, ThemeData::Spacing::extraSmall);
        // Aligned to the top, the icon stays beside the title when the message wraps onto more
        // lines.
        rowLayout->addWidget(iconLabel(alertIcon(alert.type), 20, alertColor(alert.type)), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(dashboardCardsTextLabel(alert.title, TextStyle::Body, QStringLiteral("alertTitleLabel")));
        QLabel* message = dashboardCardsTextLabel(alert.message, TextStyle::BodySmall);
        message->setWordWrap(true);
        texts->addWidget(message);
        rowLayout->addLayout(texts, 1);
        column->addWidget(row);
    }
}

namespace DashboardCards
{

QWidget* metricsSection(const std::optional<DashboardStats>& stats)
{
    // Only missing figures lead to the empty card. Figures that are all zero still build the six
    // cards.
    if (!stats) {
        auto* empty = new QLabel(QCoreApplication::translate("DashboardCards", "لا توجد بيانات"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(120);
        QFrame* frame = card({empty});
        frame->setObjectName(QStringLiteral("metricsEmptyCard"));
        return frame;
    }
    const ThemeData& theme = AppTheme::current();
    const auto translate = [](const char* text) { return QCoreApplication::translate("DashboardCards", text); };
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("metricsSection"));
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(ThemeData::Spacing::medium);
    // For revenue, growth is welcome and standing still counts as such: 0 and 4 give a good trend,
    // -4 a bad one.
    auto* revenue = new StatCard({translate("الإيرادات"),
                                  DashboardTexts::money(stats->totalRevenue),
                                  IconName::TrendingUp,
                                  theme.success.foreground,
                                  {},
                                  DashboardTexts::growth(stats->revenueGrowth),
                                  stats->revenueGrowth >= 0});
    revenue->setObjectName(QStringLiteral("revenueStatCard"));
    // For expenses the test is turned round: -4 and 0 give a good trend, 4 a bad one. Keep this
    // comparison opposite to the one for revenue.
    auto* expenses = new StatCard({translate("المصروفات"),
                                   DashboardTexts::money(stats->totalExpenses),
                                   IconName::TrendingDown,
                                   theme.danger.foreground,
                                   {},
                                   DashboardTexts::growth(stats->expenseGrowth),
                                   stats->expenseGrowth <= 0});
    expenses->setObjectName(QStringLiteral("expenseStatCard"));
    // A result of exactly zero counts as profit. This one flag sets icon, colour and trend: a net
    // profit of -50 shows the warning icon in the danger colour with a bad trend.
    const bool isProfit = stats->netProfit >= 0;
    auto* profit = new StatCard({translate("صافي الربح"),
                                 DashboardTexts::money(stats->netProfit),
                                 isProfit ? IconName::Star : IconName::Warning,
                                 isProfit ? theme.warning.foreground : theme.danger.foreground,
                                 translate("هامش الربح"),
                                 DashboardTexts::margin(stats->netProfit, stats->totalRevenue),
                                 isProfit});
    profit->setObjectName(QStringLiteral("profitStatCard"));
    // The grid has six columns because rows of two and of three cards must both fill it: two cards
    // of three columns, then one of six, then three of two. Each row's spans must add up to six.
    grid->addWidget(revenue, 0, 0, 1, 3);
    grid->addWidget(expenses, 0, 3, 1, 3);
    grid->addWidget(profit, 1, 0, 1, 6);
    auto* cash = new MiniStatCard(
        translate("الرصيد النقدي"), DashboardTexts::money(stats->cashBalance), IconName::Wallet, theme.primary);
    cash->setObjectName(QStringLiteral("cashMiniStatCard"));
    auto* receivables = new MiniStatCard(
        translate("المستحقات"), DashboardTexts::money(stats->totalReceivables), IconName::ArrowDownward, theme.primary);
    receivables->setObjectName(QStringLiteral("receivablesMiniStatCard"));
    auto* payables = new MiniStatCard(translate("المطلوبات"),
                                      DashboardTexts::money(stats->totalPayables),
                                      IconName::ArrowUpward,
                                      theme.warning.foreground);
    payables->setObjectName(QStringLiteral("payablesMiniStatCard"));
    grid->addWidget(cash, 2, 0, 1, 2);
    grid->addWidget(receivables, 2, 2, 1, 2);
    grid->addWidget(payables, 2, 4, 1, 2);
    return section;
}

QWidget* alertsSection(const std::optional<DashboardStats>& stats)
{
    // The optional is passed on as it is; what missing figures mean for the alerts is left to
    // DashboardTexts.
    const QList<DashboardAlert> alerts = DashboardTexts::alerts(stats);
    // The caller must test for null before adding the result to a layout.
    if (alerts.isEmpty())
        return nullptr;
    return new AlertsWidget(alerts);
}

} // namespace DashboardCards

} // namespace ledrovo
