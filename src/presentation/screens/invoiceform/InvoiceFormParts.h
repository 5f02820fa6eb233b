#pragma once

// Small pieces the invoice form's cards share.

class QWidget;

namespace ledrovo::InvoiceFormParts
{

// While a list loads: a turning circle on a wide window, a thin bar across a narrow one.
QWidget* loadingIndicator(bool isWide);

} // namespace ledrovo::InvoiceFormParts
