/*
 * Drives the page widgets with real show, resize and mouse events and checks what a user would
 * then see. The scaffold tests move one page between its loading, empty, error, content and busy
 * states and look its parts up by object name, so those names are part of what is tested. The bar
 * tests check where the title sits and that a press on the back button sends a signal. The
 * sectioned page tests share a fixture that puts the page in a window 1300 wide, counts the builds
 * of its sections and changes the page's form by resizing that window.
 */
#include "kit/PageScaffold.h"

#include "kit/AppBar.h"
#include "kit/SectionedPage.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

TEST(PageScaffoldTest, theBodyKeepsWhatWasTypedThroughLoadingEmptyAndErrorStates)
{
    PageScaffold page(QStringLiteral("جهات الاتصال"));
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("nameLineEdit"));
    page.setBody(name);
    page.resize(600, 400);
    page.show();
    // Set before the first change of state: the text read back at the end comes through the same
    // pointer, so the states must hide the body and bring it back, not make it anew.
    name->setText(QStringLiteral("أحمد"));

    page.showLoading();
    // A child is also not visible when one of its parents is hidden, so this holds whichever
    // widget the page hides.
    EXPECT_FALSE(name->isVisible());
    page.showEmpty(IconName::People, QStringLiteral("لا توجد جهات اتصال"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("pageEmptyLabel"))->text(), QStringLiteral("لا توجد جهات اتصال"));
    page.showContent();

    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("أحمد"));
}

TEST(PageScaffoldTest, theEmptyIconIsDrawnWhenItsPageShowsAndTakesNoRoomOfItsOwn)
{
    PageScaffold page(QStringLiteral("المنتجات"));
    page.setBody(new QWidget);
    page.resize(600, 400);
    // The label is there before an empty state is asked for, so one pointer serves through the
    // whole test.
    auto* icon = page.findChild<QLabel*>(QStringLiteral("pageEmptyIconLabel"));

    // Empty before the page shows, and loading again by then: the icon is never drawn.
    page.showEmpty(IconName::Inventory, QStringLiteral("لا توجد منتجات"));
    EXPECT_TRUE(icon->pixmap().isNull());
    page.showLoading();
    page.show();
    EXPECT_TRUE(icon->pixmap().isNull());
    // The label's size while it has no pixmap. The checks below compare with it, so drawing the
    // icon must not change the room the label takes.
    const QSize place = icon->size();

    page.showEmpty(IconName::Inventory, QStringLiteral("لا توجد منتجات"));
    ASSERT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(icon->size(), place);
    // A pixmap counts device pixels, a widget does not: on a screen with ratio 2, a pixmap of 96
    // pixels fills 48. Dividing by the ratio first lets the two sizes be compared on any screen.
    EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), place);
    // The key changes with the pixmap's contents, so two keys tell two icons apart without
    // comparing pixels.
    const qint64 first = icon->pixmap().cacheKey();
    // Shown already, another icon is drawn at once.
    page.showEmpty(IconName::People, QStringLiteral("لا توجد جهات اتصال"));
    EXPECT_NE(icon->pixmap().cacheKey(), first);
}

TEST(PageScaffoldTest, theErrorStateOffersRetryOnlyWithACallback)
{
    PageScaffold page(QStringLiteral("الحسابات"));
    page.setBody(new QWidget);
    page.show();
    // Made with the first error: most pages never show one.
    EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("pageRetryButton")), nullptr);

    page.showError(QStringLiteral("تعذّر التحميل"));
    // findChild finds hidden children too. The button made by an error without a callback is
    // therefore found, and its visibility has to be checked separately.
    auto* retry = page.findChild<QPushButton*>(QStringLiteral("pageRetryButton"));
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->isVisible());

    int retries = 0;
    // The pointer from the first error is used again below, so the second error must show that
    // same button and not make another.
    page.showError(QStringLiteral("تعذّر التحميل"), [&retries] { ++retries; });
    ASSERT_TRUE(retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    // The callback here just counts. A retry does not leave the error state by itself; that is up
    // to what the callback does.
    EXPECT_EQ(page.state(), PageScaffold::State::Error);
}

TEST(PageScaffoldTest, whileBusyTheVeilTakesTheClicksMeantForTheBody)
{
    PageScaffold page(QStringLiteral("حفظ"));
    auto* save = new QPushButton(QStringLiteral("حفظ"));
    int presses = 0;
    QObject::connect(save, &QPushButton::clicked, &page, [&presses] { ++presses; });
    page.setBody(save);
    page.resize(400, 300);
    // The page must be shown before the clicks below: windowHandle() is null until the native
    // window exists.
    page.show();

    page.setBusy(true);
    // Sent to the native window and not to the button. QTest hands a click on a widget straight to
    // that widget, which would press the button even under the veil; through the window, Qt looks
    // for the topmost widget at the point. mapTo turns the button's centre into the window's
    // coordinates.
    QTest::mouseClick(
        save->window()->windowHandle(), Qt::LeftButton, {}, save->mapTo(save->window(), save->rect().center()));
    EXPECT_EQ(presses, 0);

    page.setBusy(false);
    // The same click at the same point now gets through, which shows that the first one was
    // stopped by the veil and did not simply miss the button.
    QTest::mouseClick(
        save->window()->windowHandle(), Qt::LeftButton, {}, save->mapTo(save->window(), save->rect().center()));
    EXPECT_EQ(presses, 1);
}

// The title stays in the middle of the bar however many buttons stand on either side.
TEST(AppBarTest, theTitleStaysCentredBesideABackButtonAndActions)
{
    // With no action the back button stands alone on one side, and each action adds weight to the
    // other. A title centred merely in the room left between them would move from round to round.
    for (const int actions : {0, 1, 2}) {
        AppBar bar(QStringLiteral("إعدادات الشركة"));
        bar.addBackButton(QStringLiteral("pageBackButton"));
        for (int index = 0; index < actions; ++index)
            bar.addAction(new QPushButton(QStringLiteral("حفظ التغييرات")));
        bar.resize(900, AppBar::heightPixels);
        bar.show();
        // Lets the pending resize and layout events run, since the title's geometry is read next.
        QApplication::processEvents();
        auto* title = bar.findChild<QLabel*>(QStringLiteral("appBarTitleLabel"));
        const int titleCentre = title->geometry().center().x();
        // In a bar 900 wide the middle is 450, so a centre from 444 to 456 passes.
        EXPECT_NEAR(titleCentre, bar.width() / 2, 6) << actions << " actions";
    }
}

TEST(AppBarTest, itsBackButtonAsksToGoBack)
{
    AppBar bar(QStringLiteral("إنشاء حساب جديد"));
    int requests = 0;
    QObject::connect(&bar, &AppBar::backRequested, &bar, [&requests] { ++requests; });
    QToolButton* back = bar.addBackButton(QStringLiteral("registerBackButton"));
    bar.show();
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(requests, 1);
}

// Holds a page of three sections, with the indexes 0 for profile, 1 for data and 2 for account.
// The window is a member and owns the page, so the page goes with it.
class SectionedPageTest : public ::testing::Test
{
protected:
    SectionedPageTest()
    {
        // Sized before the page is made, so that the page starts in its desktop form.
        _window.resize(1300, 800);
        _page
            = new SectionedPage(QStringLiteral("الإعدادات"),
                                {
                                    {QStringLiteral("profile"),
                                     QStringLiteral("الملف الشخصي"),
                                     IconName::Person,
                                     [this](PageSection::Form form) { return build(QStringLiteral("profile"), form); }},
                                    {QStringLiteral("data"),
                                     QStringLiteral("البيانات"),
                                     IconName::Storage,
                                     [this](PageSection::Form form) {
                                         // Only the desktop has this section.
                                         return form == PageSection::Form::Desktop ? build(QStringLiteral("data"), form)
                                                                                   : QList<QWidget*> {};
                                     }},
                                    {QStringLiteral("account"),
                                     QStringLiteral("الحساب"),
                                     IconName::Logout,
                                     [this](PageSection::Form form) { return build(QStringLiteral("account"), form); },
                                     Tone::Danger,
                                     true},
                                },
                                &_window);
        _window.setLayout(new QVBoxLayout);
        _window.layout()->addWidget(_page);
        _window.show();
        QApplication::processEvents();
    }

    // Stands for a section's real builder: it counts the call and names the label after section
    // and form, so profile in the desktop form gives profileDesktopLabel. The data section returns
    // an empty list for the mobile form without coming here, so that call is not counted.
    QList<QWidget*> build(const QString& name, PageSection::Form form)
    {
        ++_builds;
        auto* label = new QLabel(name);
        label->setObjectName(
            name
            + (form == PageSection::Form::Desktop ? QStringLiteral("DesktopLabel") : QStringLiteral("MobileLabel")));
        return {label};
    }

    // The events are processed before returning, so the caller can check the page's form at once.
    void resizeTo(int widthPixels)
    {
        _window.resize(widthPixels, 800);
        QApplication::processEvents();
    }

    template <typename T = QWidget>
    T* find(const QString& name)
    {
        return _window.findChild<T*>(name);
    }

    QWidget _window;
    SectionedPage* _page;
    int _builds = 0;
};

TEST_F(SectionedPageTest, onlyTheFormInUseIsBuiltAndEachFormOffersItsOwnSections)
{
    ASSERT_EQ(_page->form(), PageSection::Form::Desktop);
    EXPECT_TRUE(find(QStringLiteral("dataSidebarItem")));
    // The search takes in hidden widgets, so null means that the mobile form was not built, not
    // just that it is out of sight.
    EXPECT_FALSE(find(QStringLiteral("profileMobileLabel")));

    resizeTo(500);

    ASSERT_EQ(_page->form(), PageSection::Form::Mobile);
    EXPECT_TRUE(find(QStringLiteral("profileMobileLabel")));
    EXPECT_TRUE(find(QStringLiteral("accountGroup")));
    // The data builder gave no widgets for this form, and a section without widgets gets no group.
    EXPECT_FALSE(find(QStringLiteral("dataGroup")));
    EXPECT_FALSE(find(QStringLiteral("profileDesktopLabel")));
    EXPECT_FALSE(find(QStringLiteral("dataSidebarItem")));
}

TEST_F(SectionedPageTest, theSelectedSectionSurvivesATripThroughTheMobileForm)
{
    QTest::mouseClick(find<QPushButton>(QStringLiteral("accountSidebarItem")), Qt::LeftButton);
    // The index counts all three sections. The mobile form leaves data out, so a selection kept as
    // a place among its groups would come back as 1.
    ASSERT_EQ(_page->selectedIndex(), 2);

    resizeTo(700);
    resizeTo(1300);

    EXPECT_EQ(_page->selectedIndex(), 2);
    EXPECT_TRUE(find(QStringLiteral("accountDesktopLabel"))->isVisible());
    EXPECT_EQ(find(QStringLiteral("accountSidebarItem"))->property("selected"), QVariant(true));
    EXPECT_EQ(find(QStringLiteral("profileSidebarItem"))->property("selected"), QVariant(false));
}

TEST_F(SectionedPageTest, aResizeWithinOneFormBuildsNothingAgain)
{
    // The fixture has built the desktop form already, so the count is compared with this value and
    // not with 0.
    const int builds = _builds;
    resizeTo(1250);
    resizeTo(1400);
    EXPECT_EQ(_builds, builds);
}

} // namespace
} // namespace ledrovo
