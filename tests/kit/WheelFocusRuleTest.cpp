/*
 * Checks what a wheel turn over a value control does inside a scrolling page: without focus the
 * page scrolls and the value stays, with focus the value changes and the page stays. Each case
 * brings a function that builds its control and one that reads its value as text, so both test
 * bodies serve all kinds of control. SetUp installs the rule, places the control in the page and
 * waits for an active window before a test moves the focus.
 */
#include "kit/WheelFocusRule.h"

#include "kit/RecordPicker.h"
#include "support/WindowSystemEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace ledrovo
{
namespace
{

// One kind of value control: how it is built and what it holds, to tell whether a turn changed it.
struct WheelCase
{
    // Also the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Returns a control without a parent; adding it to the page's layout gives it one.
    std::function<QWidget*()> build;
    std::function<QString(QWidget*)> value;
};
// GoogleTest finds this by its name and argument type, and prints the case's name in failures
// instead of the struct's bytes.
void PrintTo(const WheelCase& c, std::ostream* out)
{
    *out << c.name;
}

class WheelFocusRuleTest : public ::testing::TestWithParam<WheelCase>
{
protected:
    void SetUp() override
    {
        // Runs before every test on the one application object, so install is called repeatedly in
        // one process.
        WheelFocusRule::install(*qApp);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // With 600 pixels above and below the controls and an area 300 high, the page has room to
        // scroll on from where the control is in view.
        column->addSpacing(600);
        _control = GetParam().build();
        column->addWidget(_control);
        _other = new QSpinBox;
        column->addWidget(_other);
        column->addSpacing(600);
        _scrollArea.setWidgetResizable(true);
        // The scroll area takes ownership of the page, and with it the control and the spin box,
        // so the raw pointers below need no delete.
        _scrollArea.setWidget(page);
        _scrollArea.resize(400, 300);
        _scrollArea.show();
        _scrollArea.activateWindow();
        // A widget has keyboard focus only in an active window. If this fails, GoogleTest skips
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_scrollArea));
        // The control is in view, half way down the page.
        _scrollArea.ensureWidgetVisible(_control);
    }

    // One notch down with the pointer resting over the control, from the window system: Qt finds the control
    // under the pointer and applies its focus policy, as on a desktop.
    void turnWheelOverControl() { testsupport::turnWheelFromWindowSystem(_control, _control->rect().center()); }

    QScrollArea _scrollArea;
    QWidget* _control = nullptr;
    QSpinBox* _other = nullptr;
};

TEST_P(WheelFocusRuleTest, scrollsThePageWhileTheControlHasNoFocus)
{
    // Gives the focus a definite holder, since activating the window may have put it on the
    // control under test.
    _other->setFocus();
    const QString before = GetParam().value(_control);
    const int scrolledBefore = _scrollArea.verticalScrollBar()->value();

    turnWheelOverControl();

    EXPECT_EQ(GetParam().value(_control), before);
    EXPECT_GT(_scrollArea.verticalScrollBar()->value(), scrolledBefore);
    // The wheel never gives the focus either: the next turn scrolls too.
    EXPECT_FALSE(_control->hasFocus());
}

TEST_P(WheelFocusRuleTest, changesTheFocusedControl)
{
    _control->setFocus();
    const QString before = GetParam().value(_control);
    const int scrolledBefore = _scrollArea.verticalScrollBar()->value();

    turnWheelOverControl();

    // Only a difference is asked for, as one notch down means the next entry in a list but a
    // smaller number in a spin box.
    EXPECT_NE(GetParam().value(_control), before);
    EXPECT_EQ(_scrollArea.verticalScrollBar()->value(), scrolledBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Controls,
    WheelFocusRuleTest,
    ::testing::Values(
        WheelCase {"dropDown",
                   [] {
                       auto* combo = new QComboBox;
                       combo->addItems({QStringLiteral("1010"), QStringLiteral("2010"), QStringLiteral("3010")});
                       return combo;
                   },
                   [](QWidget* widget) { return qobject_cast<QComboBox*>(widget)->currentText(); }},
        WheelCase {"spinBox",
                   [] {
                       auto* spin = new QDoubleSpinBox;
                       spin->setRange(0, 100);
                       // Away from both ends of the range: starting at 0, a step down would be
                       // clamped and change nothing.
                       spin->setValue(50);
                       return spin;
                   },
                   [](QWidget* widget) { return widget->property("value").toString(); }},
        WheelCase {"editableDropDown",
                   [] {
                       auto* combo = new QComboBox;
                       // An editable box has a line edit over its middle, where the turn is aimed,
                       // so the event meets a child widget first.
                       combo->setEditable(true);
                       combo->addItems({QStringLiteral("1010"), QStringLiteral("2010"), QStringLiteral("3010")});
                       return combo;
                   },
                   [](QWidget* widget) { return qobject_cast<QComboBox*>(widget)->currentText(); }},
        // The account, contact and customer pickers of the forms: typeable, and set up after the style's polish.
        WheelCase {"typeableRecordPicker",
                   [] {
                       auto* accounts = new QStandardItemModel;
                       for (const char* name : {"3000 رأس المال", "4000 المبيعات", "5100 الإيجار"}) {
                           auto* item = new QStandardItem(QString::fromUtf8(name));
                           // The first four characters serve as the id, "3000" for the first row,
                           // under the role the picker is given below.
                           item->setData(QString::fromUtf8(name).left(4), Qt::UserRole);
                           accounts->appendRow(item);
                       }
                       auto* picker = new RecordPicker(accounts, Qt::UserRole);
                       // The model has to exist before the picker, so it gets its parent
                       // afterwards and is then deleted with it.
                       accounts->setParent(picker);
                       // Starts on the first of three rows, which leaves entries below for a notch
                       // down.
                       picker->setSelectedId(QStringLiteral("3000"));
                       return picker;
                   },
                   [](QWidget* widget) {
                       return qobject_cast<RecordPicker*>(widget)->selectedId().value_or(QStringLiteral("none"));
                   }},
        WheelCase {"dateEdit",
                   [] { return new QDateEdit(QDate(2025, 7, 3)); },
                   [](QWidget* widget) { return qobject_cast<QDateEdit*>(widget)->date().toString(Qt::ISODate); }}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
