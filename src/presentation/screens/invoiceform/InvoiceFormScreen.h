#pragma once

// The full-page form on which one sales or purchase invoice is written and saved, as a draft or with its posted
// journal entry, through the invoice posting service. Layout and wiring only: the state, totals and save live
// in InvoiceFormNotifier; the wide and narrow layouts in InvoiceFormLayout, one of which is shown at a time.

#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class BusyButton;
class InvoiceFormLayout;
class InvoiceFormNotifier;
class PageScaffold;

class InvoiceFormScreen : public QWidget
{
    Q_OBJECT

public:
    // With an invoice id the stored invoice is loaded into the form; saving still stores a new invoice.
    InvoiceFormScreen(ProviderContainer& container,
                      Router& router,
                      std::optional<QString> invoiceId = std::nullopt,
                      std::optional<QString> invoiceType = std::nullopt,
                      QWidget* parent = nullptr);

    InvoiceFormNotifier* notifier() const { return _notifier; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyLayout();
    void _render();
    void _save(QAbstractButton* button, bool asDraft);

    Router& _router;
    InvoiceFormNotifier* _notifier;
    PageScaffold* _page;
    BusyButton* _appBarSaveButton;
    InvoiceFormLayout* _layout = nullptr;
};

} // namespace ledrovo
