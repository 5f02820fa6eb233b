#pragma once

// One optional column of an edit, held as the companion holds it: absent keeps what is stored, a value
// writes it, and none (std::nullopt or sql::null) clears the column to NULL. A cleared field reaches the
// server as an explicit null.
//
//     ContactUpdate update {.id = id, .phone = std::optional<QString>()};   // clears the phone

#include "platform/sql/Value.h"

#include <optional>

namespace ledrovo
{

template <typename T>
using OptionalEdit = sql::Value<std::optional<T>>;

// What a present edit writes: its value, or none when it clears.
template <typename T>
std::optional<T> editedValue(const OptionalEdit<T>& edit)
{
    return edit.isNullMarker() ? std::nullopt : edit.value();
}

// Writes a present edit into a companion's column; an absent one leaves the column as it is.
template <typename Slot, typename T>
void applyEdit(Slot& slot, const OptionalEdit<T>& edit)
{
    if (edit.isPresent())
        slot = editedValue(edit);
}

} // namespace ledrovo
