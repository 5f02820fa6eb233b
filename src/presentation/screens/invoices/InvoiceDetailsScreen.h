#pragma once

// One invoice's details as a page of its own ("/invoices/:id"): the details sheet under the app bar. An action
// that would end the sheet shows the invoice again, as it is now stored.

#include <QWidget>

class ProviderContainer;
class Router;

namespace ledrovo
{

class InvoiceDetailsSheet;

class InvoiceDetailsScreen : public QWidget
{
    Q_OBJECT

public:
    InvoiceDetailsScreen(ProviderContainer& container,
                         Router& router,
                         const QString& invoiceId,
                         QWidget* parent = nullptr);

    InvoiceDetailsSheet* sheet() const { return _sheet; }

private:
    InvoiceDetailsSheet* _sheet;
};

} // namespace ledrovo
