#pragma once

// The rows of the debts list: its columns (contact, description, dates, what is left and the status, coloured by
// kind and state) and the rows of the report of one kind.

#include "data/repositories/DebtWithContact.h"
#include "documents/DebtPdfData.h"
#include "kit/ColumnDescriptor.h"

#include <QList>

namespace ledrovo::DebtRows
{

QList<ColumnDescriptor<DebtWithContact>> columns();
// In the order of `debts`, every status included.
QList<DebtPdfData> reportRows(const QList<DebtWithContact>& debts);

} // namespace ledrovo::DebtRows
