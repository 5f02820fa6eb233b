#pragma once

// What the contact form has typed, and how it becomes the repository's arguments: texts trimmed and absent
// when empty, the credit limit and the payment term read as numbers (0 when they are empty). errors() refuses
// what the repository would refuse, in Arabic under the field: a missing name, a text longer than its column,
// a credit limit or a payment term that is not a number or is past its bound.

#include "data/database/tables/Contacts.h"
#include "data/repositories/ContactRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

struct ContactDraft
{
    QString contactType = QStringLiteral("customer");
    bool isActive = true;
    QString name, nameAr, code, phone, mobile, email, address, city, country, taxNumber, creditLimit, paymentTermDays,
        notes;

    // "الاسم مطلوب" while the name holds nothing but blanks.
    std::optional<QString> nameError() const;
    // The message under one refused field, named by the text it holds.
    struct FieldError
    {
        QString ContactDraft::*text;
        QString message;
    };
    // One message for each refused field (the name's own before its length's); empty when the draft can be saved.
    QList<FieldError> errors() const;
    NewContact toNew(const QString& tenantId) const;
    // Every field of the form is written: one left empty is cleared.
    ContactUpdate toUpdate(const QString& id) const;
    static ContactDraft of(const Contact& contact);
};

} // namespace ledrovo
