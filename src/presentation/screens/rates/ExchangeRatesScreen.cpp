#include "presentation/screens/rates/ExchangeRatesScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/rates/RateDialogs.h"
#include "presentation/screens/rates/RateMath.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"
#include "providers/RepositoryProviders.h"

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

QLabel* exchangeRatesScreenHeading(const QString& text)
{
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::SectionHeader);
    return label;
}

QComboBox* currencyBox(const QString& objectName)
{
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    return box;
}

} // namespace

ExchangeRatesScreen::ExchangeRatesScreen(ProviderContainer& container, Router& /*router*/, QWidget* parent)
    : QWidget(parent)
    , _container(container)
{
    _page = new PageScaffold(tr("أسعار الصرف"), this);
    auto* historyButton = new QToolButton;
    historyButton->setObjectName(QStringLiteral("rateHistoryButton"));
    historyButton->setIcon(Icons::icon(IconName::Restore));
    historyButton->setToolTip(tr("سجل الأسعار"));
    _page->addAction(historyButton);

    // The chosen pair, its latest rate and the converter.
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

    _rateLabel = new QLabel;
    _rateLabel->setObjectName(QStringLiteral("currentRateLabel"));
    _rateLabel->setAlignment(Qt::AlignCenter);
    setTextStyle(_rateLabel, TextStyle::TitleLarge);
    auto* noRate = new QWidget;
    auto* noRateLayout = new QVBoxLayout(noRate);
    auto* noRateText = new QLabel(tr("لا يوجد سعر مسجل"));
    noRateText->setObjectName(QStringLiteral("noRateLabel"));
    Tones::apply(noRateText, Tone::Warning);
    auto* addForPair = new QPushButton(Icons::icon(IconName::Add), tr("إضافة سعر"));
    addForPair->setObjectName(QStringLiteral("addPairRateButton"));
    noRateLayout->addWidget(noRateText, 0, Qt::AlignCenter);
    noRateLayout->addWidget(addForPair, 0, Qt::AlignCenter);
    auto* rateFailed = new QLabel(tr("خطأ في تحميل السعر"));
    rateFailed->setAlignment(Qt::AlignCenter);
    _rateArea = new QStackedWidget;
    _rateArea->addWidget(new QLabel(tr("جاري التحميل...")));
    _rateArea->addWidget(_rateLabel);
    _rateArea->addWidget(noRate);
    _rateArea->addWidget(rateFailed);

    _amountEdit = new QLineEdit(QStringLiteral("1"));
    _amountEdit->setObjectName(QStringLiteral("converterAmountLineEdit"));
    _amountEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _resultLabel = new QLabel;
    _resultLabel->setObjectName(QStringLiteral("converterResultLabel"));
    setTextStyle(_resultLabel, TextStyle::TitleMedium);
    _converter = new QWidget;
    auto* converterLayout = new QVBoxLayout(_converter);
    converterLayout->addWidget(exchangeRatesScreenHeading(tr("محول العملات")));
    auto* converterRow = new QHBoxLayout;
    converterRow->addWidget(_amountEdit, 1);
    converterRow->addWidget(new QLabel(QStringLiteral("←")));
    converterRow->addWidget(_resultLabel, 1);
    converterLayout->addLayout(converterRow);

    auto* caption = new QLabel(tr("السعر الحالي"));
    caption->setAlignment(Qt::AlignCenter);
    QFrame* current = card({selectors, caption, _rateArea, _converter});

    // The usual pairs at a glance.
    auto* quick = new QWidget;
    auto* grid = new QGridLayout(quick);
    const QList<std::pair<QString, QString>> pairs = RateMath::quickPairs();
    for (int index = 0; index < pairs.size(); ++index) {
        auto* cardButton = new QToolButton;
        cardButton->setObjectName(QStringLiteral("quickRate%1%2Button").arg(pairs[index].first, pairs[index].second));
        cardButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cardButton->setMinimumHeight(56);
        _quickCards.append(cardButton);
        grid->addWidget(cardButton, index / 2, index % 2);
        connect(
            cardButton, &QToolButton::clicked, this, [this, pair = pairs[index]] { setPair(pair.first, pair.second); });
    }

    // Today's rates.
    using Column = ColumnDescriptor<ExchangeRate>;
    _today = new RecordTableModel<ExchangeRate>(
        {Column::text({},
                      [](const ExchangeRate& rate) { return RateMath::pairTitle(rate.fromCurrency, rate.toCurrency); }),
         Column::text({}, [](const ExchangeRate& rate) { return Formatters::hoursMinutes(rate.createdAt); }),
         Column::text({}, [](const ExchangeRate& rate) { return RateMath::rateText(rate.rate, 2); })},
        this);
    auto* todayList = new MobileListView(TileColumns {.title = 0, .subtitle = 1, .trailing = 2});
    todayList->setObjectName(QStringLiteral("todayRatesList"));
    todayList->setRecordModel(new RecordFilterProxyModel(_today, this));
    todayList->setMinimumHeight(200);
    auto* noneToday = new QWidget;
    auto* noneTodayLayout = new QVBoxLayout(noneToday);
    auto* noneTodayText = new QLabel(tr("لم يتم تسجيل أسعار اليوم"));
    noneTodayText->setObjectName(QStringLiteral("noRatesTodayLabel"));
    auto* addToday = new QPushButton(Icons::icon(IconName::Add), tr("تسجيل سعر جديد"));
    addToday->setObjectName(QStringLiteral("addTodayRateButton"));
    noneTodayLayout->addWidget(noneTodayText, 0, Qt::AlignCenter);
    noneTodayLayout->addWidget(addToday, 0, Qt::AlignCenter);
    _todayArea = new QStackedWidget;
    _todayArea->addWidget(todayList);
    _todayArea->addWidget(noneToday);

    auto* addRate = new QPushButton(Icons::icon(IconName::Add), tr("تسجيل سعر"));
    addRate->setObjectName(QStringLiteral("addRateButton"));
    addRate->setProperty("variant", QStringLiteral("filled"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::medium);
    column->addWidget(current);
    column->addWidget(exchangeRatesScreenHeading(tr("الأسعار الحالية")));
    column->addWidget(quick);
    column->addWidget(exchangeRatesScreenHeading(tr("أسعار اليوم")));
    column->addWidget(card({_todayArea}));
    column->addStretch();
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins({});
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

    connect(swap, &QToolButton::clicked, this, [this] { setPair(_to, _from); });
    connect(_fromBox, &QComboBox::activated, this, [this] { setPair(_fromBox->currentData().toString(), _to); });
    connect(_toBox, &QComboBox::activated, this, [this] { setPair(_from, _toBox->currentData().toString()); });
    connect(_amountEdit, &QLineEdit::textChanged, this, &ExchangeRatesScreen::_convert);
    connect(addRate, &QPushButton::clicked, this, [this] {
        startDetached(_addRate(_from, _to), QStringLiteral("ExchangeRatesScreen::_addRate"));
    });
    connect(addForPair, &QPushButton::clicked, this, [this] {
        startDetached(_addRate(_from, _to), QStringLiteral("ExchangeRatesScreen::_addRate"));
    });
    connect(addToday, &QPushButton::clicked, this, [this] {
        startDetached(_addRate(_from, _to), QStringLiteral("ExchangeRatesScreen::_addRate"));
    });
    connect(todayList, &MobileListView::recordActivated, this, [this](int row) {
        startDetached(RateDialogs::showDetails(this, _today->record(row)), QStringLiteral("RateDialogs::showDetails"));
    });
    connect(historyButton, &QToolButton::clicked, this, [this] {
        startDetached(RateDialogs::showHistory(_container, this, _from, _to),
                      QStringLiteral("RateDialogs::showHistory"));
    });

    container.listen(
        currenciesProvider, this, [this](const auto& currencies) { _showCurrencies(currencies); }, true);
    _watchRate();
    _readQuickRates();
    startDetached(_readToday(), QStringLiteral("ExchangeRatesScreen::_readToday"));
}

void ExchangeRatesScreen::setPair(QString from, QString to)
{
    _from = std::move(from);
    _to = std::move(to);
    _fromBox->setCurrentIndex(_fromBox->findData(_from));
    _toBox->setCurrentIndex(_toBox->findData(_to));
    _watchRate();
}

void ExchangeRatesScreen::_showCurrencies(const AsyncValue<QList<Currency>>& currencies)
{
    currencies.when(
        [&](const QList<Currency>& list) {
            if (list.isEmpty()) {
                _page->showEmpty(IconName::Currency, tr("لا توجد عملات مسجلة"));
                return;
            }
            for (QComboBox* box : {_fromBox, _toBox}) {
                box->clear();
                for (const auto& [code, text] : RateMath::currencyChoices(list))
                    box->addItem(text, code);
            }
            _fromBox->setCurrentIndex(_fromBox->findData(_from));
            _toBox->setCurrentIndex(_toBox->findData(_to));
            _page->showContent();
        },
        [&] { _page->showLoading(); },
        [&](const QString&) { _page->showError(tr("خطأ: ") + ErrorMessages::forUser(currencies.error())); });
}

void ExchangeRatesScreen::_watchRate()
{
    disconnect(_rateConnection);
    _rateConnection = _container.listen(
        exchangeRateProvider(CurrencyPair {_from, _to}),
        this,
        [this](const AsyncValue<std::optional<double>>& rate) { _showRate(rate); },
        true);
}

void ExchangeRatesScreen::_showRate(const AsyncValue<std::optional<double>>& rate)
{
    const std::optional<double> before = _rate;
    _rate.reset();
    rate.when(
        [&](const std::optional<double>& latest) {
            _rate = latest;
            if (latest) {
                _rateLabel->setText(QStringLiteral("1 ") + _from + QStringLiteral(" → ")
                                    + RateMath::rateText(*latest, 2) + QLatin1Char(' ') + _to);
                _rateArea->setCurrentIndex(1);
            } else {
                _rateArea->setCurrentIndex(2);
            }
        },
        [&] { _rateArea->setCurrentIndex(0); },
        [&](const QString&) { _rateArea->setCurrentIndex(3); });
    _converter->setVisible(_rate.has_value());
    // A new rate converts the amount typed so far again.
    if (_rate != before || _resultLabel->text().isEmpty())
        _convert();
}

void ExchangeRatesScreen::_convert()
{
    if (!_rate)
        return;
    _resultLabel->setText(RateMath::rateText(RateMath::convert(_amountEdit->text(), *_rate), 2) + QLatin1Char(' ')
                          + _to);
}

void ExchangeRatesScreen::_readQuickRates()
{
    const QList<std::pair<QString, QString>> pairs = RateMath::quickPairs();
    for (int index = 0; index < pairs.size(); ++index) {
        QToolButton* cardButton = _quickCards[index];
        const QString title = RateMath::pairTitle(pairs[index].first, pairs[index].second);
        _container.listen(
            exchangeRateProvider(CurrencyPair {pairs[index].first, pairs[index].second}),
            cardButton,
            [cardButton, title](const AsyncValue<std::optional<double>>& rate) {
                const std::optional<double> latest = rate.hasData() ? rate.value() : std::nullopt;
                cardButton->setText(title + QLatin1Char('\n')
                                    + (latest ? RateMath::rateText(*latest, 2) : QStringLiteral("--")));
            },
            true);
    }
}

QCoro::Task<> ExchangeRatesScreen::_readToday()
{
    QPointer<ExchangeRatesScreen> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    QList<ExchangeRate> rates;
    if (tenantId) {
        std::shared_ptr<CurrencyRepository> currencies = _container.read(currencyRepositoryProvider);
        const QString tenant = *tenantId;
        const QDateTime now = Clock::now();
        try {
            rates = co_await currencies->getRatesForDate(tenant, now);
        } catch (const std::exception&) {
            // A failed read shows as a day without rates.
        }
    }
    if (!self)
        co_return;
    _today->setRecords(rates);
    _todayArea->setCurrentIndex(rates.isEmpty() ? 1 : 0);
}

QCoro::Task<> ExchangeRatesScreen::_addRate(QString from, QString to)
{
    QPointer<ExchangeRatesScreen> self(this);
    ProviderContainer& container = _container;
    QWidget* parent = this;
    const bool saved = co_await RateDialogs::addRate(container, parent, from, to);
    if (!saved || !self)
        co_return;
    // The latest rates are read once per pair: read them again, with today's list.
    for (const auto& [quickFrom, quickTo] : RateMath::quickPairs())
        _container.invalidate(exchangeRateProvider(CurrencyPair {quickFrom, quickTo}));
    _container.invalidate(exchangeRateProvider(CurrencyPair {_from, _to}));
    startDetached(_readToday(), QStringLiteral("ExchangeRatesScreen::_readToday"));
}

} // namespace ledrovo
