#pragma once

// The longest text a column takes, for the forms that fill it: the length its table declares, which the table's
// integrity check holds every write to, or, for a free text column declared without one (notes, descriptions,
// addresses), freeTextLimit.
//
//     textLimit<Contact>("name")       // 255, as declared
//     textLimit<Contact>("notes")      // 2000

#include "platform/sql/Column.h"
#include "platform/text/InputLimits.h"

#include <stdexcept>
#include <string>

namespace ledrovo
{

// Room for a long note or address; beyond it a text is a paste gone wrong.
inline constexpr int freeTextLimit = InputLimits::freeTextLength;

template <typename Row>
int textLimit(const char* fieldName)
{
    for (const sql::Column& column : Row::columns()) {
        if (column.fieldName() != QLatin1String(fieldName))
            continue;
        if (column.maxLength())
            return *column.maxLength();
        if (column.kind() == sql::ValueKind::Text)
            return freeTextLimit;
    }
    // A form asking for a column its table does not have is a programming error, not bad input.
    throw std::logic_error(Row::className().toStdString() + " has no text column " + fieldName);
}

} // namespace ledrovo
