#include "presentation/screens/contacts/ContactDetailScreen.h"

#include "gui/router/Router.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/ConfirmDialog.h"
#include "kit/DataTableView.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "kit/ResponsiveContext.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/contacts/ContactDetails.h"
#include "presentation/screens/contacts/ContactFilter.h"
#include "providers/contacts/ContactProviders.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace ledrovo
{

ContactDetailScreen::ContactDetailScreen(ProviderContainer& container,
                                         Router& router,
                                         QString contactId,
                                         QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _contactId(std::move(contactId))
    , _statement(new RecordTableModel<ContactStatementEntry>(ContactDetails::statementColumns(), this))
    , _debts(new RecordTableModel<DebtWithContact>(ContactDetails::debtColumns(), this))
{
    _page = new PageScaffold(tr("جهة الاتصال"), this);
    const auto edit = [this] {
        startDetached(_router.push(QStringLiteral("/contacts/") + _contactId + QStringLiteral("/edit")),
                      QStringLiteral("Opening a page"));
    };

    // Narrow windows: the title bar's actions.
    const auto barButton = [this](const QString& name, IconName icon, const QString& tip, auto action) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(Icons::icon(icon));
        button->setToolTip(tip);
        connect(button, &QToolButton::clicked, this, action);
        _page->addAction(button);
        return button;
    };
    barButton(QStringLiteral("contactEditButton"), IconName::Edit, tr("تعديل"), edit);
    _toggleButtons.append(barButton(QStringLiteral("contactToggleButton"), IconName::Check, tr("تعطيل"), [this] {
        startDetached(_toggleActive(), QStringLiteral("ContactDetailScreen::_toggleActive"));
    }));
    barButton(QStringLiteral("contactShareButton"), IconName::Share, tr("مشاركة"), [this] { _share(); });
    barButton(QStringLiteral("contactDeleteButton"), IconName::Delete, tr("حذف"), [this] {
        startDetached(_confirmDelete(), QStringLiteral("ContactDetailScreen::_confirmDelete"));
    });

    // Wide windows: the toolbar.
    _titleLabel = new QLabel;
    setTextStyle(_titleLabel, TextStyle::TitleMedium);
    auto* toggle = new ToolbarButton(IconName::Check, tr("تعطيل"), [this] {
        startDetached(_toggleActive(), QStringLiteral("ContactDetailScreen::_toggleActive"));
    });
    toggle->setObjectName(QStringLiteral("contactToggleToolButton"));
    _toggleButtons.append(toggle);
    _desktopBar = new DesktopToolbar(
        {new ToolbarButton(IconName::ArrowBack, tr("رجوع"), [this] { _router.pop(); }),
         new ToolbarSeparator,
         new ToolbarButton(IconName::Edit, tr("تعديل"), edit, QStringLiteral("Ctrl+E")),
         toggle,
         new ToolbarSeparator,
         new ToolbarButton(
             IconName::Delete,
             tr("حذف"),
             [this] { startDetached(_confirmDelete(), QStringLiteral("ContactDetailScreen::_confirmDelete")); })},
        _titleLabel,
        {new ToolbarButton(IconName::Print,
                           tr("طباعة كشف الحساب"),
                           [this] { SnackBarMessenger::of(this)->showMessage(tr("جاري إعداد الطباعة...")); }),
         new ToolbarButton(IconName::Share, tr("مشاركة"), [this] { _share(); })});
    _desktopBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The statement, the contact's debts and the details.
    auto* statementTable = new DataTableView;
    statementTable->setObjectName(QStringLiteral("statementTable"));
    statementTable->setRecordModel(new RecordFilterProxyModel(_statement, this));
    auto* noLines = new QLabel(tr("لا توجد حركات"));
    noLines->setObjectName(QStringLiteral("statementEmptyLabel"));
    noLines->setAlignment(Qt::AlignCenter);
    _statementError = new QLabel;
    _statementError->setAlignment(Qt::AlignCenter);
    _statementStack = new QStackedWidget;
    _statementStack->addWidget(statementTable);
    _statementStack->addWidget(noLines);
    _statementStack->addWidget(_statementError);
    _totalsLabel = new QLabel;
    _totalsLabel->setObjectName(QStringLiteral("statementTotalsLabel"));
    setTextStyle(_totalsLabel, TextStyle::TitleMedium);
    _statementPage = new QWidget;
    auto* statementLayout = new QVBoxLayout(_statementPage);
    statementLayout->addWidget(_statementStack, 1);
    statementLayout->addWidget(_totalsLabel);
    auto* debtsTable = new DataTableView;
    debtsTable->setObjectName(QStringLiteral("contactDebtsTable"));
    debtsTable->setRecordModel(new RecordFilterProxyModel(_debts, this));
    _debtsPage = debtsTable;
    _infoPage = new QWidget;
    new QVBoxLayout(_infoPage);
    _panelHost = new QStackedWidget;
    _panelHost->setFixedWidth(350);
    for (QWidget* page : {_statementPage, _debtsPage, _infoPage}) {
        page->setParent(this);
        page->hide();
    }
    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("contactTabWidget"));

    _updatedLabel = new QLabel;
    _unsyncedLabel = new QLabel(tr("غير مزامن"));
    _unsyncedLabel->setObjectName(QStringLiteral("contactUnsyncedLabel"));
    Tones::apply(_unsyncedLabel, Tone::Warning);
    _statusBar = new DesktopStatusBar({_updatedLabel}, {_unsyncedLabel});

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins({});
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(_desktopBar);
    auto* row = new QHBoxLayout;
    row->addWidget(_panelHost);
    row->addWidget(_tabs, 1);
    bodyLayout->addLayout(row, 1);
    bodyLayout->addWidget(_statusBar);
    _page->setBody(body);
    _page->showLoading();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);

    container.listen(
        contactWithBalanceProvider(_contactId), this, [this](const auto& contact) { _showContact(contact); }, true);
    container.listen(
        contactStatementProvider(_contactId), this, [this](const auto& lines) { _showStatement(lines); }, true);
}

void ContactDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop)
        _applyLayout();
}

void ContactDetailScreen::_showContact(const AsyncValue<std::optional<ContactWithBalance>>& contact)
{
    // A reload keeps the contact on screen until the new value arrives.
    if (contact.isLoading() && _contact)
        return;
    contact.when(
        [&](const std::optional<ContactWithBalance>& row) {
            _contact = row;
            if (!row) {
                _page->appBar()->setTitle(tr("جهة الاتصال"));
                _page->showError(tr("جهة الاتصال غير موجودة"));
                return;
            }
            // The contact's debts are read once there is a contact to read them for.
            if (!_isWatchingDebts) {
                _isWatchingDebts = true;
                for (const QString& type : {QStringLiteral("receivable"), QStringLiteral("payable")})
                    _container.listen(
                        debtsProvider(type), this, [this](const auto&) { _showDebts(); }, true);
            }
            _page->showContent();
            _applyLayout();
        },
        [&] { _page->showLoading(); },
        [&](const QString& error) { _page->showError(QStringLiteral("Error: ") + error); });
}

void ContactDetailScreen::_showStatement(const AsyncValue<QList<ContactStatementEntry>>& lines)
{
    lines.when(
        [&](const QList<ContactStatementEntry>& rows) {
            _statement->setRecords(rows);
            _statementStack->setCurrentIndex(rows.isEmpty() ? 1 : 0);
            // One total line per currency, pounds first: amounts of different currencies are never added.
            QStringList currencies;
            QHash<QString, std::array<double, 3>> sums; // debits, credits, last balance
            for (const ContactStatementEntry& entry : rows) {
                if (!sums.contains(entry.currency))
                    currencies << entry.currency;
                std::array<double, 3>& sum = sums[entry.currency];
                sum[0] += entry.debit;
                sum[1] += entry.credit;
                sum[2] = entry.balance;
            }
            std::stable_partition(
                currencies.begin(), currencies.end(), [](const QString& code) { return code == QLatin1String("SDG"); });
            QStringList totals;
            for (const QString& currency : currencies) {
                const std::array<double, 3>& sum = sums.value(currency);
                // The figures read left to right, so a minus stays in front of its number.
                const QString figures = Formatters::fixed(sum[0], 2) + QStringLiteral("  |  ")
                    + Formatters::fixed(sum[1], 2) + QStringLiteral("  |  ") + Formatters::fixed(sum[2], 2);
                totals << tr("الإجمالي") + QStringLiteral(" (") + Formatters::currencyLabel(currency)
                        + QStringLiteral("):  ") + QChar(0x2066) + figures + QChar(0x2069);
            }
            const double last = rows.isEmpty() ? 0.0 : rows.last().balance;
            _totalsLabel->setVisible(!rows.isEmpty());
            _totalsLabel->setText(totals.join(QLatin1Char('\n')));
            Tones::apply(_totalsLabel,
                         currencies.size() > 1 ? Tone::Normal
                             : last > 0        ? Tone::Success
                             : last < 0        ? Tone::Danger
                                               : Tone::Normal);
        },
        [&] {},
        [&](const QString& error) {
            _statementError->setText(QStringLiteral("Error: ") + error);
            _statementStack->setCurrentIndex(2);
        });
}

void ContactDetailScreen::_showDebts()
{
    QList<DebtWithContact> mine;
    for (const QString& type : {QStringLiteral("receivable"), QStringLiteral("payable")}) {
        for (const DebtWithContact& row : _container.read(debtsProvider(type)).valueOr({})) {
            if (row.debt.contactId == _contactId)
                mine.append(row);
        }
    }
    std::sort(mine.begin(), mine.end(), [](const DebtWithContact& first, const DebtWithContact& second) {
        return first.debt.debtDate > second.debt.debtDate;
    });
    _debts->setRecords(mine);
}

void ContactDetailScreen::_applyLayout()
{
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    if (!_contact)
        return;
    const Contact& contact = _contact->contact;
    _page->appBar()->setTitle(contact.name);
    _page->setAppBarVisible(!_isDesktop);
    _desktopBar->setVisible(_isDesktop);
    _statusBar->setVisible(_isDesktop);
    _panelHost->setVisible(_isDesktop);
    const QString shownName = contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name;
    QString title = ContactFilter::typeLabel(contact.contactType) + QStringLiteral(" | ") + shownName;
    if (contact.code)
        title += QStringLiteral(" (") + *contact.code + QStringLiteral(")");
    _titleLabel->setText(title);
    for (QWidget* button : _toggleButtons) {
        auto* tool = qobject_cast<QToolButton*>(button);
        tool->setText(contact.isActive ? tr("تعطيل") : tr("تفعيل"));
        tool->setToolTip(tool->text());
        tool->setIcon(Icons::icon(contact.isActive ? IconName::Close : IconName::Check));
    }
    _updatedLabel->setText(tr("آخر تحديث: ") + Formatters::day(contact.updatedAt));
    _unsyncedLabel->setVisible(!contact.isSynced);

    // The panels show the contact as it is now; the tab index is kept across layouts.
    const int tab = qMax(0, _tabs->currentIndex());
    while (_panelHost->count()) {
        QWidget* old = _panelHost->widget(0);
        _panelHost->removeWidget(old);
        old->deleteLater();
    }
    QLayout* infoLayout = _infoPage->layout();
    while (QLayoutItem* item = infoLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _tabs->clear();
    // A page out of the tabs stays with the screen, hidden, until a layout takes it again.
    for (QWidget* page : {_statementPage, _debtsPage, _infoPage}) {
        page->hide();
        page->setParent(this);
    }
    if (_isDesktop) {
        _panelHost->addWidget(ContactDetails::infoPanel(*_contact, false));
        _tabs->addTab(_statementPage, tr("كشف الحساب"));
        _tabs->addTab(_debtsPage, tr("الديون"));
    } else {
        infoLayout->addWidget(ContactDetails::infoPanel(*_contact, true));
        _tabs->addTab(_infoPage, tr("المعلومات"));
        _tabs->addTab(_statementPage, tr("كشف الحساب"));
    }
    _tabs->setCurrentIndex(tab);
}

QCoro::Task<> ContactDetailScreen::_toggleActive()
{
    std::shared_ptr<ContactRepository> contacts = _container.read(contactRepositoryProvider);
    const QString id = _contactId;
    co_await contacts->toggleActive(id);
}

QCoro::Task<> ContactDetailScreen::_confirmDelete()
{
    if (!_contact)
        co_return;
    QPointer<ContactDetailScreen> self(this);
    ConfirmOptions options {QStringLiteral("deleteContact"), tr("حذف جهة الاتصال؟")};
    options.lines
        = {tr("هل أنت متأكد من حذف ") + QLatin1Char('"') + _contact->contact.name + QLatin1Char('"') + tr("؟")};
    options.confirmLabel = tr("حذف");
    options.tone = Tone::Danger;
    QWidget* parent = this;
    const bool confirmed = co_await ConfirmDialog::ask(parent, options);
    if (!confirmed || !self)
        co_return;
    std::shared_ptr<ContactRepository> contacts = _container.read(contactRepositoryProvider);
    const QString id = _contactId;
    co_await contacts->deleteContact(id);
    if (self)
        _router.pop();
}

void ContactDetailScreen::_share()
{
    if (!_contact)
        return;
    QApplication::clipboard()->setText(ContactDetails::shareText(_contact->contact));
    SnackBarMessenger::of(this)->showMessage(tr("تم نسخ المعلومات"));
}

} // namespace ledrovo
