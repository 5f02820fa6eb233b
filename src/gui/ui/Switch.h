#pragma once

#include <QAbstractButton>

namespace ledrovo
{

// An on/off switch: a rounded track with a round knob that sits at the trailing end when on (mirrored right to
// left), in the palette's highlight colour when on. Checkable; Space toggles it, as a check box does.
//
//     auto* darkMode = new Switch(this);
//     darkMode->setObjectName(QStringLiteral("darkModeSwitch"));
//     connect(darkMode, &Switch::toggled, this, &Screen::onDarkModeToggled);
class Switch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ledrovo
