#include "gui/theme/StyleCaches.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "support/PeakMemory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ledrovo;
using testsupport::PeakMemory::liveHeapBytes;

namespace
{

class StyleCaches : public ::testing::Test
{
protected:
    void SetUp() override { AppTheme::apply(*qApp, AppTheme::light(), 1.0); }
    void TearDown() override { qApp->setStyleSheet({}); }
};

// A page as the screens build them: drop-downs in a layout (each with its list's popup frame), a table whose
// header the style draws, a tool button with an icon. Shown and painted, then deleted the way the router and the
// dialogs delete theirs.
void makeDrawAndDeletePage(QWidget& window)
{
    auto* page = new QWidget(&window);
    auto* layout = new QVBoxLayout(page);
    for (int index = 0; index < 4; ++index) {
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("نقدي"), QStringLiteral("آجل")});
        layout->addWidget(box);
    }
    auto* model = new QStandardItemModel(3, 3, page);
    model->setHorizontalHeaderLabels({QStringLiteral("التاريخ"), QStringLiteral("البيان"), QStringLiteral("المبلغ")});
    auto* table = new QTableView;
    table->setModel(model);
    layout->addWidget(table);
    auto* button = new QToolButton;
    button->setIcon(Icons::icon(IconName::Add));
    layout->addWidget(button);
    page->resize(window.size());
    page->show();
    // Painted, and the widgets that take their rules from their container given sheets of their own, a pass each.
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    page->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Each page made and deleted used to leave behind what the styles filed for it: the pixmap cache's keys for the
// header's sections and the button (named after each widget's own palette), and the style sheet's margins of each
// drop-down's popup frame.
TEST_F(StyleCaches, aPageMadeDrawnAndDeletedLeavesNothingBehind)
{
    QWidget window;
    window.resize(640, 480);
    window.show();
    for (int page = 0; page < 30; ++page)
        makeDrawAndDeletePage(window);

    constexpr int pages = 200;
    const qint64 before = liveHeapBytes();
    for (int page = 0; page < pages; ++page)
        makeDrawAndDeletePage(window);
    const double keptPerPage = double(liveHeapBytes() - before) / pages;

    // Nothing, give or take how the allocator counts (up to about a hundred bytes a page in a build without the
    // sanitizers). Before: some 40 kilobytes a page; with the pixmap cache emptied alone, 3.8.
    EXPECT_LT(keptPerPage, 400.0);
}

// The icons keep a store of their own, since the pixmap cache takes nothing: the same icon at the same size is
// drawn once, not at every paint.
TEST_F(StyleCaches, anIconIsDrawnOncePerSize)
{
    const QIcon add = Icons::icon(IconName::Add);
    const QIcon sameAdd = Icons::icon(IconName::Add);

    EXPECT_EQ(add.pixmap(24).cacheKey(), sameAdd.pixmap(24).cacheKey());
    EXPECT_NE(add.pixmap(24).cacheKey(), add.pixmap(32).cacheKey());
    EXPECT_NE(add.pixmap(24).cacheKey(), add.pixmap(24, QIcon::Disabled).cacheKey());
}

// A header's section drawn from the kept store is the style's own drawing, at whatever place the section stands,
// the first time (drawn into the store) and the next (taken from it).
TEST_F(StyleCaches, aKeptHeaderSectionLooksAsTheStyleDrawsIt)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto drawByTheStyle = [&fusion](const QStyleOption& section, QPainter& painter) {
        fusion->drawControl(QStyle::CE_HeaderSection, &section, &painter);
    };
    const auto picture = [](const std::function<void(QPainter&)>& paint) {
        QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        return image;
    };
    for (const QPoint& place : {QPoint(0, 0), QPoint(37, 11), QPoint(101, 29)}) {
        QStyleOptionHeaderV2 option;
        option.direction = Qt::RightToLeft;
        option.palette = qApp->palette();
        option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
        option.position = QStyleOptionHeader::Middle;
        option.orientation = Qt::Horizontal;
        option.rect = QRect(place, QSize(120, 40));
        const QImage byTheStyle = picture([&](QPainter& painter) { drawByTheStyle(option, painter); });

        const QImage first
            = picture([&](QPainter& painter) { drawKeptHeaderSection(option, painter, drawByTheStyle); });
        const QImage again
            = picture([&](QPainter& painter) { drawKeptHeaderSection(option, painter, drawByTheStyle); });

        EXPECT_EQ(first, byTheStyle) << place.x() << "," << place.y();
        EXPECT_EQ(again, byTheStyle) << place.x() << "," << place.y();
    }
}

// A drop-down's popup frame given its own style sheet still lists its entries as the theme draws them (a sheet set
// while the style polishes the drop-down left the list unstyled: entries at their bare text height).
TEST_F(StyleCaches, aTidiedDropDownListKeepsTheThemesEntries)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("الأصول"), QStringLiteral("الخصوم"), QStringLiteral("حقوق الملكية")});
    layout->addWidget(box);
    window.show();
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    ASSERT_FALSE(box->view()->parentWidget()->styleSheet().isEmpty());

    box->showPopup();
    QCoreApplication::processEvents();
    const QAbstractItemView* list = box->view();
    const int entryHeight = list->visualRect(list->model()->index(0, 0)).height();
    box->hidePopup();

    EXPECT_EQ(entryHeight, 36); // the style sheet's least height of a drop-down's entry
}

} // namespace
