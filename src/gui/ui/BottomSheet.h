#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

namespace ledrovo
{

// Carries a sheet's result to the coroutine in show(). It lives with that coroutine, not with the sheet, so the
// result arrives however soon the sheet is deleted after closing.
class BottomSheetAnswer : public QObject
{
    Q_OBJECT

signals:
    void answered(const QVariant& result);
};

// A modal sheet that rises from the bottom of the window over a dimmed page. A click on the dimmed part or
// Escape closes it without a result; the content closes it with one through BottomSheet::of(content).
//
//     auto* content = new ContactPicker;                       // calls BottomSheet::of(this)->close(id)
//     const QVariant picked = co_await BottomSheet::show(this, content);   // invalid when dismissed
class BottomSheet : public QWidget
{
    Q_OBJECT

public:
    // Shows the content (the sheet takes it) over the window of the anchor; completes when the sheet closes.
    static QCoro::Task<QVariant> show(QWidget* anchor, QWidget* content);
    // The sheet that holds the widget, or nullptr.
    static BottomSheet* of(QWidget* widget);

    BottomSheet(QWidget* window, QWidget* content);
    // A sheet deleted unanswered (with its window) closes without a result.
    ~BottomSheet() override;

    void close(const QVariant& result = {});
    QWidget* content() const { return _content; }

signals:
    void closed(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* _panel;
    QWidget* _content;
    bool _isClosed = false;
};

} // namespace ledrovo
