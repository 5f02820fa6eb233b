#include "presentation/screens/debts/DebtsScreen.h"

#include "core/services/PdfService.h"
#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/widgets/PageScaffold.h"
#include "core/widgets/ProgressDialog.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/SnackBarMessenger.h"
#include "presentation/screens/debts/DebtDialogs.h"
#include "presentation/screens/debts/DebtEntry.h"
#include "presentation/screens/debts/DebtListTab.h"
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "providers/ContactProviders.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QToolButton* actionButton(const QString& objectName, IconName icon, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(Icons::icon(icon));
    button->setToolTip(toolTip);
    return button;
}

// The rows of the report, in the order the tab lists them, every status included.
QList<DebtPdfData> reportRows(const QList<DebtWithContact>& debts)
{
    QList<DebtPdfData> rows;
    for (const DebtWithContact& row : debts)
        rows.append({.contactName = DebtEntry::contactName(row),
                     .originalAmount = row.debt.originalAmount,
                     .remainingAmount = row.debt.remainingAmount,
                     .dueDate = row.debt.dueDate,
                     .status = row.debt.status});
    return rows;
}

} // namespace

DebtsScreen::DebtsScreen(ProviderContainer& container, Router& /*router*/, QWidget* parent)
    : QWidget(parent)
    , _container(container)
{
    auto* page = new PageScaffold(tr("الديون"), this);
    QToolButton* exportButton
        = actionButton(QStringLiteral("exportReportButton"), IconName::Print, tr("تصدير تقرير PDF"));
    QToolButton* contactButton
        = actionButton(QStringLiteral("addContactButton"), IconName::Person, tr("إضافة جهة اتصال"));
    page->addAction(exportButton);
    page->addAction(contactButton);

    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("debtsTabWidget"));
    _tabs->addTab(new DebtListTab(container, QStringLiteral("receivable")),
                  Icons::icon(IconName::ChevronForward, IconStyle::Outlined, AppTheme::current().success.foreground),
                  tr("لك (مدينون)"));
    _tabs->addTab(new DebtListTab(container, QStringLiteral("payable")),
                  Icons::icon(IconName::ArrowBack, IconStyle::Outlined, AppTheme::current().danger.foreground),
                  tr("عليك (دائنون)"));
    auto* newDebt = new QPushButton(Icons::icon(IconName::Add), tr("دين جديد"));
    newDebt->setObjectName(QStringLiteral("newDebtButton"));
    newDebt->setProperty("variant", QStringLiteral("filled"));

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins({});
    bodyLayout->addWidget(_tabs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    bottom->addStretch();
    bottom->addWidget(newDebt);
    bodyLayout->addLayout(bottom);
    page->setBody(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(page);

    connect(newDebt, &QPushButton::clicked, this, [this] {
        startDetached(_addDebt(), QStringLiteral("DebtsScreen::_addDebt"));
    });
    connect(contactButton, &QToolButton::clicked, this, [this] {
        startDetached(_addContact(), QStringLiteral("DebtsScreen::_addContact"));
    });
    connect(exportButton, &QToolButton::clicked, this, [this] {
        startDetached(_exportReport(), QStringLiteral("DebtsScreen::_exportReport"));
    });
}

DebtListTab* DebtsScreen::tab(int index) const
{
    return qobject_cast<DebtListTab*>(_tabs->widget(index));
}

QCoro::Task<> DebtsScreen::_addDebt()
{
    ProviderContainer& container = _container;
    QWidget* parent = this;
    QString debtType = _tabs->currentIndex() == 0 ? QStringLiteral("receivable") : QStringLiteral("payable");
    co_await DebtDialogs::addDebt(container, parent, debtType);
}

QCoro::Task<> DebtsScreen::_addContact()
{
    ProviderContainer& container = _container;
    QWidget* parent = this;
    co_await DebtDialogs::addContact(container, parent);
}

QCoro::Task<> DebtsScreen::_exportReport()
{
    QPointer<DebtsScreen> self(this);
    QWidget* parent = this;
    const std::optional<QString> chosen = co_await DebtDialogs::chooseReportType(parent);
    if (!chosen || !self)
        co_return;
    const QString debtType = *chosen;
    // The list as the tab holds it now; none yet reads as an empty report.
    const QList<DebtPdfData> rows = reportRows(_container.read(debtsProvider(debtType)).valueOr({}));
    double total = 0.0;
    for (const DebtPdfData& row : rows)
        total += row.remainingAmount;
    try {
        QCoro::Task<QByteArray> building = PdfService::generateDebtsReportPdf(rows, debtType, total);
        QString name = QStringLiteral("debtReportProgress");
        QString text = tr("جاري إنشاء PDF...");
        const QByteArray bytes = co_await ProgressDialog::whileRunning(parent, name, text, std::move(building));
        if (self)
            PdfActionsSheet::show(self, PdfService::debtsReportFileName(debtType), bytes);
    } catch (const std::exception& error) {
        if (self)
            SnackBarMessenger::of(self)->showMessage(tr("فشل في إنشاء PDF: ") + QString::fromUtf8(error.what()),
                                                     Tone::Danger);
    }
}

} // namespace ledrovo
