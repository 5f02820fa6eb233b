#pragma once

// The texts of the contact form, one typed member each (a field the code names and the form lacks does not
// compile), made with their object names, labels and hints.

#include "providers/contacts/ContactDraft.h"

#include <QList>

#include <utility>

namespace ledrovo
{

class TextField;

struct ContactFormFields
{
    TextField* name;
    TextField* nameAr;
    TextField* code;
    TextField* phone;
    TextField* mobile;
    TextField* email;
    TextField* address;
    TextField* city;
    TextField* country;
    TextField* taxNumber;
    TextField* creditLimit;
    TextField* paymentTermDays;
    TextField* notes;

    // Object names: contactName…, contactNameAr…, contactCode…, contactPhone…, contactMobile…, contactEmail…,
    // contactAddress…, contactCity…, contactCountry…, contactTaxNumber…, contactCreditLimit…, contactPaymentTerm…,
    // contactNotes….
    static ContactFormFields create();
    // Each field with the draft's text it shows, in reading order.
    QList<std::pair<TextField*, QString ContactDraft::*>> inOrder() const;
};

} // namespace ledrovo
