/*
 * Checks the picker's item model and how a RecordPicker keeps its selection by id while its
 * choices load, reload or fail to load. The loader waits for an action to be triggered, so a test
 * can look at the picker before the choices arrive. The usual order is to create the picker or
 * call reload(), change the fixture's items or failure flag as needed, and then call
 * finishLoading(). The last test uses a picker over a ready-made item model instead.
 */
#include "core/widgets/RecordPicker.h"

#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

// The second contact has no detail text, which covers search text made of the name alone.
const QList<PickerItem> contacts {{QStringLiteral("c1"), QStringLiteral("أحمد محمد"), QStringLiteral("0912")},
                                  {QStringLiteral("c2"), QStringLiteral("شركة النيل"), {}},
                                  {QStringLiteral("c3"), QStringLiteral("سارة علي"), QStringLiteral("0999")}};

TEST(PickerItemModelTest, passesTheModelCheckerThroughResetsAndFindsRowsById)
{
    PickerItemModel model;
    // The checker watches the model's signals and ends the run at the first broken rule, so the
    // three setItems() calls are a test in themselves.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems(contacts);
    model.setItems({});
    model.setItems(contacts);

    EXPECT_EQ(model.rowOf(QStringLiteral("c3")), 2);
    EXPECT_EQ(model.rowOf(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(model.index(0).data(PickerItemModel::SearchTextRole), QStringLiteral("أحمد محمد — 0912"));
    EXPECT_EQ(model.index(1).data(PickerItemModel::SearchTextRole), QStringLiteral("شركة النيل"));
}

// The loader answers only when the gate opens, as a repository answers from the database worker.
class RecordPickerTest : public ::testing::Test
{
protected:
    // The items and the failure flag are read only after the gate opens, so a test may still
    // change them while a load is waiting. They are reached through the lambda's captured this, so
    // the lambda must live until the load has ended.
    PickerLoader loader()
    {
        return [this]() -> QCoro::Task<QList<PickerItem>> {
            QAction* gate = &_gate;
            co_await qCoro(gate, &QAction::triggered);
            if (_shouldFail)
                throw std::runtime_error("database is locked");
            co_return _items;
        };
    }

    // Opens the gate for a load that is already waiting. A signal is not kept for later listeners,
    // so the load must have been started before this call.
    void finishLoading(RecordPicker& picker)
    {
        _gate.trigger();
        ASSERT_TRUE(testsupport::waitUntil([&picker] { return !picker.isLoading(); }));
    }

    QAction _gate;
    QList<PickerItem> _items = contacts;
    bool _shouldFail = false;
};

TEST_F(RecordPickerTest, anIdSetBeforeTheChoicesArriveIsSelectedOnceTheyDo)
{
    RecordPicker picker(loader());
    QSignalSpy selections(&picker, &RecordPicker::selectedIdChanged);
    picker.setSelectedId(QStringLiteral("c3"));
    // The wanted id is remembered but not reported as selected while there is no choice to match
    // it.
    EXPECT_EQ(picker.selectedId(), std::nullopt);
    EXPECT_FALSE(picker.isEnabled());

    finishLoading(picker);

    EXPECT_TRUE(picker.isEnabled());
    EXPECT_EQ(picker.selectedId(), QStringLiteral("c3"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("سارة علي"));
    ASSERT_FALSE(selections.isEmpty());
    // Only the last signal is checked, so earlier ones during loading are allowed.
    EXPECT_EQ(selections.last().at(0).value<std::optional<QString>>(), QStringLiteral("c3"));
}

TEST_F(RecordPickerTest, aReloadKeepsTheChoiceWhileItStillExists)
{
    RecordPicker picker(loader());
    finishLoading(picker);
    picker.setCurrentIndex(1);
    ASSERT_EQ(picker.selectedId(), QStringLiteral("c2"));

    _items = {contacts.at(2), contacts.at(1)};
    // Not awaited here, because the reload cannot end before finishLoading() opens the gate.
    QCoro::Task<> reload = picker.reload();
    finishLoading(picker);
    EXPECT_EQ(picker.selectedId(), QStringLiteral("c2"));

    _items = {contacts.at(0)};
    QCoro::Task<> secondReload = picker.reload();
    finishLoading(picker);
    // With "c2" gone the selection becomes empty and does not move to the one choice left.
    EXPECT_EQ(picker.selectedId(), std::nullopt);
}

TEST_F(RecordPickerTest, aFailedLoadKeepsThePreviousChoicesAndSaysWhy)
{
    RecordPicker picker(loader());
    finishLoading(picker);
    picker.setSelectedId(QStringLiteral("c1"));

    _shouldFail = true;
    QCoro::Task<> reload = picker.reload();
    finishLoading(picker);

    EXPECT_FALSE(picker.loadError().isEmpty());
    // The three choices of the first load are still there, as the failed one brought nothing to
    // replace them.
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.selectedId(), QStringLiteral("c1"));
    EXPECT_TRUE(picker.isEnabled());
}

TEST(RecordPickerOverModelTest, takesIdsFromTheModelsRoleAlsoWhenTheModelFillsLater)
{
    QStandardItemModel model;
    RecordPicker picker(&model, Qt::UserRole);
    // The model is still empty, so the id has to wait for a row that carries it.
    picker.setSelectedId(QStringLiteral("p2"));
    for (const auto& [id, name] : {std::pair {"p1", "سكر"}, std::pair {"p2", "أرز"}}) {
        auto* item = new QStandardItem(QString::fromUtf8(name));
        // The id is set before the row is added, so it can already be read when the model
        // announces the new row.
        item->setData(QString::fromLatin1(id), Qt::UserRole);
        model.appendRow(item);
    }
    EXPECT_EQ(picker.selectedId(), QStringLiteral("p2"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("أرز"));
}

} // namespace
} // namespace ledrovo
