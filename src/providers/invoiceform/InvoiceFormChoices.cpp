#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QPointer>

// The pages of contacts and products the invoice form's pickers offer, remembered so that choosing one needs no read.

namespace ledrovo
{

namespace
{

// How many records of the choices read lately the form keeps, so that choosing one needs no read.
constexpr qsizetype shownRecordsBound = 1000;

template <typename Record>
QCoro::Task<QList<Record>> noRows()
{
    co_return QList<Record> {};
}

} // namespace

QCoro::Task<QList<Contact>> InvoiceFormNotifier::contactChoices(QString search, qint64 offset, int count)
{
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        return _readChoices(noRows<Contact>(), &InvoiceFormNotifier::_shownContacts, &InvoiceFormState::contactsRead);
    const ContactListQuery query {
        .tenantId = *tenantId, .contactType = state().offeredContactType(), .isActive = true, .search = search};
    return _readChoices(_container.read(contactListReaderProvider)->contacts(query, offset, count),
                        &InvoiceFormNotifier::_shownContacts,
                        &InvoiceFormState::contactsRead);
}

QCoro::Task<QList<Product>> InvoiceFormNotifier::productChoices(QString search, qint64 offset, int count)
{
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        return _readChoices(noRows<Product>(), &InvoiceFormNotifier::_shownProducts, &InvoiceFormState::productsRead);
    const ProductListQuery query {.tenantId = *tenantId, .isActive = true, .search = search};
    return _readChoices(_container.read(productListReaderProvider)->page(query, offset, count),
                        &InvoiceFormNotifier::_shownProducts,
                        &InvoiceFormState::productsRead);
}

template <typename Record>
QCoro::Task<QList<Record>> InvoiceFormNotifier::_readChoices(QCoro::Task<QList<Record>> reading,
                                                             QHash<QString, Record> InvoiceFormNotifier::*shown,
                                                             AsyncValue<bool> InvoiceFormState::*read)
{
    QPointer<InvoiceFormNotifier> self(this);
    QList<Record> page;
    try {
        page = co_await std::move(reading);
    } catch (const std::exception&) {
        // Only a first page that cannot be read leaves the choice out; a later failure is the picker's to tell.
        if (self && (state().*read).isLoading()) {
            InvoiceFormState failed = state();
            failed.*read = AsyncValue<bool>::error(std::current_exception());
            setState(std::move(failed));
        }
        throw;
    }
    if (!self)
        co_return page;
    QHash<QString, Record>& remembered = this->*shown;
    if (remembered.size() + page.size() > shownRecordsBound)
        remembered.clear();
    for (const Record& record : std::as_const(page))
        remembered.insert(record.id, record);
    if (!(state().*read).hasData()) {
        InvoiceFormState next = state();
        next.*read = AsyncValue<bool>::data(true);
        setState(std::move(next));
    }
    co_return page;
}

} // namespace ledrovo
