/*
 * Builds the widgets of the exchange rates screen and wires their signals to the handlers that
 * fill them. The builders return card contents and keep pointers to the parts that change later:
 * the two currency boxes, the stacked areas, the labels, the quick grid and today's model. The
 * three top-level pieces are built independently of each other, and _layOut then puts them into
 * one scrolling column under the page frame, which must exist by then. The stacked areas are
 * switched by page number from the screen's handlers, so the order in which pages are added here
 * is a contract with that code.
 */
#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "kit/TextField.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "presentation/screens/rates/ExchangeRatesScreen.h"
#include "presentation/screens/rates/RateDialogs.h"
#include "providers/rates/RateMath.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::SectionHeader);
    return label;
}

// The box starts without items. _showCurrencies fills it, with the currency code as each item's
// data, which is what the handlers read back.
QComboBox* currencyBox(const QString& objectName)
{
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    return box;
}

// A line that says what is missing, with the button that adds it under it, both centred.
QWidget* missingNotice(QLabel* text, QPushButton* add)
{
    // Adding both widgets to the layout makes the notice their parent, so callers hand them over
    // and must not delete them.
    auto* notice = new QWidget;
    auto* layout = new QVBoxLayout(notice);
    layout->addWidget(text, 0, Qt::AlignCenter);
    layout->addWidget(add, 0, Qt::AlignCenter);
    return notice;
}

// The caller connects the click. The three buttons made here all lead to _addRateForPair, which
// opens the dialog on the pair chosen at that moment.
QPushButton* addButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(Icons::icon(IconName::Add), text);
    button->setObjectName(objectName);
    return button;
}

} // namespace

QWidget* ExchangeRatesScreen::_buildCurrentCard()
{
    QWidget* selectors = _buildPairChoice();
    auto* caption = new QLabel(tr("السعر الحالي"));
    caption->setAlignment(Qt::AlignCenter);
    QWidget* rateArea = _buildRateArea();
    return card({selectors, caption, rateArea, _buildConverter()});
}

QWidget* ExchangeRatesScreen::_buildPairChoice()
{
    _fromBox = currencyBox(QStringLiteral("fromCurrencyComboBox"));
    _toBox = currencyBox(QStringLiteral("toCurrencyComboBox"));
    auto* swap = new QToolButton;
    swap->setObjectName(QStringLiteral("swapCurrenciesButton"));
    swap->setIcon(Icons::icon(IconName::Sync));
    swap->setToolTip(tr("تبديل"));
    auto* selectors = new QWidget;
    auto* selectorRow = new QHBoxLayout(selectors);
    selectorRow->addWidget(new FormField(QStringLiteral("fromCurrency"), tr("من"), _fromBox), 1);
    selectorRow->addWidget(swap);
    selectorRow->addWidget(new FormField(QStringLiteral("toCurrency"), tr("إلى"), _toBox), 1);
    // setPair takes its arguments by value, so both codes are copied before either member is
    // overwritten: with USD and EUR chosen, the call gets EUR and USD.
    connect(swap, &QToolButton::clicked, this, [this] { setPair(_to, _from); });
    // The activated signal comes from a user's choice and not from setCurrentIndex. This lets
    // _setPair select items in both boxes without calling back into setPair and marking the pair
    // as chosen by the user.
    connect(_fromBox, &QComboBox::activated, this, [this] { setPair(_fromBox->currentData().toString(), _to); });
    connect(_toBox, &QComboBox::activated, this, [this] { setPair(_from, _toBox->currentData().toString()); });
    return selectors;
}

// Loading, the rate, none recorded (with the way to add one) or failed.
QWidget* ExchangeRatesScreen::_buildRateArea()
{
    _rateLabel = new QLabel;
    _rateLabel->setObjectName(QStringLiteral("currentRateLabel"));
    _rateLabel->setAlignment(Qt::AlignCenter);
    setTextStyle(_rateLabel, TextStyle::TitleLarge);
    auto* noRateText = new QLabel(tr("لا يوجد سعر مسجل"));
    noRateText->setObjectName(QStringLiteral("noRateLabel"));
    Tones::apply(noRateText, Tone::Warning);
    QPushButton* addForPair = addButton(tr("إضافة سعر"), QStringLiteral("addPairRateButton"));
    connect(addForPair, &QPushButton::clicked, this, &ExchangeRatesScreen::_addRateForPair);
    auto* rateFailed = new QLabel(tr("خطأ في تحميل السعر"));
    rateFailed->setAlignment(Qt::AlignCenter);
    // _showRate selects these pages by number: 0 is loading, 1 the rate, 2 no recorded rate and 3
    // a failed read. A page added or moved here needs the same change there.
    _rateArea = new QStackedWidget;
    _rateArea->addWidget(new QLabel(tr("جاري التحميل...")));
    _rateArea->addWidget(_rateLabel);
    _rateArea->addWidget(missingNotice(noRateText, addForPair));
    _rateArea->addWidget(rateFailed);
    return _rateArea;
}

QWidget* ExchangeRatesScreen::_buildConverter()
{
    _amountEdit = boundedLineEdit(QStringLiteral("converterAmountLineEdit"), InputLimits::amountLength, tr("المبلغ"));
    // The starting amount is set before textChanged is connected, so it starts no conversion. The
    // first result is written when _showRate receives a rate.
    _amountEdit->setText(QStringLiteral("1"));
    // The hint picks the on-screen keyboard and checks nothing. Whatever is typed goes as text to
    // RateMath::convert.
    _amountEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _resultLabel = new QLabel;
    _resultLabel->setObjectName(QStringLiteral("converterResultLabel"));
    setTextStyle(_resultLabel, TextStyle::TitleMedium);
    // The heading, the amount and the result share this one widget so that _showRate can hide them
    // together while the pair has no rate.
    _converter = new QWidget;
    auto* converterLayout = new QVBoxLayout(_converter);
    converterLayout->addWidget(heading(tr("محول العملات")));
    auto* converterRow = new QHBoxLayout;
    converterRow->addWidget(_amountEdit, 1);
    converterRow->addWidget(new QLabel(QStringLiteral("←")));
    converterRow->addWidget(_resultLabel, 1);
    converterLayout->addLayout(converterRow);
    connect(_amountEdit, &QLineEdit::textChanged, this, &ExchangeRatesScreen::_convert);
    return _converter;
}

QWidget* ExchangeRatesScreen::_buildQuickRates()
{
    auto* quick = new QWidget;
    // The grid stays empty until _showQuickRates knows the pairs, and is refilled there when they
    // change.
    _quickGrid = new QGridLayout(quick);
    return quick;
}

QToolButton* ExchangeRatesScreen::_quickCard(const QString& from, const QString& to)
{
    auto* cardButton = new QToolButton;
    // The codes are part of the name, so USD and EUR give quickRateUSDEURButton and each pair's
    // card can be found by its own name.
    cardButton->setObjectName(QStringLiteral("quickRate%1%2Button").arg(from, to));
    cardButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cardButton->setMinimumHeight(56);
    // The list is what _showQuickRates later deletes the cards from. The caller must also put the
    // card into the grid, which gives it a parent.
    _quickCards.append(cardButton);
    // The codes are captured as copies because the references passed in point into a list local to
    // the caller, which is gone by the time of a click.
    connect(cardButton, &QToolButton::clicked, this, [this, from, to] { setPair(from, to); });
    return cardButton;
}

QWidget* ExchangeRatesScreen::_buildToday()
{
    using Column = ColumnDescriptor<ExchangeRate>;
    // The subtitle is the time a rate was recorded, from createdAt, and not the effective date
    // that the details dialog shows.
    _today = new RecordTableModel<ExchangeRate>(
        columnsInOrder<TileLine, ExchangeRate>(
            {{TileLine::Title,
              Column::text(
                  {},
                  [](const ExchangeRate& rate) { return RateMath::pairTitle(rate.fromCurrency, rate.toCurrency); })},
             {TileLine::Subtitle,
              Column::text({}, [](const ExchangeRate& rate) { return Formatters::hoursMinutes(rate.createdAt); })},
             {TileLine::Trailing,
              Column::text({}, [](const ExchangeRate& rate) { return RateMath::rateText(rate.rate, 2); })}}),
        this);
    auto* todayList = new MobileListView(
        TileParts<TileLine> {.title = TileLine::Title, .subtitle = TileLine::Subtitle, .trailing = TileLine::Trailing});
    todayList->setObjectName(QStringLiteral("todayRatesList"));
    todayList->setRecordModel(new RecordFilterProxyModel(_today, this));
    todayList->setMinimumHeight(200);
    // The row is looked up in _today. showDetails takes the record by value, so an open dialog
    // keeps its own copy when _readToday replaces the records.
    connect(todayList, &MobileListView::recordActivated, this, [this](int row) {
        startDetached(RateDialogs::showDetails(this, _today->record(row)), QStringLiteral("RateDialogs::showDetails"));
    });
    auto* noneTodayText = new QLabel(tr("لم يتم تسجيل أسعار اليوم"));
    noneTodayText->setObjectName(QStringLiteral("noRatesTodayLabel"));
    QPushButton* addToday = addButton(tr("تسجيل سعر جديد"), QStringLiteral("addTodayRateButton"));
    connect(addToday, &QPushButton::clicked, this, &ExchangeRatesScreen::_addRateForPair);
    _todayArea = new QStackedWidget;
    // Page 0 is the list and page 1 the notice, as _readToday selects them. The first page added
    // is the current one, so an empty list shows until the first read ends.
    _todayArea->addWidget(todayList);
    _todayArea->addWidget(missingNotice(noneTodayText, addToday));
    return card({_todayArea});
}

void ExchangeRatesScreen::_layOut(QWidget* current, QWidget* quick, QWidget* today)
{
    QPushButton* addRate = addButton(tr("تسجيل سعر"), QStringLiteral("addRateButton"));
    addRate->setProperty("variant", QStringLiteral("filled"));
    connect(addRate, &QPushButton::clicked, this, &ExchangeRatesScreen::_addRateForPair);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    setUniformMargins(column, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::medium);
    column->addWidget(current);
    column->addWidget(heading(tr("الأسعار الحالية")));
    column->addWidget(quick);
    column->addWidget(heading(tr("أسعار اليوم")));
    column->addWidget(today);
    // The stretch takes the spare height on a tall window, which keeps the cards at the top at
    // their own heights.
    column->addStretch();
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins({});
    // The content scrolls with a stretch of 1 while the button row below sits outside the scroll
    // area, so recording a rate stays in reach at any scroll position.
    bodyLayout->addWidget(scrollingPage(content), 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    bottom->addStretch();
    bottom->addWidget(addRate);
    bodyLayout->addLayout(bottom);
    _page->setBody(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);
}

} // namespace ledrovo
