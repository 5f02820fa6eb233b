#include "gui/ui/DatePickerDialog.h"

#include "gui/ui/DialogOverlay.h"

#include <QCalendarWidget>
#include <QCoro/QCoroSignal>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

QCoro::Task<std::optional<QDate>>
DatePickerDialog::pick(QWidget* parent, QDate initial, QDate firstDate, QDate lastDate)
{
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(initial, firstDate, lastDate, parent);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const QDate picked = dialog->selectedDate();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

DatePickerDialog::DatePickerDialog(QDate initial, QDate firstDate, QDate lastDate, QWidget* parent)
    : QDialog(parent)
    , _calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setWindowModality(Qt::WindowModal);
    _calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    // The program's locale, held by the calendar itself. Inherited, it would follow the window it is shown over
    // (one made before the program set its locale starts its weeks on another day), and a calendar whose first
    // weekday changes after its day was set marks the cell where that day used to be.
    _calendar->setLocale(QLocale());
    _calendar->setDateRange(firstDate, lastDate);
    _calendar->setSelectedDate(std::clamp(initial, firstDate, lastDate));
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendar->setGridVisible(false);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(QStringLiteral("موافق"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("datePickerOkButton"));
    QPushButton* cancelButton = buttons->addButton(QStringLiteral("إلغاء"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("datePickerCancelButton"));
    cancelButton->setProperty("variant", QStringLiteral("text"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_calendar);
    layout->addWidget(buttons);
    if (parent)
        DialogOverlay::present(this);
}

QDate DatePickerDialog::selectedDate() const
{
    return _calendar->selectedDate();
}

} // namespace ledrovo
