#include "gui/ui/BottomSheet.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// In the running program the sheet is closed from inside the window's event loop, where a deleteLater() is
// carried out in the same pass as the queued calls before it. The result must still reach the code that waits.
TEST(BottomSheetEventLoopTest, aSheetClosedInsideTheEventLoopStillHandsItsResultOver)
{
    QWidget window;
    window.resize(400, 600);
    window.show();
    QVariant result;
    bool isDone = false;
    QEventLoop loop;
    auto showSheet = [&](QWidget* content) -> QCoro::Task<> {
        result = co_await BottomSheet::show(&window, content);
        isDone = true;
        loop.quit();
    };
    auto* content = new QLabel(QStringLiteral("content"));
    auto shown = showSheet(content);
    QPointer<BottomSheet> sheet = BottomSheet::of(content);
    ASSERT_TRUE(sheet);
    QTimer::singleShot(0, sheet, [sheet] { sheet->close(7); });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(isDone);
    EXPECT_EQ(result.toInt(), 7);
}

} // namespace
