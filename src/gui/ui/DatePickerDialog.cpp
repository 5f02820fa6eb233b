#include "gui/ui/DatePickerDialog.h"

#include "gui/ui/DialogOverlay.h"

#include <QCalendarWidget>
#include <QCoro/QCoroSignal>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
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

    _markWeekEnd();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_calendar);
    layout->addWidget(buttons);
    if (parent)
        DialogOverlay::present(this);
    if (DialogOverlay* overlay = DialogOverlay::of(this))
        connect(overlay, &DialogOverlay::backdropPressed, this, &QDialog::reject);
    if (parent)
        window()->installEventFilter(this);
}

QLocale DatePickerDialog::weekLocale()
{
    return QLocale(QLocale::Arabic, QLocale::Sudan);
}

bool DatePickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The window goes, and the question with it; the close itself goes on.
    if (watched == window() && watched != this && event->type() == QEvent::Close && isVisible())
        reject();
    return QDialog::eventFilter(watched, event);
}

void DatePickerDialog::_markWeekEnd()
{
    // The toolkit marks Saturday and Sunday whatever the locale: its mark moves to the days the book's locale
    // does not work, and the other days read as Wednesday does (a working day everywhere).
    const QTextCharFormat weekEnd = _calendar->weekdayTextFormat(Qt::Sunday);
    const QTextCharFormat workday = _calendar->weekdayTextFormat(Qt::Wednesday);
    const QList<Qt::DayOfWeek> workdays = weekLocale().weekdays();
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const auto dayOfWeek = static_cast<Qt::DayOfWeek>(day);
        _calendar->setWeekdayTextFormat(dayOfWeek, workdays.contains(dayOfWeek) ? workday : weekEnd);
    }
}

QDate DatePickerDialog::selectedDate() const
{
    return _calendar->selectedDate();
}

} // namespace ledrovo
