#pragma once

// The state and actions of the invoice form, without widgets: type, dates, currency, contact, notes and the
// lines as typed, the running totals, the loading of a stored invoice and the save through the posting service.
// The form screen renders it; tests drive it directly.
//
//     InvoiceFormNotifier form(container, std::nullopt, QStringLiteral("purchase"));
//     form.setContact(vendorId);
//     form.setLineDescription(0, QStringLiteral("ورق"));
//     form.setLineNumber(0, InvoiceFormField::Quantity, QStringLiteral("2.5"));
//     const InvoiceSaveOutcome outcome = co_await form.save(false);   // throws when the posting service fails

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Invoices.h"
#include "data/database/tables/Products.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/state/AsyncValue.h"
#include "platform/state/StateNotifier.h"
#include "providers/currencies/CurrencyChoices.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

class ProviderContainer;

// The four numeric fields of a line.
enum class InvoiceFormField
{
    Quantity,
    UnitPrice,
    DiscountPercent,
    TaxPercent,
};

struct InvoiceFormLine
{
    std::optional<QString> itemId {};
    QString description {};
    double quantity = 1.0;
    double unitPrice = 0.0;
    double discountPercent = 0.0;
    double taxPercent = 0.0;
    // What the fields show: the value as the user typed it, or as the form wrote it (a chosen product's price).
    QString quantityText = QStringLiteral("1.0");
    QString unitPriceText = QStringLiteral("0.00");
    QString discountText = QStringLiteral("0.0");
    QString taxText = QStringLiteral("0.0");
    // Why the typed value is refused; a refused value blocks the save.
    std::optional<QString> quantityError {};
    std::optional<QString> unitPriceError {};
    std::optional<QString> discountError {};
    std::optional<QString> taxError {};
    // The chosen product is priced in another currency and its price waits for the day's exchange rate.
    bool awaitsRate = false;

    // The line's gross, discount, tax and total as the invoice stores them in a currency of `decimals`
    // (Money::lineAmounts): the form's decimals (InvoiceFormState::decimals).
    Money::LineAmounts amounts(int decimals) const;
    double total(int decimals) const { return amounts(decimals).total; }

    QString text(InvoiceFormField field) const;
    std::optional<QString> error(InvoiceFormField field) const;
    bool hasError() const;
    // Kept by the save: a line with a description or a chosen product.
    bool isSaved() const { return !description.isEmpty() || itemId.has_value(); }
};

struct InvoiceFormState
{
    // The stored invoice the form was opened on; none for a new invoice.
    std::optional<QString> invoiceId {};
    QString invoiceType = QStringLiteral("sales");
    QDateTime invoiceDate {};
    std::optional<QDateTime> dueDate {};
    std::optional<QString> contactId {};
    // The record of contactId as read from the book; none while it is read or when no contact has the id.
    std::optional<Contact> contact {};
    QString notes {};
    QString currency = QString(BookCurrency::defaultCode);
    // The decimals of the currency's row (its smallest unit): every amount of the form is counted, shown and stored
    // at them. Money::defaultDecimals until the currencies table is read.
    int decimals = Money::defaultDecimals;
    QList<InvoiceFormLine> lines {};
    bool isSaving = false;
    bool isLoading = false;
    // "مطلوب" under the contact choice after a save found none chosen.
    std::optional<QString> contactError {};
    // How the choices of contacts and of products were read, a page at a time: loading until the first page,
    // then read, or the failure of the last read that failed.
    AsyncValue<bool> contactsRead = AsyncValue<bool>::loading();
    AsyncValue<bool> productsRead = AsyncValue<bool>::loading();
    // The products the lines chose, by id, as read from the book.
    QHash<QString, Product> chosenProducts {};

    bool isSales() const;
    bool isNew() const { return !invoiceId.has_value(); }
    // Customers for a sales invoice, vendors for a purchase; a contact of type "both" is either.
    ContactType offeredContactType() const;
    // An active contact of the offered type.
    bool offers(const Contact& contact) const;
    // The chosen contact only while it is offered: what the choice shows is what a save stores. A contact that is
    // not offered (the type was switched, the contact was deactivated) stays remembered and comes back when it is
    // offered again.
    std::optional<Contact> chosenContact() const;
    std::optional<Product> product(const QString& productId) const;

    // The totals of the lines as typed, as the invoice stores them (Money::invoiceTotals).
    Money::InvoiceTotals totals() const;
    double subtotal() const { return totals().subtotal; }
    double totalDiscount() const { return totals().discount; }
    double totalTax() const { return totals().tax; }
    double total() const { return totals().total; }
};

// What a save came to when it did not throw. A refused save stores nothing; its message is for the snack bar
// (empty when the reasons are shown next to the fields).
struct InvoiceSaveOutcome
{
    std::optional<Invoice> invoice {};
    QString refusal {};

    bool isSaved() const { return invoice.has_value(); }
};

class InvoiceFormNotifier : public StateNotifier<InvoiceFormState>
{
    Q_OBJECT

public:
    // With an invoice id the stored invoice is loaded at once (isLoading until it is read). A type "sale" is
    // taken as "sales"; no type means "sales".
    InvoiceFormNotifier(ProviderContainer& container,
                        std::optional<QString> invoiceId = std::nullopt,
                        std::optional<QString> invoiceType = std::nullopt,
                        QObject* parent = nullptr);

    // The currencies every picker offers (CurrencyChoices), and the invoice's own when it is none of them. A new
    // invoice starts in the business's own currency, until the user picks one.
    QList<CurrencyChoice> currencies() const;
    // The Arabic name when there is one, else the name.
    static QString displayName(const Contact& contact);
    static QString displayName(const Product& product);
    // The currency's decimals, a blank and the currency code: "103.50 SDG", "103.500 KWD".
    static QString amountText(double amount, const QString& currency, int decimals = Money::defaultDecimals);

    // Only a new invoice changes its type; the contact, dates, currency, notes and lines stay.
    void setInvoiceType(const QString& type);
    // The day at midnight.
    void setInvoiceDate(QDate day);
    void setDueDate(std::optional<QDate> day);
    // A contact shown among the choices is taken at once; another is read from the book first.
    void setContact(const std::optional<QString>& contactId);
    void setCurrency(const QString& currency);
    void setNotes(const QString& notes);
    void addLine();
    // Leaves the last line in place.
    void removeLine(int position);
    // A product fills the line's description, unit price and tax %; none clears the item id alone. A product priced
    // in another currency than the invoice's gets its price converted at the invoice day's exchange rate (read
    // afterwards: the line awaits it and cannot be saved meanwhile); without a rate of that day the price is left
    // at 0 with a sentence saying so. A change of the currency or of the date prices every product line again.
    // A product shown among the choices fills the line at once; another is read from the book first.
    void chooseProduct(int position, const std::optional<QString>& productId);
    void setLineDescription(int position, const QString& description);
    // An empty field gives its blank value (quantity 1, the others 0). Text that does not read as a number, a
    // negative quantity, price or tax, or a discount outside 0–100 % is refused next to its field with a sentence
    // naming it (amountchecks, the repository's own bounds) and blocks the save.
    void setLineNumber(int position, InvoiceFormField field, const QString& text);

    // A page of the choices, by name: the active contacts the invoice's type offers, or the active products, whose
    // texts hold `search` (name, Arabic name, code, telephone; a product's barcode). What a page holds can be
    // chosen at once; a failed read is told in contactsRead or productsRead and rethrown.
    QCoro::Task<QList<Contact>> contactChoices(QString search, qint64 offset, int count);
    QCoro::Task<QList<Product>> productChoices(QString search, qint64 offset, int count);

    // Checks the form and stores the invoice through the posting service, with its journal entry unless
    // `asDraft`. Does nothing while a save runs. A failure of the service is rethrown; the form keeps its values.
    // A form opened on a stored invoice stores nothing (the book changes no stored invoice): it answers
    // storedInvoiceRefusal(), and the layouts offer no save.
    QCoro::Task<InvoiceSaveOutcome> save(bool asDraft);
    static QString storedInvoiceRefusal();

signals:
    // The book's contacts or products were written: the choices shown are read again.
    void contactsChanged();
    void productsChanged();
    // The currencies offered were read again.
    void currenciesChanged();

private:
    QCoro::Task<> _load(QString invoiceId);
    QCoro::Task<> _readContact(QString contactId);
    QCoro::Task<> _readProduct(int position, QString productId);
    void _fillLine(int position, const Product& product);
    // The product's own price when it is in the invoice's currency; otherwise the line awaits the day's rate.
    static void _priceFromProduct(InvoiceFormLine& line, const Product& product, const QString& currency, int decimals);
    // The form's decimals from the units of the currencies table: the lines' typed prices are held at them again.
    void _takeUnits(InvoiceFormState& next) const;
    std::optional<Contact> _tenantsContact(std::optional<Contact> contact) const;
    // A page of choices as read: remembered among those shown, and told in the state's `read`.
    template <typename Record>
    QCoro::Task<QList<Record>> _readChoices(QCoro::Task<QList<Record>> reading,
                                            QHash<QString, Record> InvoiceFormNotifier::*shown,
                                            AsyncValue<bool> InvoiceFormState::*read);
    // Prices the lines that await a rate from the rates of the invoice's day.
    void _repriceProductLines(InvoiceFormState& next);
    QCoro::Task<> _convertAwaitedPrices();
    QCoro::Task<Invoice> _store(InvoiceFormState form, bool asDraft);
    template <typename Edit>
    void _editLine(int position, Edit edit);

    ProviderContainer& _container;
    // The records of the choices read lately, so that choosing one of them needs no read; bounded.
    QHash<QString, Contact> _shownContacts;
    QHash<QString, Product> _shownProducts;
    bool _isCurrencyChosen = false;
};

} // namespace ledrovo
