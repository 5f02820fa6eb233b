/*
 * Creates a contact from a draft built inside the awaited call.
 */
#include "data/repositories/ContactRepository.h"

QCoro::Task<> addContact(ledrovo::ContactRepository& contacts, QString name)
{
    co_await contacts.createContact(ledrovo::ContactDraft {.name = name, .phone = {}});
}
