#pragma once

#include <QPushButton>

namespace ledrovo
{

class BusyIndicator;

// A full-width button that, while busy, is disabled and shows a small turning circle instead of its text.
class BusyButton : public QPushButton
{
    Q_OBJECT

public:
    BusyButton(const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _text;
    BusyIndicator* _indicator;
    bool _busy = false;
};

} // namespace ledrovo
