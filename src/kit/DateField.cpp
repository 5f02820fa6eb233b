/*
 * Shows one day on a button and lets a click change it. Each new day goes through setDate(), which
 * clamps it to the allowed range, rewrites the text and emits dateChanged only when the day
 * differs; pick() awaits the dialog and ends there too.
 */
#include "kit/DateField.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/Icons.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"

#include <QPointer>

namespace ledrovo
{

DateField::DateField(QDate date, QDate firstDate, QDate lastDate, QWidget* parent)
    : QPushButton(parent)
    , _firstDate(firstDate)
    , _lastDate(lastDate)
{
    setProperty("field", true);
    setIcon(Icons::icon(IconName::Calendar, IconStyle::Outlined, AppTheme::current().onSurfaceVariant));
    setCursor(Qt::PointingHandCursor);
    setDate(date);
    connect(this, &QPushButton::clicked, this, [this] { startDetached(pick(), QStringLiteral("DateField::pick")); });
}

void DateField::setDate(QDate date)
{
    // Needs _firstDate not after _lastDate. With 1 to 31 March allowed, 5 April is kept as 31
    // March.
    const QDate kept = std::clamp(date, _firstDate, _lastDate);
    const bool isChange = kept != _date;
    _date = kept;
    setText(Formatters::date(_date, _pattern));
    if (isChange)
        emit dateChanged(_date);
}

void DateField::setDisplayPattern(const QString& pattern)
{
    _pattern = pattern;
    setText(Formatters::date(_date, _pattern));
}

QCoro::Task<> DateField::pick()
{
    // A click while a pick is still awaited ends here.
    if (_isPicking)
        co_return;
    QPointer<DateField> self(this);
    _isPicking = true;
    const QDate initial = _date;
    const QDate first = _firstDate;
    const QDate last = _lastDate;
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, first, last);
    // The field may be destroyed during the await, so no member is touched before this check.
    if (!self)
        co_return;
    _isPicking = false;
    if (picked)
        setDate(*picked);
}

} // namespace ledrovo
