#pragma once

// The invoice form's screen over the invoice book (tests/providers/invoiceform): the form opened in the window.

#include "../../../providers/invoiceform/InvoiceBookFixture.h"
#include "presentation/screens/invoiceform/InvoiceFormScreen.h"

namespace ledrovo::testing
{

class InvoiceFormFixture : public InvoiceBookFixture
{
protected:
    // The form is pushed over a page, so that a save has somewhere to go back to.
    InvoiceFormScreen* openForm(QSize size, std::optional<QString> type = std::nullopt)
    {
        router().go(QStringLiteral("/"));
        startDetached(router().push(QStringLiteral("/")), QStringLiteral("Opening a page"));
        auto* screen = new InvoiceFormScreen(container(), router(), std::nullopt, std::move(type));
        show(screen, size);
        const InvoiceFormNotifier* form = screen->notifier();
        EXPECT_TRUE(testsupport::waitUntil(
            [form] { return form->state().contactsRead.hasData() && form->state().productsRead.hasData(); }));
        return screen;
    }
};

} // namespace ledrovo::testing
