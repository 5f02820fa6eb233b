#pragma once

#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QFrame>
#include <QString>

class QLabel;

namespace ledrovo
{

// One row of a list of entries: an icon, a title over an optional subtitle and an optional trailing widget
// (a chevron, a switch, a badge). The whole row is one button for the mouse and the keyboard. A danger tile
// draws its icon and texts in the danger colour.
//
//     auto* tile = new ListTile(IconName::Settings, tr("إعدادات الشركة"), tr("تعديل معلومات الشركة والشعار"));
//     tile->setObjectName(QStringLiteral("companySettingsTile"));
//     tile->setTrailing(ListTile::chevron());
//     connect(tile, &ListTile::clicked, this, &Screen::openCompanySettings);
class ListTile : public QFrame
{
    Q_OBJECT

public:
    ListTile(IconName icon,
             const QString& title,
             const QString& subtitle = {},
             Tone tone = Tone::Normal,
             QWidget* parent = nullptr);

    // The usual trailing widgets: the forward chevron (mirrored right to left) and the external-link mark.
    static QWidget* chevron();
    static QWidget* externalLink();

    void setIcon(IconName icon);
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return _trailing; }
    void setSubtitle(const QString& subtitle, Tone tone = Tone::Normal);
    QString title() const;
    QString subtitle() const;
    QLabel* subtitleLabel() const { return _subtitleLabel; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tone _tone;
    QLabel* _iconLabel;
    QLabel* _titleLabel;
    QLabel* _subtitleLabel;
    QWidget* _trailing = nullptr;
};

} // namespace ledrovo
