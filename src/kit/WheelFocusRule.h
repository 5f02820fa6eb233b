#pragma once

#include <QObject>

class QApplication;

namespace ledrovo
{

// The wheel changes a drop-down, a spin box or a date edit only while that control has the focus; otherwise the
// turn scrolls the page under the pointer, as if the control were not there. Without it a page scrolled by the
// wheel silently rewrites the value of whichever field passes under the pointer. Installed once on the
// application; the wheel never gives such a control the focus, typeable pickers included (a click or Tab does).
//
//     WheelFocusRule::install(application);
class WheelFocusRule : public QObject
{
    Q_OBJECT

public:
    // Idempotent: a second call on the same application does nothing.
    static void install(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelFocusRule(QObject* parent);
};

} // namespace ledrovo
