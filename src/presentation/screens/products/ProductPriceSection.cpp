/*
 * Lets the user choose a product's unit and currency, and groups those two boxes with the price
 * and tax fields made by ProductTextFields. A choice goes to the notifier, and render brings the
 * draft back into the boxes and the affixes of the number fields. The boxes report through
 * activated, which Qt emits for user choices and not for changes made by code, so refilling them
 * writes nothing back. The text fields must exist before this section is constructed, as it
 * attaches affixes to their line edits.
 */
#include "presentation/screens/products/ProductPriceSection.h"

#include "kit/FieldAffixes.h"
#include "kit/FormField.h"
#include "kit/FormSection.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/products/ProductTextFields.h"
#include "providers/products/ProductFormNotifier.h"

#include <QComboBox>
#include <QFrame>

#include <algorithm>

namespace ledrovo
{

namespace
{

QComboBox* choiceBox(const QString& name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    return box;
}

// Refills the box and selects current, first adding it as its own label if the choices lack it.
// With choices "a" and "b" and current "box", a third entry "box" is added and index 2 selected.
// The list is taken by value, so the caller's list stays as it was.
void fillChoices(QComboBox* box, QList<ProductChoice> choices, const QString& current)
{
    if (std::none_of(choices.cbegin(), choices.cend(), [&](const ProductChoice& c) { return c.value == current; }))
        choices.append({current, current});
    box->clear();
    for (const ProductChoice& choice : choices)
        box->addItem(choice.label, choice.value);
    box->setCurrentIndex(box->findData(current));
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here, so
// _currencyComboBox must stay declared before _currencyField, which wraps it.
ProductPriceSection::ProductPriceSection(ProviderContainer& container,
                                         ProductFormNotifier* notifier,
                                         const ProductTextFields& texts,
                                         QObject* parent)
    : QObject(parent)
    , _notifier(notifier)
    , _unitComboBox(choiceBox(QStringLiteral("unitComboBox")))
    , _currencyComboBox(choiceBox(QStringLiteral("currencyComboBox")))
    , _currencyField(new FormField(QStringLiteral("productCurrency"), tr("العملة"), _currencyComboBox))
    , _unitPriceAffixes(new FieldAffixes(ProductTextFields::lineEditOf(texts.unitPrice)))
    , _costPriceAffixes(new FieldAffixes(ProductTextFields::lineEditOf(texts.costPrice)))
    , _taxRateAffixes(new FieldAffixes(ProductTextFields::lineEditOf(texts.taxRate)))
{
    connect(_unitComboBox, &QComboBox::activated, this, [this] {
        _notifier->setUnit(_unitComboBox->currentData().toString());
    });
    connect(_currencyComboBox, &QComboBox::activated, this, [this] {
        // Remembers that the user decided, even if the same currency was picked again. From here
        // on _takeBookCurrency leaves the draft alone.
        _isCurrencyChosen = true;
        _notifier->setCurrency(_currencyComboBox->currentData().toString());
    });
    // When the offered currencies change, the box is rebuilt around the currency in the draft, so
    // the selection survives the new list.
    container.listen(currencyChoicesProvider, this, [this](const QList<CurrencyChoice>& offered) {
        _currencies = offered;
        _showCurrencies(_notifier->state().draft.currency);
    });
    _currencies = container.read(currencyChoicesProvider);
    // An edited product keeps its stored currency, so the business's currency is followed for new
    // products only. Without data the draft is left as it is.
    if (!_notifier->isEdit())
        container.listen(
            bookCurrencyProvider,
            this,
            [this](const AsyncValue<QString>& book) {
                if (book.hasData())
                    _takeBookCurrency(book.value());
            },
            true);
    _section = sectionCard(QStringLiteral("prices"),
                           tr("الأسعار"),
                           IconName::Wallet,
                           {texts.unitPrice,
                            texts.costPrice,
                            new FormField(QStringLiteral("productUnit"), tr("الوحدة"), _unitComboBox),
                            texts.taxRate,
                            _currencyField});
}

void ProductPriceSection::render(const ProductDraft& draft, bool isDesktop)
{
    // On narrow windows the currency field is hidden, yet its box is still filled below, so it is
    // right as soon as the window grows.
    _currencyField->setVisible(isDesktop);
    fillChoices(_unitComboBox, ProductForm::units(), draft.unit);
    _showCurrencies(draft.currency);
    // Wide with a draft in "EUR", both prices get the prefix "EUR" and the rate gets "%". Narrow,
    // all three get an empty string, which takes away what a wide layout had set.
    const QString currencyPrefix = isDesktop ? draft.currency : QString();
    _unitPriceAffixes->setPrefix(currencyPrefix);
    _costPriceAffixes->setPrefix(currencyPrefix);
    _taxRateAffixes->setSuffix(isDesktop ? QStringLiteral("%") : QString());
}

// Counts on keeping() to include current: findData returns -1 for a code that is not in the box,
// and the box would then show no selection.
void ProductPriceSection::_showCurrencies(const QString& current)
{
    _currencyComboBox->clear();
    for (const CurrencyChoice& choice : CurrencyChoices::keeping(_currencies, current))
        _currencyComboBox->addItem(choice.label, choice.code);
    _currencyComboBox->setCurrentIndex(_currencyComboBox->findData(current));
}

void ProductPriceSection::_takeBookCurrency(const QString& bookCurrency)
{
    // With a draft in "USD" and the book in "EUR", the draft moves to "EUR" unless the user has
    // picked a currency. Equal currencies are skipped, so the notifier isn't told of a change that
    // is none.
    if (!_isCurrencyChosen && _notifier->state().draft.currency != bookCurrency)
        _notifier->setCurrency(bookCurrency);
}

} // namespace ledrovo
