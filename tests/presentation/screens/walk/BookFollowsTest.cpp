// A trader's day through the whole application's window: an account edited from its page, balances read on the
// chart and on an account's page after the writes of a day (a sale at the counter, a payment on an invoice, an
// entry saved and posted), overlays closed with Escape, and the wheel over a journal line's account picker.

#include "AppWalkFixture.h"
#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "documents/DocumentReaders.h"
#include "documents/PdfService.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/RecordPicker.h"
#include "platform/services/Paths.h"
#include "platform/text/Formatters.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/pos/PosProviders.h"
#include "providers/pos/PosSale.h"
#include "providers/transactions/TransactionFormNotifier.h"
#include "support/WaitForTask.h"
#include "support/WindowSystemEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <ostream>

namespace ledrovo::testing
{
namespace
{

using testsupport::waitForTask;
using testsupport::waitUntil;

// The shell's navigation: the side bar on a wide window, the bottom bar on a narrow one.
QString destination(int index)
{
    const QString number = QString::number(index);
    return QStringLiteral("sidebarDestination") + number + QStringLiteral("|railDestination") + number
        + QStringLiteral("|bottomDestination") + number;
}

QString sizeName(QSize size)
{
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

// The seeded invoice is saved as a draft: it is posted from its sheet before it takes its first payment.
void postSeededInvoice(InvoiceDetailsActions& sheet)
{
    const std::optional<InvoiceWithLines> shown = waitForTask(sheet.load());
    ASSERT_TRUE(shown);
    if (InvoiceDetailsActions::isUnpostedDraft(shown->invoice))
        waitForTask(sheet.postDraft());
}

class BookFollowsFixture : public AppWalkFixture
{
protected:
    QWidget* shown(const QString& names)
    {
        for (const QString& name : names.split(QLatin1Char('|'))) {
            for (QWidget* widget : window().findChildren<QWidget*>(name)) {
                if (widget->isVisible() && widget->isEnabled())
                    return widget;
            }
        }
        return nullptr;
    }

    void click(const QString& names)
    {
        QWidget* target = nullptr;
        waitUntil([&] { return (target = shown(names)) != nullptr; });
        ASSERT_TRUE(target) << "nothing named " << names.toStdString() << " is shown on "
                            << appRouter().currentState().name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settleScreen();
    }

    // The row of the account with the code in a list shown on the page (the chart's table or its tree of types).
    std::pair<QAbstractItemView*, QModelIndex> accountRow(const QString& code)
    {
        for (QAbstractItemView* view : currentPage()->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model())
                continue;
            const QModelIndex found = findCode(view->model(), QModelIndex(), code);
            if (found.isValid())
                return {view, found};
        }
        return {nullptr, QModelIndex()};
    }

    static QModelIndex findCode(const QAbstractItemModel* model, const QModelIndex& parent, const QString& code)
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex first = model->index(row, 0, parent);
            const QString text = first.data().toString();
            if (text == code || text.endsWith(QLatin1Char('\n') + code))
                return first;
            const QModelIndex inside = findCode(model, first, code);
            if (inside.isValid())
                return inside;
        }
        return {};
    }

    // The balance the chart shows on the account's row (its last column); empty when the row is not shown.
    QString chartBalance(const QString& code)
    {
        const auto [view, index] = accountRow(code);
        if (!view)
            return {};
        return index.siblingAtColumn(view->model()->columnCount(index.parent()) - 1).data().toString();
    }

    // Opens the account's page from the chart as a person does: a click on its row, a double click on a table.
    void openFromChart(const QString& code)
    {
        const auto [view, index] = accountRow(code);
        ASSERT_TRUE(view) << "the chart shows no account " << code.toStdString();
        view->scrollTo(index);
        const QPoint point = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        settleScreen();
        if (appRouter().currentState().name != QLatin1String("account-details"))
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
        settleScreen();
        ASSERT_EQ(appRouter().currentState().name, QStringLiteral("account-details"));
    }

    QString detailBalance()
    {
        auto* label
            = currentPage() ? currentPage()->findChild<QLabel*>(QStringLiteral("accountBalanceLabel")) : nullptr;
        return label ? label->text() : QString();
    }

    Account addAccount(const QString& typeCode, const QString& code, const QString& nameAr)
    {
        AccountRepository accounts(*database());
        qint64 typeId = 0;
        for (const AccountType& type : waitForTask(accounts.getAccountTypes())) {
            if (type.code == typeCode)
                typeId = type.id;
        }
        return waitForTask(accounts.createAccount(
            {.tenantId = tenantId(), .accountTypeId = typeId, .code = code, .nameEn = nameAr, .nameAr = nameAr}));
    }

    Account storedAccount(const QString& id)
    {
        auto db = database();
        return waitForTask(db->getSingle(sql::select(db->accounts()).where(QStringLiteral("id = ?"), id)));
    }
};

// --- An account edited from its page ----------------------------------------------------------------------------

class AccountEditFromItsPage : public BookFollowsFixture, public ::testing::WithParamInterface<QSize>
{
};

TEST_P(AccountEditFromItsPage, savesAndTheProgramLivesOn)
{
    start(GetParam());
    click(destination(1));
    openFromChart(QStringLiteral("1100"));
    click(QStringLiteral("editAccountButton"));
    ASSERT_EQ(appRouter().currentState().name, QStringLiteral("account-edit"));
    QLineEdit* name = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        name = qobject_cast<QLineEdit*>(shown(QStringLiteral("nameArLineEdit")));
        return name && name->text() == QStringLiteral("النقدية");
    }));
    name->setFocus();
    name->selectAll();
    // Arabic letters are put in as an input method would; the save is the Return key.
    name->insert(QStringLiteral("الخزنة"));
    QTest::keyClick(name, Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return appRouter().currentState().name == QLatin1String("account-details"); }))
        << appRouter().currentState().name.toStdString() << " / " << messenger().currentText().toStdString() << " / "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus") << " / "
        << storedAccount(records().accountId).nameAr.value_or(QString()).toStdString();
    settleScreen();
    EXPECT_EQ(storedAccount(records().accountId).nameAr, std::optional<QString>(QStringLiteral("الخزنة")));
    auto* shownName = currentPage()->findChild<QLabel*>(QStringLiteral("accountNameArLabel"));
    ASSERT_TRUE(shownName);
    EXPECT_EQ(shownName->text(), QStringLiteral("الخزنة"));
    // One set of rows, the old ones gone with their labels.
    EXPECT_EQ(currentPage()->findChildren<QLabel*>(QStringLiteral("accountNameArLabel")).size(), 1);

    // And again, now that the page draws its account a third time.
    click(QStringLiteral("editAccountButton"));
    ASSERT_TRUE(waitUntil([&] {
        name = qobject_cast<QLineEdit*>(shown(QStringLiteral("nameArLineEdit")));
        return name && name->text() == QStringLiteral("الخزنة");
    }));
    name->setFocus();
    name->selectAll();
    name->insert(QStringLiteral("الصندوق الرئيسي"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return appRouter().currentState().name == QLatin1String("account-details"); }));
    settleScreen();
    EXPECT_EQ(currentPage()->findChild<QLabel*>(QStringLiteral("accountNameArLabel"))->text(),
              QStringLiteral("الصندوق الرئيسي"));
}

INSTANTIATE_TEST_SUITE_P(BothSizes,
                         AccountEditFromItsPage,
                         ::testing::Values(testsupport::ScreenFixture::desktopSize,
                                           testsupport::ScreenFixture::mobileSize),
                         [](const auto& row) { return "at" + std::to_string(row.param.width()); });

// --- Balances after the day's writes ------------------------------------------------------------------------------

enum class Write
{
    CounterSale, // 1,250 in cash at the point of sale
    InvoicePayment, // 1,500 in cash on the seeded invoice, from its sheet's actions
    SaveAndPost, // an entry saved and posted: Dr cash 1,000 / Cr sales 1,000
};

struct WriteCase
{
    const char* name;
    Write write;
    double cashMoves;
    QSize size;
};
void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name << '@' << c.size.width();
}

class BalancesFollowTheBook : public BookFollowsFixture, public ::testing::WithParamInterface<WriteCase>
{
protected:
    void write()
    {
        switch (GetParam().write) {
        case Write::CounterSale: {
            Product tea;
            tea.id = records().productId;
            tea.name = QStringLiteral("Tea");
            tea.unitPrice = 1250;
            PosCartNotifier& cart = container().notifier(posCartProvider);
            cart.addProduct(tea);
            cart.setPaymentMethod(QStringLiteral("cash"));
            cart.setAmountReceived(1250);
            const std::optional<PosSaleResult> sold = waitForTask(PosSale::process(container()));
            ASSERT_TRUE(sold && sold->success)
                << (sold && sold->errorMessage ? *sold->errorMessage : QString()).toStdString();
            break;
        }
        case Write::InvoicePayment: {
            InvoiceDetailsActions sheet(container(), records().invoiceId);
            postSeededInvoice(sheet);
            waitForTask(sheet.recordPayment(1500));
            break;
        }
        case Write::SaveAndPost: {
            TransactionFormNotifier form(container());
            form.setDescription(QStringLiteral("بيع نقدي"));
            form.setAccount(0, records().accountId);
            form.setDebitText(0, QStringLiteral("1000"));
            form.setAccount(1, sales.id);
            form.setCreditText(1, QStringLiteral("1000"));
            const std::optional<QString> saved = waitForTask(form.save(false));
            ASSERT_TRUE(saved) << form.state().errorMessage.value_or(QString()).toStdString();
            break;
        }
        }
        settleScreen();
    }

    Account sales;
};

TEST_P(BalancesFollowTheBook, onTheChartAndTheAccountPageEvenWhenTheyWereClosed)
{
    const WriteCase& c = GetParam();
    start(c.size);
    // The book's own sales account: the counter and the invoices post to it.
    sales = addAccount(QStringLiteral("revenue"), QStringLiteral("4000"), QStringLiteral("إيرادات المبيعات"));

    // The chart and the cash account's page are read once, then left for the dashboard.
    click(destination(1));
    QString before;
    ASSERT_TRUE(waitUntil([&] {
        before = chartBalance(QStringLiteral("1100"));
        return !before.isEmpty() && before != QLatin1String("...");
    }));
    openFromChart(QStringLiteral("1100"));
    ASSERT_TRUE(waitUntil([&] { return detailBalance() == before; })) << detailBalance().toStdString();
    click(destination(0));
    ASSERT_EQ(appRouter().currentState().name, QStringLiteral("dashboard"));

    write();
    const double expected = before.toDouble() + c.cashMoves;
    const QString after = Formatters::fixed(expected, 2);

    // The chart opened again, and the account's page from it.
    click(destination(1));
    EXPECT_TRUE(waitUntil([&] { return chartBalance(QStringLiteral("1100")) == after; }))
        << chartBalance(QStringLiteral("1100")).toStdString() << " instead of " << after.toStdString();
    openFromChart(QStringLiteral("1100"));
    EXPECT_TRUE(waitUntil([&] { return detailBalance() == after; }))
        << detailBalance().toStdString() << " instead of " << after.toStdString();

    // An account's page left open alone follows a write too.
    write();
    const QString twice = Formatters::fixed(expected + c.cashMoves, 2);
    EXPECT_TRUE(waitUntil([&] { return detailBalance() == twice; }))
        << detailBalance().toStdString() << " instead of " << twice.toStdString();
    if (c.write == Write::CounterSale)
        saveScreenshots(QStringLiteral("account-after-two-counter-sales-") + sizeName(c.size));
    click(QStringLiteral("routerBackButton"));
    EXPECT_TRUE(waitUntil([&] { return chartBalance(QStringLiteral("1100")) == twice; }))
        << chartBalance(QStringLiteral("1100")).toStdString() << " instead of " << twice.toStdString();
    if (c.write == Write::CounterSale)
        saveScreenshots(QStringLiteral("chart-after-two-counter-sales-") + sizeName(c.size));
}

QList<WriteCase> everyWriteAtBothSizes()
{
    QList<WriteCase> cases;
    for (const QSize size : {testsupport::ScreenFixture::desktopSize, testsupport::ScreenFixture::mobileSize}) {
        cases.append({"counterSale", Write::CounterSale, 1250, size});
        cases.append({"invoicePayment", Write::InvoicePayment, 1500, size});
        cases.append({"saveAndPost", Write::SaveAndPost, 1000, size});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Writes,
                         BalancesFollowTheBook,
                         ::testing::ValuesIn(everyWriteAtBothSizes()),
                         [](const auto& row) {
                             return std::string(row.param.name) + "At" + std::to_string(row.param.size.width());
                         });

// --- Escape over an overlay -------------------------------------------------------------------------------------

struct OverlayCase
{
    const char* name;
    const char* openingButton; // the dashboard's action to the list
    const char* routeName;
    QSize size;
};
void PrintTo(const OverlayCase& c, std::ostream* out)
{
    *out << c.name << '@' << c.size.width();
}

class EscapeOverAnOverlay : public BookFollowsFixture, public ::testing::WithParamInterface<OverlayCase>
{
protected:
    // A record's details over the page: a dialog on its backdrop, or a sheet from the bottom.
    QWidget* shownOverlay()
    {
        for (QDialog* dialog : window().findChildren<QDialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        for (BottomSheet* sheet : window().findChildren<BottomSheet*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // The first record of the list, clicked as a person does (a double click where one click only selects).
    void openFirstRecord()
    {
        QAbstractItemView* list = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QAbstractItemView* view : currentPage()->findChildren<QAbstractItemView*>()) {
                if (!list && view->isVisible() && view->model() && view->model()->rowCount() > 0)
                    list = view;
            }
            return list != nullptr;
        }));
        const QPoint point = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        settleScreen();
        if (!shownOverlay())
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        ASSERT_TRUE(waitUntil([&] { return shownOverlay() != nullptr; }))
            << "no details from " << list->metaObject()->className() << " " << list->objectName().toStdString();
        settleScreen();
    }
};

TEST_P(EscapeOverAnOverlay, closesTheOverlayAndStaysOnThePage)
{
    const OverlayCase& c = GetParam();
    start(c.size);
    click(QString::fromLatin1(c.openingButton));
    ASSERT_EQ(appRouter().currentState().name, QString::fromLatin1(c.routeName));
    openFirstRecord();
    saveScreenshots(QStringLiteral("overlay-before-escape-") + QString::fromLatin1(c.name) + QLatin1Char('-')
                    + sizeName(c.size));

    // The key goes where the keyboard is, as the window system sends it.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    settleScreen();

    EXPECT_TRUE(waitUntil([&] { return shownOverlay() == nullptr; })) << "the overlay stays open";
    EXPECT_EQ(appRouter().currentState().name, QString::fromLatin1(c.routeName)) << "the page was left";
    EXPECT_TRUE(currentPage() && currentPage()->isVisible());
    saveScreenshots(QStringLiteral("overlay-after-escape-") + QString::fromLatin1(c.name) + QLatin1Char('-')
                    + sizeName(c.size));

    // A second Escape, with no overlay left, is the page's own: back to the dashboard.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    settleScreen();
    EXPECT_EQ(appRouter().currentState().name, QStringLiteral("dashboard"));
}

QList<OverlayCase> everyOverlayAtBothSizes()
{
    QList<OverlayCase> cases;
    for (const QSize size : {testsupport::ScreenFixture::desktopSize, testsupport::ScreenFixture::mobileSize}) {
        cases.append({"debtDetails", "debtsActionButton", "debts", size});
        cases.append({"invoiceSheet", "invoicesActionButton", "invoices", size});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Overlays,
                         EscapeOverAnOverlay,
                         ::testing::ValuesIn(everyOverlayAtBothSizes()),
                         [](const auto& row) {
                             return std::string(row.param.name) + "At" + std::to_string(row.param.size.width());
                         });

// --- The wheel over a journal line's account picker ------------------------------------------------------------

class WheelOverAJournalLine : public BookFollowsFixture, public ::testing::WithParamInterface<QSize>
{
};

TEST_P(WheelOverAJournalLine, leavesTheChosenAccountAndTheFocusAlone)
{
    start(GetParam());
    click(QStringLiteral("newEntryActionButton"));
    ASSERT_EQ(appRouter().currentState().name, QStringLiteral("new-transaction"));
    RecordPicker* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (RecordPicker* found : currentPage()->findChildren<RecordPicker*>()) {
            if (!picker && found->isVisible() && found->count() > 1)
                picker = found;
        }
        return picker != nullptr;
    }));
    // The line's account as the user chose it, then the keyboard moved on to the entry's description.
    picker->setCurrentIndex(0);
    const std::optional<QString> chosen = picker->selectedId();
    ASSERT_TRUE(chosen.has_value());
    auto* description = qobject_cast<QLineEdit*>(shown(QStringLiteral("descriptionLineEdit")));
    ASSERT_TRUE(description);
    QTest::mouseClick(description, Qt::LeftButton);
    ASSERT_FALSE(picker->hasFocus());

    for (int notch = 0; notch < 3; ++notch)
        testsupport::turnWheelFromWindowSystem(picker, picker->rect().center());

    EXPECT_EQ(picker->selectedId(), chosen) << "the wheel changed the line's account";
    EXPECT_FALSE(picker->hasFocus()) << "the wheel gave the picker the focus";
}

INSTANTIATE_TEST_SUITE_P(BothSizes,
                         WheelOverAJournalLine,
                         ::testing::Values(testsupport::ScreenFixture::desktopSize,
                                           testsupport::ScreenFixture::mobileSize),
                         [](const auto& row) { return "at" + std::to_string(row.param.width()); });

// --- A partly paid invoice's document -----------------------------------------------------------------------------

class PartlyPaidInvoiceDocument : public EscapeOverAnOverlay
{
};

TEST_F(PartlyPaidInvoiceDocument, printsWhatWasPaidAndWhatRemainsFromTheSheet)
{
    start(desktopSize);
    // The seeded invoice asks 3,000; 1,200 of it is paid.
    // Posting the invoice needs the book's own sales account.
    addAccount(QStringLiteral("revenue"), QStringLiteral("4000"), QStringLiteral("إيرادات المبيعات"));
    InvoiceDetailsActions actions(container(), records().invoiceId);
    postSeededInvoice(actions);
    const Invoice paid = waitForTask(actions.recordPayment(1200));
    click(QStringLiteral("invoicesActionButton"));
    openFirstRecord();
    click(QStringLiteral("exportPdfButton"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pdfSaveButton")) != nullptr; }, 20000))
        << messenger().currentText().toStdString();
    click(QStringLiteral("pdfSaveButton"));
    const QString path = Paths::documents() + QLatin1Char('/') + PdfService::invoiceFileName(paid.invoiceNumber);
    // The file stands empty for a moment before the written one takes its place (it gives the new file its mode).
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(path).size() > 0; })) << messenger().currentText().toStdString();

    // Compared without blanks, direction marks and vowel marks, the reader's presentation forms folded back.
    const auto folded = [](const QString& shown) {
        QString plain = shown.normalized(QString::NormalizationForm_KC);
        plain.remove(QRegularExpression(
            QStringLiteral("[\\x{064B}-\\x{0652}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}\\s]")));
        return plain;
    };
    const QString text = folded(documentreaders::pdfText(path));
    for (const QString& expected : {QStringLiteral("مدفوعة جزئياً"),
                                    QStringLiteral("المدفوع"),
                                    QStringLiteral("1200.00 ج.س"),
                                    QStringLiteral("المتبقي"),
                                    QStringLiteral("1800.00 ج.س")})
        EXPECT_TRUE(text.contains(folded(expected))) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(folded(QStringLiteral("غير مدفوعة")))) << text.toStdString();
}

} // namespace
} // namespace ledrovo::testing
