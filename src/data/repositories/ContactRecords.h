#pragma once

// What a screen hands the contact repository to add a contact or to change one.

#include "data/repositories/FieldEdit.h"

#include <QString>

#include <optional>

namespace ledrovo
{

// The arguments of ContactRepository::createContact. Optional texts left out are stored as null.
struct NewContact
{
    QString tenantId {};
    // "customer", "vendor" or "both".
    QString contactType {};
    QString name {};
    std::optional<QString> nameAr {};
    // None generates the next code of the type's prefix; a given code (even "") is kept as it is.
    std::optional<QString> code {};
    std::optional<QString> phone {};
    std::optional<QString> mobile {};
    std::optional<QString> email {};
    std::optional<QString> address {};
    std::optional<QString> city {};
    std::optional<QString> country {};
    std::optional<QString> taxNumber {};
    double creditLimit = 0.0;
    qint64 paymentTermDays = 0;
    std::optional<QString> notes {};
};

// The arguments of ContactRepository::updateContact: every field left out keeps its stored value; an
// optional field given as none is cleared (stored NULL, sent to the server as null); the active flag is
// always written.
struct ContactUpdate
{
    QString id {};
    bool isActive = true;
    std::optional<QString> name {};
    OptionalEdit<QString> nameAr {};
    std::optional<QString> contactType {};
    OptionalEdit<QString> code {};
    OptionalEdit<QString> phone {};
    OptionalEdit<QString> mobile {};
    OptionalEdit<QString> email {};
    OptionalEdit<QString> address {};
    OptionalEdit<QString> city {};
    OptionalEdit<QString> country {};
    OptionalEdit<QString> taxNumber {};
    std::optional<double> creditLimit {};
    std::optional<qint64> paymentTermDays {};
    OptionalEdit<QString> notes {};
};

} // namespace ledrovo
