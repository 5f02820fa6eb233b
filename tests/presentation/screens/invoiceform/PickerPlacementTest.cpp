// The product list of an invoice line opened near the window's bottom stays inside the window. Run on a screen
// taller than the window (TallScreen.json, given to the offscreen platform by CTest), where the toolkit alone would
// let the list run on below the window as long as the screen has room for it.

#include "InvoiceFormFixture.h"
#include "kit/RecordPicker.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

namespace ledrovo::testing
{
namespace
{

class PickerPlacement : public InvoiceFormFixture, public ::testing::WithParamInterface<QSize>
{
protected:
    void addProducts(int count)
    {
        ProductRepository products(*database());
        for (int number = 1; number <= count; ++number) {
            const NewProduct product {.tenantId = tenantId(),
                                      .productType = producttype::goods,
                                      .name = QStringLiteral("Item %1").arg(number),
                                      .nameAr = QStringLiteral("صنف رقم %1").arg(number),
                                      .unitPrice = 10.0 * number};
            testsupport::waitForTask(products.createProduct(product));
        }
    }

    // The line's product picker scrolled into sight, as low in the window as the form lets it stand.
    RecordPicker* lowestPicker(QWidget* screen, int lines)
    {
        for (int line = 1; line < lines; ++line)
            QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("addLineButton")), Qt::LeftButton);
        auto* picker = screen->findChild<RecordPicker*>(QStringLiteral("productPicker") + QString::number(lines));
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return nullptr;
        // Each line's picker reads its first page of products from the book before the form settles.
        EXPECT_TRUE(testsupport::waitUntil([picker] { return picker->count() >= 14; }));
        QCoreApplication::processEvents();
        for (QScrollArea* area : screen->findChildren<QScrollArea*>()) {
            if (area->isAncestorOf(picker))
                area->ensureWidgetVisible(picker, 0, 0);
        }
        QCoreApplication::processEvents();
        return picker;
    }
};

TEST_P(PickerPlacement, theProductListOfALowLineOpensInsideTheWindow)
{
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    ASSERT_GE(screenRect.height(), 1000) << "run through CTest, which hands the offscreen platform TallScreen.json";
    createBook();
    addProducts(14);
    InvoiceFormScreen* screen = openForm(GetParam());
    window().move(screenRect.topLeft());
    QCoreApplication::processEvents();
    RecordPicker* picker = lowestPicker(screen, 8);
    ASSERT_NE(picker, nullptr);
    const QRect inWindow(window().mapToGlobal(QPoint(0, 0)), window().size());
    const QRect pickerRect(picker->mapToGlobal(QPoint(0, 0)), picker->size());
    ASSERT_GT(pickerRect.bottom(), inWindow.center().y()) << "the picker stands in the lower half";

    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_F4);
    QWidget* list = picker->view()->window();
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->isVisible(); }));
    const QRect listRect = list->geometry();
    EXPECT_TRUE(inWindow.contains(listRect)) << "list " << listRect.top() << ".." << listRect.bottom() << " in window "
                                             << inWindow.top() << ".." << inWindow.bottom();
    EXPECT_GE(picker->view()->model()->rowCount(), 14);
    picker->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(BothWidths,
                         PickerPlacement,
                         ::testing::Values(testsupport::ScreenFixture::desktopSize,
                                           testsupport::ScreenFixture::mobileSize),
                         [](const auto& row) { return std::to_string(row.param.width()); });

} // namespace
} // namespace ledrovo::testing
