/*
 * Exercises the confirm, form and progress dialogs and runWrite on real widgets, without a nested
 * event loop of their own. A QCoro task runs at once up to its first suspension, so a test can
 * start the question, find the dialog's parts by object names that begin with the id it passed,
 * and act on them. Only then does it hand the task to waitForTask, which needs an answer already
 * on its way. Writes and long tasks are held back by a QAction used as a gate: they go on when the
 * test triggers it.
 */
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ConfirmDialog.h"
#include "kit/FormDialog.h"
#include "kit/ProgressDialog.h"
#include "kit/WriteAction.h"
#include "support/WaitForTask.h"

#include <QAction>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

// Looks through all descendants, so a dialog is found from the window it was opened on. ASSERT_NE
// cannot be used in a function that returns a value, so a missing child is recorded as a failure
// and null is still returned.
template <typename T = QWidget>
T* find(const QObject* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// One text typed into the confirmation field. isEnabled is both the expected state of the button
// and the expected answer, since the disabled cases are ended with Cancel.
struct TypedWordCase
{
    const char* name;
    const char* typed;
    bool isEnabled;
};

class ConfirmDialogTypedWord : public ::testing::TestWithParam<TypedWordCase>
{
};

// The word must be typed exactly: no blank around it, no other form.
TEST_P(ConfirmDialogTypedWord, enablesTheConfirmButtonOnlyForTheExactWord)
{
    QWidget window;
    window.show();
    ConfirmOptions options {QStringLiteral("deleteAccount"), QStringLiteral("حذف الحساب نهائياً")};
    options.typedWord = QStringLiteral("حذف");
    options.tone = Tone::Danger;
    // The call has already built the dialog when it returns its task, so the lookups below find
    // its field and button.
    QCoro::Task<bool> answer = ConfirmDialog::ask(&window, options);
    auto* word = find<QLineEdit>(&window, QStringLiteral("deleteAccountConfirmationLineEdit"));
    auto* confirm = find<QPushButton>(&window, QStringLiteral("deleteAccountConfirmButton"));

    word->setText(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(confirm->isEnabled(), GetParam().isEnabled);
    // Enter accepts only what the button would.
    QTest::keyClick(word, Qt::Key_Return);
    // With "trailingBlank" the button stays disabled, Return leaves the dialog open, and Cancel
    // has to end the question; without that click the wait below would have no answer to receive.
    if (!GetParam().isEnabled) {
        ASSERT_TRUE(find<QDialog>(&window, QStringLiteral("deleteAccountDialog"))->isVisible());
        find<QPushButton>(&window, QStringLiteral("deleteAccountCancelButton"))->click();
    }
    EXPECT_EQ(testsupport::waitForTask(std::move(answer)), GetParam().isEnabled);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ConfirmDialogTypedWord,
                         ::testing::Values(TypedWordCase {"exact", "حذف", true},
                                           TypedWordCase {"trailingBlank", "حذف ", false},
                                           TypedWordCase {"leadingBlank", " حذف", false},
                                           TypedWordCase {"otherWord", "delete", false},
                                           TypedWordCase {"empty", "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ConfirmDialogTest, answersYesOnConfirmAndNoOnCancel)
{
    QWidget window;
    window.show();
    // Both rounds use the same id and so the same object names. The first dialog must be gone
    // before the second lookup, or the click could land on the old button.
    for (const bool confirms : {true, false}) {
        QCoro::Task<bool> answer
            = ConfirmDialog::ask(&window, {QStringLiteral("logout"), QStringLiteral("تسجيل الخروج")});
        find<QPushButton>(&window,
                          confirms ? QStringLiteral("logoutConfirmButton") : QStringLiteral("logoutCancelButton"))
            ->click();
        EXPECT_EQ(testsupport::waitForTask(std::move(answer)), confirms);
        // The answered dialog is gone; the next opening is a new one.
        EXPECT_TRUE(testsupport::waitUntil([&window] { return !window.findChild<QDialog*>(); }));
    }
}

// Return answers a destructive question with "cancel" (the sign-out question); an ordinary one with "confirm".
TEST(ConfirmDialogTest, returnNeverPressesADestructiveButton)
{
    QWidget window;
    window.show();
    for (const Tone tone : {Tone::Danger, Tone::Normal}) {
        ConfirmOptions options {QStringLiteral("logout"), QStringLiteral("تسجيل الخروج")};
        options.tone = tone;
        QCoro::Task<bool> answer = ConfirmDialog::ask(&window, options);
        auto* dialog = find<QDialog>(&window, QStringLiteral("logoutDialog"));
        auto* confirm = find<QPushButton>(&window, QStringLiteral("logoutConfirmButton"));
        EXPECT_EQ(confirm->isDefault(), tone != Tone::Danger);
        // The key goes to the dialog and not to a button, so the default button decides: for
        // Danger the answer is false, for Normal it is true.
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_EQ(testsupport::waitForTask(std::move(answer)), tone != Tone::Danger);
        EXPECT_TRUE(testsupport::waitUntil([&window] { return !window.findChild<QDialog*>(); }));
    }
}

// A page that closes while its question is open must not leave the question waiting for ever.
TEST(ConfirmDialogTest, answersNoWhenThePageGoesAwayUnanswered)
{
    // Made on the heap so that it can be deleted while the question is still suspended.
    auto* page = new QWidget;
    page->show();
    QCoro::Task<bool> answer = ConfirmDialog::ask(page, {QStringLiteral("logout"), QStringLiteral("تسجيل الخروج")});
    delete page;
    EXPECT_FALSE(testsupport::waitForTask(std::move(answer), 5000));
}

TEST(FormDialogTest, staysOpenWithTheTypedTextWhileTheCheckFails)
{
    QWidget window;
    window.show();
    auto* name = new QLineEdit;
    auto* dialog = new FormDialog(
        QStringLiteral("rename"),
        QStringLiteral("تعديل الاسم"),
        QStringLiteral("حفظ"),
        name,
        [name] { return !name->text().trimmed().isEmpty(); },
        &window);
    // Taken before the first click, so the task is already waiting when the form is accepted.
    QCoro::Task<bool> answer = dialog->answer();
    auto* accept = find<QPushButton>(&window, QStringLiteral("renameAcceptButton"));

    // Two blanks trim to an empty string, so the check returns false and the click must not close
    // the form. The check trims a copy, which is why the field still holds both blanks afterwards.
    name->setText(QStringLiteral("  "));
    accept->click();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("  "));

    name->setText(QStringLiteral("المخزن الرئيسي"));
    accept->click();
    EXPECT_TRUE(testsupport::waitForTask(std::move(answer)));
}

// Stands for a long task whose end the test chooses. The coroutine keeps a copy of the pointer,
// not of the action, so the gate must outlive the wait.
QCoro::Task<int> afterGate(QAction* gate, bool shouldThrow)
{
    co_await qCoro(gate, &QAction::triggered);
    if (shouldThrow)
        throw std::runtime_error("disk full");
    co_return 7;
}

TEST(ProgressDialogTest, ignoresEscapeAndClosesWhenTheTaskEndsEvenByFailing)
{
    QWidget window;
    window.show();
    for (const bool shouldThrow : {false, true}) {
        // Declared before the task, so it is destroyed after it; a new gate for each round keeps
        // the two runs apart.
        QAction gate;
        QCoro::Task<int> running = ProgressDialog::whileRunning(
            &window, QStringLiteral("saving"), QStringLiteral("جاري الحفظ..."), afterGate(&gate, shouldThrow));
        // QPointer turns null when the dialog is deleted, which lets the last check tell a deleted
        // dialog from a hidden one.
        QPointer<QDialog> dialog = find<QDialog>(&window, QStringLiteral("savingDialog"));
        ASSERT_TRUE(dialog && dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());

        gate.trigger();
        // The dialog adds nothing to the outcome: the 7 or the exception of afterGate comes out of
        // the outer task unchanged.
        if (shouldThrow)
            EXPECT_THROW(testsupport::waitForTask(std::move(running)), std::runtime_error);
        else
            EXPECT_EQ(testsupport::waitForTask(std::move(running)), 7);
        // Waits instead of checking at once, so a deletion left to the event loop counts as well.
        EXPECT_TRUE(testsupport::waitUntil([&dialog] { return dialog.isNull(); }));
    }
}

// The messenger is built on the window and the button on the page, so a test can delete the page,
// and the button with it, and still read the message.
class RunWriteTest : public ::testing::Test
{
protected:
    RunWriteTest()
    {
        _window.resize(600, 400);
        _messenger = new SnackBarMessenger(&_window);
        _page = new QWidget(&_window);
        _button = new QPushButton(QStringLiteral("حفظ"), _page);
        _window.show();
    }

    // A write that waits for the gate, then fails or not.
    std::function<QCoro::Task<>()> write(bool shouldFail)
    {
        // A lambda's captures live in the closure and not in the coroutine's frame. shouldFail is
        // read after the gate opens, so whoever runs the write must keep the function alive until
        // it ends.
        return [this, shouldFail]() -> QCoro::Task<> {
            // Counted before the gate, so a write that has started but not finished shows up too.
            ++_writes;
            QAction* gate = &_gate;
            co_await qCoro(gate, &QAction::triggered);
            if (shouldFail)
                throw std::runtime_error("UNIQUE constraint failed");
        };
    }

    QWidget _window;
    SnackBarMessenger* _messenger;
    QWidget* _page;
    QPushButton* _button;
    QAction _gate;
    int _writes = 0;
};

TEST_F(RunWriteTest, theButtonIsDisabledWhileTheWriteRunsAndASecondPressStartsNothing)
{
    QCoro::Task<bool> first = runWrite(_button, write(false), {QStringLiteral("تم الحفظ")});
    EXPECT_FALSE(_button->isEnabled());
    // Called directly because a click on a disabled button would do nothing and prove nothing
    // about runWrite itself.
    QCoro::Task<bool> second = runWrite(_button, write(false), {QStringLiteral("تم الحفظ")});
    // Waited for while the gate is still shut: the second call has to answer false by itself,
    // without reaching a write that would wait there.
    EXPECT_FALSE(testsupport::waitForTask(std::move(second)));

    _gate.trigger();
    EXPECT_TRUE(testsupport::waitForTask(std::move(first)));
    EXPECT_EQ(_writes, 1);
    EXPECT_TRUE(_button->isEnabled());
    EXPECT_EQ(_messenger->currentText(), QStringLiteral("تم الحفظ"));
    EXPECT_EQ(_messenger->currentTone(), Tone::Success);
}

TEST_F(RunWriteTest, aFailureIsToldInTheDangerToneAndGivesTheButtonBack)
{
    QCoro::Task<bool> running = runWrite(_button, write(true), {QStringLiteral("تم الحفظ")});
    _gate.trigger();
    // Unlike the progress dialog, runWrite turns the exception into false, so the caller has
    // nothing to catch.
    EXPECT_FALSE(testsupport::waitForTask(std::move(running)));
    EXPECT_TRUE(_button->isEnabled());
    EXPECT_TRUE(_messenger->currentText().startsWith(QStringLiteral("حدث خطأ: ")));
    EXPECT_EQ(_messenger->currentTone(), Tone::Danger);
}

TEST_F(RunWriteTest, theOutcomeIsToldOnTheWindowEvenWhenThePageClosedMeanwhile)
{
    QCoro::Task<bool> running = runWrite(_button, write(false), {QStringLiteral("تم حفظ معلومات الشركة بنجاح ✓")});
    // Takes the button along, so _button dangles from here on and the test reads the messenger
    // alone. The write is still suspended at this point and must finish without its page,
    // answering true.
    delete _page;
    _gate.trigger();
    EXPECT_TRUE(testsupport::waitForTask(std::move(running)));
    EXPECT_EQ(_messenger->currentText(), QStringLiteral("تم حفظ معلومات الشركة بنجاح ✓"));
}

} // namespace
} // namespace ledrovo
