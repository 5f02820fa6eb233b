#pragma once

// The panel of a contact's balances and details beside (or above) its statement: per currency what the contact
// owes and is owed, then the contact, address, money and notes sections, each left out when it has nothing to show.

#include "data/repositories/ContactWithBalance.h"

class QWidget;

namespace ledrovo::ContactInfoPanel
{

// The narrow layout's panel (`compact`) leads with one balance per currency and the contact's type.
QWidget* build(const ContactWithBalance& contact, bool compact);

} // namespace ledrovo::ContactInfoPanel
