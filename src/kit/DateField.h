#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPushButton>

namespace ledrovo
{

// A form input that shows one day in Arabic ("14 ديسمبر 2026") with a calendar icon; a click opens the date
// picker (without a nested event loop) between the first and last dates it allows.
//
//     auto* day = new DateField(today, QDate(2020, 1, 1), today);
//     day->setObjectName(QStringLiteral("entryDateField"));
//     connect(day, &DateField::dateChanged, this, &Screen::onDateChanged);
class DateField : public QPushButton
{
    Q_OBJECT

public:
    DateField(QDate date, QDate firstDate, QDate lastDate, QWidget* parent = nullptr);

    QDate date() const { return _date; }
    // Kept between the first and last dates.
    void setDate(QDate date);
    // How the day is written, as a formatter pattern ("d MMMM yyyy" unless set; "yyyy-MM-dd" for 2026-03-05).
    void setDisplayPattern(const QString& pattern);
    // What the click does; public so that a test can wait for it.
    QCoro::Task<> pick();

signals:
    void dateChanged(QDate date);

private:
    QDate _date;
    QDate _firstDate;
    QDate _lastDate;
    QString _pattern = QStringLiteral("d MMMM yyyy");
    bool _isPicking = false;
};

} // namespace ledrovo
