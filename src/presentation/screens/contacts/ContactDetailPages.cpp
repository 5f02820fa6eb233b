/*
 * Holds a statement page, a debts table and an info page, and moves them between a wide and a
 * narrow arrangement. The constructor creates them once, hidden and owned by the screen. Each call
 * of place() then empties the tabs and the side panel, returns the pages to the screen, builds a
 * new info panel from the contact and adds the pages that the layout uses. The statement and debts
 * widgets therefore survive a change of layout, while the info panel does not.
 */
#include "presentation/screens/contacts/ContactDetailPages.h"

#include "kit/DataTableView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "presentation/screens/contacts/ContactInfoPanel.h"
#include "presentation/screens/contacts/ContactStatementPage.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Translates in the context of ContactDetailScreen, because ContactDetailPages is not a QObject
// and has no tr() of its own.
QString contactDetailPagesText(const char* text)
{
    return QCoreApplication::translate("ledrovo::ContactDetailScreen", text);
}

} // namespace

ContactDetailPages::ContactDetailPages(QWidget* screen,
                                       RecordTableModel<ContactStatementEntry>* statement,
                                       RecordTableModel<DebtWithContact>* debts)
    : _screen(screen)
    , _statementPage(new ContactStatementPage(statement))
{
    auto* debtsTable = new DataTableView;
    debtsTable->setObjectName(QStringLiteral("contactDebtsTable"));
    debtsTable->setRecordModel(new RecordFilterProxyModel(debts, screen));
    _debtsPage = debtsTable;
    _infoPage = new QWidget;
    new QVBoxLayout(_infoPage);
    // The panel host and the tabs get no parent here; the caller has to put them into a layout,
    // which then gives them one.
    _panelHost = new QStackedWidget;
    _panelHost->setFixedWidth(350);
    // The parent makes the screen the owner of pages that are in no tab, and hiding them keeps
    // them from being drawn over it.
    for (QWidget* page : {static_cast<QWidget*>(_statementPage), _debtsPage, _infoPage}) {
        page->setParent(screen);
        page->hide();
    }
    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("contactTabWidget"));
}

void ContactDetailPages::place(const ContactWithBalance& contact, bool isDesktop)
{
    // The panels show the contact as it is now; the tab index is kept across layouts.
    const int tab = qMax(0, _tabs->currentIndex());
    while (_panelHost->count()) {
        QWidget* old = _panelHost->widget(0);
        // removeWidget() takes the panel out without deleting it, so it has to be deleted
        // separately.
        _panelHost->removeWidget(old);
        old->deleteLater();
    }
    QLayout* infoLayout = _infoPage->layout();
    // takeAt() passes ownership of the layout item to the caller, and deleting the item does not
    // delete its widget, so both are deleted.
    while (QLayoutItem* item = infoLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // clear() removes the tabs but does not delete their pages, which is what lets the same
    // widgets be added again below.
    _tabs->clear();
    // A page out of the tabs stays with the screen, hidden, until a layout takes it again.
    for (QWidget* page : {static_cast<QWidget*>(_statementPage), _debtsPage, _infoPage}) {
        page->hide();
        page->setParent(_screen);
    }
    if (isDesktop) {
        _panelHost->addWidget(ContactInfoPanel::build(contact, false));
        _tabs->addTab(_statementPage, contactDetailPagesText("كشف الحساب"));
        _tabs->addTab(_debtsPage, contactDetailPagesText("الديون"));
    } else {
        infoLayout->addWidget(ContactInfoPanel::build(contact, true));
        _tabs->addTab(_infoPage, contactDetailPagesText("المعلومات"));
        _tabs->addTab(_statementPage, contactDetailPagesText("كشف الحساب"));
    }
    _tabs->setCurrentIndex(tab);
}

} // namespace ledrovo
