/*
 * Holds what an invoice form edits in one state value: an edit copies the state, changes the copy
 * and hands it to setState. A new form follows the book currency until a currency is chosen, while
 * a stored invoice is loaded into the same state and refused by save. Contacts and products come
 * from remembered pages or from coroutines that test whether the notifier still exists before they
 * touch it again. save checks the state and passes a snapshot to _store, which builds the posting
 * request.
 */
#include "providers/invoiceform/InvoiceFormNotifier.h"

#include "data/database/tables/TextLimits.h"
#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "platform/money/BookCurrency.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/RepositoryProviders.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/currencies/CurrencyUnits.h"
#include "providers/invoices/InvoiceProviders.h"
#include "providers/products/ProductProviders.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

// Texts are looked up in the context InvoiceFormScreen; without a translation there, Qt returns
// the source text itself.
QString invoiceFormNotifierText(const char* source)
{
    return QCoreApplication::translate("InvoiceFormScreen", source);
}

const QString salesType = QStringLiteral("sales");

// Folds the spellings of a sales type into one, so that "sale" becomes "sales"; any other type
// passes unchanged.
QString takenType(const QString& type)
{
    return InvoiceRepository::isSalesType(type) ? salesType : type;
}

// A quantity of 1 lets a line with only a price count: 1 x 50 gives 50, where 0 would give
// nothing.
double blankValue(InvoiceFormField field)
{
    return field == InvoiceFormField::Quantity ? 1.0 : 0.0;
}

// The field's bounds, as the repository holds a line to them.
AmountField amountFieldOf(InvoiceFormField field)
{
    // Without a default case a compiler can warn of a field added later; the tax case breaks out
    // to the return below, which gives every path a value.
    switch (field) {
    case InvoiceFormField::Quantity:
        return AmountField::Quantity;
    case InvoiceFormField::UnitPrice:
        return AmountField::UnitPrice;
    case InvoiceFormField::DiscountPercent:
        return AmountField::DiscountPercent;
    case InvoiceFormField::TaxPercent:
        break;
    }
    return AmountField::TaxPercent;
}

InvoiceFormLine blankLine()
{
    return InvoiceFormLine {};
}

// Fills numbers and texts side by side. The numbers stay as stored and only the texts are
// formatted, so a price shortened for display still counts in full until the field is edited.
InvoiceFormLine lineOf(const InvoiceLine& stored, int decimals)
{
    InvoiceFormLine line;
    line.itemId = stored.itemId;
    line.description = stored.description;
    line.quantity = stored.quantity;
    line.unitPrice = stored.unitPrice;
    line.discountPercent = stored.discountPercent;
    line.taxPercent = stored.taxPercent;
    line.quantityText = Formatters::quantity(stored.quantity);
    line.unitPriceText = Formatters::fixed(stored.unitPrice, decimals);
    line.discountText = Formatters::shortest(stored.discountPercent);
    line.taxText = Formatters::shortest(stored.taxPercent);
    return line;
}

} // namespace

QString InvoiceFormNotifier::storedInvoiceRefusal()
{
    return invoiceFormNotifierText("الفاتورة محفوظة ولا تُعدَّل: لا يُحفظ من هنا شيء");
}

QString InvoiceFormLine::text(InvoiceFormField field) const
{
    switch (field) {
    case InvoiceFormField::Quantity:
        return quantityText;
    case InvoiceFormField::UnitPrice:
        return unitPriceText;
    case InvoiceFormField::DiscountPercent:
        return discountText;
    case InvoiceFormField::TaxPercent:
        return taxText;
    }
    return {};
}

std::optional<QString> InvoiceFormLine::error(InvoiceFormField field) const
{
    switch (field) {
    case InvoiceFormField::Quantity:
        return quantityError;
    case InvoiceFormField::UnitPrice:
        return unitPriceError;
    case InvoiceFormField::DiscountPercent:
        return discountError;
    case InvoiceFormField::TaxPercent:
        return taxError;
    }
    return std::nullopt;
}

// An error counts as soon as it is set, even with an empty text, because the optionals are tested
// and not their strings.
bool InvoiceFormLine::hasError() const
{
    return quantityError || unitPriceError || discountError || taxError;
}

bool InvoiceFormState::isSales() const
{
    return InvoiceRepository::isSalesType(invoiceType);
}

ContactType InvoiceFormState::offeredContactType() const
{
    return isSales() ? ContactType::Customer : ContactType::Vendor;
}

// A contact of type Both is offered on either side. An empty type equals none of the types, so
// such a contact is not offered.
bool InvoiceFormState::offers(const Contact& candidate) const
{
    const std::optional<ContactType> type = contactTypeFromText(candidate.contactType);
    return candidate.isActive && !candidate.deletedAt && (type == offeredContactType() || type == ContactType::Both);
}

// The id and the record can differ for a while, since setContact may store a new id before its
// record is read. The invoice type counts too: a customer picked for a sale is no longer chosen
// once the type turns to purchase, and is chosen again when it turns back.
std::optional<Contact> InvoiceFormState::chosenContact() const
{
    if (!contactId || !contact || contact->id != *contactId || !offers(*contact))
        return std::nullopt;
    return contact;
}

std::optional<Product> InvoiceFormState::product(const QString& productId) const
{
    const auto found = chosenProducts.constFind(productId);
    return found == chosenProducts.cend() ? std::nullopt : std::optional<Product>(*found);
}

// At the decimals of the invoice's currency, which the invoice repository rounds the stored lines with.
Money::LineAmounts InvoiceFormLine::amounts(int decimals) const
{
    return Money::lineAmounts({quantity, unitPrice, discountPercent, taxPercent}, decimals);
}

Money::InvoiceTotals InvoiceFormState::totals() const
{
    QList<Money::LineFigures> typed;
    typed.reserve(lines.size());
    for (const InvoiceFormLine& line : lines) {
        // What the save keeps is what the totals show.
        if (line.isSaved())
            typed.append({line.quantity, line.unitPrice, line.discountPercent, line.taxPercent});
    }
    return Money::invoiceTotals(typed, decimals);
}

InvoiceFormNotifier::InvoiceFormNotifier(ProviderContainer& container,
                                         std::optional<QString> invoiceId,
                                         std::optional<QString> invoiceType,
                                         QObject* parent)
    : StateNotifier(InvoiceFormState {.invoiceId = invoiceId,
                                      .invoiceType = takenType(invoiceType.value_or(salesType)),
                                      .invoiceDate = Clock::now(),
                                      .lines = invoiceId ? QList<InvoiceFormLine> {} : QList {blankLine()},
                                      .isLoading = invoiceId.has_value()})
    , _container(container)
{
    setParent(parent);
    // The state holds its own copy of the chosen contact, so clearing the remembered pages is not
    // enough and the contact is read again.
    onBookChanged(_container, this, {QStringLiteral("contacts")}, [this] {
        // A contact renamed or deactivated meanwhile is shown as it now is.
        _shownContacts.clear();
        if (state().contactId)
            startDetached(_readContact(*state().contactId), QStringLiteral("InvoiceFormNotifier::_readContact"));
        emit contactsChanged();
    });
    // Products already on lines stay in chosenProducts as they were, so a change in the book
    // leaves the description, price and tax of those lines alone.
    onBookChanged(_container, this, {QStringLiteral("products")}, [this] {
        _shownProducts.clear();
        emit productsChanged();
    });
    _container.listen(
        currencyChoicesProvider, this, [this](const QList<CurrencyChoice>&) { emit currenciesChanged(); });
    _container.listen(
        currencyUnitsProvider,
        this,
        [this](const AsyncValue<CurrencyUnits>&) {
            // A copy, so that the decimals before and after can be compared. If they stay at 2
            // nothing is published; if they go from 2 to 3 the product lines are priced again.
            InvoiceFormState next = state();
            _takeUnits(next);
            if (next.decimals == state().decimals)
                return;
            _repriceProductLines(next);
            setState(std::move(next));
            startDetached(_convertAwaitedPrices(), QStringLiteral("InvoiceFormNotifier::_convertAwaitedPrices"));
        },
        true);
    // A stored invoice has its own currency, so this branch returns before the book currency is
    // listened to, which could otherwise replace it.
    if (invoiceId) {
        startDetached(_load(*invoiceId), QStringLiteral("InvoiceFormNotifier::_load"));
        return;
    }
    _container.listen(
        bookCurrencyProvider,
        this,
        [this](const AsyncValue<QString>& book) {
            if (book.hasData() && !_isCurrencyChosen && state().currency != book.value()) {
                setCurrency(book.value());
                // setCurrency marks the currency as chosen by the user, so the mark is taken back
                // here. Otherwise the form would follow the book once and ignore its later
                // changes.
                _isCurrencyChosen = false;
            }
        },
        true);
}

QList<CurrencyChoice> InvoiceFormNotifier::currencies() const
{
    return CurrencyChoices::keeping(_container.read(currencyChoicesProvider), state().currency);
}

// nameAr wins whenever it is set, even to an empty text, since value_or looks only at whether a
// value is there.
QString InvoiceFormNotifier::displayName(const Contact& contact)
{
    return contact.nameAr.value_or(contact.name);
}

QString InvoiceFormNotifier::displayName(const Product& product)
{
    return product.nameAr.value_or(product.name);
}

QString InvoiceFormNotifier::amountText(double amount, const QString& currency, int decimals)
{
    return Formatters::money(amount, currency, decimals);
}

// The contact id is kept although the new type may not offer that contact; chosenContact decides
// that at each call. The error is cleared because it was set for the former type, and save sets it
// again if needed.
void InvoiceFormNotifier::setInvoiceType(const QString& type)
{
    if (!state().isNew())
        return;
    InvoiceFormState next = state();
    next.invoiceType = takenType(type);
    next.contactError.reset();
    setState(std::move(next));
}

void InvoiceFormNotifier::setInvoiceDate(QDate day)
{
    InvoiceFormState next = state();
    // Local midnight of the day; the time of day a new form got from the clock is dropped.
    next.invoiceDate = QDateTime(day, QTime(0, 0));
    _repriceProductLines(next);
    setState(std::move(next));
    startDetached(_convertAwaitedPrices(), QStringLiteral("InvoiceFormNotifier::_convertAwaitedPrices"));
}

void InvoiceFormNotifier::setDueDate(std::optional<QDate> day)
{
    InvoiceFormState next = state();
    next.dueDate = day ? std::optional<QDateTime>(QDateTime(*day, QTime(0, 0))) : std::nullopt;
    setState(std::move(next));
}

void InvoiceFormNotifier::setContact(const std::optional<QString>& chosenId)
{
    // A copy: the id may live in the state this edit replaces.
    const std::optional<QString> contactId = chosenId;
    InvoiceFormState next = state();
    next.contactId = contactId;
    if (contactId)
        next.contactError.reset();
    const bool isShown = contactId && _shownContacts.contains(*contactId);
    if (isShown)
        next.contact = _shownContacts.value(*contactId);
    // Known means that the record of this id is at hand, from the remembered pages or from an
    // earlier choice of the same contact. Otherwise the former record stays in the state, where
    // chosenContact passes over it because the ids differ.
    const bool isKnown = contactId && next.contact && next.contact->id == *contactId;
    // The id must be in the state before the read starts, as _readContact drops an answer for any
    // other id.
    setState(std::move(next));
    if (contactId && !isKnown)
        startDetached(_readContact(*contactId), QStringLiteral("InvoiceFormNotifier::_readContact"));
}

std::optional<Contact> InvoiceFormNotifier::_tenantsContact(std::optional<Contact> contact) const
{
    // An id of another business's contact chooses nothing.
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!contact || !tenantId || contact->tenantId != *tenantId)
        return std::nullopt;
    return contact;
}

// The id is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<> InvoiceFormNotifier::_readContact(QString contactId)
{
    QPointer<InvoiceFormNotifier> self(this);
    const std::shared_ptr<ContactRepository> contacts = _container.read(contactRepositoryProvider);
    std::optional<Contact> found;
    try {
        found = co_await contacts->getContact(contactId);
    } catch (const std::exception&) {
        // Read as no such contact: nothing is shown chosen, and a save asks for one.
        found.reset();
    }
    // Answers can come out of order: when one contact is chosen and then another, a late answer
    // for the first finds the second id in the state and is dropped.
    if (!self || state().contactId != contactId)
        co_return;
    InvoiceFormState next = state();
    next.contact = _tenantsContact(std::move(found));
    setState(std::move(next));
}

void InvoiceFormNotifier::setCurrency(const QString& currency)
{
    _isCurrencyChosen = true;
    const QString code = currency;
    InvoiceFormState next = state();
    next.currency = code;
    // The units come first, because the product prices that follow are worked out at the decimals
    // of the new currency.
    _takeUnits(next);
    _repriceProductLines(next);
    setState(std::move(next));
    startDetached(_convertAwaitedPrices(), QStringLiteral("InvoiceFormNotifier::_convertAwaitedPrices"));
}

void InvoiceFormNotifier::setNotes(const QString& notes)
{
    const QString text = notes;
    InvoiceFormState next = state();
    next.notes = text;
    setState(std::move(next));
}

void InvoiceFormNotifier::addLine()
{
    InvoiceFormState next = state();
    next.lines.append(blankLine());
    setState(std::move(next));
}

void InvoiceFormNotifier::removeLine(int position)
{
    // The last line stays, so the form is not left without one. Removing position 1 of three moves
    // the line at 2 to 1, so positions kept by a caller go stale.
    if (state().lines.size() < 2 || position < 0 || position >= state().lines.size())
        return;
    InvoiceFormState next = state();
    next.lines.removeAt(position);
    setState(std::move(next));
}

// Runs the edit at once on a copy of the state, which is why callers may capture their locals by
// reference. The edit also gets the whole form, as filling a line adds to chosenProducts, but it
// must not add or remove lines while it holds a reference to one. A position out of range changes
// nothing.
template <typename Edit>
void InvoiceFormNotifier::_editLine(int position, Edit edit)
{
    if (position < 0 || position >= state().lines.size())
        return;
    InvoiceFormState next = state();
    edit(next.lines[position], next);
    setState(std::move(next));
}

void InvoiceFormNotifier::chooseProduct(int position, const std::optional<QString>& chosenId)
{
    const std::optional<QString> productId = chosenId;
    if (!productId) {
        // Only the link to the product goes; description, price and tax stay on the line.
        _editLine(position, [](InvoiceFormLine& line, const InvoiceFormState&) { line.itemId.reset(); });
        return;
    }
    // The records the form holds are tried first, then the picker's remembered pages, and only
    // then a read, which fills the line later.
    std::optional<Product> product = state().product(*productId);
    if (!product && _shownProducts.contains(*productId))
        product = _shownProducts.value(*productId);
    if (!product) {
        startDetached(_readProduct(position, *productId), QStringLiteral("InvoiceFormNotifier::_readProduct"));
        return;
    }
    _fillLine(position, *product);
}

// Quantity and discount are left alone, so a typed quantity of 3 survives a change of product.
void InvoiceFormNotifier::_fillLine(int position, const Product& chosen)
{
    const Product product = chosen;
    _editLine(position, [&product](InvoiceFormLine& line, InvoiceFormState& form) {
        form.chosenProducts.insert(product.id, product);
        line.itemId = product.id;
        line.description = displayName(product);
        _priceFromProduct(line, product, form.currency, form.decimals);
        line.taxPercent = product.taxRate;
        line.taxText = Formatters::shortest(product.taxRate);
        // Held to the same bounds as a typed rate: a product with a rate outside them marks the
        // field and blocks the save. A rate within them clears an earlier error.
        line.taxError = amountchecks::refusal(AmountField::TaxPercent, product.taxRate);
    });
    startDetached(_convertAwaitedPrices(), QStringLiteral("InvoiceFormNotifier::_convertAwaitedPrices"));
}

QCoro::Task<> InvoiceFormNotifier::_readProduct(int position, QString productId)
{
    QPointer<InvoiceFormNotifier> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    const std::shared_ptr<ProductRepository> products = _container.read(productRepositoryProvider);
    std::optional<Product> found;
    try {
        found = co_await products->getProduct(productId);
    } catch (const std::exception&) {
        // Read as no such product: the line stays as it was.
        found.reset();
    }
    // A product that is missing, inactive, deleted or of another tenant leaves the line unchanged
    // and reports nothing. self is tested first, as _fillLine needs a living notifier.
    if (!self || !found || !found->isActive || found->deletedAt || !tenantId || found->tenantId != *tenantId)
        co_return;
    _fillLine(position, *found);
}

void InvoiceFormNotifier::setLineDescription(int position, const QString& description)
{
    const QString text = description;
    _editLine(position, [&text](InvoiceFormLine& line, const InvoiceFormState&) { line.description = text; });
}

void InvoiceFormNotifier::setLineNumber(int position, InvoiceFormField field, const QString& typed)
{
    const QString text = typed;
    // Text that is no number, or a number out of the field's bounds, is refused where it was typed and blocks the
    // save; meanwhile the totals count the field's blank value. An empty field is the blank value.
    const amountchecks::TypedAmount typedAmount
        = amountchecks::readTyped(amountFieldOf(field), text, blankValue(field));
    // For a quantity of "abc" the line keeps the text "abc", the value 1 and an error, so the user
    // can correct what was typed.
    const double value = typedAmount.value.value_or(blankValue(field));
    const std::optional<QString> error = typedAmount.refusal;
    _editLine(position, [&](InvoiceFormLine& line, const InvoiceFormState&) {
        switch (field) {
        case InvoiceFormField::Quantity:
            line.quantity = value;
            line.quantityText = text;
            line.quantityError = error;
            break;
        case InvoiceFormField::UnitPrice:
            line.unitPrice = value;
            line.unitPriceText = text;
            line.unitPriceError = error;
            // A price typed by hand stands, so the line stops waiting for a converted one.
            line.awaitsRate = false;
            break;
        case InvoiceFormField::DiscountPercent:
            line.discountPercent = value;
            line.discountText = text;
            line.discountError = error;
            break;
        case InvoiceFormField::TaxPercent:
            line.taxPercent = value;
            line.taxText = text;
            line.taxError = error;
            break;
        }
    });
}

// Gathers the invoice, its contact and its products before a single setState, so the form goes
// from loading to filled in one step. Until then isLoading makes save return at once.
QCoro::Task<> InvoiceFormNotifier::_load(QString invoiceId)
{
    QPointer<InvoiceFormNotifier> self(this);
    const std::shared_ptr<InvoiceRepository> repository = _container.read(invoiceRepositoryProvider);
    std::optional<InvoiceWithLines> stored;
    try {
        stored = co_await repository->getInvoiceWithLines(invoiceId);
    } catch (const std::exception&) {
        // A failed read leaves the form as an id that matches no invoice does.
        stored.reset();
    }
    // The invoice's contact and products, which its choices and a change of the currency show.
    std::optional<Contact> contact;
    QHash<QString, Product> products;
    // The container is reached through the notifier, so self is tested first. The reads below then
    // use only locals of the coroutine, which remain even if the notifier goes meanwhile.
    if (self && stored) {
        const std::shared_ptr<ContactRepository> contacts = _container.read(contactRepositoryProvider);
        const std::shared_ptr<ProductRepository> catalogue = _container.read(productRepositoryProvider);
        // A failure partway drops the contact but keeps the products read so far, and the invoice
        // itself is still shown.
        try {
            if (stored->invoice.contactId)
                contact = co_await contacts->getContact(*stored->invoice.contactId);
            for (const InvoiceLine& line : std::as_const(stored->lines)) {
                // Once found, a product is not read again: three lines with the same item cost one
                // read.
                if (!line.itemId || products.contains(*line.itemId))
                    continue;
                const std::optional<Product> product = co_await catalogue->getProduct(*line.itemId);
                if (product)
                    products.insert(product->id, *product);
            }
        } catch (const std::exception&) {
            // Shown as not chosen: the user chooses again.
            contact.reset();
        }
    }
    if (!self)
        co_return;
    // Copied only after the reads, to build on the state as it now is. When no invoice was found,
    // only the loading mark changes.
    InvoiceFormState next = state();
    next.isLoading = false;
    if (stored) {
        next.contact = _tenantsContact(contact);
        next.chosenProducts = products;
        const Invoice& invoice = stored->invoice;
        next.invoiceType = takenType(invoice.invoiceType);
        next.invoiceDate = invoice.invoiceDate;
        next.dueDate = invoice.dueDate;
        next.contactId = invoice.contactId;
        next.notes = invoice.notes.value_or(QString());
        next.currency = invoice.currency;
        // Taken from the stored invoice, and set before the loop because lineOf formats the prices
        // with them.
        next.decimals = stored->decimals;
        next.lines.clear();
        for (const InvoiceLine& line : stored->lines)
            next.lines.append(lineOf(line, next.decimals));
        if (next.lines.isEmpty())
            next.lines.append(blankLine());
    }
    setState(std::move(next));
}

// Ends in one of three outcomes: the stored invoice, a refusal to show, or an empty outcome when a
// save or load is under way, the notifier is gone or the errors are marked on the fields. A
// failure to store is thrown instead.
QCoro::Task<InvoiceSaveOutcome> InvoiceFormNotifier::save(bool asDraft)
{
    // Keeps a second press from storing the invoice twice while the first save is waiting.
    if (state().isSaving || state().isLoading)
        co_return InvoiceSaveOutcome {};
    // The book changes no stored invoice, its entry or its debt: a save here would store a second one.
    if (!state().isNew())
        co_return InvoiceSaveOutcome {.refusal = storedInvoiceRefusal()};
    QPointer<InvoiceFormNotifier> self(this);
    if (state().contactId && (!state().contact || state().contact->id != *state().contactId)) {
        // The chosen contact may still be on its way from the book.
        QCoro::Task<> reading = _readContact(*state().contactId);
        co_await std::move(reading);
        if (!self)
            co_return InvoiceSaveOutcome {};
        // Tested again, because another save may have started during the wait.
        if (state().isSaving || state().isLoading)
            co_return InvoiceSaveOutcome {};
    }
    InvoiceFormState next = state();
    // A missing contact is told in one of two ways. Once the choices have been read, the contact
    // field itself is marked as required; if they have not, or could not be, no mark is set and
    // the refusal further down names the customer or vendor.
    const bool isContactShown = next.contactsRead.hasData();
    const bool hasContact = next.chosenContact().has_value();
    next.contactError
        = isContactShown && !hasContact ? std::optional<QString>(invoiceFormNotifierText("مطلوب")) : std::nullopt;
    bool hasFieldError = next.contactError.has_value();
    for (const InvoiceFormLine& line : std::as_const(next.lines))
        hasFieldError = hasFieldError || line.hasError();
    if (hasFieldError) {
        setState(std::move(next));
        co_return InvoiceSaveOutcome {};
    }
    if (!hasContact) {
        const QString message = next.isSales() ? invoiceFormNotifierText("الرجاء اختيار العميل")
                                               : invoiceFormNotifierText("الرجاء اختيار المورد");
        setState(std::move(next));
        co_return InvoiceSaveOutcome {.refusal = message};
    }
    // One described line is enough, and the others may be blank. A description of spaces counts,
    // since it is not trimmed here.
    bool hasDescribedLine = false;
    for (const InvoiceFormLine& line : std::as_const(next.lines))
        hasDescribedLine = hasDescribedLine || !line.description.isEmpty();
    if (!hasDescribedLine) {
        setState(std::move(next));
        co_return InvoiceSaveOutcome {.refusal = invoiceFormNotifierText("الرجاء إضافة بند واحد على الأقل")};
    }
    // The notes and the line descriptions as their columns take them, measured as stored.
    std::optional<QString> tooLong = InputLimits::textLengthError(next.notes.trimmed(), textLimit<Invoice>("notes"));
    for (const InvoiceFormLine& line : std::as_const(next.lines)) {
        // The first message found is kept, the notes before the lines. Descriptions are measured
        // untrimmed because _store passes them on unchanged, while it trims the notes.
        if (!tooLong)
            tooLong = InputLimits::textLengthError(line.description, textLimit<InvoiceLine>("description"));
    }
    if (tooLong) {
        setState(std::move(next));
        co_return InvoiceSaveOutcome {.refusal = *tooLong};
    }

    next.isSaving = true;
    // Published as a copy, since next goes on to _store. The invoice is built from this snapshot,
    // so what is typed during the wait does not reach it.
    setState(next);
    Invoice stored;
    try {
        stored = co_await _store(next, asDraft);
    } catch (const std::exception&) {
        if (self) {
            // Starts from the current state and not from next, so that edits made during the wait
            // are kept and only the saving mark is undone.
            InvoiceFormState failed = state();
            failed.isSaving = false;
            setState(std::move(failed));
        }
        throw;
    }
    // The container is reached through a member, so it is out of reach once the notifier is gone;
    // the caller still gets the stored invoice.
    if (self) {
        _container.invalidate(invoicesProvider);
        _container.invalidate(invoiceStatsProvider);
        InvoiceFormState done = state();
        done.isSaving = false;
        setState(std::move(done));
    }
    co_return InvoiceSaveOutcome {.invoice = stored};
}

// Needs a form whose chosenContact has a value, as it is dereferenced without a test; save makes
// sure of it before the call.
QCoro::Task<Invoice> InvoiceFormNotifier::_store(InvoiceFormState form, bool asDraft)
{
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    // Thrown from within save's try block, so the saving mark is cleared and the caller gets the
    // exception.
    if (!tenantId)
        throw DataRefusal(DataErrorKind::NoTenant, "Tenant not found");
    const std::shared_ptr<InvoiceService> service = _container.read(invoiceServiceProvider);

    // A draft is the same request without the accounting entry: asDraft true gives
    // createAccountingEntry false.
    InvoicePostingRequest request {.tenantId = *tenantId,
                                   .contactId = form.chosenContact()->id,
                                   .invoiceDate = form.invoiceDate,
                                   .createAccountingEntry = !asDraft,
                                   .currency = form.currency,
                                   .dueDate = form.dueDate};
    for (const InvoiceFormLine& line : std::as_const(form.lines)) {
        // The same test as in totals, so that the lines stored are the lines counted on the
        // screen.
        if (!line.isSaved())
            continue;
        request.lines.append(InvoiceLineInput {.itemId = line.itemId,
                                               .description = line.description,
                                               .quantity = line.quantity,
                                               .unitPrice = line.unitPrice,
                                               .discountPercent = line.discountPercent,
                                               .taxPercent = line.taxPercent});
    }
    // Notes of spaces alone are left unset and not sent as an empty text.
    const QString notes = form.notes.trimmed();
    if (!notes.isEmpty())
        request.notes = notes;

    // The operation carries the type: "sale" was taken as "sales" when the form got it.
    if (form.isSales()) {
        Invoice sold = co_await service->createSalesInvoice(request);
        co_return sold;
    }
    // Every type that is not a sales type ends here as a purchase.
    Invoice bought = co_await service->createPurchaseInvoice(request);
    co_return bought;
}

} // namespace ledrovo
