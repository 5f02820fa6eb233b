#include "presentation/screens/dailysummary/DailySummaryScreen.h"

#include "data/errors/ErrorMessages.h"
#include "documents/PdfService.h"
#include "documents/SharingService.h"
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
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "providers/dailysummary/DailySummaryProviders.h"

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

namespace
{

QLabel* label(const QString& text, TextStyle style, const QString& name = {}, std::optional<Tone> tone = {})
{
    auto* result = new QLabel(text);
    setTextStyle(result, style);
    if (!name.isEmpty())
        result->setObjectName(name);
    if (tone)
        Tones::apply(result, *tone);
    return result;
}

QWidget* dailySummaryScreenRow(const QList<QWidget*>& start, QWidget* end)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : start)
        layout->addWidget(widget);
    layout->addStretch();
    if (end)
        layout->addWidget(end);
    return box;
}

} // namespace

DailySummaryScreen::DailySummaryScreen(ProviderContainer& container, Router&, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _day(Clock::now())
{
    setObjectName(QStringLiteral("dailySummaryScreen"));
    auto* page = new PageScaffold(tr("الكشف اليومي"), this);
    auto* pdfButton = iconButton(IconName::Print, tr("تصدير PDF"), QStringLiteral("pdfExportButton"));
    auto* shareButton = iconButton(IconName::Share, tr("مشاركة"), QStringLiteral("shareButton"));
    connect(pdfButton, &QToolButton::clicked, this, [this] {
        startDetached(exportPdf(), QStringLiteral("DailySummaryScreen::exportPdf"));
    });
    connect(shareButton, &QToolButton::clicked, this, [this] {
        startDetached(shareViaWhatsApp(), QStringLiteral("DailySummaryScreen::shareViaWhatsApp"));
    });
    page->addAction(pdfButton);
    page->addAction(shareButton);

    // The day band: the next day first in reading order, the date in the middle, the day before last.
    auto* nextButton = iconButton(IconName::ArrowBack, tr("اليوم التالي"), QStringLiteral("nextDayButton"));
    auto* previousButton
        = iconButton(IconName::ChevronForward, tr("اليوم السابق"), QStringLiteral("previousDayButton"));
    connect(nextButton, &QToolButton::clicked, this, [this] { _day.nextDay(); });
    connect(previousButton, &QToolButton::clicked, this, [this] { _day.previousDay(); });
    _todayLabel = label(tr("اليوم"), TextStyle::TitleLarge, QStringLiteral("todayLabel"));
    _dateLabel = label({}, TextStyle::Body, QStringLiteral("dayDateLabel"));
    for (QLabel* text : {_todayLabel, _dateLabel})
        text->setAlignment(Qt::AlignCenter);
    auto* dateButton = new QPushButton;
    dateButton->setObjectName(QStringLiteral("dayDateButton"));
    dateButton->setFlat(true);
    auto* dateLayout = new QVBoxLayout(dateButton);
    dateLayout->addWidget(_todayLabel);
    dateLayout->addWidget(_dateLabel);
    dateButton->setMinimumHeight(64);
    connect(dateButton, &QPushButton::clicked, this, [this] {
        startDetached(pickDate(), QStringLiteral("DailySummaryScreen::pickDate"));
    });
    auto* band = new QWidget;
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->addWidget(nextButton);
    bandLayout->addWidget(dateButton, 1);
    bandLayout->addWidget(previousButton);

    _states = new PageScaffold(QString());
    _states->setAppBarVisible(false);
    // A busy day (many rates, payments in several currencies) is taller than the window: the sheet scrolls, and
    // its lines keep room for a few of them instead of being squeezed to one.
    _states->setBody(scrollingPage(_buildContent()));

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(band);
    bodyLayout->addWidget(divider());
    bodyLayout->addWidget(_states, 1);
    page->setBody(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(&_day, &StateNotifierBase::stateChanged, this, &DailySummaryScreen::_renderDay);
    _renderDay();
}

DailySummaryScreen::~DailySummaryScreen()
{
    disconnect(_watch);
}

QWidget* DailySummaryScreen::_buildContent()
{
    _revenueLabel = label({}, TextStyle::TitleLarge, QStringLiteral("revenueLabel"), Tone::Success);
    _expensesLabel = label({}, TextStyle::TitleLarge, QStringLiteral("expensesLabel"), Tone::Danger);
    auto* totals = new QWidget;
    auto* totalsLayout = new QHBoxLayout(totals);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    totalsLayout->addWidget(
        card({dailySummaryScreenRow(
                  {iconLabel(IconName::Wallet, 20), label(tr("الإيرادات"), TextStyle::TitleMedium, {}, Tone::Success)},
                  nullptr),
              _revenueLabel}),
        1);
    totalsLayout->addWidget(
        card({dailySummaryScreenRow(
                  {iconLabel(IconName::Wallet, 20), label(tr("المصروفات"), TextStyle::TitleMedium, {}, Tone::Danger)},
                  nullptr),
              _expensesLabel}),
        1);

    _netTitleLabel = label({}, TextStyle::TitleMedium, QStringLiteral("netTitleLabel"));
    _netAmountLabel = label({}, TextStyle::TitleLarge, QStringLiteral("netAmountLabel"));
    _netCard = card({dailySummaryScreenRow({iconLabel(IconName::BarChart, 24), _netTitleLabel}, _netAmountLabel)});

    // Every line of the day: one model, one list, however many lines the day has.
    using Column = ColumnDescriptor<TransactionSummary>;
    const QList<Column> columns {
        Column::text(tr("البيان"), [](const TransactionSummary& line) { return line.description; }),
        Column::text(tr("الحساب"), [](const TransactionSummary& line) { return line.accountName.value_or(QString()); }),
        Column::text(tr("المبلغ"),
                     [](const TransactionSummary& line) { return DailySummaryNotifier::moneyText(line.amount); })
            .withRole([](const TransactionSummary& line, int role) -> QVariant {
                if (role != Qt::ForegroundRole)
                    return {};
                const ThemeData& theme = AppTheme::current();
                return (line.isIncome ? theme.success : theme.danger).foreground;
            }),
    };
    _lines = new RecordTableModel<TransactionSummary>(columns, this);
    auto* list = new MobileListView(TileColumns {.title = 0, .subtitle = 1, .trailing = 2});
    list->setObjectName(QStringLiteral("dayLinesList"));
    list->setRecordModel(new RecordFilterProxyModel(_lines, this));
    _linesList = list;
    _transactionsHeading = label({}, TextStyle::TitleMedium, QStringLiteral("transactionsHeadingLabel"));

    _noLines = new QWidget;
    auto* noLinesLayout = new QVBoxLayout(_noLines);
    auto* inbox = iconLabel(IconName::Inventory, 64);
    inbox->setAlignment(Qt::AlignCenter);
    auto* noLinesText = label(tr("لا توجد معاملات في هذا اليوم"), TextStyle::Body, QStringLiteral("noLinesLabel"));
    noLinesText->setAlignment(Qt::AlignCenter);
    noLinesLayout->addStretch();
    noLinesLayout->addWidget(inbox);
    noLinesLayout->addWidget(noLinesText);
    noLinesLayout->addStretch();

    _ratesHeading = label(tr("أسعار الصرف"), TextStyle::TitleMedium, QStringLiteral("ratesHeadingLabel"));
    auto* rates = new QWidget;
    _rates = new QVBoxLayout(rates);
    _rates->setContentsMargins(0, 0, 0, 0);

    _collectedLabel = label({}, TextStyle::TitleMedium, QStringLiteral("collectedLabel"), Tone::Success);
    _paidLabel = label({}, TextStyle::TitleMedium, QStringLiteral("paidOutLabel"), Tone::Danger);
    _collectedRow = dailySummaryScreenRow({label(tr("تم تحصيله"), TextStyle::Body)}, _collectedLabel);
    _paidRow = dailySummaryScreenRow({label(tr("تم سداده"), TextStyle::Body)}, _paidLabel);
    _debts = new QWidget;
    auto* debtsLayout = new QVBoxLayout(_debts);
    debtsLayout->setContentsMargins(0, 0, 0, 0);
    debtsLayout->addWidget(label(tr("حركة الديون"), TextStyle::TitleMedium, QStringLiteral("debtsHeadingLabel")));
    auto* otherCurrencies = new QWidget;
    _otherCurrencyRows = new QVBoxLayout(otherCurrencies);
    _otherCurrencyRows->setContentsMargins(0, 0, 0, 0);
    debtsLayout->addWidget(card({_collectedRow, _paidRow, otherCurrencies}));

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::medium, ThemeData::Spacing::large, ThemeData::Spacing::medium);
    layout->setSpacing(ThemeData::Spacing::medium);
    layout->addWidget(totals);
    layout->addWidget(_netCard);
    layout->addWidget(_transactionsHeading);
    layout->addWidget(_linesList, 1);
    layout->addWidget(_noLines, 1);
    layout->addWidget(_ratesHeading);
    layout->addWidget(rates);
    layout->addWidget(_debts);
    return content;
}

void DailySummaryScreen::_renderDay()
{
    const QDateTime now = Clock::now();
    const bool isToday = _day.isToday(now);
    _todayLabel->setVisible(isToday);
    _dateLabel->setText(_day.dateText());
    setTextStyle(_dateLabel, isToday ? TextStyle::Body : TextStyle::TitleLarge);
    if (_day.state().date() != _watchedDay) {
        _watchedDay = _day.state().date();
        _watchDay();
    }
}

void DailySummaryScreen::_watchDay()
{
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
    _revenueLabel->setText(DailySummaryNotifier::moneyText(summary.totalRevenue));
    _expensesLabel->setText(DailySummaryNotifier::moneyText(summary.totalExpenses));
    const double net = summary.totalRevenue - summary.totalExpenses;
    const Tone netTone = net >= 0 ? Tone::Success : Tone::Danger;
    _netTitleLabel->setText(net >= 0 ? tr("صافي الربح") : tr("صافي الخسارة"));
    _netAmountLabel->setText(DailySummaryNotifier::moneyText(std::abs(net)));
    Tones::apply(_netAmountLabel, netTone);
    Tones::apply(_netCard, netTone);

    _transactionsHeading->setText(tr("المعاملات (") + QString::number(summary.transactions.size())
                                  + QStringLiteral(")"));
    _transactionsHeading->setVisible(!summary.transactions.isEmpty());
    _lines->setRecords(summary.transactions);
    _linesList->setVisible(!summary.transactions.isEmpty());
    const int shownLines = static_cast<int>(qMin<qsizetype>(summary.transactions.size(), minimumShownLines));
    _linesList->setMinimumHeight(
        shownLines > 0 ? shownLines * _linesList->sizeHintForRow(0) + 2 * _linesList->frameWidth() : 0);
    _noLines->setVisible(summary.transactions.isEmpty());

    while (QLayoutItem* item = _rates->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ExchangeRateSummary& rate : summary.exchangeRates) {
        auto* tile = new ListTile(IconName::Currency, rate.fromCurrency + QStringLiteral(" → ") + rate.toCurrency, {});
        tile->setTrailing(label(Formatters::fixed(rate.rate, 2), TextStyle::TitleMedium));
        _rates->addWidget(tile);
    }
    _ratesHeading->setVisible(!summary.exchangeRates.isEmpty());

    _debts->setVisible(summary.collected > 0 || summary.paidOut > 0 || !summary.collectedInOtherCurrencies.isEmpty()
                       || !summary.paidOutInOtherCurrencies.isEmpty());
    _collectedRow->setVisible(summary.collected > 0);
    _collectedLabel->setText(DailySummaryNotifier::moneyText(summary.collected));
    _paidRow->setVisible(summary.paidOut > 0);
    _paidLabel->setText(DailySummaryNotifier::moneyText(summary.paidOut));
    // Amounts of other currencies each on a row of their own, never added to the sheet's figures.
    while (QLayoutItem* item = _otherCurrencyRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addCurrencyRows = [this](const QMap<QString, double>& amounts, const QString& title, Tone tone) {
        for (auto amount = amounts.cbegin(); amount != amounts.cend(); ++amount) {
            QLabel* figure = label(Formatters::fixed(amount.value(), 2) + QLatin1Char(' ') + amount.key(),
                                   TextStyle::TitleMedium,
                                   QStringLiteral("otherCurrencyAmountLabel"),
                                   tone);
            _otherCurrencyRows->addWidget(dailySummaryScreenRow({label(title, TextStyle::Body)}, figure));
        }
    };
    addCurrencyRows(summary.collectedInOtherCurrencies, tr("تم تحصيله"), Tone::Success);
    addCurrencyRows(summary.paidOutInOtherCurrencies, tr("تم سداده"), Tone::Danger);
    _states->showContent();
}

QCoro::Task<> DailySummaryScreen::pickDate()
{
    QPointer<DailySummaryScreen> self(this);
    const QDateTime now = Clock::now();
    const QDate initial = _day.pickerInitialDay(now);
    const QDate first = DailySummaryNotifier::firstPickerDay();
    const QDate last = DailySummaryNotifier::lastPickerDay(now);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, first, last);
    if (self && picked)
        _day.pickDay(*picked);
}

QCoro::Task<> DailySummaryScreen::exportPdf()
{
    if (!_summary)
        co_return;
    QPointer<DailySummaryScreen> self(this);
    const DailySummaryData summary = *_summary;
    DailySummaryPdfData document {
        .day = _day.state(),
        .debtsCollected = summary.collected > 0 ? std::optional<double>(summary.collected) : std::nullopt,
        .debtsPaid = summary.paidOut > 0 ? std::optional<double>(summary.paidOut) : std::nullopt,
        .expenses = summary.totalExpenses,
        .revenue = summary.totalRevenue,
    };
    for (const TransactionSummary& line : summary.transactions)
        document.transactions.append({line.description, line.amount, line.isIncome, line.accountName});
    const QString fileName = PdfService::dailySummaryFileName(_day.state().date());
    std::optional<QString> failure;
    QByteArray bytes;
    try {
        QString progressName = QStringLiteral("dailySummaryPdfProgress");
        QString progressText;
        QCoro::Task<QByteArray> generating = PdfService::generateDailySummaryPdf(document);
        bytes = co_await ProgressDialog::whileRunning(this, progressName, progressText, std::move(generating));
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Building the day's summary PDF failed"), error);
    }
    if (!self)
        co_return;
    if (failure)
        SnackBarMessenger::of(this)->showMessage(tr("فشل في إنشاء PDF: ") + *failure, Tone::Danger);
    else
        PdfActionsSheet::show(this, fileName, bytes);
    emit pdfExportFinished();
}

QCoro::Task<> DailySummaryScreen::shareViaWhatsApp()
{
    if (!_summary)
        co_return;
    QPointer<DailySummaryScreen> self(this);
    const DailySummaryData summary = *_summary;
    QDateTime day = _day.state();
    double collected = summary.collected;
    double paidOut = summary.paidOut;
    double expenses = summary.totalExpenses;
    double revenue = summary.totalRevenue;
    try {
        co_await SharingService::shareDailySummaryViaWhatsApp(day, collected, paidOut, expenses, revenue);
    } catch (const std::exception& error) {
        // Neither WhatsApp nor the share dialog took the message: say so rather than nothing.
        const QString text = ErrorMessages::report(QStringLiteral("Error sharing the day's summary"), error);
        if (self)
            SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + text, Tone::Danger);
    }
}

} // namespace ledrovo
