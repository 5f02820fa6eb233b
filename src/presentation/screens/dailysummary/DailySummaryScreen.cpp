/*
 * Shows one day's summary and lets the user step through days, pick one, export it or share it.
 * The day lives in _day: the buttons and the picker change only that, and its stateChanged signal
 * leads to _renderDay, which updates the band and, when the date differs, moves the watch to the
 * new day's provider. Results come back through _show, which switches between the error, loading
 * and content states and keeps _summary. The export and share coroutines work from a copy of
 * _summary, because the shown day can change while they wait.
 */
#include "presentation/screens/dailysummary/DailySummaryScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ColumnDescriptor.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/ProgressDialog.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/Providers.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/dailysummary/DaySheet.h"
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "providers/dailysummary/DailySummaryProviders.h"
#include "providers/documents/Documents.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

DailySummaryScreen::DailySummaryScreen(ProviderContainer& container, Router&, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _day(Clock::now())
{
    setObjectName(QStringLiteral("dailySummaryScreen"));
    // The page's own states (loading, failure) stand below the day band, which stays in each of them.
    _states = new PageScaffold(tr("الكشف اليومي"), this);
    auto* pdfButton = iconButton(IconName::Print, tr("تصدير PDF"), QStringLiteral("pdfExportButton"));
    auto* shareButton = iconButton(IconName::Share, tr("مشاركة"), QStringLiteral("shareButton"));
    connect(pdfButton, &QToolButton::clicked, this, [this] {
        startDetached(exportPdf(), QStringLiteral("DailySummaryScreen::exportPdf"));
    });
    connect(shareButton, &QToolButton::clicked, this, [this] {
        startDetached(shareViaWhatsApp(), QStringLiteral("DailySummaryScreen::shareViaWhatsApp"));
    });
    _states->addAction(pdfButton);
    _states->addAction(shareButton);

    // The day band: the next day first in reading order, the date in the middle, the day before last.
    auto* nextButton = iconButton(IconName::ArrowBack, tr("اليوم التالي"), QStringLiteral("nextDayButton"));
    auto* previousButton
        = iconButton(IconName::ChevronForward, tr("اليوم السابق"), QStringLiteral("previousDayButton"));
    // The step buttons touch no widget themselves; the band and the sheet follow through
    // stateChanged.
    connect(nextButton, &QToolButton::clicked, this, [this] { _day.nextDay(); });
    connect(previousButton, &QToolButton::clicked, this, [this] { _day.previousDay(); });
    _todayLabel = DaySheet::styledLabel(tr("اليوم"), TextStyle::TitleLarge, QStringLiteral("todayLabel"));
    _dateLabel = DaySheet::styledLabel({}, TextStyle::Body, QStringLiteral("dayDateLabel"));
    for (QLabel* text : {_todayLabel, _dateLabel})
        text->setAlignment(Qt::AlignCenter);
    auto* dateButton = new QPushButton;
    dateButton->setObjectName(QStringLiteral("dayDateButton"));
    dateButton->setFlat(true);
    auto* dateLayout = new QVBoxLayout(dateButton);
    dateLayout->addWidget(_todayLabel);
    dateLayout->addWidget(_dateLabel);
    // A QPushButton takes its size hint from its own text and icon, not from a layout placed
    // inside it, so the room for the two labels has to be set by hand.
    dateButton->setMinimumHeight(64);
    connect(dateButton, &QPushButton::clicked, this, [this] {
        startDetached(pickDate(), QStringLiteral("DailySummaryScreen::pickDate"));
    });
    auto* band = new QWidget;
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(nextButton);
    bandLayout->addWidget(dateButton, 1);
    bandLayout->addWidget(previousButton);

    _states->addHeader(band);
    _states->addHeader(divider());
    // A busy day (many rates, payments in several currencies) is taller than the window: the sheet scrolls, and
    // its lines keep room for a few of them instead of being squeezed to one.
    _sheet = new DaySheet;
    _states->setBody(scrollingPage(_sheet));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_states);

    connect(&_day, &StateNotifierBase::stateChanged, this, &DailySummaryScreen::_renderDay);
    // The signal reports later changes only, so the first day is drawn here. This comes last
    // because it starts the watch, whose callback uses _states and _sheet.
    _renderDay();
}

DailySummaryScreen::~DailySummaryScreen()
{
    // The QObject base would drop the connection only after the members are gone. Cutting it here
    // keeps a late result from reaching _show with _summary already destroyed.
    disconnect(_watch);
}

bool DailySummaryScreen::event(QEvent* event)
{
    // The page styled its body's frame when it was built, so styling the screen stops there and does not reach
    // the sheet's scroll area: left to itself, the area would be styled after the sheet it holds, and the sheet
    // styled again as the area takes it in. Styled with the screen, the sheet is styled once, in its place.
    if (event->type() == QEvent::Polish)
        _states->body()->ensurePolished();
    return QWidget::event(event);
}

void DailySummaryScreen::_renderDay()
{
    const QDateTime now = Clock::now();
    const bool isToday = _day.isToday(now);
    _todayLabel->setVisible(isToday);
    _dateLabel->setText(_day.dateText());
    // Today shows two lines, a large heading and the date in body size; on other days the heading
    // is hidden and the date takes the large style in its place.
    setTextStyle(_dateLabel, isToday ? TextStyle::Body : TextStyle::TitleLarge);
    // _watchedDay starts as an invalid QDate, so the first call always gets in here. Later, a
    // state with another time on the same date leaves the running watch alone. The field is set
    // before _watchDay, which reads it.
    if (_day.state().date() != _watchedDay) {
        _watchedDay = _day.state().date();
        _watchDay();
    }
}

void DailySummaryScreen::_watchDay()
{
    // The former day is dropped first; otherwise its later updates would still arrive and
    // overwrite the sheet of the new day. On the first call the connection is empty and
    // disconnecting it does nothing.
    disconnect(_watch);
    _watch = _container.listen(
        dailySummaryProvider(_watchedDay),
        this,
        [this](const AsyncValue<DailySummaryData>& value) { _show(value); },
        true);
}

void DailySummaryScreen::_show(const AsyncValue<DailySummaryData>& value)
{
    if (value.hasError()) {
        // Clearing the summary here and while loading is what makes export and share return early,
        // so they cannot send figures that are no longer on the screen.
        _summary.reset();
        _states->showError(tr("خطأ: ") + ErrorMessages::forUser(value.error()));
        return;
    }
    if (value.isLoading()) {
        _summary.reset();
        _states->showLoading();
        return;
    }
    const DailySummaryData& summary = value.value();
    _summary = summary;
    // The sheet is filled before the content is shown, so the previous day's figures do not appear
    // under the new date.
    _sheet->render(summary);
    _states->showContent();
}

QCoro::Task<> DailySummaryScreen::pickDate()
{
    // The screen may be destroyed while the dialog is open. The pointer then turns null, and _day,
    // a member of the screen, must not be touched.
    QPointer<DailySummaryScreen> self(this);
    // Read once, so that the initial day and the last day allowed come from the same moment even
    // around midnight.
    const QDateTime now = Clock::now();
    const QDate initial = _day.pickerInitialDay(now);
    const QDate first = DailySummaryNotifier::firstPickerDay();
    const QDate last = DailySummaryNotifier::lastPickerDay(now);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, first, last);
    // Without a picked date the day stays as it was.
    if (self && picked)
        _day.pickDay(*picked);
}

QCoro::Task<> DailySummaryScreen::exportPdf()
{
    if (!_summary)
        co_return;
    QPointer<DailySummaryScreen> self(this);
    // The copy, the document and the file name are all taken before the wait, so they belong to
    // one day even if the user moves on while the PDF is being built.
    const DailySummaryData summary = *_summary;
    const DailySummaryPdfData document = _day.document(summary);
    const QString fileName = Documents::dailySummaryFileName(_day.state().date());
    // The failure is kept for after the try block, where it is first checked that the screen still
    // exists; reporting it does not depend on that.
    std::optional<QString> failure;
    QByteArray bytes;
    try {
        QString progressName = QStringLiteral("dailySummaryPdfProgress");
        QString progressText;
        QCoro::Task<QByteArray> generating = Documents::dailySummaryPdf(document);
        bytes = co_await ProgressDialog::whileRunning(this, progressName, progressText, std::move(generating));
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Building the day's summary PDF failed"), error);
    }
    // With the screen gone there is nothing to show and no object left to emit from, so the
    // finished signal is not sent in this case.
    if (!self)
        co_return;
    if (failure)
        SnackBarMessenger::of(this)->showMessage(tr("فشل في إنشاء PDF: ") + *failure, Tone::Danger);
    else
        PdfActionsSheet::show(this, fileName, bytes);
    // Sent after a success and after a failure alike.
    emit pdfExportFinished();
}

QCoro::Task<> DailySummaryScreen::shareViaWhatsApp()
{
    if (!_summary)
        co_return;
    QPointer<DailySummaryScreen> self(this);
    // Copied before the wait, as in exportPdf. A successful share shows no message of its own.
    const DailySummaryData summary = *_summary;
    QDateTime day = _day.state();
    double collected = summary.collected;
    double paidOut = summary.paidOut;
    double expenses = summary.totalExpenses;
    double revenue = summary.totalRevenue;
    const int debtDecimals = summary.decimalsOf(DailySummaryReader::sheetCurrency);
    try {
        co_await Documents::shareDailySummaryViaWhatsApp(day, collected, paidOut, expenses, revenue, debtDecimals);
    } catch (const std::exception& error) {
        // Neither WhatsApp nor the share dialog took the message: say so rather than nothing.
        const QString text = ErrorMessages::report(QStringLiteral("Error sharing the day's summary"), error);
        // The error is reported even when the screen is gone; only the message on it needs a
        // living screen.
        if (self)
            SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + text, Tone::Danger);
    }
}

} // namespace ledrovo
