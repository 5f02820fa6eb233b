#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>
#include <QLocale>

#include <optional>

class QCalendarWidget;

namespace ledrovo
{

// A window-modal dialog to pick one day between a first and a last date, without a nested event loop. A press
// outside it and a request to close its window close it without a day. The days of the week's end are marked as
// the book's locale keeps them (Friday and Saturday in Sudan).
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

    // The locale whose week's end the calendar marks: the book's, Sudanese.
    static QLocale weekLocale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _markWeekEnd();

    QCalendarWidget* _calendar;
};

} // namespace ledrovo
