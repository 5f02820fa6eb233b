#pragma once

#include "gui/ui/Icons.h"

#include <QPushButton>

#include <optional>

class QSpacerItem;

namespace ledrovo
{

class CircularProgressIndicator;

// A push button whose icon and text stand together in its middle, also when it stretches across a page, and
// that, while busy, is disabled and shows a small turning circle beside an optional busy text instead.
//
//     auto* save = new BusyButton(tr("حفظ معلومات الشركة"), IconName::Save);
//     save->setBusyText(tr("جاري الحفظ..."));
//     save->setBusy(true);
class BusyButton : public QPushButton
{
    Q_OBJECT

public:
    explicit BusyButton(const QString& text, std::optional<IconName> icon = std::nullopt, QWidget* parent = nullptr);

    void setBusy(bool isBusy);
    bool isBusy() const { return _isBusy; }
    void setBusyText(const QString& text) { _busyText = text; }
    // Replaces the text shown while not busy (a total that changes).
    void setLabel(const QString& text);
    // What the button shows now: its text, or the busy text while busy.
    QString shownText() const { return _isBusy ? _busyText : _text; }
    QSize sizeHint() const override;

protected:
    // The style draws the ground and frame; the content is drawn here as one centred group.
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<IconName> _icon;
    QString _text;
    QString _busyText;
    CircularProgressIndicator* _indicator;
    // Stands for the busy text beside the circle, so that the row lays the circle out where the text is drawn.
    QSpacerItem* _textSpace;
    bool _isBusy = false;
};

} // namespace ledrovo
