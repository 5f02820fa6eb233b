#include "presentation/screens/contacts/ContactDraft.h"

#include "core/utils/Formatters.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

std::optional<QString> trimmed(const QString& text)
{
    const QString kept = text.trimmed();
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept);
}

double creditOf(const QString& text)
{
    return Formatters::parseTypedAmount(text).value_or(0.0);
}

qint64 daysOf(const QString& text)
{
    bool isNumber = false;
    const qint64 days = text.trimmed().toLongLong(&isNumber);
    return isNumber ? days : 0;
}

} // namespace

std::optional<QString> ContactDraft::nameError() const
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("ContactDraft", "الاسم مطلوب");
    return std::nullopt;
}

NewContact ContactDraft::toNew(const QString& tenantId) const
{
    return {.tenantId = tenantId,
            .contactType = contactType,
            .name = name.trimmed(),
            .nameAr = trimmed(nameAr),
            .code = trimmed(code),
            .phone = trimmed(phone),
            .mobile = trimmed(mobile),
            .email = trimmed(email),
            .address = trimmed(address),
            .city = trimmed(city),
            .country = trimmed(country),
            .taxNumber = trimmed(taxNumber),
            .creditLimit = creditOf(creditLimit),
            .paymentTermDays = daysOf(paymentTermDays),
            .notes = trimmed(notes)};
}

ContactUpdate ContactDraft::toUpdate(const QString& id) const
{
    return {.id = id,
            .isActive = isActive,
            .name = name.trimmed(),
            .nameAr = trimmed(nameAr),
            .contactType = contactType,
            .code = trimmed(code),
            .phone = trimmed(phone),
            .mobile = trimmed(mobile),
            .email = trimmed(email),
            .address = trimmed(address),
            .city = trimmed(city),
            .country = trimmed(country),
            .taxNumber = trimmed(taxNumber),
            .creditLimit = creditOf(creditLimit),
            .paymentTermDays = daysOf(paymentTermDays),
            .notes = trimmed(notes)};
}

ContactDraft ContactDraft::of(const Contact& contact)
{
    ContactDraft draft;
    draft.contactType = contact.contactType;
    draft.isActive = contact.isActive;
    draft.name = contact.name;
    draft.nameAr = contact.nameAr.value_or(QString());
    draft.code = contact.code.value_or(QString());
    draft.phone = contact.phone.value_or(QString());
    draft.mobile = contact.mobile.value_or(QString());
    draft.email = contact.email.value_or(QString());
    draft.address = contact.address.value_or(QString());
    draft.city = contact.city.value_or(QString());
    draft.country = contact.country.value_or(QString());
    draft.taxNumber = contact.taxNumber.value_or(QString());
    draft.creditLimit = contact.creditLimit > 0 ? Formatters::shortest(contact.creditLimit) : QString();
    draft.paymentTermDays = contact.paymentTermDays >= 1 ? QString::number(contact.paymentTermDays) : QString();
    draft.notes = contact.notes.value_or(QString());
    return draft;
}

} // namespace ledrovo
