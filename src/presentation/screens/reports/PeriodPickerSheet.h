#pragma once

// The content of the reports screen's period picker: a choice of one date or a period, five quick chips, then a
// calendar (one date) or the "من" and "إلى" fields with "تطبيق" (a period). It works on its own copies of the
// screen's dates and tells its choice through dateChosen or periodChosen; the screen then closes the sheet.
// Closed without a choice, it changes nothing.

#include "providers/reports/ReportsState.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QCalendarWidget;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;

namespace ledrovo
{

class ChoiceChips;

class PeriodPickerSheet : public QWidget
{
    Q_OBJECT

public:
    PeriodPickerSheet(const ReportsState& state, QWidget* parent = nullptr);

    bool isPeriodMode() const { return _isPeriodMode; }
    std::optional<QDateTime> start() const { return _start; }
    std::optional<QDateTime> end() const { return _end; }

    void setPeriodMode(bool isPeriodMode);
    void applyQuickDate(QuickDate chip);
    QCoro::Task<> pickStart();
    QCoro::Task<> pickEnd();

signals:
    void dateChosen(const QDateTime& day);
    void periodChosen(const QDateTime& start, const QDateTime& end);

private:
    QHBoxLayout* _buildTitleRow();
    QHBoxLayout* _buildQuickDates();
    void _buildCalendar(const ReportsState& state);
    QWidget* _buildPeriod();
    void _refresh();

    std::optional<QDateTime> _start;
    std::optional<QDateTime> _end;
    bool _isPeriodMode;
    ChoiceChips* _modeChips;
    QStackedWidget* _modes;
    QCalendarWidget* _calendar;
    QPushButton* _startButton;
    QPushButton* _endButton;
    QPushButton* _applyButton;
};

} // namespace ledrovo
