#include "presentation/screens/invoices/InvoiceDetailsSheet.h"

#include "data/errors/ErrorMessages.h"
#include "data/repositories/InvoiceRepository.h"
#include "documents/PdfService.h"
#include "documents/SharingService.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/DialogOverlay.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ConfirmDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ProgressDialog.h"
#include "kit/WriteAction.h"
#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/invoices/InvoicePaymentDialog.h"
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "presentation/widgets/documents/ShareOptionsSheet.h"
#include "providers/invoices/InvoiceList.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Short texts do not wrap: a wrapped label lays out Latin text (numbers, English names) from the left edge even
// in a right-to-left window.
QLabel* styledLabel(const QString& text, TextStyle style, const QString& objectName = {}, bool wraps = false)
{
    auto* label = new QLabel(text);
    setTextStyle(label, style);
    label->setWordWrap(wraps);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A label in a column of its own width, then the value.
void addDetailRow(QGridLayout* grid, const QString& label, const QString& value, const QString& objectName)
{
    const int row = grid->rowCount();
    auto* caption = new QLabel(label);
    caption->setProperty("textColor", QStringLiteral("dimmed"));
    caption->setFixedWidth(120);
    grid->addWidget(caption, row, 0);
    auto* shown = new QLabel(value);
    shown->setObjectName(objectName);
    // A Latin value (a name, a code) would otherwise start at the left edge of its column.
    grid->addWidget(shown, row, 1, Qt::AlignLeading | Qt::AlignVCenter);
}

// The label at the start, the amount in the invoice's currency at the end.
QWidget* invoiceDetailsSheetTotalRow(const QString& label,
                                     double amount,
                                     const QString& currency,
                                     const QString& objectName,
                                     bool isBold,
                                     std::optional<Tone> tone)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label);
    auto* value = new QLabel(Formatters::money(amount, currency));
    value->setObjectName(objectName);
    if (isBold) {
        setTextStyle(caption, TextStyle::TitleMedium);
        setTextStyle(value, TextStyle::TitleMedium);
    }
    if (tone)
        Tones::apply(value, *tone);
    layout->addWidget(caption);
    layout->addStretch();
    layout->addWidget(value);
    return row;
}

QPushButton* actionButton(const QString& objectName, IconName icon, const QString& text, const QString& variant)
{
    auto* button = new QPushButton(Icons::icon(icon), text);
    button->setObjectName(objectName);
    if (!variant.isEmpty())
        button->setProperty("variant", variant);
    return button;
}

QCoro::Task<> storePaidStatus(InvoiceDetailsActions actions)
{
    co_await actions.markAsPaid();
}

// Starts a share and tells its failure on the screen that asked.
QCoro::Task<> runShare(QPointer<QWidget> anchor, std::function<QCoro::Task<>()> share)
{
    try {
        co_await share();
    } catch (const std::exception& error) {
        const QString text = ErrorMessages::report(QStringLiteral("Error sharing an invoice"), error);
        if (anchor)
            SnackBarMessenger::of(anchor)->showMessage(InvoiceDetailsSheet::tr("خطأ: ") + text, Tone::Danger);
    }
}

} // namespace

InvoiceDetailsSheet::InvoiceDetailsSheet(
    ProviderContainer& container, Router& router, QWidget* anchor, QString invoiceId, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _anchor(anchor)
    , _actions(container, std::move(invoiceId))
{
    setObjectName(QStringLiteral("invoiceDetailsSheet"));
    _pages = new QStackedWidget;
    auto* waiting = new QWidget;
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    auto* missing = new QLabel(tr("لم يتم العثور على الفاتورة"));
    missing->setObjectName(QStringLiteral("invoiceMissingLabel"));
    missing->setAlignment(Qt::AlignCenter);
    _pages->addWidget(waiting);
    _pages->addWidget(missing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_pages);
    startDetached(reload(), QStringLiteral("InvoiceDetailsSheet::reload"));
}

void InvoiceDetailsSheet::showDialog(ProviderContainer& container,
                                     Router& router,
                                     QWidget* anchor,
                                     const QString& invoiceId)
{
    auto* dialog = new QDialog(anchor);
    dialog->setObjectName(QStringLiteral("invoiceDetailsDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMaximumSize(800, 600);
    dialog->resize(800, 600);
    auto* sheet = new InvoiceDetailsSheet(container, router, anchor, invoiceId);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    connect(sheet, &InvoiceDetailsSheet::closeRequested, dialog, &QDialog::close);
    DialogOverlay::present(dialog);
    dialog->show();
}

void InvoiceDetailsSheet::showBottomSheet(ProviderContainer& container,
                                          Router& router,
                                          QWidget* anchor,
                                          const QString& invoiceId)
{
    auto* sheet = new InvoiceDetailsSheet(container, router, anchor, invoiceId);
    // Opens at about seven tenths of the window's height.
    sheet->setMinimumHeight(static_cast<int>(anchor->window()->height() * 0.7));
    connect(sheet, &InvoiceDetailsSheet::closeRequested, sheet, [sheet] {
        if (BottomSheet* holder = BottomSheet::of(sheet))
            holder->close();
    });
    startDetached(BottomSheet::show(anchor, sheet), QStringLiteral("BottomSheet::show"));
}

QCoro::Task<> InvoiceDetailsSheet::reload()
{
    QPointer<InvoiceDetailsSheet> self(this);
    _pages->setCurrentIndex(0);
    std::optional<InvoiceWithLines> read;
    QString failure;
    try {
        read = co_await _actions.load();
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error reading an invoice"), error);
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        auto* missing = qobject_cast<QLabel*>(_pages->widget(1));
        missing->setText(tr("خطأ: ") + failure);
    }
    _shown = read;
    _showInvoice();
    emit loaded();
}

void InvoiceDetailsSheet::_showInvoice()
{
    if (_content) {
        // Runs after a read, never inside a click of the content's own buttons.
        _pages->removeWidget(_content);
        delete _content;
        _content = nullptr;
        _markPaidButton = nullptr;
    }
    if (!_shown) {
        _pages->setCurrentIndex(1);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("invoiceDetailsScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_buildContent(*_shown));
    _content = new QWidget;
    auto* contentLayout = new QVBoxLayout(_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(scroll, 1);
    contentLayout->addWidget(divider());
    contentLayout->addWidget(_buildActions(_shown->invoice));
    _pages->addWidget(_content);
    _pages->setCurrentWidget(_content);
}

QWidget* InvoiceDetailsSheet::_buildActions(const Invoice& invoice)
{
    // Below the scrolling details, always in sight: a short window never hides the buttons under the lines.
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("invoiceActionsFooter"));
    auto* actionsLayout = new QVBoxLayout(actions);
    actionsLayout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::large);
    actionsLayout->setSpacing(ThemeData::Spacing::small);
    if (InvoiceDetailsActions::takesPayments(invoice)) {
        QPushButton* verify = actionButton(
            QStringLiteral("verifyTransferButton"), IconName::AccountBalance, tr("التحقق من تحويل بنكك"), {});
        verify->setProperty("variant", QStringLiteral("outlined"));
        actionsLayout->addWidget(verify);
        auto* payRow = new QHBoxLayout;
        QPushButton* pay = actionButton(
            QStringLiteral("recordPaymentButton"), IconName::Wallet, tr("تسجيل دفعة"), QStringLiteral("outlined"));
        _markPaidButton = actionButton(QStringLiteral("markPaidButton"), IconName::Check, tr("تم الدفع"), {});
        payRow->addWidget(pay, 1);
        payRow->addWidget(_markPaidButton, 1);
        actionsLayout->addLayout(payRow);
        connect(verify, &QPushButton::clicked, this, [this] {
            startDetached(verifyTransfer(), QStringLiteral("InvoiceDetailsSheet::verifyTransfer"));
        });
        connect(pay, &QPushButton::clicked, this, [this] {
            startDetached(recordPayment(), QStringLiteral("InvoiceDetailsSheet::recordPayment"));
        });
        connect(_markPaidButton, &QPushButton::clicked, this, [this] {
            startDetached(markAsPaid(), QStringLiteral("InvoiceDetailsSheet::markAsPaid"));
        });
    }
    auto* documentRow = new QHBoxLayout;
    QPushButton* whatsApp = actionButton(QStringLiteral("shareInvoiceButton"), IconName::Share, tr("واتساب"), {});
    Tones::apply(whatsApp, Tone::Success);
    QPushButton* pdf
        = actionButton(QStringLiteral("exportPdfButton"), IconName::Print, tr("PDF"), QStringLiteral("outlined"));
    Tones::apply(pdf, Tone::Danger);
    documentRow->addWidget(whatsApp, 1);
    documentRow->addWidget(pdf, 1);
    actionsLayout->addLayout(documentRow);
    connect(whatsApp, &QPushButton::clicked, this, [this] {
        startDetached(share(), QStringLiteral("InvoiceDetailsSheet::share"));
    });
    connect(pdf, &QPushButton::clicked, this, [this] {
        startDetached(exportPdf(), QStringLiteral("InvoiceDetailsSheet::exportPdf"));
    });

    return actions;
}

QWidget* InvoiceDetailsSheet::_buildContent(const InvoiceWithLines& shown)
{
    const Invoice& invoice = shown.invoice;
    const bool isSales = InvoiceList::isSales(invoice);
    const Tone kindTone = isSales ? Tone::Success : Tone::Danger;
    const ThemeData& theme = AppTheme::current();

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    setUniformMargins(layout, ThemeData::Spacing::large);
    layout->setSpacing(ThemeData::Spacing::small);

    // Header: number and kind at the start, the status chip at the end.
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(styledLabel(invoice.invoiceNumber, TextStyle::TitleLarge, QStringLiteral("invoiceNumberLabel")),
                      0,
                      Qt::AlignLeading);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(
        iconLabel(isSales ? IconName::TrendingUp : IconName::TrendingDown, 16, theme.tone(kindTone).foreground));
    QLabel* kind = styledLabel(
        isSales ? tr("فاتورة مبيعات") : tr("فاتورة مشتريات"), TextStyle::Body, QStringLiteral("invoiceKindLabel"));
    Tones::apply(kind, kindTone);
    kindRow->addWidget(kind);
    kindRow->addStretch();
    titles->addLayout(kindRow);
    header->addLayout(titles, 1);
    QLabel* chip = badge(InvoiceList::statusChipText(invoice), InvoiceList::statusTone(invoice));
    chip->setObjectName(QStringLiteral("invoiceStatusLabel"));
    header->addWidget(chip, 0, Qt::AlignTop);
    layout->addLayout(header);

    layout->addWidget(divider());
    auto* details = new QGridLayout;
    addDetailRow(details,
                 tr("العميل"),
                 shown.contact ? shown.contact->name : tr("بدون عميل"),
                 QStringLiteral("invoiceContactLabel"));
    addDetailRow(
        details, tr("التاريخ"), InvoiceList::shownDate(invoice.invoiceDate), QStringLiteral("invoiceDateLabel"));
    if (invoice.dueDate)
        addDetailRow(details,
                     tr("تاريخ الاستحقاق"),
                     InvoiceList::shownDate(*invoice.dueDate),
                     QStringLiteral("invoiceDueLabel"));
    addDetailRow(details, tr("العملة"), invoice.currency, QStringLiteral("invoiceCurrencyLabel"));
    details->setColumnStretch(1, 1);
    layout->addLayout(details);

    layout->addWidget(divider());
    layout->addWidget(styledLabel(tr("البنود"), TextStyle::TitleMedium));
    if (shown.lines.isEmpty())
        layout->addWidget(styledLabel(tr("لا توجد بنود"), TextStyle::Body, QStringLiteral("invoiceNoLinesLabel")));
    for (const InvoiceLine& line : shown.lines) {
        auto* text = new QWidget;
        auto* textLayout = new QVBoxLayout(text);
        textLayout->setContentsMargins(0, 0, 0, 0);
        textLayout->addWidget(styledLabel(line.description, TextStyle::Body), 0, Qt::AlignLeading);
        textLayout->addWidget(styledLabel(Formatters::shortest(line.quantity) + QStringLiteral(" × ")
                                              + Formatters::fixed(line.unitPrice, 2),
                                          TextStyle::BodySmall),
                              0,
                              Qt::AlignLeading);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(text, 1);
        rowLayout->addWidget(styledLabel(Formatters::fixed(line.lineTotal, 2), TextStyle::TitleMedium));
        QFrame* lineCard = card({row});
        lineCard->setObjectName(QStringLiteral("invoiceLineCard"));
        layout->addWidget(lineCard);
    }

    layout->addWidget(divider());
    layout->addWidget(invoiceDetailsSheetTotalRow(
        tr("المجموع الفرعي"), invoice.subtotal, invoice.currency, QStringLiteral("subtotalLabel"), false, {}));
    if (invoice.discountAmount > 0)
        layout->addWidget(invoiceDetailsSheetTotalRow(tr("الخصم"),
                                                      -invoice.discountAmount,
                                                      invoice.currency,
                                                      QStringLiteral("discountLabel"),
                                                      false,
                                                      Tone::Success));
    if (invoice.taxAmount > 0)
        layout->addWidget(invoiceDetailsSheetTotalRow(
            tr("الضريبة"), invoice.taxAmount, invoice.currency, QStringLiteral("taxLabel"), false, {}));
    layout->addWidget(divider());
    layout->addWidget(invoiceDetailsSheetTotalRow(
        tr("الإجمالي"), invoice.totalAmount, invoice.currency, QStringLiteral("totalLabel"), true, {}));
    layout->addWidget(invoiceDetailsSheetTotalRow(tr("المتبقي"),
                                                  InvoiceDetailsActions::remaining(invoice),
                                                  invoice.currency,
                                                  QStringLiteral("remainingLabel"),
                                                  true,
                                                  Tone::Warning));
    layout->addWidget(invoiceDetailsSheetTotalRow(
        tr("المدفوع"), invoice.paidAmount, invoice.currency, QStringLiteral("paidLabel"), false, Tone::Success));

    if (invoice.notes && !invoice.notes->isEmpty()) {
        layout->addWidget(styledLabel(tr("ملاحظات"), TextStyle::SectionHeader));
        layout->addWidget(styledLabel(*invoice.notes, TextStyle::Body, QStringLiteral("invoiceNotesLabel"), true));
    }
    layout->addStretch();
    return body;
}

QCoro::Task<> InvoiceDetailsSheet::verifyTransfer()
{
    if (!_shown)
        co_return;
    const QVariantMap arguments = InvoiceDetailsActions::verifierArguments(_shown->invoice);
    // What follows outlives the sheet: it is closed before the verifier opens.
    InvoiceDetailsActions actions = _actions;
    QPointer<QWidget> anchor = _anchor;
    QPointer<InvoiceDetailsSheet> self(this);
    Router& router = _router;
    emit closeRequested();
    QString location = QStringLiteral("/verify-transfer");
    QVariant extra = arguments;
    const QVariant result = co_await router.push(location, extra);
    const std::optional<BankTransaction> transfer = InvoiceDetailsActions::returnedTransfer(result);
    if (!transfer)
        co_return;
    try {
        co_await actions.recordTransferPayment(*transfer);
    } catch (const std::exception& error) {
        const QString text = ErrorMessages::report(QStringLiteral("Error recording a transfer payment"), error);
        if (anchor)
            SnackBarMessenger::of(anchor)->showMessage(tr("خطأ في تسجيل الدفعة: ") + text, Tone::Danger);
        co_return;
    }
    if (self)
        startDetached(self->reload(), QStringLiteral("InvoiceDetailsSheet::reload"));
    if (anchor)
        SnackBarMessenger::of(anchor)->showMessage(
            tr("تم تسجيل دفعة ") + Formatters::fixed(transfer->amount, 2) + tr(" ج.س من تحويل بنكك"), Tone::Success);
}

QCoro::Task<> InvoiceDetailsSheet::recordPayment()
{
    if (!_shown)
        co_return;
    QPointer<InvoiceDetailsSheet> self(this);
    auto* dialog = new InvoicePaymentDialog(_shown->invoice, _actions, this);
    const bool isPaid = co_await dialog->answer();
    if (isPaid && self)
        emit self->closeRequested();
}

QCoro::Task<> InvoiceDetailsSheet::markAsPaid()
{
    if (!_markPaidButton)
        co_return;
    QPointer<InvoiceDetailsSheet> self(this);
    // Settling the whole invoice at once cannot be taken back from here: the user says so first.
    if (_shown) {
        const Invoice& invoice = _shown->invoice;
        ConfirmOptions options {QStringLiteral("markPaid"), tr("تأكيد الدفع")};
        options.lines
            = {tr("سيتم اعتبار الفاتورة %1 مدفوعة بالكامل.").arg(invoice.invoiceNumber),
               tr("المتبقي: ") + Formatters::money(InvoiceDetailsActions::remaining(invoice), invoice.currency)};
        options.confirmLabel = tr("تم الدفع");
        options.tone = Tone::Success;
        QWidget* parent = this;
        const bool confirmed = co_await ConfirmDialog::ask(parent, options);
        if (!confirmed || !self || !_markPaidButton)
            co_return;
    }
    std::function<QCoro::Task<>()> write = [actions = _actions] { return storePaidStatus(actions); };
    QPushButton* button = _markPaidButton;
    WriteMessages messages {tr("تم تحديث حالة الفاتورة"), tr("خطأ: "), QStringLiteral("Error marking an invoice paid")};
    const bool saved = co_await runWrite(button, std::move(write), std::move(messages));
    if (saved && self)
        emit self->closeRequested();
}

QCoro::Task<> InvoiceDetailsSheet::share()
{
    if (!_shown)
        co_return;
    const InvoiceWithLines invoice = *_shown;
    const std::optional<QString> phone = invoice.contact ? invoice.contact->phone : std::nullopt;
    QPointer<QWidget> anchor(this);
    QWidget* asking = this;
    std::function<void()> shareOther = [anchor, invoice] {
        startDetached(runShare(anchor, [invoice] { return SharingService::shareInvoice(invoice); }),
                      QStringLiteral("InvoiceDetailsSheet::runShare"));
    };
    std::function<void()> shareWhatsApp = [anchor, invoice, phone] {
        startDetached(
            runShare(anchor, [invoice, phone] { return SharingService::shareInvoiceViaWhatsApp(invoice, phone); }),
            QStringLiteral("InvoiceDetailsSheet::runShare"));
    };
    std::optional<QString> number = phone;
    co_await ShareOptionsSheet::show(asking, std::move(shareOther), std::move(shareWhatsApp), std::move(number));
}

QCoro::Task<> InvoiceDetailsSheet::exportPdf()
{
    if (!_shown)
        co_return;
    QPointer<InvoiceDetailsSheet> self(this);
    const InvoiceWithLines invoice = *_shown;
    AppLogger::d(QStringLiteral("🔄 Starting PDF export..."));
    try {
        const std::optional<Tenant> company = co_await _actions.companyRow();
        if (!self)
            co_return;
        AppLogger::d(QStringLiteral("📝 Converting %1 invoice lines...").arg(invoice.lines.size()));
        InvoicePdfData document = InvoiceDetailsActions::pdfData(invoice, company);
        QCoro::Task<QByteArray> building = PdfService::generateInvoicePdf(std::move(document));
        QWidget* parent = this;
        QString name = QStringLiteral("invoicePdfProgress");
        QString text = tr("جاري إنشاء PDF...");
        const QByteArray bytes = co_await ProgressDialog::whileRunning(parent, name, text, std::move(building));
        AppLogger::d(QStringLiteral("✅ PDF generated successfully! Size: %1 bytes").arg(bytes.size()));
        AppLogger::d(QStringLiteral("📤 Showing PDF actions..."));
        if (self)
            PdfActionsSheet::show(self, PdfService::invoiceFileName(invoice.invoice.invoiceNumber), bytes);
    } catch (const std::exception& error) {
        const QString text = ErrorMessages::report(QStringLiteral("Error building an invoice PDF"), error);
        if (self)
            SnackBarMessenger::of(self)->showMessage(tr("فشل في إنشاء PDF: ") + text, Tone::Danger);
    }
}

} // namespace ledrovo
