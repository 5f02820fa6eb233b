#pragma once

// The refusal of a product write whose code or barcode another product of the same tenant already holds; it
// names the field, so a form can show the refusal under it.

#include "data/errors/DataError.h"

#include <stdexcept>

namespace ledrovo
{

class ProductFieldTaken : public DataRefusal
{
public:
    enum class Field
    {
        Code,
        Barcode,
    };

    explicit ProductFieldTaken(Field field)
        : DataRefusal(field == Field::Code ? DataErrorKind::ProductCodeTaken : DataErrorKind::BarcodeTaken,
                      field == Field::Code ? "Product code already in use" : "Barcode already in use")
        , _field(field)
    {
    }

    Field field() const { return _field; }

private:
    Field _field;
};

} // namespace ledrovo
