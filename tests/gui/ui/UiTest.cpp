/*
 * Drives the widgets as a user would, by clicks, keys and window events, and reads back their
 * state. Sheets and pickers answer through a coroutine: a small lambda awaits the result, stores
 * it and, where needed, sets a flag, while the test acts on the open widget and then spins the
 * event loop with waitUntil until the answer is in. The lambdas that capture keep their captures
 * in the closure, so it has to outlive the coroutine it started. Tests that change the
 * application's layout direction or default locale put it back, since later tests share both.
 */
#include "gui/ui/AppFonts.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/Chips.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// The second message takes the first one's place at once instead of queuing behind it. It is given
// 50 ms, after which the messenger hides and its text is empty again.
TEST(SnackBarMessengerTest, showsOneMessageAtATimeAndHidesAfterItsDuration)
{
    QWidget window;
    auto* page = new QLabel(&window);
    auto* messenger = new SnackBarMessenger(&window);
    window.show();

    // The page is a sibling of the messenger, so the lookup has to go by the window they share.
    ASSERT_EQ(SnackBarMessenger::of(page), messenger);
    messenger->showMessage(QStringLiteral("first"));
    messenger->showMessage(QStringLiteral("خطأ: Tenant not found"), 50);
    EXPECT_EQ(messenger->currentText(), QStringLiteral("خطأ: Tenant not found"));
    EXPECT_TRUE(messenger->isVisible());
    ASSERT_TRUE(testsupport::waitUntil([messenger] { return !messenger->isVisible(); }));
    EXPECT_TRUE(messenger->currentText().isEmpty());
}

TEST(SnackBarMessengerTest, theActionRunsOnceAndClosesTheMessage)
{
    QWidget window;
    auto* messenger = new SnackBarMessenger(&window);
    int runs = 0;
    messenger->showMessage(QStringLiteral("saved"), QStringLiteral("undo"), [&runs] { ++runs; });
    // The button is found by its object name, so renaming it in the messenger breaks this line
    // with a null pointer. The click is handled before click() returns, which is why nothing is
    // waited for.
    messenger->findChild<QPushButton*>(QStringLiteral("snackBarActionButton"))->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(messenger->isShowingMessage());
}

// Each dialog is a window of its own, so stopping at the nearest window would miss the messenger.
// From the button the search has to pass the inner dialog and the outer one before it reaches the
// window that has it.
TEST(SnackBarMessengerTest, aDialogShowsItsMessagesOnTheWindowThatOpenedIt)
{
    QWidget window;
    auto* messenger = new SnackBarMessenger(&window);
    auto* dialog = new QDialog(&window);
    auto* inner = new QDialog(dialog);
    auto* button = new QPushButton(inner);
    EXPECT_EQ(SnackBarMessenger::of(dialog), messenger);
    EXPECT_EQ(SnackBarMessenger::of(button), messenger);
}

// The text set through the first call of of() is read back through the second, so both have to
// lead to the same state, and of() must not give null here.
TEST(SnackBarMessengerTest, aWindowWithoutMessengerStillAcceptsMessages)
{
    QLabel alone;
    SnackBarMessenger::of(&alone)->showMessage(QStringLiteral("nobody sees this"));
    EXPECT_EQ(SnackBarMessenger::of(&alone)->currentText(), QStringLiteral("nobody sees this"));
}

TEST(BottomSheetTest, completesWithTheContentsResultOrNothingWhenDismissed)
{
    QWidget window;
    window.resize(400, 600);
    window.show();

    auto* content = new QPushButton(QStringLiteral("pick"));
    QObject::connect(content, &QPushButton::clicked, content, [content] { BottomSheet::of(content)->close(7); });
    QVariant result;
    bool isDone = false;
    auto showSheet = [&](QWidget* sheetContent) -> QCoro::Task<> {
        result = co_await BottomSheet::show(&window, sheetContent);
        isDone = true;
    };
    // The coroutine runs up to its co_await before the call returns, so the sheet already exists
    // on the next line and can be found from its content.
    auto picked = showSheet(content);
    ASSERT_TRUE(BottomSheet::of(content));
    // The sheet widget covers the whole window, here 400 by 600, and not just the area of its
    // content.
    EXPECT_EQ(BottomSheet::of(content)->geometry(), window.rect());
    content->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(result.toInt(), 7);

    // The flag is cleared before the second sheet is opened; left true, the wait below would end
    // at once and the check would read the old result, 7.
    isDone = false;
    auto* other = new QLabel(QStringLiteral("other"));
    auto dismissed = showSheet(other);
    QTest::keyClick(BottomSheet::of(other), Qt::Key_Escape);
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    // A dismissed sheet answers with an invalid QVariant, which also overwrites the 7 of the first
    // round.
    EXPECT_FALSE(result.isValid());
}

TEST(BottomSheetTest, theResultArrivesAlsoWhenTheSheetIsDeletedAtOnceAndADeletedSheetGivesNothing)
{
    QWidget window;
    window.resize(400, 600);
    window.show();
    // The optional tells two states apart that a bare QVariant would mix up: no answer yet, and an
    // answer that is an invalid QVariant.
    std::optional<QVariant> result;
    // This lambda captures nothing. What it needs comes in as parameters, which are kept in the
    // coroutine's own frame.
    auto showSheet = [](QWidget* anchor, QWidget* content, std::optional<QVariant>* into) -> QCoro::Task<> {
        *into = co_await BottomSheet::show(anchor, content);
    };

    auto* content = new QLabel(QStringLiteral("closed"));
    auto closed = showSheet(&window, content, &result);
    BottomSheet::of(content)->close(3);
    // The deletion runs before anything else that was queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->toInt(), 3);

    result.reset();
    auto* other = new QLabel(QStringLiteral("deleted"));
    auto deleted = showSheet(&window, other, &result);
    // The sheet goes without close() having been called. The waiting coroutine must still be
    // resumed, or the wait below would run out.
    delete BottomSheet::of(other);
    ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->isValid());
}

// The signal reports clicks, not changes: the second click on chip 2 leaves it selected and is
// reported again, while setSelectedIndex(1) moves the selection silently. Hence the list is 2, 2
// with no 1 in it.
TEST(ChoiceChipsTest, keepsExactlyOneSelected)
{
    ChoiceChips chips({QStringLiteral("الكل"), QStringLiteral("عملاء"), QStringLiteral("موردون")});
    QList<int> selected;
    QObject::connect(&chips, &ChoiceChips::selectedIndexChanged, [&selected](int index) { selected << index; });
    EXPECT_EQ(chips.selectedIndex(), 0);
    chips.chip(2)->click();
    chips.chip(2)->click();
    EXPECT_EQ(chips.selectedIndex(), 2);
    chips.setSelectedIndex(1);
    EXPECT_EQ(chips.selectedIndex(), 1);
    EXPECT_EQ(selected, (QList<int> {2, 2}));
}

// A day outside the range moves to the nearer end, both for the initial day and for one set on the
// calendar later: 5 May 2030 becomes 31 December 2026, and 1 June 2025 becomes 1 January 2026.
TEST(DatePickerDialogTest, keepsTheDayBetweenTheFirstAndLastDates)
{
    const QDate first(2026, 1, 1);
    const QDate last(2026, 12, 31);
    DatePickerDialog dialog(QDate(2030, 5, 5), first, last);
    EXPECT_EQ(dialog.selectedDate(), last);
    dialog.calendar()->setSelectedDate(QDate(2025, 6, 1));
    EXPECT_EQ(dialog.selectedDate(), first);
}

TEST(DatePickerDialogTest, pickCompletesWithTheChosenDayOrNothing)
{
    QWidget window;
    window.show();
    std::optional<QDate> picked = QDate();
    bool isDone = false;
    const QDate initial(2026, 3, 1);
    auto pickDay = [&]() -> QCoro::Task<> {
        picked = co_await DatePickerDialog::pick(&window, initial, QDate(2026, 1, 1), QDate(2026, 12, 31));
        isDone = true;
    };
    auto accepted = pickDay();
    // The dialog is a child of the window as soon as pickDay() returns, so no event has to be
    // processed before looking for it.
    auto* dialog = window.findChild<DatePickerDialog*>();
    ASSERT_TRUE(dialog);
    dialog->calendar()->setSelectedDate(QDate(2026, 3, 14));
    dialog->findChild<QPushButton*>(QStringLiteral("datePickerOkButton"))->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(picked, QDate(2026, 3, 14));

    isDone = false;
    auto cancelled = pickDay();
    // The first dialog may outlive its answer for a while. Waiting until a single one is left
    // makes sure that the reject() below reaches the new dialog.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.findChildren<DatePickerDialog*>().size() == 1; }));
    window.findChildren<DatePickerDialog*>().last()->reject();
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(picked, std::nullopt);
}

// Each way out of an open picker answers "no day" and leaves the window as the user asked.
TEST(DatePickerDialogTest, closesWithoutADayOnAPressOutsideItAndOnTheWindowsClose)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    // It starts as an optional that holds an invalid date, so the std::nullopt expected later can
    // only have been written by the coroutine.
    std::optional<QDate> picked = QDate();
    bool isDone = false;
    auto pickDay = [&]() -> QCoro::Task<> {
        picked = co_await DatePickerDialog::pick(&window, QDate(2026, 3, 1), QDate(2026, 1, 1), QDate(2026, 12, 31));
        isDone = true;
    };
    auto outside = pickDay();
    auto* dialog = window.findChild<DatePickerDialog*>();
    ASSERT_TRUE(dialog);
    QApplication::processEvents();
    // A press on the dialog's own ground is no press outside it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
    EXPECT_FALSE(isDone);
    // The same point, 4 by 4, is now pressed on the dialog's parent, which lies outside the
    // dialog, and this time the picker closes.
    QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(picked, std::nullopt);

    isDone = false;
    picked = QDate();
    auto closing = pickDay();
    // The dialog of the first round may still be among the children, so the newest is taken, and
    // it has to be visible before the window is asked to close.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const QList<DatePickerDialog*> shown = window.findChildren<DatePickerDialog*>();
        return !shown.isEmpty() && shown.last()->isVisible();
    }));
    // As the window system asks it: through the window's handle.
    window.windowHandle()->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(picked, std::nullopt);
    // One close request has to do both: end the picker without a day and close the window behind
    // it.
    EXPECT_FALSE(window.isVisible());
}

TEST(DatePickerDialogTest, marksTheWeekEndOfTheBooksLocale)
{
    DatePickerDialog dialog(QDate(2026, 3, 1), QDate(2026, 1, 1), QDate(2026, 12, 31));
    // Wednesday stands for a plain working day. The other days are compared with its text colour,
    // so the test does not depend on the colours themselves.
    const QTextCharFormat workday = dialog.calendar()->weekdayTextFormat(Qt::Wednesday);
    const struct
    {
        Qt::DayOfWeek day;
        bool isWeekEnd;
    } days[] {
        {Qt::Friday, true}, {Qt::Saturday, true}, {Qt::Sunday, false}, {Qt::Monday, false}, {Qt::Thursday, false}};
    for (const auto& row : days) {
        const QTextCharFormat format = dialog.calendar()->weekdayTextFormat(row.day);
        EXPECT_EQ(format.foreground() != workday.foreground(), row.isWeekEnd) << row.day;
    }
}

// Showing and hiding the parent is enough; the indicator is never started or stopped by hand.
// Before the first show it must be still.
TEST(CircularProgressIndicatorTest, animatesOnlyWhileVisible)
{
    QWidget window;
    auto* indicator = new CircularProgressIndicator(&window);
    EXPECT_FALSE(indicator->isAnimating());
    window.show();
    EXPECT_TRUE(indicator->isAnimating());
    window.hide();
    EXPECT_FALSE(indicator->isAnimating());
}

TEST(AppFontsTest, loadsCairoFromTheAssets)
{
    // On failure the message lists the folders that were searched, which shows whether the assets
    // are missing or looked for in the wrong place.
    ASSERT_TRUE(AppFonts::loadCairo()) << "searched "
                                       << AppFonts::fontFolders().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(QFontDatabase::families().contains(AppFonts::family));
}

TEST(IconsTest, directionalIconsAreMirroredRightToLeft)
{
    const auto render
        = [] { return Icons::icon(IconName::ArrowBack, IconStyle::Outlined, Qt::black).pixmap(24, 24).toImage(); };
    // The direction is set explicitly before each drawing, because the icon is drawn for the
    // direction in force at that moment. It ends at left to right for the tests that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    const QImage leftToRight = render();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = render();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_NE(leftToRight, rightToLeft);
    // Anti-aliasing may differ at the edges of strokes; the shapes must match.
    const QImage mirrored = leftToRight.mirrored(true, false);
    // A pixel counts as different when its alpha is off by more than 64 of 255, and fewer than 24
    // of the 576 pixels may be so.
    int differentPixels = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (qAbs(qAlpha(mirrored.pixel(x, y)) - qAlpha(rightToLeft.pixel(x, y))) > 64)
                ++differentPixels;
    EXPECT_LT(differentPixels, 24);
}

struct HighlightCase
{
    const char* name;
    // The window's own locale; the program's is Arabic with Saturday first.
    QLocale windowLocale;
    QDate day;
};

// Sets the program's default locale for one test and restores it afterwards, also when an
// assertion fails, since TearDown still runs then.
class DatePickerHighlight : public ::testing::TestWithParam<HighlightCase>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates)); }
    void TearDown() override { QLocale::setDefault(_before); }

    // The day the calendar marks as chosen, as it draws it.
    static int highlightedDay(DatePickerDialog* dialog)
    {
        // The calendar offers no access to its grid, so the inner item view is looked up by type.
        // A cell's data is its day number; -1, which no day can equal, stands for no marked cell
        // or several.
        auto* view = dialog->calendar()->findChild<QAbstractItemView*>();
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        return selected.size() == 1 ? view->model()->data(selected.first()).toInt() : -1;
    }

private:
    // A default-constructed QLocale takes the current default, and the fixture is constructed
    // before SetUp changes it, so this holds the earlier locale.
    QLocale _before;
};

// The calendar marks the field's day, also over a window whose locale starts the week on another day (one made
// before the program set its own, or set apart).
TEST_P(DatePickerHighlight, marksTheFieldsDay)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.setLocale(GetParam().windowLocale);
    window.resize(640, 480);
    window.show();
    auto* dialog = new DatePickerDialog(GetParam().day, QDate(2020, 1, 1), QDate(2030, 12, 31), &window);
    dialog->open();
    QCoreApplication::processEvents();

    // The marked cell and the selected date are checked apart, because they can disagree. 16
    // December 2026 is a Wednesday: the fifth column when weeks start on Saturday, the third when
    // they start on Monday. Grid and marking based on different week starts would therefore mark a
    // day two off.
    EXPECT_EQ(highlightedDay(dialog), GetParam().day.day());
    EXPECT_EQ(dialog->selectedDate(), GetParam().day);
    // Each case leaves a picture of the window, named after the case, in the folder from the
    // environment or else the temporary one. The folder has to exist and be writable, as a failed
    // save fails the test.
    const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR", QDir::tempPath());
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QStringLiteral("date-picker-%1.png").arg(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    DatePickerHighlight,
    ::testing::Values(
        HighlightCase {"sameLocale", QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates), QDate(2026, 12, 16)},
        HighlightCase {"mondayFirstWindow", QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2026, 12, 16)},
        HighlightCase {"sundayFirstWindow", QLocale(QLocale::English, QLocale::UnitedStates), QDate(2026, 12, 13)},
        HighlightCase {"monthStart", QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2026, 3, 1)}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
