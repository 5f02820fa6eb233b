/*
 * Hands a copy of one invoice to the sharing or PDF code in `Documents` and tells failures on the
 * widget that asked. `share` prepares two callbacks and lets the options sheet choose; each starts
 * `runShare` detached, so it catches its own exceptions. `exportPdf` reads the company, builds the
 * bytes under a progress dialog and then opens the PDF actions. The asking widget may close during
 * any wait, so it is held in a `QPointer` and checked before use afterwards.
 */
#include "presentation/screens/invoices/InvoiceDocumentFlows.h"

#include "data/errors/ErrorMessages.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ProgressDialog.h"
#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "presentation/widgets/documents/ShareOptionsSheet.h"
#include "providers/documents/Documents.h"

#include <QPointer>

#include <functional>

namespace ledrovo::InvoiceDocumentFlows
{

namespace
{

// Free functions have no translation context of their own; these texts are looked up under
// `InvoiceDetailsSheet`.
QString tr(const char* text)
{
    return InvoiceDetailsSheet::tr(text);
}

// Starts a share and tells its failure on the screen that asked.
QCoro::Task<> runShare(QPointer<QWidget> anchor, std::function<QCoro::Task<>()> share)
{
    // `share` is a by-value parameter, so the callable and the invoice it captured live in this
    // coroutine's frame until the awaited share ends.
    try {
        co_await share();
    } catch (const std::exception& error) {
        // Reported even when the widget is gone; only the snack bar needs it alive.
        const QString text = ErrorMessages::report(QStringLiteral("Error sharing an invoice"), error);
        if (anchor)
            SnackBarMessenger::of(anchor)->showMessage(tr("خطأ: ") + text, Tone::Danger);
    }
}

} // namespace

QCoro::Task<> share(QWidget* asking, InvoiceWithLines invoice)
{
    const std::optional<QString> phone = invoice.contact ? invoice.contact->phone : std::nullopt;
    QPointer<QWidget> anchor(asking);
    // Captures copies, because the callback may run its detached share after this coroutine's
    // frame is gone.
    std::function<void()> shareOther = [anchor, invoice] {
        startDetached(runShare(anchor, [invoice] { return Documents::shareInvoice(invoice); }),
                      QStringLiteral("InvoiceDetailsSheet::runShare"));
    };
    std::function<void()> shareWhatsApp = [anchor, invoice, phone] {
        startDetached(runShare(anchor, [invoice, phone] { return Documents::shareInvoiceViaWhatsApp(invoice, phone); }),
                      QStringLiteral("InvoiceDetailsSheet::runShare"));
    };
    std::optional<QString> number = phone;
    co_await ShareOptionsSheet::show(asking, std::move(shareOther), std::move(shareWhatsApp), std::move(number));
}

QCoro::Task<> exportPdf(QWidget* asking, InvoiceDetailsActions actions, InvoiceWithLines invoice)
{
    QPointer<QWidget> self(asking);
    AppLogger::d(QStringLiteral("🔄 Starting PDF export..."));
    try {
        // The user can close the asking widget during this read; the export then stops before a
        // PDF is built.
        const std::optional<Tenant> company = co_await actions.companyRow();
        if (!self)
            co_return;
        AppLogger::d(QStringLiteral("📝 Converting %1 invoice lines...").arg(invoice.lines.size()));
        QCoro::Task<QByteArray> building = Documents::invoicePdf(invoice, company);
        QString name = QStringLiteral("invoicePdfProgress");
        QString text = tr("جاري إنشاء PDF...");
        const QByteArray bytes = co_await ProgressDialog::whileRunning(asking, name, text, std::move(building));
        AppLogger::d(QStringLiteral("✅ PDF generated successfully! Size: %1 bytes").arg(bytes.size()));
        AppLogger::d(QStringLiteral("📤 Showing PDF actions..."));
        // Checked again, since building the PDF was a second wait.
        if (self)
            PdfActionsSheet::show(self, Documents::invoicePdfFileName(invoice.invoice.invoiceNumber), bytes);
    } catch (const std::exception& error) {
        const QString text = ErrorMessages::report(QStringLiteral("Error building an invoice PDF"), error);
        if (self)
            SnackBarMessenger::of(self)->showMessage(tr("فشل في إنشاء PDF: ") + text, Tone::Danger);
    }
}

} // namespace ledrovo::InvoiceDocumentFlows
