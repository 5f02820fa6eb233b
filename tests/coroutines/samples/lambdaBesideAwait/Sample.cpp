/*
 * Counts contacts with exactly this name, with a lambda beside the awaited list.
 */
#include "data/repositories/ContactRepository.h"

QCoro::Task<int> countNamed(ledrovo::ContactRepository& contacts, QString name)
{
    co_return countIf([name](const ledrovo::Contact& contact) { return contact.name == name; },
                      co_await contacts.getContacts());
}
