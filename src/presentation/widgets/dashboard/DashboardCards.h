#pragma once

// The dashboard's figure cards and its alert card, built from the month's figures on every change.

#include "gui/ui/Icons.h"
#include "presentation/widgets/dashboard/DashboardTexts.h"

#include <QColor>
#include <QFrame>

#include <optional>

namespace ledrovo
{

// A large figure: icon, trend chip, value, title and an optional subtitle.
class StatCard : public QFrame
{
    Q_OBJECT

public:
    struct Content
    {
        QString title;
        QString value;
        IconName icon;
        QColor color;
        QString subtitle;
        QString trend;
        bool isTrendUp = true;
    };

    explicit StatCard(const Content& content, QWidget* parent = nullptr);
};

// A small figure on a tile: icon, value and title.
class MiniStatCard : public QFrame
{
    Q_OBJECT

public:
    MiniStatCard(
        const QString& title, const QString& value, IconName icon, const QColor& color, QWidget* parent = nullptr);
};

// The warnings on the month's figures: a header with their count and the first three of them.
class AlertsWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int shownAlerts = 3;

    explicit AlertsWidget(const QList<DashboardAlert>& alerts, QWidget* parent = nullptr);
};

namespace DashboardCards
{

// The three large and three small cards, or one card saying there is nothing yet.
QWidget* metricsSection(const std::optional<DashboardStats>& stats);
// The alerts raised on the figures, or nothing when none holds.
QWidget* alertsSection(const std::optional<DashboardStats>& stats);

} // namespace DashboardCards

} // namespace ledrovo
