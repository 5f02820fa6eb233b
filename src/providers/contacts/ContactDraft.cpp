/*
 * Turns the text of a contact form into repository records, and a stored contact back into form
 * text. A draft starts empty or from of(), is checked by errors(), and is then converted by
 * toNew() or toUpdate(), which share fillTexts(). The conversions report no problem themselves: a
 * number that cannot be read becomes 0 there, so errors() has to run first for the user to hear of
 * it.
 */
#include "providers/contacts/ContactDraft.h"

#include "data/database/tables/TextLimits.h"
#include "data/repositories/AmountChecks.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

namespace ledrovo
{

namespace
{

// Blank text becomes an absent value, not an empty one: "  " gives none and " A1 " gives "A1".
std::optional<QString> trimmed(const QString& text)
{
    const QString kept = text.trimmed();
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept);
}

double creditOf(const QString& text)
{
    return Formatters::parseTypedAmount(text).value_or(0.0);
}

// A payment term longer than a century is a typing slip.
constexpr double longestPaymentTermDays = 36500;

// Read as every other typed number, so Arabic-Indic digits count too.
std::optional<qint64> typedDays(const QString& text)
{
    const std::optional<double> days = Formatters::parseTypedAmount(text);
    // The missing value is tested first because the later tests dereference it. 0 and 36500 both
    // pass; 30.5 fails because its floor is 30.
    if (!days || *days < 0 || *days > longestPaymentTermDays || *days != std::floor(*days))
        return std::nullopt;
    return static_cast<qint64>(*days);
}

// Cannot tell a refused term from an empty one: 30.5 gives 0 here as well, where typedDays() gives
// none.
qint64 daysOf(const QString& text)
{
    return typedDays(text).value_or(0);
}

// The optional texts and the two numbers, as a new contact and an update both take them.
template <typename Record>
void fillTexts(const ContactDraft& draft, Record& record)
{
    // Record is NewContact or ContactUpdate, so a field added here must exist under the same name
    // in both. The name, the contact type and the ids are left to the callers.
    record.nameAr = trimmed(draft.nameAr);
    record.code = trimmed(draft.code);
    record.phone = trimmed(draft.phone);
    record.mobile = trimmed(draft.mobile);
    record.email = trimmed(draft.email);
    record.address = trimmed(draft.address);
    record.city = trimmed(draft.city);
    record.country = trimmed(draft.country);
    record.taxNumber = trimmed(draft.taxNumber);
    record.creditLimit = creditOf(draft.creditLimit);
    record.paymentTermDays = daysOf(draft.paymentTermDays);
    record.notes = trimmed(draft.notes);
}

QString contactDraftText(const char* text)
{
    return QCoreApplication::translate("ContactDraft", text);
}

} // namespace

std::optional<QString> ContactDraft::nameError() const
{
    if (name.trimmed().isEmpty())
        return contactDraftText("الاسم مطلوب");
    return std::nullopt;
}

NewContact ContactDraft::toNew(const QString& tenantId) const
{
    // The draft's isActive is not carried into a new contact; toUpdate() does pass it on.
    NewContact contact {.tenantId = tenantId, .contactType = contactType, .name = name.trimmed()};
    fillTexts(*this, contact);
    return contact;
}

QList<ContactDraft::FieldError> ContactDraft::errors() const
{
    QList<FieldError> found;
    if (const std::optional<QString> error = nameError())
        found.append({&ContactDraft::name, *error});
    // Pairs each text with the column name by which textLimit() finds its length. The name has to
    // stay first, because the test for a refused name below relies on it.
    const QList<std::pair<QString ContactDraft::*, const char*>> texts {
        {&ContactDraft::name, "name"},
        {&ContactDraft::nameAr, "nameAr"},
        {&ContactDraft::code, "code"},
        {&ContactDraft::phone, "phone"},
        {&ContactDraft::mobile, "mobile"},
        {&ContactDraft::email, "email"},
        {&ContactDraft::address, "address"},
        {&ContactDraft::city, "city"},
        {&ContactDraft::country, "country"},
        {&ContactDraft::taxNumber, "taxNumber"},
        {&ContactDraft::notes, "notes"},
    };
    // Measured as stored: trimmed.
    for (const auto& [text, column] : texts) {
        // When the name's turn comes, found can hold nothing but the message of nameError(), so a
        // non-empty list means the name is already refused and gets no second message.
        const bool isNameRefused = !found.isEmpty() && text == &ContactDraft::name;
        if (const std::optional<QString> error
            = InputLimits::textLengthError((this->*text).trimmed(), textLimit<Contact>(column));
            error && !isNameRefused)
            found.append({text, *error});
    }
    // Held to the bounds the contact repository keeps; an empty field is no limit.
    if (const std::optional<QString> refused
        = amountchecks::readTyped(AmountField::CreditLimit, creditLimit, 0.0).refusal)
        found.append({&ContactDraft::creditLimit, *refused});
    // A blank term is let through before typedDays() is asked; other text must be a whole number
    // from 0 to 36500.
    if (!paymentTermDays.trimmed().isEmpty() && !typedDays(paymentTermDays))
        found.append({&ContactDraft::paymentTermDays, contactDraftText("الرجاء إدخال عدد أيام صحيح")});
    return found;
}

ContactUpdate ContactDraft::toUpdate(const QString& id) const
{
    ContactUpdate update {.id = id, .isActive = isActive, .name = name.trimmed(), .contactType = contactType};
    fillTexts(*this, update);
    return update;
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
    // A limit of 0 is shown as an empty field, which reads back as 0 on saving. The payment term
    // below follows the same rule.
    draft.creditLimit = contact.creditLimit > 0 ? Formatters::shortest(contact.creditLimit) : QString();
    draft.paymentTermDays = contact.paymentTermDays >= 1 ? QString::number(contact.paymentTermDays) : QString();
    draft.notes = contact.notes.value_or(QString());
    return draft;
}

} // namespace ledrovo
