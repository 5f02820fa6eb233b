#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;

namespace ledrovo
{

// A window-modal dialog to pick one day between a first and a last date, without a nested event loop.
//
//     const std::optional<QDate> day = co_await DatePickerDialog::pick(this, _day, QDate(2020, 1, 1), today);
//     if (day) ...                                                   // nullopt when cancelled
class DatePickerDialog : public QDialog
{
    Q_OBJECT

public:
    static QCoro::Task<std::optional<QDate>> pick(QWidget* parent, QDate initial, QDate firstDate, QDate lastDate);

    // The initial day is moved into [firstDate, lastDate].
    DatePickerDialog(QDate initial, QDate firstDate, QDate lastDate, QWidget* parent = nullptr);

    QDate selectedDate() const;
    QCalendarWidget* calendar() const { return _calendar; }

private:
    QCalendarWidget* _calendar;
};

} // namespace ledrovo
