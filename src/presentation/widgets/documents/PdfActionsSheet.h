#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ledrovo
{

// The sheet that offers a finished PDF document: share it, save it on this computer, or preview it. An entry
// closes the sheet first and then acts; what came of it is shown on the snack bar of the screen that asked (the
// sheet is gone by then), and nothing is shown once that screen has closed.
//
//     const QByteArray bytes = co_await PdfService::generateInvoicePdf(invoice);
//     if (self)
//         PdfActionsSheet::show(this, PdfService::invoiceFileName(number), bytes);
class PdfActionsSheet : public QWidget
{
    Q_OBJECT

public:
    enum class Action
    {
        share,
        save,
        preview,
    };

    static constexpr int previewNoticeMs = 2000;

    // Opens the sheet over the anchor's window and returns at once, without waiting for a choice.
    static void show(QWidget* anchor, const QString& fileName, const QByteArray& bytes);
    // Runs one entry's action for the screen that asked; never throws.
    static QCoro::Task<> runAction(QPointer<QWidget> anchor, Action action, QString fileName, QByteArray bytes);

    explicit PdfActionsSheet(QWidget* parent = nullptr);
};

} // namespace ledrovo
