/*
 * Sets the invoice's number, or the sequence as text when it is empty.
 */
#include "data/repositories/InvoiceRepository.h"

QCoro::Task<> renumber(ledrovo::InvoiceRepository& invoices, QString id, QString number, int sequence)
{
    co_await invoices.setNumber(id, number.isEmpty() ? QString::number(sequence) : number);
}
