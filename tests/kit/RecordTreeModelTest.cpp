/*
 * Checks that a model of groups and their records takes in a whole new tree without a reset, so
 * that a view on it keeps its current item and open groups. The fixture joins the model to a
 * consistency tester and a tree view, and tree() builds the branches the tests hand to setTree.
 * Each test fills the model once, then sets signal spies, so that the spies count only what later
 * setTree calls emit.
 */
#include "kit/RecordTreeModel.h"

#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

struct Shelf
{
    QString name;
    int count = 0;

    // Compares the count too: shelf B with 2 boxes and shelf B with 3 are unequal, though the name
    // that identifies them is the same.
    bool operator==(const Shelf&) const = default;
};

struct Box
{
    QString label;
    double weight = 0.0;

    bool operator==(const Box&) const = default;
};

using ShelfTree = RecordTreeModel<Shelf, Box>;

QList<ShelfTree::Branch> tree(const QList<std::pair<QString, QStringList>>& shelves, double heavyWeight = 1.0)
{
    QList<ShelfTree::Branch> branches;
    for (const auto& [name, labels] : shelves) {
        QList<Box> boxes;
        for (const QString& label : labels)
            boxes.append({label, label == QStringLiteral("heavy") ? heavyWeight : 1.0});
        branches.append({Shelf {name, static_cast<int>(labels.size())}, boxes});
    }
    return branches;
}

// Shelves of boxes in a tree view, the model checked on every change.
class RecordTreeModelTest : public ::testing::Test
{
protected:
    RecordTreeModelTest()
        : model(
            2,
            [](const Shelf& shelf) { return shelf.name; },
            [](const Box& box) { return box.label; },
            [](const Shelf& shelf, int column, int role) {
                return role == Qt::DisplayRole ? QVariant(column == 0 ? shelf.name : QString::number(shelf.count))
                                               : QVariant();
            },
            [](const Box& box, int column, int role) {
                return role == Qt::DisplayRole ? QVariant(column == 0 ? box.label : QString::number(box.weight))
                                               : QVariant();
            })
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        view.setModel(&model);
    }

    // Searches the top level only. An unknown name gives an invalid index, which Qt also reads as
    // the root, so asking the model for its row count would count shelves.
    QModelIndex shelfNamed(const QString& name) const
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data().toString() == name)
                return model.index(row, 0);
        }
        return {};
    }

    // Declared before the tester and the view, which both point to it: members are built in this
    // order and destroyed in reverse, so the model outlives them.
    ShelfTree model;
    QAbstractItemModelTester tester;
    QTreeView view;
};

TEST_F(RecordTreeModelTest, theCurrentItemAndTheOpenGroupsSurviveARefreshThatMovesEverythingAround)
{
    model.setTree(tree({{QStringLiteral("A"), {QStringLiteral("a1")}},
                        {QStringLiteral("B"), {QStringLiteral("b1"), QStringLiteral("heavy")}},
                        {QStringLiteral("C"), {QStringLiteral("c1")}}}));
    // A plain index holds only until the model's rows change, so the checks after the second
    // setTree look the shelf up again.
    const QModelIndex shelfB = shelfNamed(QStringLiteral("B"));
    view.expand(shelfB);
    view.setCurrentIndex(model.index(1, 0, shelfB));
    ASSERT_EQ(view.currentIndex().data().toString(), QStringLiteral("heavy"));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // A gone, a box put before the current one, the current one heavier, C before B and a new shelf D.
    model.setTree(tree({{QStringLiteral("C"), {QStringLiteral("c1")}},
                        {QStringLiteral("B"), {QStringLiteral("b0"), QStringLiteral("b1"), QStringLiteral("heavy")}},
                        {QStringLiteral("D"), {QStringLiteral("d1")}}},
                       7.5));

    // A reset would make the view drop its current item and its open groups.
    EXPECT_EQ(resets.count(), 0);
    // One dataChanged range lies under a single parent, so the shelf's row and the box's row need
    // a signal each.
    EXPECT_GE(changes.count(), 2) << "shelf B's count and the heavy box";
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("C"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("3"));
    const QModelIndex current = view.currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.data().toString(), QStringLiteral("heavy"));
    EXPECT_EQ(current.siblingAtColumn(1).data().toString(), QStringLiteral("7.5"));
    // The current box went from row 1 to row 2 of B, as b0 came in before it.
    EXPECT_EQ(current.parent(), shelfNamed(QStringLiteral("B")));
    EXPECT_TRUE(view.isExpanded(shelfNamed(QStringLiteral("B"))));
    EXPECT_FALSE(view.isExpanded(shelfNamed(QStringLiteral("C"))));
    EXPECT_TRUE(model.isRecord(current));
    EXPECT_EQ(model.recordAt(current).weight, 7.5);
    EXPECT_EQ(model.groupAt(current).name, QStringLiteral("B"));
}

// A refresh that changes every record of a group (a chart's balances read again) is one change for the group's
// records, whatever their number, with boxes put in and taken out around them.
TEST_F(RecordTreeModelTest, recordsChangedTogetherAreToldInOneChangePerGroup)
{
    QStringList labels;
    for (int box = 0; box < 50; ++box)
        labels << QStringLiteral("box%1").arg(box);
    QList<ShelfTree::Branch> shelves = tree({{QStringLiteral("A"), labels}});
    model.setTree(shelves);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // Non-const access detaches the implicitly shared lists, so these edits stay in the test's
    // copy until setTree is called again.
    QList<Box>& boxes = shelves.first().records;
    for (Box& box : boxes)
        box.weight = 2.0;
    // Removing box10 leaves 49 boxes. The new one then goes in at row 20, between box20 and box21,
    // which makes 50 again.
    boxes.removeAt(10);
    boxes.insert(20, Box {QStringLiteral("new"), 3.0});
    shelves.first().group.count = static_cast<int>(boxes.size());
    model.setTree(shelves);

    const QModelIndex shelf = shelfNamed(QStringLiteral("A"));
    ASSERT_EQ(model.rowCount(shelf), 50);
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(model.index(row, 1, shelf).data().toString(), row == 20 ? QStringLiteral("3") : QStringLiteral("2"));
    qsizetype recordChanges = 0;
    for (const QList<QVariant>& change : std::as_const(changes)) {
        const QModelIndex topLeft = change.at(0).value<QModelIndex>();
        const QModelIndex bottomRight = change.at(1).value<QModelIndex>();
        if (!topLeft.parent().isValid())
            continue; // the shelf's own count
        ++recordChanges;
        // The range runs over the inserted row 20 as well, since one range cannot leave out a row
        // in its middle.
        EXPECT_EQ(topLeft.row(), 0);
        EXPECT_EQ(bottomRight.row(), 49);
    }
    EXPECT_EQ(recordChanges, 1);
}

TEST_F(RecordTreeModelTest, theSameTreeAgainChangesNothingAndAnEmptyTreeRemovesEveryGroup)
{
    const QList<ShelfTree::Branch> shelves
        = tree({{QStringLiteral("A"), {QStringLiteral("a1")}}, {QStringLiteral("B"), {QStringLiteral("b1")}}});
    model.setTree(shelves);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    model.setTree(shelves);
    // Counts are never negative, so a sum of zero means that none of the three signals came.
    EXPECT_EQ(changes.count() + inserts.count() + removals.count(), 0);

    model.setTree({});
    EXPECT_EQ(model.rowCount(), 0);
    // Both shelves leave in one removal, and their boxes go with them without a signal of their
    // own.
    EXPECT_EQ(removals.count(), 1);
}

} // namespace
} // namespace ledrovo
